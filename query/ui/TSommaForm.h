#pragma once
// The dialog "Calcolo somma": the numeric fields of the result (the summable kinds, tipoSommabile,
// in result order, the first chosen); "&Calcola somma" adds the chosen field over
// every row, the current row kept, and shows the total by FormatoDueDecimali (empty for zero).

#include <QDialog>

class QComboBox;
class QPushButton;

namespace lp {
class DataSet;
}

namespace query {

class TSommaForm : public QDialog {
    Q_OBJECT
public:
    TSommaForm(lp::DataSet& risultato, QWidget* parent = nullptr);

    QComboBox* ComboCampi;
    QPushButton* ButtonCalcola;
    QPushButton* ButtonOK;

    // The total of the field, every row read, an empty value counting as 0.
    static double Somma(lp::DataSet& risultato, int indiceCampo);

private:
    void calcola();
    lp::DataSet& m_risultato;
};

} // namespace query
