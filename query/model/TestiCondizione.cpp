/*
 * Finds words, calls and dates in the text of SQL conditions and cuts out or rewrites the parts
 * around them. Most searches rest on one chain: fuoriDaiTesti marks which characters lie outside
 * quotes, parolaA tests for a whole word against that mask, and posizioniParola collects the
 * matches. The mask belongs to the exact text it was built from, so a changed or shortened text
 * needs a new one. TestGroupBy and ConvertiDate work without the mask, the first on plain
 * substrings, the second on the quotes themselves.
 */
#include "query/model/TestiCondizione.h"

#include <vector>

namespace query {

namespace {

bool carattereDiNome(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// For each character of the text: true when it stands outside the string literals ('...', with
// an apostrophe doubled inside) and the quoted names ("...").
std::vector<bool> fuoriDaiTesti(const QString& t)
{
    std::vector<bool> fuori(size_t(t.size()), true);
    QChar aperta;   // the quote of the literal or name being read; null outside
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (!aperta.isNull()) {
            fuori[size_t(i)] = false;
            // Only the same kind of quote closes, so an apostrophe inside "..." is plain text. A
            // doubled apostrophe closes and reopens at once, which leaves both marked as inside. A
            // quote never closed marks the rest of the text as inside.
            if (c == aperta)
                aperta = QChar();
        } else if (c == u'\'' || c == u'"') {
            fuori[size_t(i)] = false;
            aperta = c;
        }
    }
    return fuori;
}

// The word stands at i as a whole word, outside the texts.
bool parolaA(const QString& t, const std::vector<bool>& fuori, int i, const QString& parola, Qt::CaseSensitivity cs)
{
    const int n = int(parola.size());
    // The length test comes before the mask is read: with n at least 1 it guarantees that i is a
    // valid index.
    if (n == 0 || i + n > t.size() || !fuori[size_t(i)] || QStringView(t).mid(i, n).compare(parola, cs) != 0)
        return false;
    return (i == 0 || !carattereDiNome(t.at(i - 1))) && (i + n == t.size() || !carattereDiNome(t.at(i + n)));
}

// Every position of the word in the text, as PosizioneParola finds it.
std::vector<int> posizioniParola(const QString& t, const QString& parola, Qt::CaseSensitivity cs)
{
    std::vector<int> esito;
    const std::vector<bool> fuori = fuoriDaiTesti(t);
    for (int i = 0; i < t.size(); ++i)
        if (parolaA(t, fuori, i, parola, cs)) {
            esito.push_back(i);
            // Continues behind the word; the loop's own increment adds the last step.
            i += int(parola.size()) - 1;
        }
    return esito;
}

const char* const funzioniDiGruppo[] = {"SUM", "COUNT", "MIN", "MAX", "AVG"};

} // namespace

int PosizioneParola(const QString& testo, const QString& parola)
{
    const std::vector<int> p = posizioniParola(testo, parola, Qt::CaseInsensitive);
    return p.empty() ? -1 : p.front();
}

QString EstraiCalc(const QString& condizione)
{
    const int dove = PosizioneParola(condizione, QStringLiteral("CALC"));
    if (dove < 0)
        return QString();
    // The 4 is the length of CALC. The rest starts outside any literal, so its mask can be built
    // afresh.
    const QString dopo = condizione.mid(dove + 4, 255);
    const std::vector<bool> fuori = fuoriDaiTesti(dopo);
    int livello = 0;
    for (int i = 0; i < dopo.size(); ++i) {
        if (!fuori[size_t(i)])
            continue;
        if (dopo.at(i) == QLatin1Char('('))
            ++livello;
        else if (dopo.at(i) == QLatin1Char(')'))
            --livello;
        // The level drops below 0 at the parenthesis that was opened before CALC. For "(CALC
        // (A*2))" the rest is " (A*2))": the level goes 1, 0, -1, and the text before the last ")"
        // is returned.
        if (livello < 0)
            return dopo.left(i);
    }
    return dopo;
}

QString EstraiExtract(const QString& condizione)
{
    return PosizioneParola(condizione, QStringLiteral("EXTRACT")) >= 0 ? condizione.toUpper() : QString();
}

bool TestGroupBy(const QString& testo)
{
    const QString t = testo.toUpper();
    // A plain substring test, so a field named ACCOUNT already answers true through COUNT.
    for (const char* funzione : funzioniDiGruppo)
        if (t.contains(QLatin1String(funzione)))
            return true;
    return false;
}

bool ChiamaAggregato(const QString& testo)
{
    for (const char* funzione : funzioniDiGruppo) {
        const QString parola = QLatin1String(funzione);
        for (int p : posizioniParola(testo, parola, Qt::CaseInsensitive)) {
            int i = p + int(parola.size());
            // Spaces may stand between the name and its parenthesis, as in "SUM (QTA)"; a column
            // merely named MIN does not count as a call.
            while (i < testo.size() && testo.at(i).isSpace())
                ++i;
            if (i < testo.size() && testo.at(i) == u'(')
                return true;
        }
    }
    return false;
}

QString EspressioneSenzaNome(const QString& colonna)
{
    const std::vector<bool> fuori = fuoriDaiTesti(colonna);
    const QString as = QStringLiteral("AS");
    int livello = 0;
    int nome = -1;
    for (int i = 0; i < colonna.size(); ++i) {
        if (!fuori[size_t(i)])
            continue;
        if (colonna.at(i) == u'(')
            ++livello;
        else if (colonna.at(i) == u')')
            --livello;
        else if (livello == 0 && parolaA(colonna, fuori, i, as, Qt::CaseInsensitive))
            nome = i;
    }
    if (nome < 0)
        return colonna;
    QString espressione = colonna.left(nome);
    while (!espressione.isEmpty() && espressione.back().isSpace())
        espressione.chop(1);
    return espressione;
}

QString QualificaCampo(const QString& condizione, const QString& nome)
{
    QString t = condizione;
    const std::vector<int> p = posizioniParola(condizione, nome, Qt::CaseSensitive);
    // Inserting from the last position to the first keeps the remaining positions valid: in "A+A"
    // the insertion at 2 does not move the one at 0.
    for (auto i = p.rbegin(); i != p.rend(); ++i)
        t.insert(*i, QStringLiteral("XX."));
    return t;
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
        // The candidate is the first slash of a date, with the opening quote two characters before
        // it for a one-digit day and three for a two-digit day.
        const int apertura = at(i - 2) == apice ? i - 2 : at(i - 3) == apice ? i - 3 : 0;
        if (apertura == 0) {
            ++i;
            continue;
        }
        // The two arrays are read in pairs, as distances from the first slash to the closing quote
        // and to the second slash: 5 and 2 fit 3/24, 6 and 3 fit 03/24, 7 and 2 fit 3/2024, 8 and
        // 3 fit 03/2024.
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
        // In "(D='25/3/2024')" the quotes are at 4 and 14 and the slashes at 7 and 9, which gives
        // "25", "3" and "/2024", written back as "3/25/2024".
        const QString giorno = t.mid(apertura, i - apertura - 1);
        const QString mese = t.mid(i, seconda - i - 1);
        const QString resto = t.mid(seconda - 1, chiusura - seconda);
        t.replace(apertura, chiusura - apertura - 1, mese + barra + giorno + resto);
        // Day and month only swap places, so the length is unchanged and chiusura still points at
        // the closing quote. Going on behind it keeps the same date from being swapped back.
        i = chiusura + 1;
    }
    return t;
}

} // namespace query
