/*
 * Asks for a field and a title, and builds the text of a sum condition from such a pair. The
 * constructor lists the fields and proposes a title; ok accepts the dialog only when both values
 * are present. Campo and Titolo read the controls directly, so they also give the choice after the
 * dialog has closed, as long as the object exists. CondizioneSomma uses only its arguments.
 */
#include "query/ui/TInsSommaForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace query {

QString TInsSommaForm::Spiegazione()
{
    return QStringLiteral("Il raggruppamento corrente è legato \r\nal numero di campi evidenziati.\r\nOtteremo una somma "
                          "per ogni linea \r\ndi raggruppamento. Più sono e più \r\nvariano i valori dei campi evidenziati "
                          "\r\npiù linee di raggruppamento \r\nsaranno presenti nella rispota \r\ndella query");
}

// Field Importo with title Tot gives "(Calc (Sum(Importo)) as Tot)". Both texts are inserted
// unchanged.
QString TInsSommaForm::CondizioneSomma(const QString& campo, const QString& titolo)
{
    return QStringLiteral("(Calc (Sum(") + campo + QStringLiteral(")) as ") + titolo + QStringLiteral(")");
}

TInsSommaForm::TInsSommaForm(const QStringList& campi, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("InsSommaForm"));
    setWindowTitle(QStringLiteral("Inserimento somma"));
    auto* g = new QGridLayout(this);
    ListCampi = new QListWidget(this);
    ListCampi->setObjectName(QStringLiteral("ListCampi"));
    // Sorts a copy, leaving the caller's list in its order. The default comparison is case
    // sensitive, so "Zona" comes before "data".
    QStringList ordinati = campi;
    ordinati.sort();
    ListCampi->addItems(ordinati);
    EditTitolo = new QLineEdit(QStringLiteral("Tot"), this);
    EditTitolo->setObjectName(QStringLiteral("EditTitolo"));
    auto* campo = new QLabel(QStringLiteral("Campo Da Sommare"), this);
    campo->setBuddy(ListCampi);
    auto* titolo = new QLabel(QStringLiteral("Titolo Somma"), this);
    titolo->setBuddy(EditTitolo);
    // Each CR LF of the explanation is a line break.
    auto* spiegazione = new QLabel(Spiegazione().replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    spiegazione->setObjectName(QStringLiteral("LabelSpiegazione"));
    g->addWidget(campo, 0, 0);
    g->addWidget(ListCampi, 1, 0, 3, 1);
    g->addWidget(titolo, 0, 1);
    g->addWidget(EditTitolo, 1, 1);
    g->addWidget(spiegazione, 2, 1);
    auto* b = new QHBoxLayout;
    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // With no auto-default button, Enter in the title does not close the dialog.
    ButtonOk->setAutoDefault(false);
    ButtonCancel->setAutoDefault(false);
    b->addStretch();
    b->addWidget(ButtonOk);
    b->addWidget(ButtonCancel);
    g->addLayout(b, 4, 0, 1, 2);
    connect(ButtonOk, &QPushButton::clicked, this, [this] { ok(); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A list can have a current row that is not selected, for instance after merely receiving the
// focus, so both are tested. An empty result means that no field is chosen.
QString TInsSommaForm::Campo() const { return ListCampi->currentItem() && ListCampi->currentItem()->isSelected() ? ListCampi->currentItem()->text() : QString(); }

QString TInsSommaForm::Titolo() const { return EditTitolo->text(); }

// With a value missing the dialog simply stays open, without a message.
void TInsSommaForm::ok()
{
    if (Campo().isEmpty() || Titolo().isEmpty())
        return;
    accept();
}

} // namespace query
