#include "query/model/CostruttoreInterrogazione.h"

#include "platform/db/SqlLiteral.h"

#include "query/model/TestiCondizione.h"

namespace query {

namespace {

const QChar virgolette = QLatin1Char('"');
const QChar acuto = QChar(0x00B4);   // "´", written by the suite where an apostrophe was typed

// The field a plain text is compared with: Nome when it names a joined field, else "XX." + Nome.
QString campoDelTesto(const QString& nome)
{
    return nome.contains(QLatin1Char('.')) ? nome : QStringLiteral("XX.") + nome;
}

// A plain text, the value "contains": the field's expression as the comparison reads it, and the
// pattern, one literal '%text%' with its apostrophes doubled. An apostrophe of the text also
// finds the suite's "´" (and a typed "´" an apostrophe): both are compared as the apostrophe.
struct Contiene {
    QString espressione;
    QString modello;
};

Contiene contiene(const QString& espressione, QString testo)
{
    Contiene c{espressione, QString()};
    if (testo.contains(QLatin1Char('\'')) || testo.contains(acuto)) {
        testo.replace(acuto, QLatin1Char('\''));
        c.espressione = QStringLiteral("REPLACE(") + espressione + QStringLiteral(", ") + lp::sql::quoted(QString(acuto))
                      + QStringLiteral(", ") + lp::sql::quoted(QStringLiteral("'")) + QLatin1Char(')');
    }
    c.modello = lp::sql::quoted(QLatin1Char('%') + testo + QLatin1Char('%'));
    return c;
}

// "(UPPER (CAST(f AS CHARACTER(256)) ) LIKE UPPER('%text%'))": the field holds the text,
// ignoring letter case.
QString contieneTesto(const QString& nome, const QString& testo)
{
    const Contiene c = contiene(QStringLiteral("CAST(") + campoDelTesto(nome) + QStringLiteral(" AS CHARACTER(256))"), testo);
    return QStringLiteral("(UPPER (") + c.espressione + QStringLiteral(" ) LIKE UPPER(") + c.modello + QStringLiteral("))");
}

// "(UPPER(f) LIKE ('%TEXT%'))": the memo holds the text, ignoring letter case: the text is
// upper-cased whatever it holds, as the memo is.
QString contieneTestoMemo(const QString& nome, const QString& testo)
{
    const Contiene c = contiene(campoDelTesto(nome), testo.toUpper());
    return QStringLiteral("(UPPER(") + c.espressione + QStringLiteral(") LIKE (") + c.modello + QStringLiteral("))");
}

// Rows whose conditions go into a "P" join: its link rows and the field rows (kinds 0, 1 and 6:
// a run reads a shown field of a side-by-side query as shown) that follow them, up to the first
// row of another kind.
std::vector<bool> righeDopoJoinP(const RigheInterrogazione& righe)
{
    std::vector<bool> dopo(righe.size(), false);
    for (size_t i = 0; i < righe.size(); ++i) {
        if (righe[i].Mostra != LeftJoin || righe[i].Condizione != QLatin1String("P"))
            continue;
        size_t j = i + 1;
        for (; j < righe.size() && righe[j].Mostra == Collegamento; ++j)
            dopo[j] = true;
        for (; j < righe.size() && rigaDiCampo(righe[j].Mostra); ++j)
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

    // SELECT: each column waits until the next one shows whether a comma follows it. A grouped
    // statement groups by the shown fields and the extracted values, in the order they are selected.
    sql << QStringLiteral("SELECT");
    QString inSospeso;
    QStringList gruppo;
    bool raggruppata = false;
    for (const RigaInterrogazione& r : righe) {
        if (rigaMostrata(r.Mostra)) {
            if (!inSospeso.isEmpty())
                sql << inSospeso + QLatin1Char(',');
            inSospeso = campoInSql(r.Nome);
            gruppo << inSospeso;
        }
        QString testo = EstraiCalc(r.Condizione);
        if (const auto funzione = FunzioneDi(testo)) {
            (*funzione == FunzioneProcedurale::SommaProgressiva ? esito.sommeProgressive : esito.partiIntere) = true;
            testo.clear();
        }
        bool estratto = false;
        if (testo.isEmpty()) {
            testo = EstraiExtract(r.Condizione);
            estratto = !testo.isEmpty();
        }
        // Grouped when a column calls a sum, count, minimum, maximum or mean: the names inside
        // longer words (MINUTE, DATASUMMA) call nothing.
        if (ChiamaAggregato(testo))
            raggruppata = true;
        if (!testo.isEmpty()) {
            if (!inSospeso.isEmpty())
                sql << inSospeso + QLatin1Char(',');
            inSospeso = testo;
            const int set = inSospeso.indexOf(QLatin1String("(Set)"), 0, Qt::CaseInsensitive);
            if (set >= 0)
                inSospeso.replace(set, 5, QStringLiteral("(") + virgolette + nomeTabella + virgolette + QStringLiteral(".")
                                              + virgolette + QStringLiteral("Set") + virgolette + QStringLiteral(")"));
            // An extracted value is grouped by, unless it is itself a sum, count or mean.
            if (estratto && !ChiamaAggregato(inSospeso))
                gruppo << EspressioneSenzaNome(inSospeso);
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
        const bool joinP = h.Mostra == LeftJoin && h.Condizione == QLatin1String("P");
        QString riga = h.Mostra == LeftJoin ? QStringLiteral("LEFT JOIN ") + virgolette + (joinP ? QString() : h.Condizione)
                                            : QStringLiteral("RIGHT JOIN ") + virgolette + h.Condizione;
        riga += h.Nome.left(std::max(0, int(h.Nome.size()) - 4)) + virgolette + QLatin1Char(' ') + h.Nome.right(2);
        QString condizione = QStringLiteral("(");
        size_t j = i + 1;
        for (; j < righe.size() && righe[j].Mostra == Collegamento; ++j) {
            const RigaInterrogazione& l = righe[j];
            aggiungiParte(condizione, l.Nome + QLatin1Char('=')
                                          + (l.Condizione.contains(QLatin1Char('.')) ? l.Condizione
                                                                                      : QStringLiteral("XX.") + l.Condizione));
        }
        if (joinP)
            for (; j < righe.size() && rigaDiCampo(righe[j].Mostra); ++j) {
                const RigaInterrogazione& f = righe[j];
                if (f.Condizione.isEmpty())
                    continue;
                aggiungiParte(condizione, f.Condizione.startsWith(QLatin1Char('(')) ? f.Condizione
                                                                                    : contieneTesto(f.Nome, f.Condizione));
            }
        condizione += QLatin1Char(')');
        from << riga << QStringLiteral("ON (") + condizione + QLatin1Char(')');
        if (joins >= 2) {
            from[0].prepend(QLatin1Char('('));
            from[from.size() - 3].append(QLatin1Char(')'));
        }
    }
    sql << from;

    // WHERE: the typed conditions, each in parentheses, joined by "and".
    const std::vector<bool> dopoP = righeDopoJoinP(righe);
    auto nelWhere = [&](size_t i) {
        const RigaInterrogazione& r = righe[i];
        return !r.Condizione.isEmpty() && rigaDiCampo(r.Mostra) && !dopoP[i] && EstraiCalc(r.Condizione).isEmpty()
            && EstraiExtract(r.Condizione).isEmpty();
    };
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
            if (!pendente.isEmpty())
                sql << QStringLiteral("(") + pendente + QStringLiteral(") and");
            const QString& c = r.Condizione;
            if (c.startsWith(QLatin1Char('('))) {
                // SQL as typed; without a "." it is upper-cased, literals included, and the row's
                // field named with the alias.
                pendente = ConvertiDate(c.contains(QLatin1Char('.')) ? c : QualificaCampo(c.toUpper(), r.Nome));
            } else if (tipoMemoOBlob(tipoDelNome ? tipoDelNome(r.Nome) : TipoCampo::Unknown)) {
                pendente = contieneTestoMemo(r.Nome, c);
            } else {
                pendente = contieneTesto(r.Nome, c.contains(QLatin1Char('.')) ? c : c.toUpper());
            }
        }
        sql << QStringLiteral("(") + pendente + QStringLiteral(")");
    }

    // GROUP BY when a column sums, counts, or finds a minimum, maximum or mean, and there is
    // something to group by.
    if (raggruppata && !gruppo.isEmpty()) {
        esito.raggruppata = true;
        sql << QStringLiteral("GROUP BY");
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
