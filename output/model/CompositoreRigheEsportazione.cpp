#include "output/model/CompositoreRigheEsportazione.h"

#include "output/model/RigheTestoEsportazione.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cstring>

namespace lp {

CompositoreRigheEsportazione::CompositoreRigheEsportazione(const std::vector<ColonnaEsportazione>& colonne,
                                                           const ImpostazioniEsportazioneTesto& impostazioni)
    : m_colonne(colonne), m_impostazioni(impostazioni), m_separatore(toWin1252(impostazioni.separatore))
{
    for (size_t i = 0; i < colonne.size(); ++i)
        if (colonne[i].visibile)
            m_celle.push_back({i, RegolaCellaEsportazione(colonne[i], impostazioni), std::max(0, colonne[i].larghezza),
                               i + 1 != colonne.size()});
    m_spazio = 2;   // CR LF
    for (const Cella& cella : m_celle)
        m_spazio += cella.larghezza + (cella.separatore ? m_separatore.size() : 0);
}

void CompositoreRigheEsportazione::aggiungi(QByteArray& out, const std::vector<ValoreEsportazione>& valori) const
{
    static const ValoreEsportazione nessuno;
    if (m_impostazioni.perConvertitore) {
        out += RigaDatiEsportazione(m_colonne, valori, m_impostazioni);
        return;
    }
    // The room of the longest line the cells given as bytes make, taken once; the line's end
    // moves along it and the bytes beyond it are let go at the end.
    qsizetype fine = out.size();
    out.resize(fine + m_spazio);
    for (const Cella& cella : m_celle) {
        const ValoreEsportazione& v = cella.colonna < valori.size() ? valori[cella.colonna] : nessuno;
        if (v.inByte && cella.regola == RegolaCella::TestoModifica) {
            fine += scriviByte(out.data() + fine, cella, v.byte);
            continue;
        }
        out.resize(fine);
        appendWin1252(out, TestoCellaEsportazione(m_colonne[cella.colonna], v, m_impostazioni));
        if (cella.separatore)
            out += m_separatore;
        fine = out.size();
        out.resize(fine + m_spazio);
    }
    char* d = out.data() + fine;
    d[0] = '\r';
    d[1] = '\n';
    out.resize(fine + 2);
}

// The edit text's rule on its bytes, each byte one character: cut to W, CR and LF made blanks,
// then padded to W in fixed-length mode, otherwise without its trailing blanks; the separator
// after it when one follows. Writes at most W bytes and the separator's; gives their number.
qsizetype CompositoreRigheEsportazione::scriviByte(char* d, const Cella& cella, QByteArrayView testo) const
{
    const qsizetype w = cella.larghezza;
    const qsizetype n = std::min(testo.size(), w);
    const char* s = testo.data();
    for (qsizetype i = 0; i < n; ++i)
        d[i] = s[i] == '\r' || s[i] == '\n' ? ' ' : s[i];
    qsizetype fine = n;
    if (m_impostazioni.lunghezzaFissa) {
        std::fill(d + n, d + w, ' ');
        fine = w;
    } else {
        while (fine > 0 && d[fine - 1] == ' ')
            --fine;
    }
    if (cella.separatore) {
        if (m_separatore.size() == 1)
            d[fine] = m_separatore[0];
        else
            std::memcpy(d + fine, m_separatore.constData(), size_t(m_separatore.size()));
        fine += m_separatore.size();
    }
    return fine;
}

} // namespace lp
