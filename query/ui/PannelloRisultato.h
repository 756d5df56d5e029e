#pragma once
// The result view's command panel Panel2: ButtonFont, ButtonCappotta, "N.Rec.", "So&mma",
// "&Ord./Tot.", "&Grafico", "&Stampa", "&Esporta", "&Ritorna a Query" and the second "&Chiudi" at
// their places, and the places the one-record view gives them. Every button is at least as wide
// as its text needs in its font: "N.Rec." to "&Grafico" stand side by side from the left, and
// "&Stampa" and the buttons after it move right only when those need more room than they have.

#include <QWidget>

class QPushButton;
class QToolButton;

namespace query {

class PannelloRisultato : public QWidget {
    Q_OBJECT
public:
    explicit PannelloRisultato(QWidget* parent);

    QToolButton* ButtonFont;
    QToolButton* ButtonCappotta;
    QPushButton* ButtonNRec;
    QPushButton* ButtonSomma;
    QPushButton* ButtonOrdTot;
    QPushButton* ButtonGrafico;
    QPushButton* ButtonStampa;
    QPushButton* ButtonEsporta;
    QPushButton* ButtonRitornaQuery;
    QPushButton* ButtonChiudi1;

    // In the one-record view "So&mma", "&Ord./Tot.", "&Esporta", "&Grafico" and "&Ritorna a Query"
    // are hidden and disabled, the second "&Chiudi" is shown at left 493, top 4, 70 x 25, and
    // "&Stampa", ButtonCappotta and ButtonFont move to 419, 393 and 368; out of it, back to 278,
    // 31 and 6 with the second "&Chiudi" hidden. Enabling the second "&Chiudi" is the window's.
    void DisponiVistaRecord(bool vistaRecord);

protected:
    void changeEvent(QEvent* event) override;

private:
    void disponi();
    bool m_vistaRecord = false;
};

} // namespace query
