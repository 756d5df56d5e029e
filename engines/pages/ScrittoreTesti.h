#pragma once
// Writes the single-line texts of the pages on a PDF painter straight from the font's glyphs
// and advances, where that gives exactly what the painter's own text layout gives: the same
// glyphs at the same positions, cut at the box the same way. That holds for a font whose tables
// ask nothing of the shaping of the characters of the suite's code page (no ligature, contextual
// or positioning rule applied by default; kerning is off in every report font), for the
// characters the font itself holds. Any other text, font or painter is left to the painter
// (disegna() returns false). The fonts met are kept, with the glyphs read, for the pages after.

#include <QFont>
#include <QRawFont>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QPainter;
class QRectF;

namespace pagine {

class ScrittoreTesti {
public:
    ScrittoreTesti();
    ~ScrittoreTesti();
    ScrittoreTesti(const ScrittoreTesti&) = delete;
    ScrittoreTesti& operator=(const ScrittoreTesti&) = delete;

    // The text in the box as QPainter::drawText(box, flags, text) draws it with flags
    // Qt::TextSingleLine | Qt::AlignVCenter | allineamento (Qt::AlignLeft, Qt::AlignHCenter or
    // Qt::AlignRight), with the painter's pen; font is the painter's current font. False, with
    // nothing drawn, when this text is not one it writes.
    bool disegna(QPainter& pittore, const QFont& font, const QRectF& riquadro, int allineamento, const QString& testo);

private:
    struct Glifo {
        quint32 indice = 0;
        qreal avanzamento = 0;
        bool letto = false;
    };
    struct Carattere {
        QFont font;
        QRawFont grezzo;
        bool semplice = false;   // its shaping rules leave the code page's characters alone
        qreal ascendente = 0;
        qreal discendente = 0;
        std::array<Glifo, 256> latini;   // U+0000-U+00FF
        std::vector<std::pair<char16_t, Glifo>> altri;
    };
    Carattere& carattere(QPainter& pittore, const QFont& font);
    static bool glifo(Carattere& c, char16_t codice, Glifo* g);

    std::vector<std::unique_ptr<Carattere>> m_caratteri;
    Carattere* m_ultimo = nullptr;
    std::vector<quint32> m_indici;
    std::vector<QPointF> m_posizioni;
};

} // namespace pagine
