#pragma once
// The lines of the export's text writer (text and CSV files): the header line and one line per
// row, as Windows-1252 bytes ended by CR LF.

#include "output/model/ColonnaEsportazione.h"

#include <QByteArray>
#include <vector>

namespace lp {

// Visible columns' names cut to W (padded to W in fixed-length mode, else without trailing
// spaces); an empty name is left out with its separator; a separator follows every name but the
// statement's last column's. For the converter: every visible column's whole name, in its cell.
QByteArray RigaIntestazioneEsportazione(const std::vector<ColonnaEsportazione>& colonne,
                                        const ImpostazioniEsportazioneTesto& impostazioni);

// The cell text T of one column, before its separator.
QString TestoCellaEsportazione(const ColonnaEsportazione& colonna, const ValoreEsportazione& valore,
                               const ImpostazioniEsportazioneTesto& impostazioni);

// A row's line: T of every visible column, followed by the separator unless the column is the
// statement's last one (so a hidden last column leaves a separator after the last cell).
// valori has one entry per column. For the converter: one cell per visible column, ";" between.
QByteArray RigaDatiEsportazione(const std::vector<ColonnaEsportazione>& colonne,
                                const std::vector<ValoreEsportazione>& valori,
                                const ImpostazioniEsportazioneTesto& impostazioni);

// A cell of the converter's source: the text as it is, or between double quotes with its quotes
// doubled when it holds ";", a double quote, CR or LF.
QString CellaPerConvertitore(const QString& testo);

// EsportaRTFInChiaro: every "´" becomes "'", then the plain text of the rich text, paragraphs
// separated by CR LF (the document's final paragraph mark ends no line). A text that is not rich
// text comes back as it is after the accent's replacement.
QString EsportaRTFInChiaro(const QString& testo);

} // namespace lp
