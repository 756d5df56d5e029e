/*
 * Lays out a fixed-size dialog with a prompt and two text boxes at set pixel positions, and
 * records in Scelta which button closed it. The button handlers set Scelta and then end the
 * dialog; closing it another way leaves Scelta untouched. Each show centres the window on the
 * primary screen, and each activation puts the focus in the first box.
 */
#include "controls/TIxoIn2Form.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace lp {

TIxoIn2Form::TIxoIn2Form(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      Bevel1(new QFrame(this)),
      Label1(new QLabel(QStringLiteral("Inserisci data e numero:"), this)),
      Edit1(new QLineEdit(QStringLiteral("Edit1"), this)),
      Edit2(new QLineEdit(this)),
      OKBtn(new QPushButton(QStringLiteral("OK"), this)),
      CancelBtn(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("IxoIn2Form"));
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    QFont font(QStringLiteral("Tahoma"));
    // In pixels like the geometry below, so the text keeps its proportion to the boxes whatever
    // the font DPI.
    font.setPixelSize(13);
    setFont(font);
    setFixedSize(329, 148);

    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    // The bevel ends at 8 + 313 = 321, leaving 8 of the 329 pixels on the right as on the left.
    // Inside it the boxes run from 16 to 161 and from 168 to 313.
    Bevel1->setGeometry(8, 8, 313, 97);
    // The label sits low enough in the bevel for callers to move it up for a two-line prompt.
    Label1->setGeometry(16, 26, 297, 32);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Edit1->setGeometry(16, 68, 145, 21);
    Edit2->setGeometry(168, 68, 145, 21);
    OKBtn->setGeometry(79, 114, 75, 25);
    CancelBtn->setGeometry(167, 114, 75, 25);
    OKBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    OKBtn->setDefault(true);

    connect(OKBtn, &QPushButton::clicked, this, &TIxoIn2Form::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TIxoIn2Form::CancelBtnClick);
}

void TIxoIn2Form::showEvent(QShowEvent* event)
{
    // The base handler may place the dialog itself, so the move has to come after it.
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

bool TIxoIn2Form::event(QEvent* event)
{
    // This also happens on the return from another window, even if the focus was in Edit2.
    if (event->type() == QEvent::WindowActivate)
        Edit1->setFocus();
    return QDialog::event(event);
}

void TIxoIn2Form::OKBtnClick()
{
    // Set before accept(), so that code reacting to the end of the dialog already finds the
    // choice.
    Scelta = 1;
    accept();
}

void TIxoIn2Form::CancelBtnClick()
{
    Scelta = 2;
    reject();
}

} // namespace lp
