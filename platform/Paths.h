#pragma once
// Files and folders as the program names them. The program writes relative folders with "\"
// ("QUERY\RISPTMP", "Report\KBXTemp.lst"); here both "\" and "/" separate the parts of a path,
// and paths handed to the file system use the platform's separator. The host executable's folder
// is the program folder ("user", "Grafica" lie beside it).

#include <QString>

namespace lp {

// The platform's separator: "/" on Linux, "\" on Windows.
QChar pathSeparator();
bool isPathSeparator(QChar c);

// The folder of the host executable, without and with a trailing separator.
QString executableFolder();
QString executableFolderWithSeparator();

// Both separators turned into the platform's one.
QString toNativeSeparators(const QString& path);

// folder + relative with the platform separator between and inside them; a relative text that is
// an absolute path of this platform comes back alone, separators at its start are dropped. joinPath("/opt/suite", "Report\\KBXTemp.lst") gives
// "/opt/suite/Report/KBXTemp.lst".
QString joinPath(const QString& folder, const QString& relative);

// The path's folder (up to and including the last separator, as written) and its file name.
struct SplitPath {
    QString folder;
    QString fileName;
};
SplitPath splitPath(const QString& path);
QString extractFilePath(const QString& path);
QString extractFileName(const QString& path);

// The path with a separator at its end (the platform's one when it has none); an empty path
// stays empty rather than becoming the root folder.
QString includeTrailingSeparator(const QString& path);
QString excludeTrailingSeparator(const QString& path);

// The file system calls below accept either separator.
bool fileExists(const QString& path);       // a file, not a folder
bool directoryExists(const QString& path);
// Creates the folder with every missing parent; true when it exists afterwards.
bool forceDirectories(const QString& path);
QString currentDirectory();
bool setCurrentDirectory(const QString& path);

} // namespace lp
