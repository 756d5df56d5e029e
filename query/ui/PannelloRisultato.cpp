/*
 * Creates the result view's buttons once and places them by hand. The constructor, a change of
 * font or style and a switch of view all end in disponi, which picks the places from
 * m_vistaRecord, so that flag has to be set before it runs.
 */
#include "query/ui/PannelloRisultato.h"

#include "query/ui/StanzaTesto.h"

#include <QEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

namespace query {

namespace {
QPushButton* bottone(QWidget* parent, const char* nome, const QString& testo, const QRect& dove)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(QLatin1String(nome));
    // In a dialog a push button is auto-default, and Enter could then press it without a click.
    b->setAutoDefault(false);
    b->setGeometry(dove);
    return b;
}
} // namespace

PannelloRisultato::PannelloRisultato(QWidget* parent) : QWidget(parent)
{
    // The buttons stand at their places (disponi): the one-record view moves some of them.
    setObjectName(QStringLiteral("Panel2"));
    // 4 above, 25 of button and 4 below make 33. The width of 570 leaves 7 to the right of
    // ButtonChiudi1, which ends at 563 unless its text needs more than 70.
    setFixedHeight(33);
    setMinimumWidth(570);
    ButtonFont = new QToolButton(this);
    ButtonFont->setObjectName(QStringLiteral("ButtonFont"));
    ButtonFont->setText(QStringLiteral("Aa"));
    ButtonFont->setToolTip(QStringLiteral("Font"));
    ButtonFont->setGeometry(6, 4, 25, 25);
    ButtonCappotta = new QToolButton(this);
    ButtonCappotta->setObjectName(QStringLiteral("ButtonCappotta"));
    ButtonCappotta->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ButtonCappotta->setToolTip(QStringLiteral("Vista record"));
    ButtonCappotta->setGeometry(31, 4, 25, 25);
    // The rectangles of the push buttons last only until disponi runs at the end of the
    // constructor; the two tool buttons keep their 25 x 25 size, because disponi only moves them.
    ButtonNRec = bottone(this, "ButtonNRec", QStringLiteral("N.Rec."), {60, 4, 62, 25});
    ButtonSomma = bottone(this, "ButtonSomma", QStringLiteral("So&mma"), {126, 4, 48, 25});
    ButtonOrdTot = bottone(this, "ButtonOrdTot", QStringLiteral("&Ord./Tot."), {176, 4, 52, 25});
    ButtonGrafico = bottone(this, "ButtonGrafico", QStringLiteral("&Grafico"), {228, 4, 48, 25});
    ButtonStampa = bottone(this, "ButtonStampa", QStringLiteral("&Stampa"), {278, 4, 70, 25});
    ButtonEsporta = bottone(this, "ButtonEsporta", QStringLiteral("&Esporta"), {350, 4, 70, 25});
    ButtonRitornaQuery = bottone(this, "ButtonRitornaQuery", QStringLiteral("&Ritorna a Query"), {422, 4, 110, 25});
    ButtonChiudi1 = bottone(this, "ButtonChiudi1", QStringLiteral("&Chiudi"), {493, 4, 70, 25});
    ButtonChiudi1->hide();
    ButtonChiudi1->setEnabled(false);
    disponi();
}

void PannelloRisultato::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        disponi();
}

void PannelloRisultato::disponi()
{
    constexpr int spazio = 2;
    // Places a button and returns where the next may start. A button at 60 that is 62 wide has its
    // right edge at 121, so the next starts at 121 + 1 + 2 = 124.
    auto metti = [](QPushButton* b, int x, int larghezza) {
        b->setGeometry(x, 4, std::max(larghezza, StanzaTesto(*b)), 25);
        return b->geometry().right() + 1 + spazio;
    };
    int x = 60;
    for (QPushButton* b : {ButtonNRec, ButtonSomma, ButtonOrdTot, ButtonGrafico})
        x = metti(b, x, 0);
    // ButtonEsporta and ButtonRitornaQuery are hidden in this view, so they keep their old places
    // until the pass that follows the return.
    if (m_vistaRecord) {
        metti(ButtonStampa, 419, 70);
        metti(ButtonChiudi1, 493, 70);
        ButtonCappotta->move(393, 4);
        ButtonFont->move(368, 4);
        return;
    }
    // With x = 270 after the first four, ButtonStampa stays at 278 and, 70 wide, puts
    // ButtonEsporta at 350; with x = 290 it starts at 290 and the two after it shift as well.
    x = metti(ButtonStampa, std::max(278, x), 70);
    x = metti(ButtonEsporta, x, 70);
    metti(ButtonRitornaQuery, x, 110);
    metti(ButtonChiudi1, 493, 70);
    ButtonCappotta->move(31, 4);
    ButtonFont->move(6, 4);
}

void PannelloRisultato::DisponiVistaRecord(bool vistaRecord)
{
    // ButtonNRec, ButtonStampa and the two tool buttons are not in the list because they stay
    // visible in both views.
    for (QWidget* b : std::initializer_list<QWidget*>{ButtonSomma, ButtonOrdTot, ButtonEsporta, ButtonGrafico,
                                                      ButtonRitornaQuery}) {
        b->setVisible(!vistaRecord);
        b->setEnabled(!vistaRecord);
    }
    ButtonChiudi1->setVisible(vistaRecord);
    m_vistaRecord = vistaRecord;
    disponi();
}

} // namespace query
