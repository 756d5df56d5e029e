/*
 * Builds a modal warning and ends it with one of two codes, 1 for OK and 2 for Cancel, which the
 * caller compares with Risultato. Both buttons and reject() finish through done().
 */
#include "grid/AvKBXGr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

TAvKBXGrForm::TAvKBXGrForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AvKBXGrForm"));
    setWindowTitle(QStringLiteral("Avviso"));
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignCenter);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("ATTENZIONE CON QUESTA OPERAZIONE SI PERDONO TUTTE LE PERSONALIZZAZIONI "
                                   "DELL'ASPETTO DELLA GRIGLIA.\nPREMERE CANCEL SE NON SI STA CAPENDO COSA SI STA FACENDO"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    QPalette rosso = Label1->palette();
    rosso.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(rosso);

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    // Enter presses OK unless the focus is on Cancel.
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // done() gets the form's own codes in place of accept() and reject(), because QDialog's
    // rejected code is 0, not 2.
    connect(ButtonOK, &QPushButton::clicked, this, [this] { done(RisultatoOK); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { done(RisultatoCancel); });

    auto* testo = new QHBoxLayout;
    testo->addWidget(Image1);
    testo->addWidget(Label1, 1);
    auto* bottoni = new QHBoxLayout;
    bottoni->addStretch();
    bottoni->addWidget(ButtonOK);
    bottoni->addWidget(ButtonCancel);
    bottoni->addStretch();
    // Installed on the form, this layout takes ownership of the two rows added to it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(testo);
    layout->addLayout(bottoni);
    resize(460, 170);
}

// QDialog sends Escape and the window's close button here; its own version would answer 0, which
// is not a value of Risultato.
void TAvKBXGrForm::reject() { done(RisultatoCancel); }
