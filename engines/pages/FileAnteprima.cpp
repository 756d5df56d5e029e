/*
 * Stores laid-out pages in a binary stream and reads them back into a Documento. The stream holds
 * a header (signature, version, title), then for each page a marker, its size and its tagged
 * elements closed by a zero tag, and a last zero marker after the pages. Scrittore and the static
 * leggi() must agree on the order and type of every field, as nothing in the stream describes
 * them. The first aggiungi() or chiudi() opens the file through apri(), and chiudi() writes the
 * end marker and commits.
 */
#include "engines/pages/FileAnteprima.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <QSaveFile>

namespace pagine {

namespace {
constexpr quint32 Firma = 0x4C504C4C;   // "LPLL"
// The reader accepts this value only, so a change to tags or fields needs a new number; otherwise
// files in the old layout would be misread.
constexpr quint32 Versione = 1;
// These values are stored in the file. Zero ends a list in both sets: the elements of a page here,
// the pages of the document below.
enum : quint8 { FineElementi = 0, ETesto = 1, ELinea = 2, ERettangolo = 3 };
enum : quint8 { FinePagine = 0, UnaPagina = 1 };

// The size goes out as a double, since qreal can be a float on some Qt builds and the stored width
// must not depend on that.
void scrivi(QDataStream& s, const Carattere& c)
{
    s << c.famiglia << double(c.punti) << c.grassetto << c.corsivo << c.fisso;
}

void leggi(QDataStream& s, Carattere& c)
{
    double punti = 0;
    s >> c.famiglia >> punti >> c.grassetto >> c.corsivo >> c.fisso;
    c.punti = punti;
}

struct Scrittore {
    QDataStream& s;
    void operator()(const Testo& t) const
    {
        s << quint8(ETesto) << t.riquadro << t.testo;
        scrivi(s, t.carattere);
        s << quint8(t.allineamento) << t.colore;
    }
    void operator()(const Linea& l) const { s << quint8(ELinea) << l.da << l.a << double(l.spessore) << l.colore; }
    void operator()(const Rettangolo& r) const
    {
        s << quint8(ERettangolo) << r.riquadro << double(r.spessore) << r.bordo << r.riempimento;
    }
    // Not even a tag is written, so the reader goes straight to the next element.
    void operator()(const Disegno&) const {}
};
} // namespace

FileAnteprima::FileAnteprima(QString percorso, QString titolo) : m_percorso(std::move(percorso)), m_titolo(std::move(titolo)) {}

FileAnteprima::~FileAnteprima()
{
    if (m_file)
        m_file->cancelWriting();
}

bool FileAnteprima::apri()
{
    m_file = std::make_unique<QSaveFile>(m_percorso);
    QString perche;
    if (!lp::openForWriting(*m_file, &perche)) {
        m_errore = QStringLiteral("Impossibile scrivere il file %1: %2").arg(m_percorso, perche);
        m_fallito = true;
        return false;
    }
    m_flusso.setDevice(m_file.get());
    // Fixes how Qt types such as QString and QColor are encoded; leggi() must set the same
    // version.
    m_flusso.setVersion(QDataStream::Qt_6_0);
    m_flusso << Firma << Versione << m_titolo;
    return true;
}

bool FileAnteprima::aggiungi(const Pagina& pagina)
{
    // The failure flag is tested first, so a file that could not be opened is not tried again.
    if (m_fallito || (!m_file && !apri()))
        return false;
    m_flusso << quint8(UnaPagina) << pagina.dimensione;
    const Scrittore scrittore{m_flusso};
    for (const Elemento& e : pagina.elementi)
        std::visit(scrittore, e);
    m_flusso << quint8(FineElementi);
    // A stream keeps its first error, so one check here covers all the writes of the page.
    if (m_flusso.status() != QDataStream::Ok) {
        m_errore = QStringLiteral("Impossibile scrivere il file %1").arg(m_percorso);
        m_fallito = true;
        return false;
    }
    ++m_scritte;
    return true;
}

bool FileAnteprima::chiudi()
{
    if (m_fallito || (!m_file && !apri()))
        return false;
    // Without pages the file holds just the header and this marker, and reads back as an empty
    // document.
    m_flusso << quint8(FinePagine);
    // The stream lets go of the file before it is committed and destroyed.
    m_flusso.setDevice(nullptr);
    QString perche;
    const bool fatto = lp::commitWhole(*m_file, &perche);
    if (!fatto)
        m_errore = QStringLiteral("Impossibile scrivere il file %1: %2").arg(m_percorso, perche);
    m_file.reset();
    m_fallito = !fatto;
    return fatto;
}

std::optional<Documento> FileAnteprima::leggi(const QString& percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QDataStream s(&file);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 firma = 0, versione = 0;
    Documento documento;
    s >> firma >> versione >> documento.titolo;
    // A file too short for these fields leaves them zero, which matches neither constant.
    if (firma != Firma || versione != Versione)
        return std::nullopt;
    for (;;) {
        quint8 segno = FinePagine;
        s >> segno;
        // Checked before the marker is used: a failed read leaves zero, which equals FinePagine,
        // and a truncated file would pass for a complete one.
        if (s.status() != QDataStream::Ok)
            return std::nullopt;
        if (segno == FinePagine)
            return documento;
        Pagina pagina;
        s >> pagina.dimensione;
        for (;;) {
            quint8 tipo = FineElementi;
            s >> tipo;
            if (s.status() != QDataStream::Ok)
                return std::nullopt;
            if (tipo == FineElementi)
                break;
            if (tipo == ETesto) {
                Testo t;
                quint8 allineamento = 0;
                s >> t.riquadro >> t.testo;
                // The namespace is needed because the member leggi() hides the free function of
                // that name.
                pagine::leggi(s, t.carattere);
                s >> allineamento >> t.colore;
                // Keeps the value inside the enum: a stored 7 becomes 2, Destra.
                t.allineamento = Allineamento(std::min<quint8>(allineamento, 2));
                pagina.elementi.emplace_back(std::move(t));
            } else if (tipo == ELinea) {
                Linea l;
                double spessore = 0;
                s >> l.da >> l.a >> spessore >> l.colore;
                l.spessore = spessore;
                pagina.elementi.emplace_back(l);
            } else if (tipo == ERettangolo) {
                Rettangolo r;
                double spessore = 0;
                s >> r.riquadro >> spessore >> r.bordo >> r.riempimento;
                r.spessore = spessore;
                pagina.elementi.emplace_back(r);
            } else {
                // An element carries no length, so one with an unknown tag cannot be skipped and
                // the whole file is refused.
                return std::nullopt;
            }
        }
        documento.pagine.push_back(std::move(pagina));
    }
}

} // namespace pagine
