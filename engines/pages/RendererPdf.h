#pragma once
// Writes the document to a PDF file, one PDF page per page, text kept as text. The file appears
// whole or not at all.

#include "engines/pages/RendererPagine.h"

namespace pagine {

class RendererPdf : public RendererPagine {
public:
    explicit RendererPdf(QString percorso) : m_percorso(std::move(percorso)) {}
    bool rendi(const Documento& documento) override;

private:
    QString m_percorso;
};

} // namespace pagine
