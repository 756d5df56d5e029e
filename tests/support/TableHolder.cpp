/*
 * Drives a helper process over its standard streams: the constructor starts it without waiting,
 * answer() reads one line of its output, and finish() closes its input and waits for the end.
 */
#include "tests/support/TableHolder.h"

#include <QCoreApplication>
#include <QStringList>

namespace lptest {

namespace {
constexpr int Attesa = 30000;
}

TableHolder::TableHolder(const QString& folder, const QString& file)
{
    m_process.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/lp_table_holder"));
    m_process.setArguments({folder, file});
    m_process.start();
}

TableHolder::~TableHolder() { finish(); }

QString TableHolder::answer()
{
    // Output may arrive in pieces; each wait has its own 30 s.
    while (!m_process.canReadLine() && m_process.state() != QProcess::NotRunning)
        if (!m_process.waitForReadyRead(Attesa))
            break;
    return QString::fromLatin1(m_process.readLine()).trimmed();
}

bool TableHolder::finish()
{
    if (m_process.state() == QProcess::NotRunning)
        return true;
    m_process.closeWriteChannel();
    return m_process.waitForFinished(Attesa);
}

void TableHolder::kill()
{
    m_process.kill();
    m_process.waitForFinished(Attesa);
}

} // namespace lptest
