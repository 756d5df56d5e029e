#include "platform/CodePageGuard.h"

#include "platform/CodePage.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace lp {

namespace {

const char* const kWatched = "lpCodePageGuard";

// The warning, once the box has finished taking the text in.
void tellLater(QWidget* box, const QString& refused)
{
    QPointer<QWidget> where(box);
    QMetaObject::invokeMethod(
        qApp,
        [where, refused] {
            try {
                messageBox(MessageKind::Warning, outsideWin1252Message(refused), Buttons::Ok, where);
            } catch (...) {
            }
        },
        Qt::QueuedConnection);
}

QString withoutOutside(const QString& text, int& cursor)
{
    QString kept;
    kept.reserve(text.size());
    int newCursor = cursor;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (fitsWin1252(QStringView(text).mid(i, 1))) {
            kept += text[i];
        } else if (i < cursor) {
            --newCursor;
        }
    }
    cursor = newCursor;
    return kept;
}

bool isReadOnly(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->isReadOnly();
    if (auto* rich = qobject_cast<QTextEdit*>(box))
        return rich->isReadOnly();
    return false;
}

} // namespace

void CodePageGuard::watchLine(QLineEdit* line)
{
    m_connections << QObject::connect(line, &QLineEdit::textEdited, line, [line](const QString& text) {
        if (fitsWin1252(text))
            return;
        const QString refused = outsideWin1252(text);
        int cursor = line->cursorPosition();
        const QString kept = withoutOutside(text, cursor);
        line->setText(kept);
        line->setCursorPosition(cursor);
        emit line->textEdited(kept);   // whoever follows the typing sees the text the box keeps
        tellLater(line, refused);
    });
}

// Takes what the code page cannot hold out of a document's changed stretch.
void CodePageGuard::watchDocument(QWidget* box, QTextDocument* document)
{
    QPointer<QTextDocument> doc(document);
    m_connections << QObject::connect(document, &QTextDocument::contentsChange, box, [box, doc](int from, int, int added) {
        // What the user puts in (a paste from the context menu, a drop): the box has the focus
        // and takes typing. What the program writes into a box is the program's business.
        if (!doc || added <= 0 || !box->hasFocus() || !doc->isUndoRedoEnabled() || isReadOnly(box))
            return;
        QTextCursor range(doc);
        range.setPosition(from);
        range.setPosition(std::min(from + added, doc->characterCount() - 1), QTextCursor::KeepAnchor);
        // The plain text of the stretch: paragraph breaks as line feeds, not as separators.
        const QString text = range.selection().toPlainText();
        if (fitsWin1252(text))
            return;
        const QString refused = outsideWin1252(text);
        // The document cannot change while it reports a change: the cleaning follows at once.
        QMetaObject::invokeMethod(
            box,
            [doc, refused] {
                if (!doc)
                    return;
                for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
                    const QString line = block.text();
                    for (int i = int(line.size()) - 1; i >= 0; --i) {
                        const int n = i > 0 && line[i].isLowSurrogate() && line[i - 1].isHighSurrogate() ? 2 : 1;
                        if (!fitsWin1252(QStringView(line).mid(i - n + 1, n))) {
                            QTextCursor c(block);
                            c.setPosition(block.position() + i - n + 1);
                            c.setPosition(block.position() + i + 1, QTextCursor::KeepAnchor);
                            c.removeSelectedText();
                        }
                        i -= n - 1;
                    }
                }
            },
            Qt::QueuedConnection);
        tellLater(box, refused);
    });
}

CodePageGuard::CodePageGuard(QObject* parent) : QObject(parent)
{
    setObjectName(QString::fromLatin1(kWatched));
}

CodePageGuard::~CodePageGuard()
{
    for (const auto& c : m_connections)
        disconnect(c);
    for (const QPointer<QObject>& box : m_watched)
        if (box)
            box->setProperty(kWatched, QVariant());
}

CodePageGuard* CodePageGuard::install()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Found by name: a library and its host each have a copy of the platform.
    if (!app || app->findChild<QObject*>(QString::fromLatin1(kWatched), Qt::FindDirectChildrenOnly))
        return nullptr;
    auto* guard = new CodePageGuard(app);
    app->installEventFilter(guard);
    // Boxes that exist already.
    for (QWidget* w : QApplication::allWidgets())
        guard->watch(w);
    return guard;
}

void CodePageGuard::watch(QObject* box)
{
    if (box->property(kWatched).toBool())
        return;
    if (qobject_cast<QLineEdit*>(box) || qobject_cast<QPlainTextEdit*>(box) || qobject_cast<QTextEdit*>(box))
        m_watched << QPointer<QObject>(box);
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        box->setProperty(kWatched, true);
        watchLine(line);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        box->setProperty(kWatched, true);
        watchDocument(plain, plain->document());
    } else if (auto* rich = qobject_cast<QTextEdit*>(box)) {
        box->setProperty(kWatched, true);
        watchDocument(rich, rich->document());
    }
}

namespace {
// The text box an event is meant for: the box itself, or the box whose viewport it reached.
QWidget* textBoxOf(QObject* watched)
{
    if (!watched->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(watched);
    for (QWidget* box : {w, w->parentWidget()})
        if (box && (qobject_cast<QLineEdit*>(box) || qobject_cast<QPlainTextEdit*>(box) || qobject_cast<QTextEdit*>(box)))
            return box;
    return nullptr;
}

bool refuses(QWidget* box, const QString& entering)
{
    if (fitsWin1252(entering))
        return false;
    tellLater(box, outsideWin1252(entering));
    return true;
}
} // namespace

bool CodePageGuard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Polish && type != QEvent::FocusIn && type != QEvent::KeyPress && type != QEvent::InputMethod &&
        type != QEvent::Drop)
        return false;
    QWidget* box = textBoxOf(watched);
    if (!box)
        return false;
    watch(box);
    if (isReadOnly(box))
        return false;
    // What would enter is refused before the box takes it, so nobody sees it; whatever comes in
    // another way (a paste from a context menu) is taken out again by the box's watch.
    switch (type) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste))
            return refuses(box, QGuiApplication::clipboard()->text());
        return refuses(box, key->text());
    }
    case QEvent::InputMethod:
        return refuses(box, static_cast<QInputMethodEvent*>(event)->commitString());
    case QEvent::Drop: {
        const QMimeData* data = static_cast<QDropEvent*>(event)->mimeData();
        return data && data->hasText() && refuses(box, data->text());
    }
    default:
        return false;
    }
}

} // namespace lp
