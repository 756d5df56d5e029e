#pragma once
// The small input dialogs: a prompt, one box, OK and Cancel.

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lp {

class IxoInputForm : public QDialog {
    Q_OBJECT
public:
    QLineEdit* box() const { return m_box; }
    QPushButton* buttonOk() const { return m_ok; }
    QPushButton* buttonCancel() const { return m_cancel; }
    QString valore() const;

    // Empties the box, puts the focus in it and shows the dialog modally; true on OK.
    bool esegui();

protected:
    using BoxMaker = QLineEdit* (*)(QWidget* parent);
    IxoInputForm(const QString& prompt, BoxMaker makeBox, QWidget* parent);

private:
    QLabel* m_prompt;
    QLineEdit* m_box;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

// "Inserisci il valore:" with one text box.
class TIxoIn1Form : public IxoInputForm {
    Q_OBJECT
public:
    explicit TIxoIn1Form(QWidget* parent = nullptr);
    // The value typed, possibly empty; nothing when the user cancels.
    static std::optional<QString> richiediValore(QWidget* parent = nullptr);
};

// "Inserisci la data:" with one date box.
class TIxoDataForm : public IxoInputForm {
    Q_OBJECT
public:
    explicit TIxoDataForm(QWidget* parent = nullptr);
    // The date as typed, possibly empty; nothing when the user cancels.
    static std::optional<QString> richiediData(QWidget* parent = nullptr);
};

} // namespace lp
