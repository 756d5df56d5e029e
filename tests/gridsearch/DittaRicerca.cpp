/*
 * Extends the grid tests' company database with known notes, a counter of STOPOS1 updates and
 * helpers to reset and read its tables. The constructor runs once per database; pulisci and
 * impostazioni are for use between tests and leave notes and counter alone.
 */
#include "tests/gridsearch/DittaRicerca.h"

namespace ricercatest {

DittaRicerca::DittaRicerca(int lotti) : gridtest::CompanyFixture(lotti)
{
    exec("CREATE GENERATOR AGGIORNAMENTISTOPOS1");
    // The trigger advances the generator by 1 for each row updated; inserts and deletes do not
    // count.
    exec(QStringList{} << "CREATE TRIGGER CONTA_STOPOS1 FOR STOPOS1 AFTER UPDATE AS"
                       << "DECLARE N BIGINT; BEGIN N = GEN_ID(AGGIORNAMENTISTOPOS1, 1); END");
    for (const auto& [id, nota] : kNote)
        if (id <= lotti) {
            QString testo = nota;
            // Doubles the apostrophe for the SQL literal: O'Brien is written as O''Brien.
            testo.replace(QLatin1Char('\''), QLatin1String("''"));
            exec(QStringLiteral("UPDATE LOTTIPEL SET NOTE='%1' WHERE ID=%2").arg(testo).arg(id));
        }
}

void DittaRicerca::pulisci()
{
    exec("DELETE FROM STOPOS1");
    exec("DELETE FROM STOASP1");
    exec("DELETE FROM SETGRID");
}

void DittaRicerca::impostazioni(bool timer, bool f5Sempre)
{
    // Removes the old row first, so repeated calls leave a single settings row.
    exec("DELETE FROM SETGRID");
    exec(QStringLiteral("INSERT INTO SETGRID (CODICEPROGETTO, CODICEUTENTE, COLORERECORDSELEZ, COLORECAMPIINDIC,"
                        " COLORECAMPOORD, ABILITATIMERRIC, ABILITARICF5SEMPRE) VALUES (527, 1, 0, 0, 0, %1, %2)")
             .arg(timer ? 1 : 0)
             .arg(f5Sempre ? 1 : 0));
}

int DittaRicerca::aggiornamentiPosizioni()
{
    // A step of 0 reads the generator without advancing it.
    return value("SELECT GEN_ID(AGGIORNAMENTISTOPOS1, 0) FROM RDB$DATABASE").toInt();
}

QList<QPair<int, QString>> DittaRicerca::noteDeiLotti()
{
    QList<QPair<int, QString>> out;
    for (const QVariantList& r : rows("SELECT ID, NOTE FROM LOTTIPEL ORDER BY ID"))
        out << qMakePair(r[0].toInt(), r[1].isNull() ? QString() : r[1].toString());
    return out;
}

QList<int> DittaRicerca::idDove(const std::function<bool(const QVariantList&)>& condizione, const QString& colonne)
{
    QList<int> out;
    // ID is always r[0], so the columns the caller names start at r[1].
    for (const QVariantList& r : rows("SELECT ID, " + colonne + " FROM LOTTIPEL ORDER BY ID"))
        if (condizione(r))
            out << r[0].toInt();
    return out;
}

} // namespace ricercatest
