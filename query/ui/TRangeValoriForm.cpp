/*
 * Asks for the two bounds of a range and hands them back only if ControllaRange accepts them. The
 * flag given to the constructor chooses date boxes or plain text boxes, and ok uses the same flag
 * to decide whether the check gets a date converter. richiedi runs the dialog modally and returns
 * the bounds, or nothing if it was not accepted.
 */
#include "query/ui/TRangeValoriForm.h"

#include "controls/TEditData.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace query {

TRangeValoriForm::TRangeValoriForm(bool caselleData, QWidget* parent) : QDialog(parent), m_caselleData(caselleData)
{
    setObjectName(QStringLiteral("RangeValoriForm"));
    setWindowTitle(QStringLiteral("Range Valori"));
    auto* griglia = new QGridLayout(this);
    auto* titolo = new QLabel(QStringLiteral("Inserisci i valori dell' intervallo"), this);
    titolo->setObjectName(QStringLiteral("Label1"));
    griglia->addWidget(titolo, 0, 0, 1, 2);
    griglia->addWidget(new QLabel(QStringLiteral("iniziale:"), this), 1, 0);
    griglia->addWidget(new QLabel(QStringLiteral("finale  :"), this), 2, 0);
    // Both kinds of box are held as QLineEdit, so ok can read either through text().
    Edit1 = caselleData ? new lp::TEditData(this) : new QLineEdit(this);
    Edit2 = caselleData ? new lp::TEditData(this) : new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    griglia->addWidget(Edit1, 1, 1);
    griglia->addWidget(Edit2, 2, 1);
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    griglia->addWidget(ButtonOK, 3, 0);
    griglia->addWidget(ButtonCancel, 3, 1);
    connect(ButtonOK, &QPushButton::clicked, this, &TRangeValoriForm::ok);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    Edit1->setFocus();
}

void TRangeValoriForm::ok()
{
    // Stays default-constructed for plain values, so only date ranges are checked with a
    // converter.
    DataBreve data;
    if (m_caselleData)
        data = [](const QString& testo) -> std::optional<QString> {
            // A text that strToDate cannot read yields nothing; a readable one is rewritten by
            // dateToStr, so both bounds take the same form.
            const auto d = lp::strToDate(testo);
            return d ? std::optional<QString>(lp::dateToStr(*d)) : std::nullopt;
        };
    Risultato = ControllaRange(Edit1->text(), Edit2->text(), data);
    // A failed check ends the dialog after the message, so the user has to open it again to retry;
    // richiedi then returns nothing, as after Cancel.
    if (!Risultato) {
        lp::showMessage(QStringLiteral("Impostare correttamente i valori del range"), this);
        reject();
        return;
    }
    accept();
}

std::optional<ValoriRange> TRangeValoriForm::richiedi(bool caselleData, QWidget* parent)
{
    TRangeValoriForm form(caselleData, parent);
    if (lp::execModal(form) != QDialog::Accepted)
        return std::nullopt;
    return form.Risultato;
}

} // namespace query
