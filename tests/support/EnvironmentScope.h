#pragma once
// An environment variable set or cleared for the life of the object: the value it had (or its
// absence) comes back when the object goes, or at restore().

#include <QByteArray>
#include <QtGlobal>

namespace lptest {

class EnvironmentScope {
public:
    // Keeps the variable as it is now, to give it back; changes nothing yet.
    explicit EnvironmentScope(const char* name)
        : m_name(name), m_old(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
    }
    // Sets the variable (a null value clears it).
    EnvironmentScope(const char* name, const QByteArray& value) : EnvironmentScope(name) { set(value); }
    ~EnvironmentScope() { restore(); }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

    // A null value clears the variable.
    void set(const QByteArray& value)
    {
        if (value.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, value);
    }
    // The variable as it was when the scope began.
    void restore()
    {
        if (m_wasSet)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_wasSet;
};

} // namespace lptest
