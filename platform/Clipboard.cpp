/*
 * Both calls get the clipboard from one lookup, which gives null unless the application object is
 * a QGuiApplication, and test it before use.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace lp {

namespace {
QClipboard* clipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}
} // namespace

void setClipboardText(const QString& text)
{
    if (QClipboard* c = clipboard())
        c->setText(text);
}

QString clipboardText()
{
    QClipboard* c = clipboard();
    return c ? c->text() : QString();
}

} // namespace lp
