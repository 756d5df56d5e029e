/*
 * Wraps the query engine in a dialog that can hand the built statement to the clipboard.
 * MostraPerClipboard copies the text held by Motore into the memo and runs the form modally. Only
 * OkClick puts that text on the clipboard and accepts, so the returned value tells whether the
 * copy was made.
 */
#include "query/ui/TIBFQuerForm.h"

#include "platform/Clipboard.h"
#include "platform/Dialogs.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace query {

TIBFQuerForm::TIBFQuerForm(lp::Database& database, TabellaInterrogazione& intTmp, lp::Table& tabella,
                           RisultatoQuery& rispTmp, const QString& directoryLavoro, const QString& directoryBin,
                           const QString& ditta, QWidget* parent)
    : QDialog(parent), Motore(database, intTmp, tabella, rispTmp, directoryLavoro, directoryBin, ditta)
{
    setObjectName(QStringLiteral("IBFQuerForm"));
    setWindowTitle(QStringLiteral("Form di appoggio per funzioni query"));
    resize(640, 420);
    auto* l = new QVBoxLayout(this);
    MemoPerClipboard = new QPlainTextEdit(this);
    MemoPerClipboard->setObjectName(QStringLiteral("MemoPerClipboard"));
    MemoPerClipboard->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->addWidget(MemoPerClipboard);
    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    l->addWidget(ButtonOk, 0, Qt::AlignRight);
    connect(ButtonOk, &QPushButton::clicked, this, &TIBFQuerForm::OkClick);
}

bool TIBFQuerForm::MostraPerClipboard()
{
    // The memo is refilled at each call, so edits left from an earlier showing do not come back.
    MemoPerClipboard->setPlainText(Motore.MemoPerClipboard);
    return lp::execModal(*this) == QDialog::Accepted;
}

void TIBFQuerForm::OkClick()
{
    // The selection is only visual: the copy takes the whole memo, including changes typed by the
    // user.
    MemoPerClipboard->selectAll();
    lp::setClipboardText(MemoPerClipboard->toPlainText());
    accept();
}

} // namespace query
