#pragma once
// The engines' preview window ("AnteprimaStampa"): the report's pages (or its chart) at a zoom,
// page by page, with printing, saving as PDF and, for a chart, as PNG image. It owns its pages
// and closes itself when the user closes it; the job that opened it may end before.

#include "engines/pages/Pagina.h"
#include "engines/pages/RendererSchermo.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace pagine {

class FinestraAnteprima : public QWidget {
    Q_OBJECT
public:
    // grafico: the pages are a chart (PNG saving offered, the whole page shown at first).
    FinestraAnteprima(std::shared_ptr<const pagine::Documento> documento, bool grafico, QWidget* genitore);

    int paginaCorrente() const { return m_pagina; }   // 0-based
    int pagine() const;
    void vaiAPagina(int indice);
    qreal zoom() const { return m_schermo.zoom(); }

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    // The page fitted again when the space shown changes size.
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void zoomScelto(int voce);
    void adattaZoom();
    void mostra();
    qreal zoomAdatto(bool soloLarghezza) const;
    void stampa();
    void salvaPdf();
    void salvaPng();
    QString sceltaFile(const QString& titolo, const QString& filtro, const QString& suffisso);

    std::shared_ptr<const pagine::Documento> m_documento;
    bool m_grafico;
    int m_pagina = 0;
    pagine::RendererSchermo m_schermo;
    QScrollArea* m_area = nullptr;
    QLabel* m_vista = nullptr;
    QLabel* m_etichettaPagina = nullptr;
    QComboBox* m_zoom = nullptr;
    QPushButton* m_prima = nullptr;
    QPushButton* m_precedente = nullptr;
    QPushButton* m_successiva = nullptr;
    QPushButton* m_ultima = nullptr;
};

} // namespace pagine
