#pragma once
// The warning shown before the stored layout of a grid is thrown away.

#include <QDialog>

class QLabel;
class QPushButton;

class TAvKBXGrForm : public QDialog {
    Q_OBJECT
public:
    enum Risultato { RisultatoOK = 1, RisultatoCancel = 2 };

    explicit TAvKBXGrForm(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // Any way of closing other than OK answers Cancel.
    void reject() override;
};
