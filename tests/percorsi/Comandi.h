#pragma once
// The user's hands on the windows of the library loaded by name: clicks, typing, the rows of a
// grid, a dialog's controls found by name or by caption.

#include "tests/support/ModalScript.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>

namespace percorsi {

// Clicks the button (a check or radio button on its box) with the answers queued for the boxes it
// shows; returns the boxes.
QStringList clic(lptest::ModalScript& m, QAbstractButton* b, const QStringList& risposte = {});
// Presses a key on the widget with the answers queued; returns the boxes.
QStringList tasto(lptest::ModalScript& m, QWidget* w, Qt::Key k, const QStringList& risposte = {});
// Replaces the box's text by typing, as a user does.
void digita(QLineEdit* casella, const QString& testo);

// The child of that object name; the test fails when it is missing.
template <typename T>
T* figlio(QWidget* in, const QString& nome)
{
    return in ? in->findChild<T*>(nome) : nullptr;
}
// The button (push, check or radio) whose caption, without "&", is that text.
QAbstractButton* bottoneDi(QWidget* in, const QString& testo);

// The grid's column showing the field (its title is the field's name or caption), -1 when none.
int colonnaDi(QTableView* griglia, const QString& titolo);
// Every row's text in that column, all rows read.
QStringList colonna(QTableView* griglia, int colonna);
// Every row as its cells' texts joined by "|", the columns given in order.
QStringList righe(QTableView* griglia, const QList<int>& colonne);
// Selects the cell and gives the grid the focus.
void vaiA(QTableView* griglia, int riga, int colonna);
// A double click on the title of the column.
void doppioClicTitolo(QTableView* griglia, int colonna);

} // namespace percorsi
