#pragma once
// The table chooser "ListTabForm": the database's own tables (no system tables, no views) in
// alphabetical order; "Apri" or a double click chooses the selected name, "Annulla" none.

#include <QDialog>

class QListWidget;
class QPushButton;

namespace lp {
class Database;
}

namespace query {

class TListTabForm : public QDialog {
    Q_OBJECT
public:
    TListTabForm(const QStringList& tabelle, QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QPushButton* ButtonApri;
    QPushButton* ButtonAnnulla;
    QString Scelta;

    // The names of the database's own tables, alphabetical.
    static QStringList TabelleDelDatabase(lp::Database& database);
    // Shows the chooser; the chosen name, or empty text.
    static QString Scegli(lp::Database& database, QWidget* parent);

private:
    void apri();
};

} // namespace query
