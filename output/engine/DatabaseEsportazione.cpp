/*
 * Carries out the export's work on the database: counting rows, finding the database file,
 * describing a copy's columns, filling or dropping its table. Column descriptions follow the field
 * numbers, the order in which RigheRisultatoEsportazione also hands over row values, so the two
 * match by position. CopiaRigheExport works in a transaction of its own, while the functions that
 * run a single statement on the copy's table use the default transaction and commit it with
 * retention. These report a std::exception as false; counting, locating and describing let it
 * reach the caller.
 */
#include "output/engine/DatabaseEsportazione.h"

#include "output/engine/RigheRisultatoEsportazione.h"

#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/FbStatement.h"
#include "platform/db/Field.h"
#include "platform/db/SqlStatement.h"

#include <QSaveFile>
#include <algorithm>
#include <map>
#include <utility>

namespace lp {

namespace {

// Goes through QSaveFile, so an earlier queryib.sql is replaced only once the new text has been
// written. A failure to open or write is passed over in silence, because the callers are already
// handling a refused statement and still have to return false.
void SalvaIstruzione(const QStringList& righe)
{
    QSaveFile file(joinPath(currentDirectory(), QStringLiteral("queryib.sql")));
    if (file.open(QIODevice::WriteOnly) && file.write(TestoFileIstruzione(righe)) >= 0)
        commitWhole(file);
}

} // namespace

qint64 ContaRecordEsportazione(Database& database, Transaction* transaction, const QStringList& sqlRisultato)
{
    SqlStatement conteggio(&database, transaction);
    conteggio.sql = IstruzioneConteggioEsportazione(sqlRisultato);
    conteggio.execQuery();
    // A COUNT(*) without grouping gives one row even for an empty result, with 0 in it, so eof()
    // is not tested first.
    const qint64 totale = conteggio.value(QStringLiteral("TOT")).toLongLong();
    conteggio.close();
    return totale;
}

QString FileDatabaseEsportazione(Database& database, Transaction* transaction)
{
    const QString nome = database.databaseName;
    if (fileExists(nome))
        return nome;
    SqlStatement s(&database, transaction);
    s.sql = IstruzioneNomeFileDatabase();
    s.execQuery();
    // No row at all becomes a null QVariant, so that it and a NULL file name are both caught by
    // the isNull() test below.
    const QVariant percorso = s.eof() ? QVariant() : s.value(QStringLiteral("FILENAME"));
    s.close();
    if (!percorso.isNull() && fileExists(percorso.toString().trimmed()))
        return percorso.toString().trimmed();
    return QString();
}

namespace {

// "RELATION.COLUMN" of a field read from a table or view.
std::pair<QString, QString> Origine(const Field& campo)
{
    // With "ARTICOLI.PREZZO" the point is at 8, giving "ARTICOLI" and "PREZZO". No point (-1) or
    // nothing before it (0) gives two empty strings, which callers take as a column without a
    // source table.
    const qsizetype punto = campo.origin.indexOf(u'.');
    if (punto <= 0)
        return {};
    return {campo.origin.left(punto), campo.origin.mid(punto + 1)};
}

// The precision of every decimal column of the tables the fields come from, by "TABLE.COLUMN".
std::map<QString, int> PrecisioniDecimali(Database& database, const std::vector<const Field*>& campi)
{
    // Each table is listed once, however many decimal columns come from it; fields without an
    // origin, such as computed ones, add nothing.
    QStringList tabelle;
    for (const Field* c : campi)
        if (c->kind() == FieldKind::BCD)
            if (const QString t = Origine(*c).first; !t.isEmpty() && !tabelle.contains(t))
                tabelle << t;
    std::map<QString, int> precisioni;
    // Without this return the statement would be built for an empty list of tables.
    if (tabelle.isEmpty())
        return precisioni;
    Transaction propria;
    Transaction& tr = Transaction::forReading(database.defaultTransaction(), database, propria);
    SqlStatement s(&database, &tr);
    s.sql = IstruzionePrecisioneDecimali(tabelle);
    s.execQuery();
    for (; !s.eof(); s.next())
        precisioni[s.value(0).toString() + u'.' + s.value(1).toString()] = s.value(2).toInt();
    s.close();
    // Only a transaction started in propria is ended here; when the reading went through the
    // default one, that stays as it was for its other users.
    if (propria.inTransaction())
        propria.commit();
    return precisioni;
}

} // namespace

namespace {

std::vector<const Field*> CampiPerNumero(const DataSet& risultato)
{
    std::vector<const Field*> campi;
    for (int i = 0; i < risultato.fieldCount(); ++i)
        campi.push_back(risultato.field(i));
    // The dataset's own sequence of fields need not be the statement's, and the copy is filled by
    // position, so the field number decides.
    std::sort(campi.begin(), campi.end(), [](const Field* a, const Field* b) { return a->fieldNo() < b->fieldNo(); });
    return campi;
}

} // namespace

std::vector<ColonnaTabellaExport> ColonneTabellaExport(const DataSet& risultato)
{
    std::vector<ColonnaTabellaExport> colonne;
    for (const Field* c : CampiPerNumero(risultato))
        colonne.push_back({c->fieldName(), c->kind(), c->size(), 0});
    return colonne;
}

void InserisciRigheExport(Database& database, Transaction& transaction, const QString& nomeTabella,
                          RigheRisultatoEsportazione& righe, bool numerate)
{
    // The count must equal the number of values given at each execution: three result columns with
    // numerate make four parameters, and the first row sends its three values followed by 1.
    const int colonne = int(righe.colonne().size()) + (numerate ? 1 : 0);
    FbStatement inserisci(database, transaction);
    inserisci.prepare(IstruzioneInserimentoRigaExport(nomeTabella, colonne).join(QLatin1Char('\n')));
    QVariantList valori;
    // prossimiValori clears the list before filling it, so the number appended for one row does
    // not linger into the next.
    for (qint64 n = 1; righe.prossimiValori(valori); ++n) {
        if (numerate)
            valori << n;
        inserisci.execute(valori);
    }
}

bool CopiaRigheExport(Database& database, const QString& nomeTabella, RigheRisultatoEsportazione& righe)
{
    // A separate transaction lets a refused row undo the whole copy without touching work pending
    // in the default transaction.
    Transaction propria(&database);
    try {
        propria.start();
        InserisciRigheExport(database, propria, nomeTabella, righe);
        propria.commit();
        return true;
    } catch (const std::exception&) {
        try {
            if (propria.inTransaction())
                propria.rollback();
        } catch (...) {
            // The connection is gone: nothing of the copy was committed.
        }
        // The same statement that InserisciRigheExport prepared: numerate is left at false above,
        // so the count is the result's columns alone. The row values are not part of the saved
        // text.
        SalvaIstruzione(IstruzioneInserimentoRigaExport(nomeTabella, int(righe.colonne().size())));
        return false;
    }
}

std::vector<ColonnaTabellaExport> ColonneTabellaExport(const DataSet& risultato, Database& database)
{
    const std::vector<const Field*> campi = CampiPerNumero(risultato);
    const std::map<QString, int> precisioni = PrecisioniDecimali(database, campi);
    std::vector<ColonnaTabellaExport> colonne;
    for (const Field* c : campi) {
        int precisione = 0;
        if (c->kind() == FieldKind::BCD) {
            const auto [tabella, colonna] = Origine(*c);
            // The key is put together as PrecisioniDecimali does it. A field without an origin
            // looks for ".", finds nothing and keeps precision 0, the same value the overload
            // without a database gives to every column.
            const auto trovata = precisioni.find(tabella + u'.' + colonna);
            precisione = trovata != precisioni.end() ? trovata->second : 0;
        }
        colonne.push_back({c->fieldName(), c->kind(), c->size(), precisione});
    }
    return colonne;
}

bool EseguiIstruzioneExport(Database& database, const QStringList& righe)
{
    try {
        SqlStatement s(&database, database.defaultTransaction());
        s.sql = righe;
        s.execQuery();
        s.close();
        // Retention keeps the transaction's context, so cursors open on it survive the commit.
        database.defaultTransaction()->commitRetaining();
        return true;
    } catch (const std::exception&) {
        SalvaIstruzione(righe);
        return false;
    }
}

// Unlike EseguiIstruzioneExport, a refusal leaves no queryib.sql, so a statement saved there by
// the failed copy is not overwritten.
bool EliminaTabellaExport(Database& database, const QString& nomeTabella)
{
    try {
        SqlStatement s(&database, database.defaultTransaction());
        s.sql = IstruzioneEliminaTabellaExport(nomeTabella);
        s.execQuery();
        s.close();
        database.defaultTransaction()->commitRetaining();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ConfermaTransazioneExport(Database& database)
{
    if (Transaction* tr = database.defaultTransaction(); tr && tr->inTransaction())
        tr->commitRetaining();
}

} // namespace lp
