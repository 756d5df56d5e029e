#pragma once
// Another user's program holding a local work table, in a process of its own (lp_table_holder,
// built beside the tests): it claims the table as the program claims its work tables and keeps
// it until it is finished or killed.

#include <QProcess>
#include <QString>

namespace lptest {

class TableHolder {
public:
    // Starts the holder on the table file of the folder.
    TableHolder(const QString& folder, const QString& file);
    // Finishes the holder.
    ~TableHolder();
    TableHolder(const TableHolder&) = delete;
    TableHolder& operator=(const TableHolder&) = delete;

    // "ready" once it holds the table, "busy" when another program holds it; empty when the
    // holder ended or said nothing within 30 s.
    QString answer();
    // Lets the table go and waits for the holder to end: false when it did not end within 30 s.
    bool finish();
    // Ends the holder at once, as a program that crashes (the table is not closed).
    void kill();

private:
    QProcess m_process;
};

} // namespace lptest
