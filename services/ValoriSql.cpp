/*
 * Turns values into pieces of SQL text, without keeping state. Typed text and keys take different
 * paths: "L'Aquila" becomes 'L´Aquila' through TestoUtenteSQL and 'L''Aquila' through
 * TestoChiaveSQL. A key needs the second, because a changed character would no longer match the
 * stored value.
 */
#include "services/ValoriSql.h"

#include "platform/Conversions.h"
#include "platform/db/SqlLiteral.h"

namespace lp {

QChar AccentoAcuto() { return QChar(0x00B4); }

QString AccentoAlPostoDellApostrofo(const QString& testo)
{
    QString t = testo;
    t.replace(QLatin1Char('\''), AccentoAcuto());
    return t;
}

QString TestoUtenteSQL(const QString& testo)
{
    return QLatin1Char('\'') + AccentoAlPostoDellApostrofo(testo) + QLatin1Char('\'');
}

QString TestoUtenteONull(const QString& testo)
{
    return testo.isEmpty() ? QStringLiteral("NULL") : TestoUtenteSQL(testo);
}

QString TestoChiaveSQL(const QString& testo) { return sql::quoted(testo); }

QString TestoChiaveONull(const QString& testo)
{
    return testo.isEmpty() ? QStringLiteral("NULL") : TestoChiaveSQL(testo);
}

// An impossible date, such as 30 February, is invalid in QDate and gives NULL just like a null
// one.
QString DataONull(const QDate& data) { return data.isValid() ? dateSqlLiteral(data) : QStringLiteral("NULL"); }

QString DecimaleONull(const QString& testo)
{
    if (testo.isEmpty())
        return QStringLiteral("NULL");
    QString t = testo;
    // Only the comma is changed, so the text must come without thousands separators.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QStringList RigheChiaveSituazione(int situazione, int utente, int progetto)
{
    // The first line already opens the WHERE clause, so these lines follow a statement that has
    // none, and further conditions continue with AND.
    return {QStringLiteral("WHERE (CodiceSituazione=") + QString::number(situazione) + QLatin1Char(')'),
            QStringLiteral("AND (CodiceUtente=") + QString::number(utente) + QLatin1Char(')'),
            QStringLiteral("AND (CodiceProgetto=") + QString::number(progetto) + QLatin1Char(')')};
}

} // namespace lp
