#pragma once
// A list definition (".lst", the library's text project format) as the library prints it:
// the page ([Layout]), the layers with their conditions ([Layer]), the text objects and the list
// object ([Object]), the list's line blocks ([Columns], [Columns1], ... for rows, [HeaderColumns]
// repeated at the top of each page, [FooterColumns] at the table's end) with their cells, frame
// lines and conditions (LCondition). Lengths in thousandths of a millimetre. Sections, objects,
// lines and keys it does not know are kept in the lines and ignored.

#include "engines/cm32l6/Espressione.h"

#include <QColor>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace cm32l6 {

struct FontLista {
    QString nome = QStringLiteral("Arial");
    double punti = 12;
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    QColor colore = Qt::black;
};

// A text of the definition with its parsed expression.
struct TestoEspresso {
    QString testo;
    std::shared_ptr<const Espressione> espressione;   // null until checked
};

struct Cella {
    int larghezza = 20000;
    int allineamento = 0;   // 0 left, 1 centre, 2 right
    bool separatore = false;
    std::array<int, 4> spazio{0, 0, 0, 0};   // left, top, right, bottom
    std::optional<FontLista> font;
    TestoEspresso testo;
    // Where it was read: its line (-1: added since), and its keys and values in order
    // (written back so; a quoted value other than the text keeps its quotes).
    int riga = -1;
    std::vector<std::pair<QString, QString>> attributi;
};

struct BloccoRighe {
    QString sezione;                 // "Columns", "Columns1", "HeaderColumns", ...
    std::vector<Cella> celle;
    std::array<bool, 4> cornice{false, false, false, false};   // left, top, right, bottom
    TestoEspresso condizione;        // empty: always
    int rigaApertura = -1;           // the line of its "{"
    std::vector<int> righeCelle;     // the lines of its cells as read
};

struct Livello {
    int id = 0;
    QString nome;
    TestoEspresso condizione;
};

struct OggettoTesto {
    QString nome;
    QRect riquadro;                  // left, top, right, bottom as written
    int livello = 0;
    TestoEspresso condizione;
    QColor colore = Qt::black;
    std::optional<FontLista> font;
    std::vector<TestoEspresso> righe;
    std::vector<bool> spaziOttimizzati;   // OptimSpaces of each line
    // Lines read (-1: none; rigaOggetto -1: an object added since), and the keys and values of
    // each text line in order.
    int rigaOggetto = -1, rigaRect = -1, rigaFont = -1;
    std::vector<int> righeTesto;
    std::vector<std::vector<std::pair<QString, QString>>> attributiRighe;
};

struct OggettoElenco {
    QString nome;
    QRect riquadro;
    int livello = 0;
    TestoEspresso condizione;
    FontLista font;
    std::vector<BloccoRighe> righe;          // the row blocks, in file order
    std::vector<BloccoRighe> intestazione;   // header lines
    std::vector<BloccoRighe> piede;          // footer lines
    int rigaRect = -1;
};

struct DefinizioneLista {
    int larghezza = 210000;
    int altezza = 297000;
    int orientamento = 1;            // 1 portrait, 2 landscape
    FontLista fontBase;
    std::vector<Livello> livelli;
    std::vector<OggettoTesto> testi;
    std::optional<OggettoElenco> elenco;
    // The text quote the file declares ([Description] TextQuote.Start/End, character codes).
    QChar virgoletteApertura{0xA8};
    QChar virgoletteChiusura{0xA8};
    QStringList righe;               // the file's lines, as read
    // The lines of each text object read, [first, past the last), and the line past the last
    // object of the file (where objects added since are written).
    std::vector<std::pair<int, int>> righeTestiLetti;
    int dopoOggetti = -1;
};

// Reads the file's bytes (Windows-1252). Nothing, with the reason in *errore, when they are not
// a list definition (no [Layout] page size, no object, a text quote not closed).
std::optional<DefinizioneLista> leggiDefinizione(const QByteArray& byte, QString* errore);

// Parses every expression of the definition; false with the reason when one is wrong or names
// something that esiste() does not know.
bool analizzaEspressioni(DefinizioneLista& d, const std::function<bool(const QString&)>& esiste, QString* errore);

// The definition's lines with its page, its text objects (rectangle, text lines, font; those
// added written whole, those removed left out) and the cells of its blocks (order, width,
// alignment, text) as they are now; every other line as read. Texts are written between the
// quotes the file declares.
QStringList righeDefinizione(const DefinizioneLista& d);
// True when every text of the definition can be written and read back: none holds the closing
// text quote or a line break; otherwise false with the reason.
bool testiScrivibili(const DefinizioneLista& d, QString* errore);
// The " Font={...}" value of a font.
QString testoFont(const FontLista& f);

// " Font={(R,G,B),size,...,name}" values: the font, or nothing when not in that form.
std::optional<FontLista> leggiFont(const QString& valore);

} // namespace cm32l6
