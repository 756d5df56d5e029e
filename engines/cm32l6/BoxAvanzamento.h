#pragma once
// The progress box of a print: its title, the program's text and percent, and "Annulla",
// which stops the print. While it shows, the other windows take no input.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace cm32l6 {

class BoxAvanzamento : public QWidget {
    Q_OBJECT
public:
    BoxAvanzamento(const QString& titolo, QWidget* genitore);
    void imposta(const QString& testo, int percento);
    bool annullato() const { return m_annullato; }

private:
    QLabel* m_testo = nullptr;
    QProgressBar* m_barra = nullptr;
    bool m_annullato = false;
    qint64 m_ultimoGiro = 0;
};

} // namespace cm32l6
