/*
 * Gives listing lines their page and line numbers and passes them to the destination. Every line
 * goes through scrivi, which advances m_riga before handing it over. Inizia must come first and
 * TerminaUltimaPagina last.
 */
#include "output/report/ImpaginatoreListino.h"

namespace lp {

QString PiedePagina(int numeroPagina)
{
    return QStringLiteral("Pagina N\u00B0 ") + QString::number(numeroPagina);
}

QString RigaRiempimento(const QString& intestazione)
{
    QString riga = intestazione;
    for (QChar& c : riga)
        if (c != u'|')
            c = u' ';
    return riga;
}

ImpaginatoreListino::ImpaginatoreListino(const TestataListino& testata, int righePerPagina, bool numeraPagine,
                                         DestinazioneListino& destinazione)
    : m_testata(testata), m_righePerPagina(righePerPagina), m_numeraPagine(numeraPagine), m_destinazione(destinazione)
{
}

void ImpaginatoreListino::Inizia()
{
    m_pagina = 0;
    m_riga = 0;
    AggiungiPagina();
    for (int i = 0; i <= 4; ++i)
        AggiungiRiga(m_testata[size_t(i)]);
}

void ImpaginatoreListino::AggiungiPagina()
{
    ++m_pagina;
    m_destinazione.nuovaPagina(m_pagina);
}

void ImpaginatoreListino::scrivi(const QString& testo)
{
    ++m_riga;
    m_destinazione.nuovaRiga(m_pagina, m_riga, testo);
}

void ImpaginatoreListino::piedePagina()
{
    scrivi(m_testata[4]);
    scrivi(PiedePagina(m_pagina));
}

void ImpaginatoreListino::AggiungiRiga(const QString& testo)
{
    const qint64 limite = qint64(m_righePerPagina) - riserva();
    if (m_riga >= limite) {
        if (m_numeraPagine && m_riga == limite)
            piedePagina();
        AggiungiPagina();
        m_riga = 0;
        // Uses scrivi, since AggiungiRiga could break the page again inside the header.
        for (int i = 0; i <= 4; ++i)
            scrivi(m_testata[size_t(i)]);
    }
    scrivi(testo);
}

void ImpaginatoreListino::TerminaUltimaPagina()
{
    const qint64 mancanti = qint64(m_righePerPagina) - m_riga - riserva();
    if (mancanti > 0) {
        const QString riempimento = RigaRiempimento(m_testata[3]);
        for (qint64 i = 0; i < mancanti; ++i)
            scrivi(riempimento);
    }
    if (qint64(m_righePerPagina) - m_riga > 1 && m_numeraPagine)
        piedePagina();
}

} // namespace lp
