#pragma once
// "Range Valori": the first and last value of a range, in two text boxes or, for a date or
// date-time field, two date boxes.

#include "query/model/CondizioniTasti.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace query {

class TRangeValoriForm : public QDialog {
    Q_OBJECT
public:
    TRangeValoriForm(bool caselleData, QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // The checked bounds after OK; nothing after Cancel or a failed check (which has shown
    // "Impostare correttamente i valori del range").
    std::optional<ValoriRange> Risultato;

    static std::optional<ValoriRange> richiedi(bool caselleData, QWidget* parent);

private:
    void ok();
    bool m_caselleData;
};

} // namespace query
