#pragma once
// A shared library loaded by the name the program gives it ("Brenix.dll"), unloaded when the object
// goes. On Linux "X.dll" is looked for as libX.so, then X.so, in the search folder (the host
// executable's folder unless another is given), then under those names on the library path.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace lp {

class Library {
public:
    Library() = default;
    // Loads at once; see isLoaded() and errorString().
    explicit Library(const QString& name, const QString& searchFolder = QString());
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;

    // Unloads what was loaded before. An empty search folder means the host executable's folder.
    bool load(const QString& name, const QString& searchFolder = QString());
    void unload();
    bool isLoaded() const { return m_handle != nullptr; }

    // The exported function of that name, or null (errorString() then says why).
    QFunctionPointer resolve(const char* symbol);
    template <typename Function>
    Function resolveAs(const char* symbol)
    {
        return reinterpret_cast<Function>(resolve(symbol));
    }

    // The file that was loaded, as found.
    const QString& fileName() const { return m_fileName; }
    const QString& errorString() const { return m_error; }

    // The files tried for a name, in order: paths in the folder, then bare names for the loader.
    static QStringList candidates(const QString& name, const QString& searchFolder);

private:
    void* m_handle = nullptr;
    QString m_fileName;
    QString m_error;
};

} // namespace lp
