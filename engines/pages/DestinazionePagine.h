#pragma once
// Where the pages of a long report go one at a time, as they are laid out: a PDF file, a
// printer, or a preview file. A page handed over is drawn (or stored) at once and not kept, so
// a report of any length needs the memory of one page.

#include "engines/pages/Pagina.h"
#include "engines/pages/ScrittoreTesti.h"

#include <QString>
#include <memory>

class QPdfWriter;
class QPainter;
class QPrinter;
class QSaveFile;

namespace pagine {

class DestinazionePagine {
public:
    virtual ~DestinazionePagine();
    // False when the target cannot be written; errore() then says why.
    virtual bool aggiungi(const Pagina& pagina) = 0;
    // Ends the document; the target is complete only after a true result.
    virtual bool chiudi() = 0;
    int pagineScritte() const { return m_scritte; }
    const QString& errore() const { return m_errore; }

protected:
    QString m_errore;
    int m_scritte = 0;
};

// A PDF file, text kept as text; the file appears whole at chiudi() or not at all.
class DestinazionePdf : public DestinazionePagine {
public:
    DestinazionePdf(QString percorso, QString titolo);
    ~DestinazionePdf() override;
    bool aggiungi(const Pagina& pagina) override;
    bool chiudi() override;

private:
    QString m_percorso;
    QString m_titolo;
    std::unique_ptr<QSaveFile> m_file;
    std::unique_ptr<QPdfWriter> m_pdf;
    std::unique_ptr<QPainter> m_pittore;
    ScrittoreTesti m_testi;
    bool m_fallito = false;
};

// A printer set up by the caller: each page scaled to fit the paper and centred on it.
class DestinazioneStampante : public DestinazionePagine {
public:
    explicit DestinazioneStampante(QPrinter& stampante);
    ~DestinazioneStampante() override;
    bool aggiungi(const Pagina& pagina) override;
    bool chiudi() override;

private:
    QPrinter& m_stampante;
    std::unique_ptr<QPainter> m_pittore;
    ScrittoreTesti m_testi;
    bool m_fallito = false;
};

} // namespace pagine
