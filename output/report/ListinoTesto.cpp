/*
 * Turns query rows into the fixed-width text lines of a listing, with cells closed by "|".
 * ProduzioneListino works out the column widths and the header once in its constructor; righeDi
 * then formats each row with those widths and adds to the running totals, which righeFinali
 * prints. ProduciListino sets that order: the rows of the source first, then the totals.
 * ImpaginaListino runs the same path against pages held in memory.
 */
#include "output/report/ListinoTesto.h"

#include "platform/Error.h"
#include "query/model/CodiciColonna.h"
#include "services/FormatiTesto.h"

#include <algorithm>

namespace lp {

// The position counts from 0, so in the one-record view it is the second column that takes
// lunghezzaMassimaDato. The result is at least the label's length: width 5 with a label of 9
// characters gives 9.
int LarghezzaListino(const ColonnaStampa& colonna, int posizione, const OpzioniListino& opzioni)
{
    const int w = opzioni.vistaRecord && posizione == 1 ? opzioni.lunghezzaMassimaDato : colonna.larghezza;
    return std::max(w, int(colonna.etichettaMostrata().size()));
}

QString AccodaCella(const QString& riga, const QString& cella)
{
    if (riga.size() + cella.size() + 1 <= LunghezzaMassimaRigaListino)
        return riga + cella + u'|';
    // One place is kept for the closing bar. With 4 places left before it, a cell of 10 characters
    // is cut to 4 and the line ends exactly at the limit; later cells then find no room and leave
    // it unchanged.
    const qsizetype spazio = LunghezzaMassimaRigaListino - 1 - riga.size();
    if (spazio < 1)
        return riga;
    return riga + cella.left(spazio) + u'|';
}

std::vector<QString> RigheMemo(const QString& testo, int larghezza)
{
    std::vector<QString> righe;
    qsizetype posizione = 0;
    while (posizione < testo.size()) {
        const RigaMemo riga = SpezzaRigaMemo(testo, int(posizione), larghezza);
        righe.push_back(riga.riga);
        // Every call consumes at least one character of a text not yet ended.
        posizione += std::max(riga.consumati, 1);
    }
    return righe;
}

namespace {

// The lines a memo takes in the listing: every wrapped line up to its last non-empty one, the
// empty lines between them included (trailing empty lines take none).
int RigheDaStampare(const std::vector<QString>& righe)
{
    // Searching from the end, the distance from the last non-empty line to rend counts that line
    // and those before it: "a", "", "b", "" gives 3, and a memo of empty lines gives 0.
    const auto ultima = std::find_if(righe.rbegin(), righe.rend(), [](const QString& r) { return !r.isEmpty(); });
    return int(righe.rend() - ultima);
}

void ControllaRiga(const std::vector<ColonnaStampa>& colonne, const RigaStampa& riga)
{
    // The callers index the row by column position, so a row of another length has to be stopped
    // first.
    if (riga.size() != colonne.size())
        throw Error(QStringLiteral("La riga da stampare ha %1 valori per %2 colonne").arg(riga.size()).arg(colonne.size()));
}

} // namespace

int DeterminaNumeroMassimoRighe(const std::vector<ColonnaStampa>& colonne, const RigaStampa& riga,
                                const OpzioniListino& opzioni)
{
    ControllaRiga(colonne, riga);
    int massimo = 0;
    for (size_t i = 0; i < colonne.size(); ++i)
        if (ColonnaMemo(colonne[i].tipo))
            massimo = std::max(massimo, RigheDaStampare(RigheMemo(riga[i].testo,
                                                                LarghezzaListino(colonne[i], int(i), opzioni))));
    return massimo;
}

ProduzioneListino::ProduzioneListino(std::vector<ColonnaStampa> colonne, OpzioniListino opzioni)
    : m_colonne(std::move(colonne)), m_opzioni(std::move(opzioni)), m_totali(m_colonne.size(), 0.0)
{
    QString h = QStringLiteral("|");
    for (size_t i = 0; i < m_colonne.size(); ++i) {
        const ColonnaStampa& c = m_colonne[i];
        // Hidden columns get a width too, so that m_larghezze keeps the same positions as
        // m_colonne.
        m_larghezze.push_back(LarghezzaListino(c, int(i), m_opzioni));
        if (!c.visibile)
            continue;
        if (query::ControlloSuTotali(c.codice))
            m_ciSonoTotali = true;
        const int w = m_larghezze.back();
        h = AccodaCella(h, c.nome.left(w).leftJustified(w, u' '));
    }
    m_testata[0] = m_opzioni.titolo;
    m_testata[1] = m_opzioni.note;
    m_testata[3] = h;
    m_testata[4] = QString(h.size(), u'-');
}

// Each call also adds the row to the totals, so it must run once per printed row.
std::vector<QString> ProduzioneListino::righeDi(const RigaStampa& riga)
{
    ControllaRiga(m_colonne, riga);
    std::vector<std::vector<QString>> memo(m_colonne.size());
    int quante = 1;
    if (m_opzioni.memoEstesi) {
        int massimo = 0;
        for (size_t i = 0; i < m_colonne.size(); ++i)
            if (ColonnaMemo(m_colonne[i].tipo)) {
                memo[i] = RigheMemo(riga[i].testo, m_larghezze[i]);
                massimo = std::max(massimo, RigheDaStampare(memo[i]));
            }
        // A row whose memos are all empty still prints one line for its other columns.
        quante = std::max(massimo, 1);
    }

    std::vector<QString> righe;
    for (int k = 1; k <= quante; ++k) {
        QString linea = QStringLiteral("|");
        for (size_t i = 0; i < m_colonne.size(); ++i) {
            const ColonnaStampa& c = m_colonne[i];
            if (!c.visibile)
                continue;
            const int w = m_larghezze[i];
            const bool memoEsteso = m_opzioni.memoEstesi && ColonnaMemo(c.tipo);
            QString cella;
            if (memoEsteso) {
                // Memos differ in length: past its own last line a shorter one gives an empty
                // cell, which the padding below fills with spaces so the bars stay in place.
                cella = size_t(k) <= memo[i].size() ? memo[i][size_t(k - 1)] : QString();
            } else if (k == 1) {
                const int modo = query::TipoRaggruppamento(c.codice);
                if (c.tipo == FieldKind::Float && modo == 1)
                    cella = AllineaADestra(FormatoDueDecimali(riga[i].valore), w);
                else if (c.tipo == FieldKind::Float && modo == 2)
                    cella = AllineaADestra(FormatoSenzaDecimali(riga[i].valore), w);
                else
                    cella = TogliRitorniACapo(riga[i].testo.left(w));
            }
            linea = AccodaCella(linea, cella.leftJustified(w, u' '));
        }
        // Added only on the first line: a row with value 10 whose memo wraps to three lines must
        // add 10, not 30.
        if (k == 1 && m_ciSonoTotali)
            for (size_t i = 0; i < m_colonne.size(); ++i)
                if (ColonnaTotalizzabile(m_colonne[i].tipo) && query::ControlloSuTotali(m_colonne[i].codice))
                    m_totali[i] += riga[i].valore;
        righe.push_back(linea);
    }
    return righe;
}

std::vector<QString> ProduzioneListino::righeFinali() const
{
    if (!m_ciSonoTotali)
        return {};
    // The cells use the same widths and the same choice by mode as righeDi, so each total stands
    // under its column; a column never added to is formatted from 0.
    QString linea = QStringLiteral("|");
    for (size_t i = 0; i < m_colonne.size(); ++i) {
        const ColonnaStampa& c = m_colonne[i];
        if (!c.visibile)
            continue;
        const int w = m_larghezze[i];
        const int modo = query::TipoRaggruppamento(c.codice);
        QString cella;
        if (c.tipo == FieldKind::Float && modo == 1)
            cella = AllineaADestra(FormatoDueDecimali(m_totali[i]), w);
        else if (c.tipo == FieldKind::Float && modo == 2)
            cella = AllineaADestra(FormatoSenzaDecimali(m_totali[i]), w);
        else
            cella = FormatoSenzaDecimali(m_totali[i]).left(w);
        linea = AccodaCella(linea, cella.leftJustified(w, u' '));
    }
    return {m_testata[4], linea};
}

void ProduciListino(ProduzioneListino& produzione, const SorgenteRighe& sorgente,
                    const std::function<void(const QString&)>& aggiungiRiga)
{
    // A source without rows still gets the closing lines when some column is totalled, as
    // m_ciSonoTotali depends on the columns alone.
    RigaStampa riga;
    while (sorgente(riga))
        for (const QString& linea : produzione.righeDi(riga))
            aggiungiRiga(linea);
    for (const QString& linea : produzione.righeFinali())
        aggiungiRiga(linea);
}

std::vector<PaginaListino> ImpaginaListino(const std::vector<ColonnaStampa>& colonne,
                                           const std::vector<RigaStampa>& righe, const OpzioniListino& opzioni,
                                           int righePerPagina, bool numeraPagine)
{
    ProduzioneListino produzione(colonne, opzioni);
    PagineInMemoria pagine;
    ImpaginatoreListino impaginatore(produzione.testata(), righePerPagina, numeraPagine, pagine);
    impaginatore.Inizia();
    size_t prossima = 0;
    ProduciListino(
        produzione,
        [&](RigaStampa& riga) {
            if (prossima >= righe.size())
                return false;
            riga = righe[prossima++];
            return true;
        },
        [&](const QString& linea) { impaginatore.AggiungiRiga(linea); });
    impaginatore.TerminaUltimaPagina();
    // The vector is a member of a local object, so a plain return would copy it.
    return std::move(pagine.pagine);
}

} // namespace lp
