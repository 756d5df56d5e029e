#pragma once
// The date box: an edit box with the suite's date typing aid.

#include <QLineEdit>

namespace lp {

class TEditData : public QLineEdit {
    Q_OBJECT
public:
    explicit TEditData(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
};

} // namespace lp
