#pragma once
// The suite's search form for articles and suppliers, in its own library "Brenix.dll": the
// request document that says what to search and the call that returns the code picked.

#include "lots/DescrizioneCodice.h"

#include <QByteArray>
#include <QString>

class QLineEdit;

namespace lp {

class TDataModuleQuorventa;
class TTabXForm;

// One line of nested elements: table, codes of the form and grid, search columns with their
// captions, the returned column and, when code is not empty, the code to start on.
QByteArray RichiestaRicerca(TipoCodice tipo, const QString& codice, const TDataModuleQuorventa& modulo);

// Opens the search form for the code box; the code picked replaces the box's text.
void CercaCodice(TipoCodice tipo, QLineEdit* codice, TTabXForm& servizi, const TDataModuleQuorventa& modulo);

// The exported function of the lookup library.
extern "C" using ShowKBXRicercheFormY = void (*)(qint32 utente, void* finestraApplicazione,
                                                const char* richiesta, char16_t** codiceScelto);

} // namespace lp
