/*
 * Builds the small modal dialogs that ask for one value and hand back the typed text, or nothing
 * when the user does not confirm. The base class lays out the prompt, the buttons and a box that
 * each subclass supplies through a maker function. The static functions create a form on the
 * stack, run it with esegui and read valore only after it was accepted.
 */
#include "controls/IxoInputForm.h"

#include "controls/TEditData.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lp {

// The box comes from a function passed in because a virtual function called from this constructor
// would not reach the subclass. It gets the dialog as parent, so the dialog deletes the box with
// itself.
IxoInputForm::IxoInputForm(const QString& prompt, BoxMaker makeBox, QWidget* parent)
    : QDialog(parent),
      m_prompt(new QLabel(prompt, this)),
      m_box(makeBox(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    m_prompt->setObjectName(QStringLiteral("Label1"));
    m_prompt->setBuddy(m_box);
    m_ok->setObjectName(QStringLiteral("ButtonOK"));
    m_cancel->setObjectName(QStringLiteral("ButtonCancel"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_box);
    layout->addLayout(buttons);
}

QString IxoInputForm::valore() const { return m_box->text(); }

bool IxoInputForm::esegui()
{
    // Emptied at each run, so a form shown twice does not offer the former answer again.
    m_box->clear();
    m_box->setFocus();
    return execModal(*this) == QDialog::Accepted;
}

TIxoIn1Form::TIxoIn1Form(QWidget* parent)
    : IxoInputForm(QStringLiteral("Inserisci il valore:"),
                   [](QWidget* owner) -> QLineEdit* { return new QLineEdit(owner); }, parent)
{
    setObjectName(QStringLiteral("IxoIn1Form"));
    box()->setObjectName(QStringLiteral("Edit1"));
}

std::optional<QString> TIxoIn1Form::richiediValore(QWidget* parent)
{
    TIxoIn1Form form(parent);
    if (!form.esegui())
        return std::nullopt;
    // OK on an empty box gives a present but empty string, which the caller can tell from the
    // nullopt of a cancel.
    return form.valore();
}

TIxoDataForm::TIxoDataForm(QWidget* parent)
    : IxoInputForm(QStringLiteral("Inserisci la data:"),
                   [](QWidget* owner) -> QLineEdit* { return new TEditData(owner); }, parent)
{
    setObjectName(QStringLiteral("IxoDataForm"));
    box()->setObjectName(QStringLiteral("EditData1"));
}

std::optional<QString> TIxoDataForm::richiediData(QWidget* parent)
{
    TIxoDataForm form(parent);
    if (!form.esegui())
        return std::nullopt;
    return form.valore();
}

} // namespace lp
