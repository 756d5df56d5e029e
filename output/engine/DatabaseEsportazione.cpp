#include "output/engine/DatabaseEsportazione.h"

#include "platform/Paths.h"
#include "platform/SaveFile.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/SqlStatement.h"

#include <QSaveFile>
#include <algorithm>

namespace lp {

namespace {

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
    const QVariant percorso = s.eof() ? QVariant() : s.value(QStringLiteral("FILENAME"));
    s.close();
    if (!percorso.isNull() && fileExists(percorso.toString().trimmed()))
        return percorso.toString().trimmed();
    return QString();
}

std::vector<ColonnaTabellaExport> ColonneTabellaExport(const DataSet& risultato)
{
    std::vector<const Field*> campi;
    for (int i = 0; i < risultato.fieldCount(); ++i)
        campi.push_back(risultato.field(i));
    std::sort(campi.begin(), campi.end(), [](const Field* a, const Field* b) { return a->fieldNo() < b->fieldNo(); });
    std::vector<ColonnaTabellaExport> colonne;
    for (const Field* c : campi)
        colonne.push_back({c->fieldName(), c->kind(), c->size(), c->precision});
    return colonne;
}

bool EseguiIstruzioneExport(Database& database, const QStringList& righe)
{
    try {
        SqlStatement s(&database, database.defaultTransaction());
        s.sql = righe;
        s.execQuery();
        s.close();
        database.defaultTransaction()->commitRetaining();
        return true;
    } catch (const std::exception&) {
        SalvaIstruzione(righe);
        return false;
    }
}

void ConfermaTransazioneExport(Database& database)
{
    if (Transaction* tr = database.defaultTransaction(); tr && tr->inTransaction())
        tr->commitRetaining();
}

} // namespace lp
