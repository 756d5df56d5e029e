/*
 * Builds a throwaway Firebird database around rows that exist only in memory, then prepares the
 * SELECT that reads them back. The constructor does all the work in a fixed order: folder,
 * database, table, rows, close, SELECT text. An extra numbering column, filled by
 * InserisciRigheExport, carries the row order through the table.
 */
#include "output/engine/DatabaseTemporaneoEsportazione.h"

#include "output/engine/DatabaseEsportazione.h"
#include "output/engine/RigheRisultatoEsportazione.h"
#include "output/model/IstruzioniEsportazione.h"
#include "platform/Error.h"
#include "platform/ImpostazioniSuite.h"
#include "platform/db/Database.h"
#include "platform/db/SqlLiteral.h"
#include "platform/db/SqlStatement.h"

namespace lp {

namespace {

const QString NomeTabella = QStringLiteral("RISULTATO");

// The commit matters for the CREATE TABLE: the table must be committed before the separate
// transaction that inserts the rows can use it.
void Esegui(Database& db, const QStringList& righe)
{
    Transaction tr(&db);
    tr.start();
    SqlStatement s(&db, &tr);
    s.sql = righe;
    s.execQuery();
    s.close();
    tr.commit();
}

} // namespace

QString ColonnaNumeroRiga(const QStringList& colonne)
{
    QString nome = QStringLiteral("NUMERO_RIGA");
    // With "numero_riga" already among the columns the name becomes NUMERO_RIGA_1, and with that
    // taken too, NUMERO_RIGA_2. The comparison ignores case, so names differing only in case count
    // as taken.
    for (int n = 1; colonne.contains(nome, Qt::CaseInsensitive); ++n)
        nome = QStringLiteral("NUMERO_RIGA_%1").arg(n);
    return nome;
}

DatabaseTemporaneoEsportazione::DatabaseTemporaneoEsportazione(const DataSet& risultato, RigheRisultatoEsportazione& righe)
{
    if (!m_cartella.isValid())
        throw Error(QStringLiteral("Impossibile creare la cartella temporanea dell'esportazione: ") + m_cartella.errorString());
    m_nome = m_cartella.filePath(QStringLiteral("esportazione.fdb"));
    std::vector<ColonnaTabellaExport> colonne = ColonneTabellaExport(risultato);
    QStringList nomi;
    for (const ColonnaTabellaExport& c : colonne)
        nomi << c.nome;
    const QString numero = ColonnaNumeroRiga(nomi);
    // Added last because numerate appends the row's number after the other values, and after nomi
    // was filled, so the final SELECT does not return it.
    colonne.push_back({numero, FieldKind::Integer, 0, 0});

    Database db;
    db.databaseName = m_nome;
    db.params = sql::creationParams(QStringLiteral("SYSDBA"), passwordDatabase());
    db.createDatabase();
    Esegui(db, IstruzioneCreaTabellaExport(NomeTabella, colonne));
    {
        // The inner block ends the transaction object's life before the connection is closed.
        Transaction tr(&db);
        tr.start();
        InserisciRigheExport(db, tr, NomeTabella, righe, true);
        tr.commit();
    }
    db.close();

    QStringList elenco;
    for (const QString& n : nomi)
        elenco << sql::quotedIdentifier(n);
    // A table has no order of its own, so the ORDER BY on the number is what restores the result's
    // sequence.
    m_sql = {QStringLiteral("SELECT ") + elenco.join(QStringLiteral(", ")),
             QStringLiteral("FROM ") + sql::quotedIdentifier(NomeTabella),
             QStringLiteral("ORDER BY ") + sql::quotedIdentifier(numero)};
}

} // namespace lp
