/*
 * Reads the special words in a typed condition by plain text search and rewrites quoted dates from
 * day-first to month-first.
 */
#include "query/model/TestiCondizione.h"

namespace query {

QString EstraiCalc(const QString& condizione)
{
    const int dove = condizione.toUpper().indexOf(QLatin1String("CALC"));
    if (dove < 0)
        return QString();
    const QString dopo = condizione.mid(dove + 4, 255);
    // Parentheses opened after the word raise the level, so only the one that was open before it
    // can bring the level below 0. In " (PREZZO*QTA) AS TOTALE)" the level goes 1, 0, -1 and the
    // text is cut at the last ")". If it never drops below 0, the whole text is returned.
    int livello = 0;
    for (int i = 0; i < dopo.size(); ++i) {
        if (dopo.at(i) == QLatin1Char('('))
            ++livello;
        else if (dopo.at(i) == QLatin1Char(')'))
            --livello;
        if (livello < 0)
            return dopo.left(i);
    }
    return dopo;
}

QString EstraiExtract(const QString& condizione)
{
    const QString maiuscolo = condizione.toUpper();
    return maiuscolo.contains(QLatin1String("EXTRACT")) ? maiuscolo : QString();
}

bool TestGroupBy(const QString& testo)
{
    const QString t = testo.toUpper();
    for (const char* funzione : {"SUM", "COUNT", "MIN", "MAX", "AVG"})
        if (t.contains(QLatin1String(funzione)))
            return true;
    return false;
}

QString ConvertiDate(const QString& condizione)
{
    QString t = condizione;
    const QChar apice = QLatin1Char('\'');
    const QChar barra = QLatin1Char('/');
    // Positions from 1, as the rule counts them.
    auto at = [&t](int p) { return p >= 1 && p <= t.size() ? t.at(p - 1) : QChar(); };
    int i = 1;
    while (i <= t.size()) {
        if (at(i) != barra || i <= 3 || i >= t.size() - 6) {
            ++i;
            continue;
        }
        const int apertura = at(i - 2) == apice ? i - 2 : at(i - 3) == apice ? i - 3 : 0;
        if (apertura == 0) {
            ++i;
            continue;
        }
        // Distances from the first slash to the closing quote and to the second slash, pairwise:
        // month of one or two digits with a two-digit year, then the same with four digits.
        static const int chiusure[4] = {5, 6, 7, 8};
        static const int seconde[4] = {2, 3, 2, 3};
        int chiusura = 0;
        int seconda = 0;
        for (int k = 0; k < 4; ++k)
            if (at(i + chiusure[k]) == apice) {
                chiusura = i + chiusure[k];
                seconda = i + seconde[k];
                break;
            }
        if (chiusura == 0 || at(seconda) != barra) {
            ++i;
            continue;
        }
        const QString giorno = t.mid(apertura, i - apertura - 1);
        const QString mese = t.mid(i, seconda - i - 1);
        const QString resto = t.mid(seconda - 1, chiusura - seconda);
        // In ='5/12/2024' the slash is at 4, the quotes at 2 and 12, the second slash at 7, giving
        // ='12/5/2024'. The length is unchanged, so chiusura still holds, and going on after it
        // keeps the date from being swapped back.
        t.replace(apertura, chiusura - apertura - 1, mese + barra + giorno + resto);
        i = chiusura + 1;
    }
    return t;
}

} // namespace query
