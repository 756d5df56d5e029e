#pragma once
// Lays out a list definition page by page as the program feeds it: the page's objects and the
// list's header lines when a page starts, the rows' line blocks down the list's rectangle, the
// footer at the table's end. Each finished page goes to its destination at once and is not
// kept. The page may be another orientation or paper than the definition's: the layout is then
// scaled to fit it, centred.

#include "engines/cm32l6/DefinizioneLista.h"
#include "engines/pages/DestinazionePagine.h"

#include <functional>
#include <map>

namespace cm32l6 {

class ImpaginatoreLista {
public:
    enum class Esito { Fatto, NonCiSta, Errore };
    // valore(nome, tabella): a name's value; tabella is true for the list's cells, where fields
    // come before variables. daPagina/aPagina: the pages sent (0: no limit). carta: the paper in
    // points, either way round (empty: the definition's page), turned as orizzontale says.
    ImpaginatoreLista(const DefinizioneLista& definizione, bool righeMultiple, bool orizzontale,
                      std::function<std::optional<Valore>(const QString&, bool)> valore,
                      pagine::DestinazionePagine& destinazione, int daPagina = 0, int aPagina = 0,
                      QSizeF carta = QSizeF());

    // LlPrint: the first page, or the next once the page holds rows or a row did not fit.
    Esito stampa();
    // LlPrintFields: the row's blocks; NonCiSta when they do not fit in the rest of the page.
    Esito campi();
    // LlPrintFieldsEnd: the footer lines.
    Esito fineCampi();
    // LlPrintEnd: the last page out, the destination closed.
    Esito fine();

    int pagina() const { return m_numero; }
    const QString& errore() const { return m_errore; }

private:
    class Contesto;
    void apriPagina();
    bool chiudiPagina();
    void disegnaOggetti();
    int altezzaBlocco(const BloccoRighe& b) const;
    void disegnaBlocco(const BloccoRighe& b, int y, int altezza);
    bool vale(const TestoEspresso& condizione, bool tabella) const;
    QString testo(const TestoEspresso& t, bool tabella) const;
    std::vector<const BloccoRighe*> bloccheRiga() const;
    bool livelloVisibile(int id) const;
    QPointF punto(double x, double y) const;
    QRectF riquadro(double x1, double y1, double x2, double y2) const;
    pagine::Carattere carattere(const FontLista& f) const;
    static int altezzaRiga(const FontLista& f);

    const DefinizioneLista& m_d;
    bool m_righeMultiple;
    std::function<std::optional<Valore>(const QString&, bool)> m_valore;
    pagine::DestinazionePagine& m_destinazione;
    int m_da, m_a;
    QSizeF m_dimensione;      // the page in points
    double m_scala;           // points per thousandth of a millimetre
    QPointF m_origine;
    int m_numero = 0;
    bool m_aperta = false;
    bool m_piena = false;
    int m_righe = 0;
    int m_y = 0;
    pagine::Pagina m_pagina;
    // Vertical frame and separator lines of the page, by x: runs of rows joined into one line.
    void verticale(int x, int y1, int y2);
    std::map<int, std::vector<std::pair<int, int>>> m_verticali;
    QString m_errore;
};

} // namespace cm32l6
