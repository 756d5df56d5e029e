#pragma once
// Driving the grid's search dialog as a user does: F5 on a column of the grid, clicks on its
// choices, typing into its boxes, its close box. The dialog is worked by a script step while it
// is open (see ModalScript).

#include "grid/KBXGrid.h"
#include "grid/TRKBXGridForm.h"
#include "tests/grid/ListaLotti.h"
#include "tests/support/ModalScript.h"

#include <QList>
#include <QStringList>

class QAbstractButton;

namespace ricercatest {

TRKBXGridForm& formDi(QDialog& dialogo);

// Selects the column of the field and presses F5 in the grid; the step works the dialog. Returns
// the class names of the dialogs that opened.
QStringList f5(TKBXGrid& grid, const QString& campo, lptest::ModalScript::Step passo);
// F6 in the grid.
void f6(TKBXGrid& grid);

// A click of the mouse on a check box or radio button, where its indicator is.
void clic(QAbstractButton* bottone);
// Chooses "Tipo ricerca" / "Tipo ordinamento" by a click on the item.
void tipoRicerca(TRKBXGridForm& form, int indice);
void tipoOrdinamento(TRKBXGridForm& form, int indice);
// Ticks or unticks "Upper" by clicking it when it is not as wanted.
void upper(TRKBXGridForm& form, bool spuntato);
// Pastes the text into the box with Ctrl+V, as a user pastes what he copied.
void incolla(QWidget* casella, const QString& testo);

// The ids of the records the grid shows, in their order.
QList<int> idMostrati(lp::DataSet& dataSet);
// The lines a search added after the base statement.
QStringList righeDopo(const QStringList& sql, const QStringList& base);

} // namespace ricercatest
