#pragma once
// The query engine's form "Form di appoggio per funzioni query": never shown except to hand the
// statement to the clipboard, whose "Ok" selects the whole text, copies it and closes the form.
// The engine itself (building, running, column codes) is its MotoreQuery.

#include "query/engine/MotoreQuery.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace query {

class TIBFQuerForm : public QDialog {
    Q_OBJECT
public:
    TIBFQuerForm(lp::Database& database, TabellaInterrogazione& intTmp, lp::Table& tabella, RisultatoQuery& rispTmp,
                 const QString& directoryLavoro, const QString& directoryBin, const QString& ditta,
                 QWidget* parent = nullptr);

    MotoreQuery Motore;
    QPlainTextEdit* MemoPerClipboard;
    QPushButton* ButtonOk;

    // Shows the statement kept by the last clipboard build; true when "Ok" copied it.
    bool MostraPerClipboard();

private:
    void OkClick();
};

} // namespace query
