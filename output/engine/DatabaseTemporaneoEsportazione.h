#pragma once
// A database of its own for one spreadsheet export of a result that the server cannot run again
// (the work table of the procedural columns): a file in a temporary folder, opened by the
// embedded engine, holding the result's rows in one table, so that the export library reads them
// with a SELECT like any other rows. The folder and the file go when the object does.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace lp {

class DataSet;
class RigheRisultatoEsportazione;

class DatabaseTemporaneoEsportazione {
public:
    // Creates the database with the suite's user and password, the table of the result's columns
    // and its rows, committed, and lets the connection go. Raises with the reason on failure.
    DatabaseTemporaneoEsportazione(const DataSet& risultato, RigheRisultatoEsportazione& righe);
    DatabaseTemporaneoEsportazione(const DatabaseTemporaneoEsportazione&) = delete;
    DatabaseTemporaneoEsportazione& operator=(const DatabaseTemporaneoEsportazione&) = delete;

    // The database's name for the export library.
    const QString& nomeDatabase() const { return m_nome; }
    // The SELECT of the result's columns, in their order, and of its rows, in the result's order.
    const QStringList& sql() const { return m_sql; }

private:
    QTemporaryDir m_cartella;
    QString m_nome;
    QStringList m_sql;
};

// The name of the rows' number in that table: one the result's columns do not take.
QString ColonnaNumeroRiga(const QStringList& colonne);

} // namespace lp
