#pragma once
// The dialog "Inserimento somma": the summable fields of the main table (small integer, integer,
// float, BCD, large integer, sorted alphabetically) and the title of the sum, "Tot" at first.
// "Ok" closes it only when a field is chosen and the title is not empty.

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace query {

class TInsSommaForm : public QDialog {
    Q_OBJECT
public:
    explicit TInsSommaForm(const QStringList& campi, QWidget* parent = nullptr);

    QListWidget* ListCampi;
    QLineEdit* EditTitolo;
    QPushButton* ButtonOk;
    QPushButton* ButtonCancel;

    static QString Spiegazione();
    // The condition written into the chosen field's row.
    static QString CondizioneSomma(const QString& campo, const QString& titolo);

    QString Campo() const;
    QString Titolo() const;

private:
    void ok();
};

} // namespace query
