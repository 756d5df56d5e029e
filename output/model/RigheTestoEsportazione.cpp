/*
 * Turns result columns and values into the lines of a text export, or into the source records of
 * the "Excel L" converter. RegolaCellaEsportazione picks a cell's rule and TestoCellaEsportazione
 * applies it. Text file rows are put together by CompositoreRigheEsportazione, while converter
 * records are built here with quoted cells. Header and data lines have to place separators alike,
 * or the columns would shift.
 */
#include "output/model/RigheTestoEsportazione.h"

#include "output/model/CompositoreRigheEsportazione.h"

#include "platform/CodePage.h"
#include "platform/RtfText.h"
#include "services/FormatiTesto.h"

#include <algorithm>

namespace lp {

namespace {

const QByteArray FineRiga = QByteArrayLiteral("\r\n");

// Pads but never cuts: a text longer than the width passes whole, so callers that need a limit cut
// it first. Outside fixed length the trailing blanks go.
QString aLarghezza(const QString& testo, int larghezza, bool lunghezzaFissa)
{
    if (lunghezzaFissa)
        return testo.size() < larghezza ? testo.leftJustified(larghezza, u' ') : testo;
    return TogliSpaziFinali(testo);
}

// TogliRitorniACapo, without a copy of the many texts that hold no line break.
QString senzaRitorniACapo(const QString& testo)
{
    for (QChar c : testo)
        if (c == u'\r' || c == u'\n')
            return TogliRitorniACapo(testo);
    return testo;
}

// A floating-point column (currency is one too); memo and binary large objects.
bool virgolaMobile(FieldKind k) { return k == FieldKind::Float || k == FieldKind::Currency; }

} // namespace

// A display width of 8 under the label "Quantity sold" gives 13, so the header is not cut.
int larghezzaEsportazione(int larghezzaVisualizzata, const QString& etichetta)
{
    return std::max(larghezzaVisualizzata, int(etichetta.size()));
}

// The grouping counts only for floating-point and currency columns; on another kind the values 1
// and 2 have no effect. CompositoreRigheEsportazione copies source bytes directly only under
// TestoModifica, so a new rule goes through TestoCellaEsportazione.
RegolaCella RegolaCellaEsportazione(const ColonnaEsportazione& c, const ImpostazioniEsportazioneTesto& impostazioni)
{
    if (virgolaMobile(c.tipo) && c.raggruppamento == 1)
        return RegolaCella::DueDecimali;
    if (virgolaMobile(c.tipo) && c.raggruppamento == 2)
        return RegolaCella::SenzaDecimali;
    if (isBlobKind(c.tipo) && impostazioni.memoEstesi)
        return RegolaCella::MemoCompleto;
    return RegolaCella::TestoModifica;
}

// Has to stay in step with the first two cases of RegolaCellaEsportazione.
bool NumeroInCella(const ColonnaEsportazione& c)
{
    return virgolaMobile(c.tipo) && (c.raggruppamento == 1 || c.raggruppamento == 2);
}

ImpostazioniEsportazioneTesto ImpostazioniPerConvertitore(const ImpostazioniEsportazioneTesto& dialogo)
{
    // Starting from a copy keeps the dialog's memo, RTF and line break tag choices.
    ImpostazioniEsportazioneTesto i = dialogo;
    i.lunghezzaFissa = false;
    i.separatore = QStringLiteral(";");
    i.perConvertitore = true;
    return i;
}

QString CellaPerConvertitore(const QString& testo)
{
    for (QChar c : testo)
        if (c == u';' || c == u'"' || c == u'\r' || c == u'\n') {
            QString t = testo;
            // Quotes are doubled before the outer pair is added, or that pair would be doubled
            // too: a;"b" becomes "a;""b""".
            t.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            return u'"' + t + u'"';
        }
    return testo;
}

namespace {

// The converter's record: the visible columns' cells, ";" between them.
template <class Cella>
QByteArray RecordPerConvertitore(const std::vector<ColonnaEsportazione>& colonne, Cella&& cella)
{
    QByteArray riga;
    bool primo = true;
    for (size_t i = 0; i < colonne.size(); ++i) {
        if (!colonne[i].visibile)
            continue;
        // The separator goes before each visible cell but the first, so hidden columns at either
        // end leave no stray ";".
        if (!primo)
            riga += ';';
        primo = false;
        appendWin1252(riga, CellaPerConvertitore(cella(i)));
    }
    return riga + FineRiga;
}

} // namespace

QByteArray RigaIntestazioneEsportazione(const std::vector<ColonnaEsportazione>& colonne,
                                        const ImpostazioniEsportazioneTesto& impostazioni)
{
    if (impostazioni.perConvertitore)
        return RecordPerConvertitore(colonne, [&](size_t i) { return colonne[i].nome; });
    QString riga;
    for (size_t i = 0; i < colonne.size(); ++i) {
        const ColonnaEsportazione& c = colonne[i];
        if (!c.visibile)
            continue;
        const QString testo = aLarghezza(c.nome.left(std::max(0, c.larghezza)), c.larghezza, impostazioni.lunghezzaFissa);
        if (testo.isEmpty())
            continue;
        riga += testo;
        // The test is on the statement's last column, hidden or not: with A and B visible and C
        // hidden, the line is "A;B;". The data lines follow the same rule.
        if (i + 1 != colonne.size())
            riga += impostazioni.separatore;
    }
    return toWin1252(riga) + FineRiga;
}

QString TestoCellaEsportazione(const ColonnaEsportazione& c, const ValoreEsportazione& v,
                               const ImpostazioniEsportazioneTesto& impostazioni)
{
    const int w = std::max(0, c.larghezza);
    // The converter's cells hold separators and line breaks: its values need none of the text
    // file's replacements, nor its alignment.
    const bool whole = impostazioni.perConvertitore;
    QString t;
    switch (RegolaCellaEsportazione(c, impostazioni)) {
    case RegolaCella::DueDecimali:
        t = whole ? FormatoDueDecimali(v.numero) : AllineaADestra(FormatoDueDecimali(v.numero), w);
        break;
    case RegolaCella::SenzaDecimali:
        t = whole ? FormatoSenzaDecimali(v.numero) : AllineaADestra(FormatoSenzaDecimali(v.numero), w);
        break;
    case RegolaCella::MemoCompleto:
        // A whole memo is not cut to W. Semicolons are replaced before the line breaks, so a tag
        // that itself holds ";" keeps it. Only CR LF pairs become the tag.
        t = impostazioni.rtfInChiaro ? EsportaRTFInChiaro(v.testoCompleto) : v.testoCompleto;
        if (!whole)
            t.replace(u';', u',');
        if (!impostazioni.tagRitornoCapo.isEmpty())
            t.replace(QStringLiteral("\r\n"), impostazioni.tagRitornoCapo);
        break;
    case RegolaCella::TestoModifica: {
        const QString testo = v.inByte ? fromWin1252(v.byte.data(), v.byte.size()) : v.testo;
        // The cut to W comes first, for the converter as well; a width of 0 leaves the cell empty.
        t = whole ? testo.left(w) : senzaRitorniACapo(testo.left(w));
        break;
    }
    }
    return aLarghezza(t, w, impostazioni.lunghezzaFissa && !whole);
}

QByteArray RigaDatiEsportazione(const std::vector<ColonnaEsportazione>& colonne,
                                const std::vector<ValoreEsportazione>& valori,
                                const ImpostazioniEsportazioneTesto& impostazioni)
{
    // A row with fewer values than columns gets empty cells, or a formatted zero in a grouped
    // numeric column.
    static const ValoreEsportazione nessuno;
    // This branch has to come before the composer, whose aggiungi() calls back here in converter
    // mode: without it the two would call each other without end.
    if (impostazioni.perConvertitore)
        return RecordPerConvertitore(colonne, [&](size_t i) {
            return TestoCellaEsportazione(colonne[i], i < valori.size() ? valori[i] : nessuno, impostazioni);
        });
    QByteArray riga;
    riga.reserve(512);
    // The rules are worked out again on each call, so for many rows one composer should be kept
    // instead.
    CompositoreRigheEsportazione(colonne, impostazioni).aggiungi(riga, valori);
    return riga;
}

QString EsportaRTFInChiaro(const QString& testo)
{
    QString sorgente = testo;
    // RTF writes its character codes after \' and an acute accent in that place would hide them.
    // The replacement also stays in text that turns out not to be RTF.
    sorgente.replace(QChar(0x00B4), u'\'');
    if (!looksLikeRtf(sorgente))
        return sorgente;
    QString piano = plainTextFromRtf(sorgente);
    // One final line break is dropped and the rest become CR LF, the form the memo tag replaces:
    // "a\nb\n" gives "a\r\nb".
    if (piano.endsWith(u'\n'))
        piano.chop(1);
    piano.replace(u'\n', QStringLiteral("\r\n"));
    return piano;
}

} // namespace lp
