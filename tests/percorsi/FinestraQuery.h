#pragma once
// The query window ("Query - Ditta: …") of the library loaded by name, opened with F8 on the lot
// list and worked through its widgets: the interrogation rows of its first grid, the keys of the
// definition view, the result grid.

#include "tests/lotwindow/FinestraLotti.h"
#include "tests/support/ModalScript.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QTableView;

namespace percorsi {

struct FinestraQuery {
    QDialog* finestra = nullptr;

    QTableView* definizione() const;   // DBGrid1, the interrogation rows
    QTableView* risultato() const;     // DBGrid2
    QAbstractButton* bottone(const char* nome) const;

    // The interrogation row of that name (from 0), -1 when none.
    int riga(const QString& nome) const;
    int righe() const;
    QString condizione(int riga) const;
    QString mostra(int riga) const;
    // Types the condition into the row's cell, as a user does, and confirms it.
    void scrivi(int riga, const QString& testo) const;
    void scrivi(const QString& nome, const QString& testo) const { scrivi(riga(nome), testo); }
    // A key pressed on the row of the interrogation grid (F3 shows or hides its field).
    QStringList tasto(lptest::ModalScript& m, int riga, Qt::Key k, const QStringList& risposte = {}) const;
    // "&Deselez. Tutto", then F3 on each field to show.
    void mostraSolo(lptest::ModalScript& m, const QStringList& campi) const;
    // F12: runs the query; true when the result view is shown.
    bool esegui(lptest::ModalScript& m) const;
    bool vistaRisultato() const;

    // The result grid's column of the field, whose title is its name cut to its width; -1 when none.
    int colonnaRisultato(const QString& nome) const;
    // The result's columns of those fields, every row as "a|b|c".
    QStringList righeRisultato(const QStringList& nomi) const;
};

// F8 on the lot list opens the query window; the script works it while it is shown and the
// window is closed afterwards. False when no query window was shown.
bool conQuery(lptest::ModalScript& m, const lptest::FinestraLotti& lotti, const std::function<void(FinestraQuery&)>& script);

// A number as the result grid shows it ("1.234,50") read back.
double numero(const QString& testo);

} // namespace percorsi
