/*
 * Looks for a work table that this instance can hold alone, and deletes the substitute afterwards.
 * StatoTabellaLocale renames the table object itself while it searches, so the name in use is read
 * back from the table, and EliminaTabellaSostitutiva compares that same name with the usual one.
 */
#include "services/TabelleLavoro.h"

namespace lp {

namespace {
bool isDecimalDigit(QChar c) { return c >= u'0' && c <= u'9'; }
} // namespace

QString NomeTabellaSostitutiva(const QString& fileName)
{
    QString base = fileName.toUpper();
    if (base.endsWith(QLatin1String(".DB")))
        base.chop(3);
    const qsizetype n = base.size();
    // Without two final digits the name is cut to five characters, so names that share those five
    // share their substitutes.
    if (n < 2 || !isDecimalDigit(base[n - 2]) || !isDecimalDigit(base[n - 1]))
        return base.left(5) + QStringLiteral("01.DB");
    const int next = base.right(2).toInt() + 1;
    return base.left(n - 2) + QStringLiteral("%1").arg(next, 2, 10, QLatin1Char('0')) + QStringLiteral(".DB");
}

QString StatoTabellaLocale(LocalTable& table)
{
    if (!table.exists())
        return NonEsiste;
    bool firstAttempt = true;
    bool freeAtFirst = false;
    for (;;) {
        table.close();
        bool claimed = table.openExclusive();
        if (claimed) {
            try {
                table.empty();
            } catch (const LocalTableError&) {
                claimed = false;
            }
        }
        // Later rounds run under a substitute name, so the first one alone decides the answer.
        if (firstAttempt)
            freeAtFirst = claimed;
        firstAttempt = false;
        if (claimed)
            break;
        table.close();
        table.setFileName(NomeTabellaSostitutiva(table.fileName()));
        if (!table.exists())
            break;
    }
    return freeAtFirst ? EsisteLibera : EsisteOccupata;
}

void EliminaTabellaSostitutiva(LocalTable& table, const QString& usualName)
{
    if (table.fileName().compare(usualName, Qt::CaseInsensitive) == 0)
        return;
    table.close();
    if (table.exists())
        table.remove();
}

} // namespace lp
