/*
 * Recognises the two procedural functions in the CALC text of a condition and splits the call into
 * result column, field read and ordering fields. CondizioniProcedurali passes each row to
 * LeggiCondizioneProcedurale, which gets the text from EstraiCalc, picks the function with
 * FunzioneDi and cuts the pieces out by position.
 */
#include "query/model/CondizioniProcedurali.h"

#include "query/model/TestiCondizione.h"

#include <cmath>

namespace query {

namespace {

QString senzaSpazi(QString t)
{
    t.remove(QLatin1Char(' '));
    return t;
}

QString nomeColonna(const QString& calc)
{
    // The search runs on an upper-cased copy but the name is cut from the original, so it keeps
    // its typed case: "as Tot parz)" gives "Totparz".
    const int as = int(calc.toUpper().indexOf(QLatin1String("AS ")));
    if (as < 0)
        return QStringLiteral("XXXXXX");
    const int inizio = as + 3;
    const int fine = int(calc.indexOf(QLatin1Char(')'), inizio));
    return senzaSpazi(calc.mid(inizio, fine < 0 ? -1 : fine - inizio));
}

QString argomenti(const QString& calc, int dopoNome)
{
    const int aperta = int(calc.indexOf(QLatin1Char('('), dopoNome));
    if (aperta < 0)
        return QString();
    const int chiusa = int(calc.indexOf(QLatin1Char(')'), aperta + 1));
    // A length of -1 makes mid take the rest, so a call without its closing bracket still yields
    // its arguments.
    return senzaSpazi(calc.mid(aperta + 1, chiusa < 0 ? -1 : chiusa - aperta - 1));
}

QString parolaDi(FunzioneProcedurale f)
{
    return f == FunzioneProcedurale::SommaProgressiva ? QStringLiteral("SOMMAPROG") : QStringLiteral("INTEROKBX");
}

} // namespace

std::optional<FunzioneProcedurale> FunzioneDi(const QString& calc)
{
    for (FunzioneProcedurale f : {FunzioneProcedurale::SommaProgressiva, FunzioneProcedurale::ParteIntera})
        if (PosizioneParola(calc, parolaDi(f)) >= 0)
            return f;
    return std::nullopt;
}

std::optional<CondizioneProcedurale> LeggiCondizioneProcedurale(const QString& condizione)
{
    const QString calc = EstraiCalc(condizione);
    const auto funzione = FunzioneDi(calc);
    if (!funzione)
        return std::nullopt;
    CondizioneProcedurale c;
    c.funzione = *funzione;
    const QString parola = parolaDi(c.funzione);
    // Cannot be negative here: FunzioneDi has just found this same word in the same text.
    const int dove = PosizioneParola(calc, parola);
    c.colonna = nomeColonna(calc);
    const QString a = argomenti(calc, dove + int(parola.size()));
    if (c.funzione == FunzioneProcedurale::SommaProgressiva) {
        // Only the first comma splits: "IMPORTO,DATA,NUMERO" gives campo "IMPORTO" and ordinamento
        // "DATA,NUMERO"; without a comma the ordering stays empty.
        const int virgola = int(a.indexOf(QLatin1Char(',')));
        c.campo = virgola < 0 ? a : a.left(virgola);
        c.ordinamento = virgola < 0 ? QString() : a.mid(virgola + 1);
    } else {
        c.campo = a;
    }
    return c;
}

std::vector<CondizioneProcedurale> CondizioniProcedurali(const RigheInterrogazione& righe)
{
    std::vector<CondizioneProcedurale> esito;
    for (const RigaInterrogazione& r : righe)
        if (auto c = LeggiCondizioneProcedurale(r.Condizione))
            esito.push_back(*c);
    return esito;
}

// NaN and the infinities come back unchanged.
double ParteIntera(double valore) { return std::isfinite(valore) ? std::trunc(valore) : valore; }

} // namespace query
