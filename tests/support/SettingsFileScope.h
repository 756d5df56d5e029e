#pragma once
// The suite's settings file ("plemora.ini") that the programs under test read, named by
// PLEMORA_INI: pointed at a file of the test for the life of the object; the one named before
// (or none) comes back when the object goes, or at restore().

#include "tests/support/EnvironmentScope.h"

#include <QFile>
#include <QString>

namespace lptest {

class SettingsFileScope {
public:
    // Keeps the file named now, to give it back; changes nothing yet.
    SettingsFileScope() : m_variable("PLEMORA_INI") {}
    explicit SettingsFileScope(const QString& file) : SettingsFileScope() { use(file); }

    // The programs read this file; with an empty name, no file is named and they read the one
    // beside the host.
    void use(const QString& file) { m_variable.set(file.isEmpty() ? QByteArray() : QFile::encodeName(file)); }
    void restore() { m_variable.restore(); }

private:
    EnvironmentScope m_variable;
};

} // namespace lptest
