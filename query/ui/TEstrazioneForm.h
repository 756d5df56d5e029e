#pragma once
// "Estrazione anni e mesi": the year or the month of a date field of the query, as a result column.

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace query {

class TEstrazioneForm : public QDialog {
    Q_OBJECT
public:
    TEstrazioneForm(const QStringList& campiData, QWidget* parent = nullptr);

    QComboBox* ComboCampoData;
    QPushButton* ButtonSelezioneCampo;   // "Selezione campo data": the focus to the combo
    QRadioButton* RadioAnno;
    QRadioButton* RadioMese;
    QLineEdit* EditNomeRisposta;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // The new condition after OK when every check passed; a failed check has shown its message.
    std::optional<QString> Risultato;

    static std::optional<QString> richiedi(const QStringList& campiData, QWidget* parent);

private:
    void ok();
    void scelta(const QString& nome);
};

} // namespace query
