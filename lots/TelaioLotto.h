#pragma once
// What the lot window's two frames share: the caption buttons over the boxes, laid out on the
// five rows of the lot's fields, and the command panel at the right edge.

#include "lots/CampiLotto.h"

#include <QHash>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QWidget>

namespace lp {

// Places a box of the field in the frame's field area.
void posizionaCasella(QWidget* casella, const CampoLotto& campo);
// The flat caption buttons of every field (none for "In uso"), keyed by column.
QHash<QString, QPushButton*> creaTitoli(QWidget* area, bool inserimento);
// A command button of the right panel, at the given place in the stack.
QPushButton* creaComando(QWidget* pannello, const char* nome, const QString& titolo, int posizione);
// The colour of the read-only boxes: the desktop's, with a text that reads on it.
void coloraSolaLettura(QWidget* casella);

class DescrizioneCodice;

// The description boxes under the article and supplier codes, with their 200 ms timers.
struct DescrizioniCodici {
    QLineEdit* StaticArticolo;
    QLineEdit* StaticFornitore;
    QTimer* TimerArticolo;
    QTimer* TimerFornitore;
    DescrizioneCodice* articolo;
    DescrizioneCodice* fornitore;
};
DescrizioniCodici creaDescrizioni(QWidget* area, QObject* telaio, QLineEdit* codiceArticolo, QLineEdit* codiceFornitore);

// The field area: the widest row ends at 850, the notes' memo at 304.
constexpr int kLarghezzaCampi = 850;
constexpr int kAltezzaCampi = kYCasella[4] + kAltezzaMemo;

} // namespace lp
