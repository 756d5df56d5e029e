/*
 * Asks the user for one entry of a list of headers and returns it as text. Scegli is the way in:
 * it builds the dialog as a local object, runs it modally and reads ComboTabella before the dialog
 * is destroyed.
 */
#include "query/ui/TEliminaTabellaForm.h"

#include "platform/Dialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace query {

TEliminaTabellaForm::TEliminaTabellaForm(const QStringList& intestazioni, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EliminaTabellaForm"));
    setWindowTitle(QStringLiteral("Elimina tabella collegata"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Tabella da eliminare"), this));
    ComboTabella = new QComboBox(this);
    ComboTabella->setObjectName(QStringLiteral("ComboTabella"));
    ComboTabella->addItems(intestazioni);
    // Adding items to an empty combo makes the first one current, so the choice is taken back
    // here; otherwise an immediate OK would return a header the user never picked.
    ComboTabella->setCurrentIndex(-1);
    l->addWidget(ComboTabella);
    auto* b = new QHBoxLayout;
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    b->addStretch();
    b->addWidget(ButtonOK);
    b->addWidget(ButtonCancel);
    l->addLayout(b);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TEliminaTabellaForm::Scegli(const QStringList& intestazioni, QWidget* parent)
{
    TEliminaTabellaForm form(intestazioni, parent);
    // OK is wired straight to accept(), so an accepted dialog may still have index -1 and needs
    // the second test.
    if (lp::execModal(form) != QDialog::Accepted || form.ComboTabella->currentIndex() < 0)
        return QString();
    return form.ComboTabella->currentText();
}

} // namespace query
