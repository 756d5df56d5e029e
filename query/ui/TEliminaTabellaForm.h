#pragma once
// "Elimina tabella collegata": the join header to remove, chosen in "Tabella da eliminare".

#include <QDialog>

class QComboBox;
class QPushButton;

namespace query {

class TEliminaTabellaForm : public QDialog {
    Q_OBJECT
public:
    TEliminaTabellaForm(const QStringList& intestazioni, QWidget* parent = nullptr);

    QComboBox* ComboTabella;
    QPushButton* ButtonOK;
    QPushButton* ButtonCancel;

    // The chosen header, or empty text (Cancel, or OK with nothing chosen).
    static QString Scegli(const QStringList& intestazioni, QWidget* parent);
};

} // namespace query
