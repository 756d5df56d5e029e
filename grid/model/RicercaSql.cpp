/*
 * Builds the SQL lines of a grid search as text, from plain values and without touching a
 * database. A search takes a connector from ConnettoreDi, one condition from CondizioneRicerca and
 * then the ordering lines, while RicercaGenerica builds connector and condition together for a
 * search across several fields. Typed text goes into a literal through dentroLetterale, and typed
 * dates are converted and written afresh. An empty result means there is nothing to add to the
 * statement.
 */
#include "grid/model/RicercaSql.h"

#include "platform/Conversions.h"
#include "platform/db/SqlLiteral.h"

namespace kbx {

namespace {

// A date typed in a search box as the statements write it: mm/dd/yyyy.
QString dataDellaRicerca(const QString& testo)
{
    const auto data = lp::strToDate(testo);
    if (!data)
        throw ErroreConversione(messaggioDataNonValida(testo));
    // The literal starts with its own apostrophe, so the ten characters from position 1 are the
    // bare date, and the caller adds the apostrophes.
    return lp::dateSqlLiteral(*data).mid(1, 10);
}

// What goes between the two apostrophes of a literal holding the text. A NUL character, which
// would end the statement's text where it stands, is left out.
QString dentroLetterale(QString testo)
{
    testo.remove(QChar(0));
    return lp::sql::doubledApostrophes(testo);
}

QString termine(const QString& espressione, int verso, bool upper)
{
    // A verso of 2 sorts downwards; any other value adds nothing and leaves the ascending default.
    return (upper ? QStringLiteral("UPPER(") + espressione + QLatin1Char(')') : espressione) +
           (verso == 2 ? QStringLiteral(" DESC") : QString());
}

} // namespace

QString messaggioDataNonValida(const QString&) { return QStringLiteral("Specificare una data valida"); }

bool ConfrontoComeTesto(lp::FieldKind tipo)
{
    return lp::isNumericKind(tipo) || lp::isDateKind(tipo) || tipo == lp::FieldKind::Boolean;
}

QString ConnettoreDi(const QStringList& sqlIniziale)
{
    for (const QString& riga : sqlIniziale)
        if (riga.toUpper().contains(QLatin1String("WHERE")))
            return QStringLiteral("AND");
    return QStringLiteral("WHERE");
}

bool DataOraCompleta(const QString& testo)
{
    const auto data = lp::strToDate(testo);
    // The length test turns away a date typed short: 1/2/2024 has 8 characters and gives false
    // even where it converts.
    return data && lp::dateToSerial(*data) > 0 && testo.length() == 10;
}

QString CondizioneRicerca(const RichiestaRicerca& r)
{
    const bool data = r.classe == ClasseCampo::Data;
    // A date search looks at its first box rather than at testo, so an empty testo ends the search
    // only when that box is empty too.
    if (r.testo.isEmpty() && !(data && !r.dataDal.isEmpty()))
        return QString();
    QString valore = r.testo;
    QString colonna = r.espressione;
    // The ">=" search keeps the column in its own type, so numbers compare as numbers; the LIKE
    // forms need it as text.
    if (r.tipoRicerca != 0 && !data && ConfrontoComeTesto(r.tipo))
        colonna = lp::sql::asText(colonna);
    // Both sides must be folded alike: the column by the server's UPPER, the value by maiuscoleAZ,
    // or lower-case input would match nothing.
    if (r.upper && r.classe == ClasseCampo::Testo) {
        valore = maiuscoleAZ(valore);
        colonna = QStringLiteral("UPPER(") + colonna + QLatin1Char(')');
    }
    const QString apertura = r.connettore + QLatin1Char('(') + colonna;
    if (data) {
        // With connector WHERE, column DATA and the boxes 05/03/2024 and 31/03/2024 the line
        // becomes WHERE(DATA >= '03/05/2024')AND(DATA <= '03/31/2024').
        QString condizione = apertura + QStringLiteral(" >= '") + dataDellaRicerca(r.dataDal) + QStringLiteral("')");
        if (!r.dataAl.isEmpty())
            condizione += QStringLiteral("AND(") + colonna + QStringLiteral(" <= '") + dataDellaRicerca(r.dataAl) +
                          QStringLiteral("')");
        return condizione;
    }
    const QString letterale = dentroLetterale(valore);
    switch (r.tipoRicerca) {
    case 0: return apertura + QStringLiteral(" >= '") + letterale + QStringLiteral("')");
    case 1: return apertura + QStringLiteral(" LIKE '%") + letterale + QStringLiteral("%')");
    case 2: return apertura + QStringLiteral(" LIKE '") + letterale + QStringLiteral("%')");
    default: return QString();
    }
}

QStringList OrdinamentoRicerca(const RichiestaOrdinamentoRicerca& r)
{
    switch (r.tipoOrdinamento) {
    case 1: return {QStringLiteral("ORDER BY ") + termine(r.espressione, 1, r.upper)};
    case 2: return {QStringLiteral("ORDER BY ") + termine(r.espressione, 2, r.upper)};
    case 0: break;
    default: return {};
    }
    // "No": the grid's own ordering, for the columns that the base statement has.
    const StatoOrdinamento& s = r.ordinamento;
    if (s.modo == 1) {
        // An ordering on a column that the base statement lacks is dropped rather than written
        // into it.
        if (s.espressione.isEmpty() || !r.origini.contains(s.espressione))
            return {};
        return {QStringLiteral("ORDER BY ") + termine(s.espressione, s.verso, r.upper)};
    }
    QStringList righe;
    if (s.modo == 2 && r.orderBy)
        for (const VoceOrdinamento& v : s.lista) {
            if (!r.origini.contains(v.Espressione))
                continue;
            // The first entry kept, not the first of the list, opens the clause. For A, B, C
            // descending, with A missing from origini and upper off, the lines are "ORDER BY B"
            // and ",C DESC".
            const QString inizio = righe.isEmpty() ? QStringLiteral("ORDER BY ")
                                                   : (r.upper ? QStringLiteral(", ") : QStringLiteral(","));
            righe << inizio + termine(v.Espressione, v.Verso, r.upper);
        }
    return righe;
}

QStringList RicercaGenerica(const QStringList& sqlIniziale, const std::vector<CampoGenerico>& campi,
                            const QString& testo)
{
    const QString valore = dentroLetterale(maiuscoleAZ(testo));
    // The outer parenthesis holds the OR terms together, so that a condition already in the base
    // statement still applies to all of them. Searching abc in two text fields N and D after a
    // WHERE gives AND( (N CONTAINING 'ABC') OR(D CONTAINING 'ABC') ), one piece per line.
    QStringList righe{sqlIniziale.join(QString()).contains(QLatin1String("WHERE")) ? QStringLiteral("AND(")
                                                                                   : QStringLiteral("WHERE(")};
    for (std::size_t i = 0; i < campi.size(); ++i) {
        const CampoGenerico& c = campi[i];
        righe << (i == 0 ? QStringLiteral("(") : QStringLiteral("OR(")) +
                     (ConfrontoComeTesto(c.tipo) ? lp::sql::asText(c.nome) : c.nome) + QStringLiteral(" CONTAINING '") +
                     valore + QStringLiteral("')");
    }
    righe << QStringLiteral(")");
    return righe;
}

QString maiuscoleAZ(const QString& testo)
{
    QString fuori = testo;
    // QString::toUpper would also change accented letters, turning è into È; here they stay as
    // typed.
    for (QChar& c : fuori)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return fuori;
}

} // namespace kbx
