/*
 * Edits a condition in a multi-line box, run modally by richiedi, which returns the converted text
 * or nothing on cancel. The length limit is applied both to the incoming text and, through limita,
 * after each change.
 */
#include "query/ui/TEditorCondizioneForm.h"

#include "platform/Dialogs.h"
#include "query/model/CondizioniTasti.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace query {

TEditorCondizioneForm::TEditorCondizioneForm(const QString& condizione, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EditorCondizioneForm"));
    setWindowTitle(QStringLiteral("EDITAZIONE CONDIZIONE QUERY"));
    resize(520, 260);
    auto* l = new QVBoxLayout(this);
    MemoCondizione = new QPlainTextEdit(this);
    MemoCondizione->setObjectName(QStringLiteral("MemoCondizione"));
    // Cut here because limita is not connected yet.
    MemoCondizione->setPlainText(condizione.left(kLunghezzaMassima));
    l->addWidget(MemoCondizione);
    auto* bottoni = new QHBoxLayout;
    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonOK->setAutoDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    bottoni->addStretch();
    bottoni->addWidget(ButtonOK);
    bottoni->addWidget(ButtonCancel);
    l->addLayout(bottoni);
    connect(MemoCondizione, &QPlainTextEdit::textChanged, this, &TEditorCondizioneForm::limita);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    MemoCondizione->setFocus();
}

void TEditorCondizioneForm::limita()
{
    const QString t = MemoCondizione->toPlainText();
    if (t.size() <= kLunghezzaMassima)
        return;
    // setPlainText emits textChanged, which would call limita again from inside itself.
    const QSignalBlocker blocco(MemoCondizione);
    // The cut is made at the end wherever the typing took place: with 1030 characters, the last
    // six go. Resetting the text also moves the cursor to the start, hence the jump to the end.
    MemoCondizione->setPlainText(t.left(kLunghezzaMassima));
    MemoCondizione->moveCursor(QTextCursor::End);
}

std::optional<QString> TEditorCondizioneForm::richiedi(const QString& condizione, QWidget* parent)
{
    TEditorCondizioneForm form(condizione, parent);
    // Nothing is returned on cancel, which keeps it distinct from an empty condition confirmed
    // with OK.
    if (lp::execModal(form) != QDialog::Accepted)
        return std::nullopt;
    return CondizioneEditor(form.MemoCondizione->toPlainText());
}

} // namespace query
