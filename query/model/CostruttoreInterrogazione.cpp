/*
 * Translates the interrogation rows into the lines of one SELECT statement.
 * CostruisciInterrogazione passes over the rows once per clause: columns, joins, WHERE, then GROUP
 * BY. The main table has the alias XX, which is put before names that carry no table letter. A
 * condition ends up in one place according to its row: CALC and EXTRACT texts become columns,
 * those under a "P" join go into its ON clause, and other field conditions go into WHERE. Running
 * totals and whole parts are not sent as SQL but reported in the result for later computation.
 */
#include "query/model/CostruttoreInterrogazione.h"

#include "platform/db/SqlLiteral.h"

#include "query/model/TestiCondizione.h"

namespace query {

namespace {

const QChar virgolette = QLatin1Char('"');

// "(UPPER (CAST(f AS CHARACTER(256)) ) LIKE UPPER('%text%'))": the field holds the text,
// ignoring letter case.
QString contieneTesto(const QString& nome, const QString& testo)
{
    // A dot means the name already carries its table letter; any other name belongs to the main
    // table.
    const QString campo = nome.contains(QLatin1Char('.')) ? nome : QStringLiteral("XX.") + nome;
    return QStringLiteral("(UPPER (CAST(") + campo + QStringLiteral(" AS CHARACTER(256)) ") + QStringLiteral(") LIKE UPPER('%")
         + testo + QStringLiteral("%'") + QStringLiteral("))");
}

// Unlike contieneTesto, this form has no CAST, so the search is not tied to 256 characters.
QString contieneTestoMemo(const QString& nome, const QString& testo)
{
    const QString campo = nome.contains(QLatin1Char('.')) ? nome : QStringLiteral("XX.") + nome;
    return QStringLiteral("(UPPER(") + campo + QStringLiteral(") LIKE ('%") + testo + QStringLiteral("%'") + QStringLiteral("))");
}

// Rows whose conditions go into a "P" join: its link rows and the field rows of kind 0 and 1
// that follow them, up to the first row of another kind.
std::vector<bool> righeDopoJoinP(const RigheInterrogazione& righe)
{
    // The flags run parallel to righe. The rows marked here must be the same ones the FROM loop
    // reads for a "P" join; if the two drift apart, a condition is applied twice or lost.
    std::vector<bool> dopo(righe.size(), false);
    for (size_t i = 0; i < righe.size(); ++i) {
        if (righe[i].Mostra != LeftJoin || righe[i].Condizione != QLatin1String("P"))
            continue;
        size_t j = i + 1;
        for (; j < righe.size() && righe[j].Mostra == Collegamento; ++j)
            dopo[j] = true;
        for (; j < righe.size() && (righe[j].Mostra == NonMostrato || righe[j].Mostra == Mostrato); ++j)
            dopo[j] = true;
    }
    return dopo;
}

void aggiungiParte(QString& condizione, const QString& parte)
{
    // The caller starts with "(" and adds the last ")" itself. Parts a=b and c=d thus grow into
    // "(a=b) AND (c=d" before that closing.
    if (condizione != QLatin1String("("))
        condizione += QStringLiteral(") AND (");
    condizione += parte;
}

} // namespace

Interrogazione CostruisciInterrogazione(const RigheInterrogazione& righe, const QString& nomeTabella,
                                        const TipoDelNome& tipoDelNome)
{
    Interrogazione esito;
    QStringList& sql = esito.righe;
    esito.procedurali = CondizioniProcedurali(righe);

    // SELECT: each column waits until the next one shows whether a comma follows it.
    sql << QStringLiteral("SELECT");
    QString inSospeso;
    int colonneRaggruppate = 0;
    bool raggruppata = false;
    for (const RigaInterrogazione& r : righe) {
        if (rigaMostrata(r.Mostra)) {
            // Counts the shown fields and, further down, the EXTRACT columns; GROUP BY is written
            // only if this is above zero.
            ++colonneRaggruppate;
            if (!inSospeso.isEmpty())
                sql << inSospeso + QLatin1Char(',');
            inSospeso = campoInSql(r.Nome);
        }
        // One row can give two columns: the shown field itself and the calculation in its
        // condition.
        QString testo = EstraiCalc(r.Condizione);
        if (!testo.isEmpty()) {
            const QString maiuscolo = testo.toUpper();
            // Clearing the text keeps the function out of the SQL, while the flag tells the caller
            // that this work remains to be done.
            if (maiuscolo.contains(QLatin1String("SOMMAPROG"))) {
                esito.sommeProgressive = true;
                testo.clear();
            } else if (maiuscolo.contains(QLatin1String("INTEROKBX"))) {
                esito.partiIntere = true;
                testo.clear();
            }
        }
        if (testo.isEmpty()) {
            testo = EstraiExtract(r.Condizione);
            if (!testo.isEmpty())
                ++colonneRaggruppate;
        }
        if (TestGroupBy(testo))
            raggruppata = true;
        if (!testo.isEmpty()) {
            if (!inSospeso.isEmpty())
                sql << inSospeso + QLatin1Char(',');
            inSospeso = testo;
            // The first "(Set)", in any letter case, becomes the quoted table and column; 5 is the
            // length of the text replaced. SET is an SQL keyword, so a column of that name needs
            // the quotes.
            const int set = inSospeso.indexOf(QLatin1String("(Set)"), 0, Qt::CaseInsensitive);
            if (set >= 0)
                inSospeso.replace(set, 5, QStringLiteral("(") + virgolette + nomeTabella + virgolette + QStringLiteral(".")
                                              + virgolette + QStringLiteral("Set") + virgolette + QStringLiteral(")"));
        }
    }
    if (!inSospeso.isEmpty())
        sql << inSospeso;

    // FROM: from the second join on, the joins so far are wrapped in parentheses.
    sql << QStringLiteral("FROM ");
    QStringList from{virgolette + nomeTabella + virgolette + QStringLiteral(" XX ")};
    int joins = 0;
    for (size_t i = 0; i < righe.size(); ++i) {
        const RigaInterrogazione& h = righe[i];
        if (!intestazioneJoin(h.Mostra))
            continue;
        ++joins;
        // Here "P" is a marker and not a path, so it is kept out of the quoted table name.
        const bool joinP = h.Mostra == LeftJoin && h.Condizione == QLatin1String("P");
        QString riga = h.Mostra == LeftJoin ? QStringLiteral("LEFT JOIN ") + virgolette + (joinP ? QString() : h.Condizione)
                                            : QStringLiteral("RIGHT JOIN ") + virgolette + h.Condizione;
        // "Clienti = A" has 11 characters: left(7) gives the table name and right(2) the alias
        // with its space. The max matters for short names, since left with a negative count
        // returns the whole text.
        riga += h.Nome.left(std::max(0, int(h.Nome.size()) - 4)) + virgolette + QLatin1Char(' ') + h.Nome.right(2);
        QString condizione = QStringLiteral("(");
        size_t j = i + 1;
        for (; j < righe.size() && righe[j].Mostra == Collegamento; ++j) {
            const RigaInterrogazione& l = righe[j];
            // The right side of a link without a dot is a field of the main table.
            aggiungiParte(condizione, l.Nome + QLatin1Char('=')
                                          + (l.Condizione.contains(QLatin1Char('.')) ? l.Condizione
                                                                                      : QStringLiteral("XX.") + l.Condizione));
        }
        // In the ON clause of a left join these conditions limit which joined rows match, without
        // removing main-table rows as WHERE would.
        if (joinP)
            for (; j < righe.size() && (righe[j].Mostra == NonMostrato || righe[j].Mostra == Mostrato); ++j) {
                const RigaInterrogazione& f = righe[j];
                if (f.Condizione.isEmpty())
                    continue;
                // A leading parenthesis marks a complete SQL condition; other text is searched for
                // within the field.
                aggiungiParte(condizione, f.Condizione.startsWith(QLatin1Char('(')) ? f.Condizione
                                                                                    : contieneTesto(f.Nome, f.Condizione));
            }
        condizione += QLatin1Char(')');
        from << riga << QStringLiteral("ON (") + condizione + QLatin1Char(')');
        // Each join adds two lines, so after the second one from has five, and index 5 - 3 = 2 is
        // the ON line of the join before. The parenthesis opened at the main table closes there,
        // giving ((XX join A) join B) join C as joins are added.
        if (joins >= 2) {
            from[0].prepend(QLatin1Char('('));
            from[from.size() - 3].append(QLatin1Char(')'));
        }
    }
    sql << from;

    // WHERE: the typed conditions, each in parentheses, joined by "and".
    const std::vector<bool> dopoP = righeDopoJoinP(righe);
    // CALC and EXTRACT conditions are already columns and the marked rows are already in an ON
    // clause, so neither may come back here.
    auto nelWhere = [&](size_t i) {
        const RigaInterrogazione& r = righe[i];
        return !r.Condizione.isEmpty() && rigaDiCampo(r.Mostra) && !dopoP[i] && EstraiCalc(r.Condizione).isEmpty()
            && EstraiExtract(r.Condizione).isEmpty();
    };
    // Looking ahead avoids a WHERE line with nothing after it, and ensures that pendente is filled
    // when the last line is written.
    bool where = false;
    for (size_t i = 0; i < righe.size() && !where; ++i)
        where = nelWhere(i);
    if (where) {
        sql << QStringLiteral("WHERE ");
        QString pendente;
        for (size_t i = 0; i < righe.size(); ++i) {
            if (!nelWhere(i))
                continue;
            const RigaInterrogazione& r = righe[i];
            QString c = r.Condizione;
            if (!c.contains(QLatin1Char('.')))
                c = c.toUpper().replace(r.Nome, QStringLiteral("XX.") + r.Nome);
            // A condition is written once the next one is found, so "and" stands between
            // conditions and never after the last.
            if (!pendente.isEmpty())
                sql << QStringLiteral("(") + pendente + QStringLiteral(") and");
            if (c.startsWith(QLatin1Char('(')))
                pendente = ConvertiDate(c);
            else if (tipoMemoOBlob(tipoDelNome ? tipoDelNome(r.Nome) : TipoCampo::Unknown))
                pendente = contieneTestoMemo(r.Nome, c);
            else
                pendente = contieneTesto(r.Nome, c);
        }
        sql << QStringLiteral("(") + pendente + QStringLiteral(")");
    }

    // GROUP BY every shown field when a column sums, counts, or finds a minimum, maximum or mean.
    if (raggruppata && colonneRaggruppate > 0) {
        esito.raggruppata = true;
        sql << QStringLiteral("GROUP BY");
        QStringList gruppo;
        for (const RigaInterrogazione& r : righe)
            if (rigaMostrata(r.Mostra))
                gruppo << campoInSql(r.Nome);
        // The last field gets no comma.
        for (int k = 0; k < gruppo.size(); ++k)
            sql << (k + 1 < gruppo.size() ? gruppo[k] + QLatin1Char(',') : gruppo[k]);
    }
    return esito;
}

QString TestoPerClipboard(const QStringList& righe)
{
    // The lines are joined with CR LF first, so the apostrophe step runs once over the whole text.
    return lp::sql::doubledApostrophes(righe.join(QStringLiteral("\r\n")));
}

} // namespace query
