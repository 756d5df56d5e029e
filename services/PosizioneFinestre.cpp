/*
 * Keeps a window's position and size in a row of STOPOS1, found by user, situation and project.
 * Loading and saving each run the same SELECT in a transaction of their own; saving compares the
 * row with the window first and writes only when they differ or the row is missing.
 */
#include "services/PosizioneFinestre.h"

#include "platform/Conversions.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

#include <QWidget>

namespace lp {

namespace {

QStringList condizionePosizione(int utente, int situazione, int progetto)
{
    return {QStringLiteral("WHERE (CodiceSituazione=") + QString::number(situazione) + u')',
            QStringLiteral("AND (CodiceUtente=") + QString::number(utente) + u')',
            QStringLiteral("AND (CodiceProgetto=") + QString::number(progetto) + u')'};
}

QStringList queryPosizione(int utente, int situazione, int progetto)
{
    return QStringList{QStringLiteral("SELECT * FROM \"STOPOS1\"")} + condizionePosizione(utente, situazione, progetto);
}

bool posizioneCambiata(Query& query, const QWidget& finestra)
{
    // No row counts as changed, which leads the first save to an insert. The test comes first
    // because the comparisons below need a current row.
    if (query.eof())
        return true;
    return query.fieldByName(QStringLiteral("PosX"))->asInteger() != finestra.x()
        || query.fieldByName(QStringLiteral("PosY"))->asInteger() != finestra.y()
        || query.fieldByName(QStringLiteral("DimX"))->asInteger() != finestra.width()
        || query.fieldByName(QStringLiteral("DimY"))->asInteger() != finestra.height();
}

} // namespace

void CaricaPosizioneFinestra(QWidget* finestra, int utente, int situazione, int progetto, Database* database)
{
    // Declared before the query, the transaction is destroyed after it, so the query's pointer to
    // it stays valid.
    Transaction transazione(database);
    Query query;
    query.database = database;
    query.transaction = &transazione;
    query.sql = queryPosizione(utente, situazione, progetto);
    query.open();
    // Without a stored row the window keeps the geometry it has.
    if (!query.eof()) {
        finestra->move(query.fieldByName(QStringLiteral("PosX"))->asInteger(),
                       query.fieldByName(QStringLiteral("PosY"))->asInteger());
        finestra->resize(query.fieldByName(QStringLiteral("DimX"))->asInteger(),
                         query.fieldByName(QStringLiteral("DimY"))->asInteger());
    }
    query.close();
    // Loading only reads, so there is nothing to commit.
    if (transazione.inTransaction())
        transazione.rollback();
}

void SalvaPosizioneFinestra(QWidget* finestra, int utente, int situazione, int progetto, Database* database)
{
    Transaction transazione(database);
    Query query;
    query.database = database;
    query.transaction = &transazione;
    query.sql = queryPosizione(utente, situazione, progetto);
    query.open();
    if (posizioneCambiata(query, *finestra)) {
        UpdateSql aggiornamento;
        query.updateObject = &aggiornamento;
        CreaComandiAggiornamento(query, QStringLiteral("STOPOS1"), QStringLiteral("UPDATE"), aggiornamento);
        CreaComandiAggiornamento(query, QStringLiteral("STOPOS1"), QStringLiteral("INSERT"), aggiornamento);
        // Limits the UPDATE to the row that the SELECT looked for.
        aggiornamento.modifySql << condizionePosizione(utente, situazione, progetto);
        if (!query.eof()) {
            query.edit();
        } else {
            query.append();
            // A new row must carry the three key values, or the next SELECT would not find it.
            query.fieldByName(QStringLiteral("CodiceProgetto"))->setValue(progetto);
            query.fieldByName(QStringLiteral("CodiceSituazione"))->setValue(situazione);
            query.fieldByName(QStringLiteral("CodiceUtente"))->setValue(utente);
        }
        query.fieldByName(QStringLiteral("PosX"))->setValue(finestra->x());
        query.fieldByName(QStringLiteral("PosY"))->setValue(finestra->y());
        query.fieldByName(QStringLiteral("DimX"))->setValue(finestra->width());
        query.fieldByName(QStringLiteral("DimY"))->setValue(finestra->height());
        query.post();
        query.close();
        // aggiornamento ends with this block while the query lives on, so the pointer is cleared
        // before it would dangle.
        query.updateObject = nullptr;
    } else {
        query.close();
    }
    // Also reached when nothing was written; the commit then just ends the transaction.
    if (transazione.inTransaction())
        transazione.commit();
}

QString DataSQL(const QDate& data) { return dateSqlLiteral(data); }

} // namespace lp
