#pragma once
// The guard of every text box of the program: a character that the program's code page
// (Windows-1252) cannot hold is taken out of a line, memo or rich-text box as soon as it enters,
// whichever way it came (keys, input method, paste, drop), and the user is told why in a warning
// box. Installed once on the application; boxes need nothing of their own.

#include <QList>
#include <QObject>
#include <QPointer>

class QLineEdit;
class QTextDocument;
class QWidget;

namespace lp {

class CodePageGuard : public QObject {
    Q_OBJECT
public:
    // Installs the guard on the running application (once; later calls do nothing, whichever
    // copy of the platform made the first call) and returns it, or null when there was one.
    static CodePageGuard* install();
    // Gives every watched box back as it was.
    ~CodePageGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit CodePageGuard(QObject* parent);
    void watch(QObject* box);
    void watchLine(QLineEdit* line);
    void watchDocument(QWidget* box, QTextDocument* document);

    QList<QMetaObject::Connection> m_connections;
    QList<QPointer<QObject>> m_watched;
};

} // namespace lp
