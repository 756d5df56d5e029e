#pragma once
// The small gauge window "Esportazione in corso..." shown while the result is copied into a
// table of the database.

#include <QDialog>

namespace lp {

class TIndicatoreEsportazioneForm : public QDialog {
    Q_OBJECT
public:
    explicit TIndicatoreEsportazioneForm(QWidget* owner);
    // Shows the window and lets the screen repaint.
    void Mostra();
};

} // namespace lp
