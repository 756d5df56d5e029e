#pragma once
// The two-field input dialog: a prompt and two boxes side by side, OK and Cancel. Callers set the
// caption and the prompt, show it modally and read both texts after it closes.

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lp {

class TIxoIn2Form : public QDialog {
    Q_OBJECT
public:
    explicit TIxoIn2Form(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QLabel* Label1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

    // 1 after OK, 2 after Cancel, 0 when the dialog was closed any other way.
    int Scelta = 0;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void OKBtnClick();
    void CancelBtnClick();
};

} // namespace lp
