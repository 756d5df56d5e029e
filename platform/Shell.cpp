/*
 * Decides how to open a name by trying its possible meanings in a fixed order: executable file,
 * other existing path, program on the search path, address with a scheme. The first match settles
 * the result, so an existing file wins over a program of the same name elsewhere. Programs start
 * through startDetached, the rest goes to QDesktopServices.
 */
#include "platform/Shell.h"

#include "platform/Paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace lp {

namespace {
bool isExecutableFile(const QFileInfo& info) { return info.isFile() && info.isExecutable(); }

bool startDetached(const QString& executable, const QString& parameter)
{
    QStringList arguments;
    if (!parameter.isEmpty())
        arguments.append(parameter);
    return QProcess::startDetached(executable, arguments);
}
} // namespace

bool shellOpen(const QString& program, const QString& parameter)
{
    if (program.isEmpty())
        return false;
    const QString native = toNativeSeparators(program);
    const QFileInfo info(native);
    if (isExecutableFile(info))
        return startDetached(info.absoluteFilePath(), parameter);
    if (info.exists())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
    // A bare program name ("soffice", or "notepad.exe" where such a program exists).
    if (!program.contains(u'/') && !program.contains(u'\\')) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty())
            return startDetached(found, parameter);
    }
    // An address with a scheme ("http://...", "mailto:...").
    const QUrl url(program, QUrl::StrictMode);
    // A scheme of one letter is refused, since "C:\file.txt" would otherwise pass its drive letter
    // off as one.
    if (url.isValid() && url.scheme().size() > 1)
        return QDesktopServices::openUrl(url);
    return false;
}

} // namespace lp
