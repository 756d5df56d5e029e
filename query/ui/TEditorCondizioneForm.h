#pragma once
// "EDITAZIONE CONDIZIONE QUERY": a condition edited on several lines, written back as one line.

#include <QDialog>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace query {

class TEditorCondizioneForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLunghezzaMassima = 1024;

    TEditorCondizioneForm(const QString& condizione, QWidget* parent = nullptr);

    QPlainTextEdit* MemoCondizione;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // The text after OK, every carriage return and line feed removed.
    static std::optional<QString> richiedi(const QString& condizione, QWidget* parent);

private:
    void limita();
};

} // namespace query
