/*
 * Lets the user compose a formula and name its result column, beside a static help text on
 * operators and functions. The caller uses richiedi, which runs the dialog modally. The button
 * next to ComboCampi adds the chosen field name to EditFormula, and ok hands formula and name to
 * CondizioneFormula, whose optional result goes into Risultato and decides between accept and
 * reject.
 */
#include "query/ui/TFormuleForm.h"

#include "platform/Dialogs.h"
#include "query/model/CondizioniTasti.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace query {

namespace {
// Stacks one label per line in a widget owned by parent. With margins and spacing at zero the
// lines read as one block, and the final stretch pushes them to the top, so that neighbouring
// columns of 6, 8, 7 and 3 lines all start at the same height.
QWidget* colonnaAiuto(QWidget* parent, const QStringList& righe)
{
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (const QString& r : righe)
        l->addWidget(new QLabel(r, w));
    l->addStretch();
    return w;
}
} // namespace

TFormuleForm::TFormuleForm(const QStringList& campi, const QString& corrente, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormuleForm"));
    setWindowTitle(QStringLiteral("Inserisci Formule"));
    auto* griglia = new QGridLayout(this);
    ComboCampi = new QComboBox(this);
    ComboCampi->setObjectName(QStringLiteral("ComboCampi"));
    ComboCampi->addItems(campi);
    // indexOf gives -1 when corrente is not among the fields, and max turns that into 0, the first
    // field; a match in third place gives 2. With no fields at all the combo simply has no current
    // entry.
    ComboCampi->setCurrentIndex(std::max(0, int(campi.indexOf(corrente))));
    ButtonAggiungiCampo = new QPushButton(QStringLiteral("Aggiungi campo alla formula"), this);
    ButtonAggiungiCampo->setObjectName(QStringLiteral("ButtonAggiungiCampo"));
    EditFormula = new QLineEdit(this);
    EditFormula->setObjectName(QStringLiteral("EditFormula"));
    EditNomeRisposta = new QLineEdit(this);
    EditNomeRisposta->setObjectName(QStringLiteral("EditNomeRisposta"));
    griglia->addWidget(ComboCampi, 0, 0, 1, 2);
    griglia->addWidget(ButtonAggiungiCampo, 0, 2, 1, 2);
    griglia->addWidget(new QLabel(QStringLiteral("Formula:"), this), 1, 0);
    griglia->addWidget(EditFormula, 1, 1, 1, 3);
    griglia->addWidget(new QLabel(QStringLiteral("Nome campo di risposta:"), this), 2, 0);
    griglia->addWidget(EditNomeRisposta, 2, 1, 1, 3);

    griglia->addWidget(colonnaAiuto(this, {"Operatori", "fra numeri:", "x+y", "x-y", "x/y", "x*y"}), 3, 0);
    // The empty string is a blank line between the date operators and the string operators.
    griglia->addWidget(colonnaAiuto(this, {"Operatori", "fra date:", "x+n", "x-n", "", "Operatori", "fra stringhe:", "x+y"}), 3, 1);
    griglia->addWidget(colonnaAiuto(this, {"Funzioni:", "SUM", "COUNT", "MIN", "MAX", "AVG", "UPPER()"}), 3, 2);
    griglia->addWidget(colonnaAiuto(this, {"Funzioni procedurali:*", "SOMMAPROG", "INTEROKBX"}), 3, 3);
    // This note is too wide for one help column, so it takes row 4 across all four.
    griglia->addWidget(colonnaAiuto(this, {"* Le funzioni procedurali non sono implementate avvalendosi del solo motore",
                                           "SQL. Presentano pertanto dei limiti:",
                                           "- Non sono abbinabili ad altre funzioni in una espressione;",
                                           "- Il campo a cui si applica la funzione procedurale deve risultare",
                                           "selezionato;",
                                           "- In generale si consiglia di usare una funzione procedurale da sola ",
                                           "nell'ambito di una query e usare altre funzioni nelle query successive.",
                                           "Parametri SOMMAPROG: (CampoDaSommare,CampoOrdinamento1,..CampoOrdinamentoN)"}),
                       4, 0, 1, 4);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    griglia->addWidget(ButtonOK, 5, 2);
    griglia->addWidget(ButtonCancel, 5, 3);
    // The name goes at the end of the formula, wherever the cursor is, and without a separator:
    // "SUM(" with field X becomes "SUM(X", and the bracket is left for the user to close.
    connect(ButtonAggiungiCampo, &QPushButton::clicked, this,
            [this] { EditFormula->setText(EditFormula->text() + ComboCampi->currentText()); });
    connect(ButtonOK, &QPushButton::clicked, this, &TFormuleForm::ok);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormuleForm::ok()
{
    // The optional is stored as it comes, so a missing condition leaves Risultato empty and the
    // test below takes the reject path; the user must open the dialog again to retry.
    Risultato = CondizioneFormula(EditFormula->text(), EditNomeRisposta->text());
    if (!Risultato) {
        lp::showMessage(QStringLiteral("Formula non impostata!"), this);
        reject();
        return;
    }
    accept();
}

std::optional<QString> TFormuleForm::richiedi(const QStringList& campi, const QString& corrente, QWidget* parent)
{
    TFormuleForm form(campi, corrente, parent);
    if (lp::execModal(form) != QDialog::Accepted)
        return std::nullopt;
    // Reached only after accept(), which ok() calls just when Risultato holds a value.
    return form.Risultato;
}

} // namespace query
