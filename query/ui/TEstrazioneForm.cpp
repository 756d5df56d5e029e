/*
 * Turns a date field, the choice of year or month and a result name into one condition text. The
 * caller uses richiedi, which runs the dialog modally; ok passes the three inputs to
 * CondizioneEstrazione, which yields either the condition or a message. Success leaves the
 * condition in Risultato and accepts, while a refusal ends the dialog as rejected, so the caller
 * gets nullopt just as after Cancel.
 */
#include "query/ui/TEstrazioneForm.h"

#include "platform/Dialogs.h"
#include "query/model/CondizioniTasti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace query {

TEstrazioneForm::TEstrazioneForm(const QStringList& campiData, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EstrazioneForm"));
    setWindowTitle(QStringLiteral("Estrazione anni e mesi"));
    auto* griglia = new QGridLayout(this);
    ButtonSelezioneCampo = new QPushButton(QStringLiteral("Selezione campo data"), this);
    ButtonSelezioneCampo->setObjectName(QStringLiteral("ButtonSelezioneCampo"));
    ComboCampoData = new QComboBox(this);
    ComboCampoData->setObjectName(QStringLiteral("ComboCampoData"));
    ComboCampoData->addItems(campiData);
    // An empty list has no row 0 to select; ok() then passes on an empty field name.
    if (!campiData.isEmpty())
        ComboCampoData->setCurrentIndex(0);
    griglia->addWidget(ButtonSelezioneCampo, 0, 0);
    griglia->addWidget(ComboCampoData, 0, 1);
    auto* gruppo = new QGroupBox(QStringLiteral("Dato da estrarre:"), this);
    gruppo->setObjectName(QStringLiteral("RadioGroupDato"));
    auto* lg = new QVBoxLayout(gruppo);
    RadioAnno = new QRadioButton(QStringLiteral("Anno"), gruppo);
    RadioAnno->setObjectName(QStringLiteral("RadioAnno"));
    RadioMese = new QRadioButton(QStringLiteral("Mese"), gruppo);
    RadioMese->setObjectName(QStringLiteral("RadioMese"));
    lg->addWidget(RadioAnno);
    lg->addWidget(RadioMese);
    griglia->addWidget(gruppo, 1, 0, 1, 2);
    griglia->addWidget(new QLabel(QStringLiteral("Nome campo di risposta:"), this), 2, 0);
    EditNomeRisposta = new QLineEdit(this);
    EditNomeRisposta->setObjectName(QStringLiteral("EditNomeRisposta"));
    griglia->addWidget(EditNomeRisposta, 2, 1);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    griglia->addWidget(ButtonOK, 3, 0);
    griglia->addWidget(ButtonCancel, 3, 1);
    // QWidget has two setFocus overloads; qOverload<> names the one without arguments, since the
    // bare address would be ambiguous.
    connect(ButtonSelezioneCampo, &QPushButton::clicked, ComboCampoData, qOverload<>(&QWidget::setFocus));
    // clicked also fires when the checked radio is pressed again, so the name is proposed anew if
    // the user has emptied the edit meanwhile.
    connect(RadioAnno, &QRadioButton::clicked, this, [this] { scelta(QStringLiteral("Anno")); });
    connect(RadioMese, &QRadioButton::clicked, this, [this] { scelta(QStringLiteral("Mese")); });
    connect(ButtonOK, &QPushButton::clicked, this, &TEstrazioneForm::ok);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TEstrazioneForm::scelta(const QString& nome)
{
    // Text already present is kept: choosing Anno on an empty edit writes "Anno", and a later
    // switch to Mese leaves that name there.
    if (EditNomeRisposta->text().isEmpty())
        EditNomeRisposta->setText(nome);
}

void TEstrazioneForm::ok()
{
    // No radio is checked at the start, so Nessuno is a value that does occur and goes to
    // CondizioneEstrazione like the others.
    const DatoDaEstrarre dato = RadioAnno->isChecked()   ? DatoDaEstrarre::Anno
                                : RadioMese->isChecked() ? DatoDaEstrarre::Mese
                                                         : DatoDaEstrarre::Nessuno;
    const EsitoEstrazione e = CondizioneEstrazione(ComboCampoData->currentText(), dato, EditNomeRisposta->text());
    // A refusal closes the dialog after the message, and Risultato stays empty.
    if (!e.condizione) {
        lp::showMessage(e.messaggio, this);
        reject();
        return;
    }
    Risultato = e.condizione;
    accept();
}

std::optional<QString> TEstrazioneForm::richiedi(const QStringList& campiData, QWidget* parent)
{
    TEstrazioneForm form(campiData, parent);
    if (lp::execModal(form) != QDialog::Accepted)
        return std::nullopt;
    // The text is copied out here, before the local dialog and its widgets are destroyed.
    return form.Risultato;
}

} // namespace query
