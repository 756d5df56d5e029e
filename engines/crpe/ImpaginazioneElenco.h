#pragma once
// The pages of a listing: each page record of the page table, in its order, becomes a page that
// shows the text lines of the line table with that page number, by line number, in a
// fixed-width font, so that the "|" columns line up. The font is the template's size, smaller
// when the longest line or the fullest page needs it.

#include "engines/crpe/ModelloStampa.h"
#include "engines/pages/Pagina.h"

#include <QList>
#include <QVariant>

namespace crpe {

// pagine: rows (page number); righe: rows (page number, line number, text).
pagine::Documento impaginaElenco(const ElencoModello& modello, const QList<QVariantList>& pagine,
                                 const QList<QVariantList>& righe, const QString& titolo);

// A fixed-width family: the one asked for when the system has it, the system's own otherwise.
QString famigliaFissa(const QString& richiesta);

} // namespace crpe
