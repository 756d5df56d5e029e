#pragma once
// The report definitions ("projects" of the report library, ".lst" files) that the program
// writes itself when the user prints a query result without a report of his own: the advanced
// one (one table column per shown result column, a totals line, a header line, title, notes and
// page number) and the simple one (one column printing the ready-made lines of the text listing).
// These functions return the file's lines; ScritturaDefinizione stores them.

#include "output/report/ColonnaStampa.h"
#include "platform/ColorCode.h"
#include "query/model/StatoStampa.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace lp {

// The print font, as the query window keeps it.
using query::FontStampa;

struct OpzioniReportLST {
    bool orizzontale = false;       // landscape ("Stampa Orizzontale")
    bool numeraPagine = true;
    bool memoEstesi = false;        // extended memos
    bool vistaRecord = false;       // the one-record view is printed: no totals line
    FontStampa font;
};

// The printed dataset and the result grid that shows it.
struct DatiReportLST {
    std::vector<ColonnaStampa> colonne;         // the columns of the printed dataset, in column order
    // The result grid's columns in display order, as positions in colonne. Absent: the grid
    // shows the visible columns, in column order.
    std::optional<std::vector<int>> colonneGriglia;
};

struct DefinizioneLST {
    QStringList righe;
    // Some visible column is totalled (CiSonoTotali, kept on the query window for printing).
    bool CiSonoTotali = false;
};

// The kinds of a column expression.
inline const QString Dettagli = QStringLiteral("DETTAGLI");
inline const QString Totali = QStringLiteral("TOTALI");

// The expression that prints a column: its name (kind "DETTAGLI") or "Totale." + name (kind
// "TOTALI"), formatted by the column's type and digit grouping.
QString FormattazioneCampoReportLSTAvanzato(const ColonnaStampa& colonna, const QString& tipo);

// The width text of a column of display width w: "20000" below 3, else 2w followed by "000".
QString LarghezzaColonnaLST(int larghezza);

// " Font={(R,G,B),size,-16,0,0,0,weight,italic,underline,strike,0,0,0,0,0,name}" and the bold
// variant of the totals line.
QString TestoFontLST(const FontStampa& font);
QString TestoFontTotaliLST(const FontStampa& font);

// The lines of the advanced definition. Raises Error when a column name or the font name holds
// a character the definition cannot carry (the text quote "¨", a double quote in a name, a line
// break or another control character, a character outside the code page).
DefinizioneLST CreaFileLSTAvanzato(const DatiReportLST& dati, const OpzioniReportLST& opzioni);

// The lines of the simple definition: always portrait. Raises Error on a font name as above.
QStringList CreaFileLSTStandard(const FontStampa& font);

} // namespace lp
