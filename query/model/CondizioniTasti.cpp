/*
 * Builds the condition text that each key of the definition view puts into a row. The functions
 * keep no state: they take the typed values and return new text, or an empty optional or a message
 * when the input does not allow a condition. For a range, ControllaRange comes first, and the
 * values it returns are meant for CondizioneRange.
 */
#include "query/model/CondizioniTasti.h"


namespace query {

EsitoParentesi CondizioneParentesi(const QString& condizione)
{
    if (condizione.isEmpty())
        return {QStringLiteral("("), true};
    // Used repeatedly, this opens and then closes: "A=1" becomes "(A=1", and the next call gives
    // "(A=1)".
    if (condizione.startsWith(QLatin1Char('(')))
        return {condizione + QLatin1Char(')'), false};
    return {QLatin1Char('(') + condizione, true};
}

QString CondizioneNomeCampo(const QString& condizione, const QString& nome) { return condizione + nome; }

std::optional<ValoriRange> ControllaRange(const QString& iniziale, const QString& finale, const DataBreve& dataBreve)
{
    ValoriRange v{iniziale, finale};
    if (dataBreve) {
        // The loop works through pointers to the copies in v, so both boxes are normalised in
        // place while the arguments stay as typed.
        for (QString* casella : {&v.iniziale, &v.finale}) {
            // A box holding just spaces becomes empty, which CondizioneRange reads as a bound left
            // open.
            if (casella->trimmed().isEmpty()) {
                casella->clear();
                continue;
            }
            const std::optional<QString> data = dataBreve(*casella);
            if (!data)
                return std::nullopt;
            *casella = *data;
        }
        return v;
    }
    // The comparison needs both bounds; a range open at one end passes.
    if (!iniziale.isEmpty() && !finale.isEmpty() && QString::compare(iniziale, finale, Qt::CaseSensitive) > 0)
        return std::nullopt;
    return v;
}

std::optional<QString> CondizioneRange(const QString& nome, ClasseValore classe, bool caselleData,
                                       const QString& a, const QString& b)
{
    // Date boxes force the quotes even when the field's class is numeric, because the bounds are
    // then date texts.
    const bool numerica = !caselleData && classe == ClasseValore::Numerica;
    const QString apice = numerica ? QString() : QStringLiteral("'");
    const QString da = QLatin1Char('(') + nome + QStringLiteral(">=") + apice + a + apice + QLatin1Char(')');
    const QString a_ = QLatin1Char('(') + nome + QStringLiteral("<=") + apice + b + apice + QLatin1Char(')');
    // For a numeric Prezzo from 5 to 10 the result is "(Prezzo>=5)AND(Prezzo<=10)"; the
    // parentheses separate AND from its neighbours without spaces.
    if (!a.isEmpty() && !b.isEmpty())
        return da + QStringLiteral("AND") + a_;
    if (!a.isEmpty())
        return da;
    if (!b.isEmpty())
        return a_;
    return std::nullopt;
}

std::optional<QString> CondizioneFormula(const QString& formula, const QString& nomeRisposta)
{
    if (formula.isEmpty())
        return std::nullopt;
    // "Qta*2" with the name "Doppio" gives "(CALC (Qta*2) AS Doppio)"; without a name the AS part
    // is left out.
    return QStringLiteral("(CALC (") + formula + QLatin1Char(')')
         + (nomeRisposta.isEmpty() ? QString() : QStringLiteral(" AS ") + nomeRisposta) + QLatin1Char(')');
}

EsitoEstrazione CondizioneEstrazione(const QString& campo, DatoDaEstrarre dato, const QString& nomeRisposta)
{
    if (campo.isEmpty())
        return {QStringLiteral("Selezionare un campo data!"), std::nullopt};
    if (dato == DatoDaEstrarre::Nessuno)
        return {QStringLiteral("Selezionare il dato da estrarre!"), std::nullopt};
    if (nomeRisposta.isEmpty())
        return {QStringLiteral("Impostare il nome del campo di risposta!"), std::nullopt};
    const QString parte = dato == DatoDaEstrarre::Anno ? QStringLiteral("YEAR") : QStringLiteral("MONTH");
    // For the year of Data named Anno this gives "(EXTRACT (YEAR from Data)) AS Anno". Here the
    // name stands outside the outer parentheses, unlike in CondizioneFormula.
    return {QString(), QStringLiteral("(EXTRACT (") + parte + QStringLiteral(" from ") + campo + QStringLiteral(")) AS ") + nomeRisposta};
}

QString CondizioneEditor(const QString& testo)
{
    QString t = testo;
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    return t;
}

QString CondizioneValore(const QString& nome, ClasseValore classe, const QString& valore)
{
    if (classe == ClasseValore::Numerica)
        return QLatin1Char('(') + nome + QLatin1Char('=') + valore + QLatin1Char(')');
    return QLatin1Char('(') + nome + QStringLiteral("='") + valore + QStringLiteral("')");
}

} // namespace query
