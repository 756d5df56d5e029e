#pragma once
// The progress window "Avanzamento" of the long exports: a bar from 0 to 100. It is repainted
// only when the bar moves, or a tenth of a second after the last repaint, never on every row.

#include <QDialog>
#include <QElapsedTimer>

class QProgressBar;

namespace lp {

class TAvanzamentoForm : public QDialog {
    Q_OBJECT
public:
    explicit TAvanzamentoForm(QWidget* owner);

    QProgressBar* ProgressBar1;

    // Shows the window and lets the screen repaint.
    void Mostra();
    // Row n of totale: the bar at round(n / totale x 100).
    void Riga(qint64 n, qint64 totale);
    // Still working, the bar where it is: the screen repainted a tenth of a second after the last
    // repaint.
    void Attesa();
    int Posizione() const { return m_posizione; }
    int Ridisegni() const { return m_ridisegni; }

private:
    void ridisegna();
    int m_posizione = -1;
    int m_ridisegni = 0;
    QElapsedTimer m_ultimo;
};

} // namespace lp
