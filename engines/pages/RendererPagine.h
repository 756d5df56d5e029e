#pragma once
// One renderer per target (screen, printer, PDF file, PNG image) behind one interface; each
// draws the document's pages with the shared page painter.

#include "engines/pages/Pagina.h"

#include <QString>

namespace pagine {

class RendererPagine {
public:
    virtual ~RendererPagine();
    // Renders every page; false when the target cannot be written, errore() then says why.
    virtual bool rendi(const Documento& documento) = 0;
    const QString& errore() const { return m_errore; }

protected:
    QString m_errore;
};

} // namespace pagine
