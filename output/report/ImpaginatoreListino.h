#pragma once
// The page structure of the text listing: pages of R lines, each opened by the five header
// lines, with an optional footer (dashes and "Pagina N° n") on the last two lines of every page,
// and the last page padded with filler lines. It decides the page and line number of every line
// and hands them to a destination; storing them is the destination's business.

#include <QString>
#include <array>

namespace lp {

// The fixed texts of a listing: [0] title, [1] notes, [2] empty, [3] the column header line H,
// [4] a line of "-" as long as H; [5] is not used.
using TestataListino = std::array<QString, 6>;

class DestinazioneListino {
public:
    virtual ~DestinazioneListino() = default;
    virtual void nuovaPagina(int numeroPagina) = 0;
    // numeroRiga counts from 1 within the page.
    virtual void nuovaRiga(int numeroPagina, int numeroRiga, const QString& testo) = 0;
};

class ImpaginatoreListino {
public:
    // righePerPagina: R; numeraPagine: two lines of every page are kept for the footer.
    ImpaginatoreListino(const TestataListino& testata, int righePerPagina, bool numeraPagine,
                        DestinazioneListino& destinazione);

    // The first page with its header.
    void Inizia();
    // One line, breaking the page first when it is full.
    void AggiungiRiga(const QString& testo);
    // The next page record.
    void AggiungiPagina();
    // Pads the last page with filler lines and gives it its footer.
    void TerminaUltimaPagina();

    int paginaCorrente() const { return m_pagina; }
    int rigaCorrente() const { return m_riga; }
    int righePerPagina() const { return m_righePerPagina; }

private:
    qint64 riserva() const { return m_numeraPagine ? 2 : 0; }
    void scrivi(const QString& testo);
    void piedePagina();

    TestataListino m_testata;
    int m_righePerPagina;
    bool m_numeraPagine;
    DestinazioneListino& m_destinazione;
    int m_pagina = 0;
    int m_riga = 0;
};

// "Pagina N° " followed by the page number.
QString PiedePagina(int numeroPagina);
// The header line with every "|" kept and every other character a space.
QString RigaRiempimento(const QString& intestazione);

} // namespace lp
