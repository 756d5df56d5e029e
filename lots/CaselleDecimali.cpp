/*
 * Line edits that replace a typed "." with a "," key event before the base class handles it, so
 * that validators and change signals see the comma alone.
 */
#include "lots/CaselleDecimali.h"

#include <QKeyEvent>

namespace lp {

namespace {
// The same key with "," in place of "."; null when the key is not a ".".
std::unique_ptr<QKeyEvent> conVirgola(const QKeyEvent* event)
{
    if (event->text() != QLatin1String("."))
        return nullptr;
    return std::make_unique<QKeyEvent>(event->type(), Qt::Key_Comma, event->modifiers(), QStringLiteral(","),
                                       event->isAutoRepeat(), event->count());
}
} // namespace

void EditDecimale::keyPressEvent(QKeyEvent* event)
{
    if (auto virgola = conVirgola(event)) {
        QLineEdit::keyPressEvent(virgola.get());
        // The base class answered on the replacement, so its verdict is copied to the real event,
        // which Qt uses to decide whether the parent gets the key.
        event->setAccepted(virgola->isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditDataDecimale::keyPressEvent(QKeyEvent* event)
{
    if (auto virgola = conVirgola(event)) {
        TEditData::keyPressEvent(virgola.get());
        event->setAccepted(virgola->isAccepted());
        return;
    }
    TEditData::keyPressEvent(event);
}

} // namespace lp
