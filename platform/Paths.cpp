/*
 * Handles paths written with either separator, working on the text alone where it can and asking
 * Qt where the file system is involved. Paths go through toNativeSeparators before a file system
 * call, because on Linux a backslash would count as part of a name. joinPath relies on that
 * rewriting and on includeTrailingSeparator, while the split functions return the pieces as
 * written. Nothing is cached, so the executable's folder is looked up at each call.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lp {

QChar pathSeparator() { return QDir::separator(); }

bool isPathSeparator(QChar c) { return c == u'\\' || c == u'/'; }

QString executableFolder()
{
    // applicationDirPath() needs the application object, so its presence is tested at each call.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
#ifdef Q_OS_LINUX
    // Before the host has made its application object (or in a host without one).
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
#else
    return QDir::currentPath();
#endif
}

QString executableFolderWithSeparator() { return includeTrailingSeparator(executableFolder()); }

QString toNativeSeparators(const QString& path)
{
    QString out = path;
    const QChar native = pathSeparator();
    for (QChar& c : out)
        if (isPathSeparator(c))
            c = native;
    return out;
}

QString joinPath(const QString& folder, const QString& relative)
{
    QString rel = toNativeSeparators(relative);
    // Absolute as the platform reads the text; a Windows text "\Report" stays below the folder.
    if (folder.isEmpty() || QDir::isAbsolutePath(relative))
        return rel;
    // On Linux "\Report" has become "/Report" by now; left in place, its separator would follow
    // the folder's own.
    while (!rel.isEmpty() && rel.front() == pathSeparator())
        rel.remove(0, 1);
    return includeTrailingSeparator(toNativeSeparators(folder)) + rel;
}

SplitPath splitPath(const QString& path)
{
    // i stops just past the last separator: "a\b.txt" gives "a\" and "b.txt", and a path without
    // separators gives an empty folder.
    qsizetype i = path.size();
    while (i > 0 && !isPathSeparator(path[i - 1]))
        --i;
    return {path.left(i), path.mid(i)};
}

QString extractFilePath(const QString& path) { return splitPath(path).folder; }

QString extractFileName(const QString& path) { return splitPath(path).fileName; }

QString includeTrailingSeparator(const QString& path)
{
    if (path.isEmpty() || isPathSeparator(path.back()))
        return path;
    return path + pathSeparator();
}

QString excludeTrailingSeparator(const QString& path)
{
    QString out = path;
    // The root folder keeps its separator.
    if (out.size() > 1 && isPathSeparator(out.back()))
        out.chop(1);
    return out;
}

bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(toNativeSeparators(path)).isFile();
}

bool directoryExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(toNativeSeparators(path)).isDir();
}

bool forceDirectories(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString native = toNativeSeparators(path);
    return QDir().mkpath(native) && QFileInfo(native).isDir();
}

QString currentDirectory() { return QDir::currentPath(); }

bool setCurrentDirectory(const QString& path)
{
    return !path.isEmpty() && QDir::setCurrent(toNativeSeparators(path));
}

} // namespace lp
