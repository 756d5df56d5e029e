#pragma once
// Prints the document on a printer set up by the caller (its print dialog): each page scaled to
// fit the paper and centred on it, the printer's page range respected.

#include "engines/pages/RendererPagine.h"

class QPrinter;

namespace pagine {

class RendererStampante : public RendererPagine {
public:
    explicit RendererStampante(QPrinter& stampante) : m_stampante(stampante) {}
    bool rendi(const Documento& documento) override;

private:
    QPrinter& m_stampante;
};

} // namespace pagine
