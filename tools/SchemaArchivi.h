#pragma once
// The tables of the suite's databases that this program reads and writes, as the suite creates
// them. The demo suite and the tests build their databases from here.

#include <QStringList>
#include <vector>

namespace lp {
class Database;
}

namespace schema {

// One object that a statement of the schema creates: a table (with the columns it declares), an
// index of a table, or a generator.
struct Oggetto {
    enum class Tipo { Tabella, Indice, Generatore };
    Tipo tipo = Tipo::Tabella;
    QString nome;
    QString tabella;          // the table of an index; the table itself for a table
    QStringList colonne;      // a table's columns, an index's columns (empty for a computed index)
    bool discendente = false; // an index in descending order
    QString espressione;      // a computed index's expression, as written after COMPUTED BY
    QStringList righe;        // the creation statement
};

// What the statement creates, read from its text.
Oggetto descrivi(const QStringList& statement);

// Statements that create the company database's tables and generator, in order.
std::vector<QStringList> companyDatabase();
// Statements that create the users database's tables (TABSCRIPT is the program's own).
std::vector<QStringList> usersDatabase();

// Runs the statements on the connected database, each in its own committed transaction.
void create(lp::Database& database, const std::vector<QStringList>& statements);

} // namespace schema
