#pragma once
// The query window's private connection: a copy of the grid's connection (its parameters and
// database name, no login prompt), a transaction with the parameters of the grid dataset's
// transaction, and the private table of the grid's table on them. Everything the window does
// against the database goes through it, never through the grid's own connection.

#include "platform/db/Database.h"
#include "platform/db/Table.h"

namespace query {

class ConnessioneQuery {
public:
    // Connects, starts the transaction and opens the table; raises the platform's error on failure,
    // leaving nothing open.
    ConnessioneQuery(const lp::Database& origine, const lp::Table& tabellaOrigine);
    // Closes the table, ends the transaction and disconnects, in that order.
    ~ConnessioneQuery();
    ConnessioneQuery(const ConnessioneQuery&) = delete;
    ConnessioneQuery& operator=(const ConnessioneQuery&) = delete;

    lp::Database& database() { return m_database; }
    lp::Transaction& transazione() { return m_transazione; }
    lp::Table& tabella() { return m_tabella; }

private:
    void chiudi() noexcept;

    lp::Database m_database;
    lp::Transaction m_transazione;
    lp::Table m_tabella;
};

} // namespace query
