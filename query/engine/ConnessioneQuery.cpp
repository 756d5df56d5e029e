#include "query/engine/ConnessioneQuery.h"

namespace query {

ConnessioneQuery::ConnessioneQuery(const lp::Database& origine, const lp::Table& tabellaOrigine)
{
    m_database.params = origine.params;
    m_database.databaseName = origine.databaseName;
    m_database.sqlDialect = origine.sqlDialect;
    m_database.loginPrompt = false;
    if (const lp::Transaction* t = tabellaOrigine.activeTransaction())
        m_transazione.params = t->params;
    m_transazione.setDatabase(&m_database);
    m_database.setDefaultTransaction(&m_transazione);
    m_tabella.database = &m_database;
    m_tabella.transaction = &m_transazione;
    m_tabella.tableName = tabellaOrigine.tableName;
    // The window wants the table's fields, never its records: none is read (through a server
    // none is sent ahead of the query's own statement).
    m_tabella.fieldsOnly = true;
    try {
        m_database.open();
        m_transazione.start();
        m_tabella.open();
    } catch (...) {
        chiudi();
        throw;
    }
}

ConnessioneQuery::~ConnessioneQuery() { chiudi(); }

void ConnessioneQuery::chiudi() noexcept
{
    try {
        m_tabella.close();
        // Ended as the data-access layer ends an active transaction that is switched off: committed.
        if (m_transazione.inTransaction())
            m_transazione.commit();
    } catch (...) {
        // The connection is closed below whatever the transaction says; closing rolls it back.
    }
    try {
        m_database.close();
    } catch (...) {
    }
}

} // namespace query
