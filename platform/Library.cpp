/*
 * Loads a shared library from a Windows-style or bare name and looks up functions in it. load
 * turns the name into a list of candidate files, hands them to dlopen in order and keeps the first
 * handle; resolve asks that handle for a symbol. A Library owns at most one handle, closed by
 * unload, the destructor, another load or a move assignment. Failures come back as false or null,
 * with the text in m_error.
 */
#include "platform/Library.h"

#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <utility>

namespace lp {

namespace {
// "C:\suite\Brenix.dll" -> "Brenix"
QString baseName(const QString& name)
{
    QString base = extractFileName(name);
    for (const QString& suffix : {QStringLiteral(".dll"), QStringLiteral(".so")})
        if (base.endsWith(suffix, Qt::CaseInsensitive)) {
            base.chop(suffix.size());
            break;
        }
    return base;
}

QString loaderError()
{
    const char* e = dlerror();
    return e ? QString::fromLocal8Bit(e) : QString();
}
} // namespace

Library::Library(const QString& name, const QString& searchFolder) { load(name, searchFolder); }

Library::~Library() { unload(); }

// The source must give up its handle, or both destructors would close it.
Library::Library(Library&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)),
      m_fileName(std::move(other.m_fileName)),
      m_error(std::move(other.m_error))
{
}

Library& Library::operator=(Library&& other) noexcept
{
    // Without this test, self-assignment would close the library it should keep.
    if (this != &other) {
        unload();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_fileName = std::move(other.m_fileName);
        m_error = std::move(other.m_error);
    }
    return *this;
}

QStringList Library::candidates(const QString& name, const QString& searchFolder)
{
    const QString base = baseName(name);
    if (base.isEmpty())
        return {};
    const QString folder = searchFolder.isEmpty() ? executableFolder() : searchFolder;
    // "C:\suite\Brenix.dll" gives libBrenix.so and Brenix.so, tried first in the folder and then
    // as bare names, for which dlopen searches the system's paths. The folder written in name is
    // not used.
    const QStringList files{QStringLiteral("lib") + base + QStringLiteral(".so"), base + QStringLiteral(".so")};
    QStringList out;
    for (const QString& f : files)
        out.append(joinPath(folder, f));
    out.append(files);
    return out;
}

bool Library::load(const QString& name, const QString& searchFolder)
{
    unload();
    m_error.clear();
    const QStringList tried = candidates(name, searchFolder);
    if (tried.isEmpty()) {
        m_error = QStringLiteral("Cannot load a library without a name");
        return false;
    }
    QStringList failures;
    for (const QString& candidate : tried) {
        const bool inFolder = candidate.contains(pathSeparator());
        if (inFolder && !QFileInfo::exists(candidate))
            continue;
        // Clears an older error, so that loaderError reports this attempt.
        dlerror();
        // RTLD_NOW makes unresolved functions fail here, not at a later call; RTLD_LOCAL hides the
        // library's symbols from libraries loaded afterwards.
        m_handle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle) {
            m_fileName = candidate;
            return true;
        }
        // A file that exists but does not load (a missing dependency, a wrong architecture) is
        // the reason worth reporting; the loader's "not found" for bare names is summed up below.
        const QString why = loaderError();
        if (inFolder || !why.contains(QStringLiteral("No such file")))
            failures.append(why);
    }
    m_error = QStringLiteral("Cannot load library \"%1\": tried %2").arg(name, tried.join(QStringLiteral(", ")));
    if (!failures.isEmpty())
        m_error += QStringLiteral(" (") + failures.join(QStringLiteral("; ")) + u')';
    return false;
}

// Pointers obtained from resolve must not be called after this. m_error is kept; load clears it
// itself.
void Library::unload()
{
    if (m_handle) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
    m_fileName.clear();
}

QFunctionPointer Library::resolve(const char* symbol)
{
    if (!m_handle) {
        m_error = QStringLiteral("Cannot resolve \"%1\": no library is loaded").arg(QLatin1String(symbol));
        return nullptr;
    }
    dlerror();
    void* address = dlsym(m_handle, symbol);
    if (!address) {
        const QString why = loaderError();
        m_error = QStringLiteral("Function \"%1\" not found in %2").arg(QLatin1String(symbol), m_fileName);
        if (!why.isEmpty())
            m_error += QStringLiteral(" (") + why + u')';
        return nullptr;
    }
    return reinterpret_cast<QFunctionPointer>(address);
}

} // namespace lp
