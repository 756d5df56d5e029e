#pragma once
// Boxes where a "." typed becomes the decimal separator ",", as the lot's prices and weights
// are typed on the numeric keypad.

#include "controls/TEditData.h"

#include <QLineEdit>

namespace lp {

class EditDecimale : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class EditDataDecimale : public TEditData {
    Q_OBJECT
public:
    using TEditData::TEditData;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace lp
