#pragma once
// "Inserisci Formule": a formula built from the query's field names, with the name of the result
// column, and the help on operators and functions.

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace query {

class TFormuleForm : public QDialog {
    Q_OBJECT
public:
    TFormuleForm(const QStringList& campi, const QString& corrente, QWidget* parent = nullptr);

    QComboBox* ComboCampi;
    QLineEdit* EditFormula;
    QLineEdit* EditNomeRisposta;
    QPushButton* ButtonAggiungiCampo;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // The new condition after OK; nothing after Cancel or OK with no formula ("Formula non impostata!").
    std::optional<QString> Risultato;

    static std::optional<QString> richiedi(const QStringList& campi, const QString& corrente, QWidget* parent);

private:
    void ok();
};

} // namespace query
