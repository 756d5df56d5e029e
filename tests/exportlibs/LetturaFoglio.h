#pragma once
// Spreadsheet files read back by readers we did not write: xlrd (.xls) and openpyxl (.xlsx)
// through a small script, LibreOffice headless for a second opinion.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace exporttest {

struct Cella {
    QString tipo;       // "n" number, "s" text, "d" date, "b" boolean; empty for no cell
    QVariant valore;    // dates as "yyyy-MM-ddThh:mm:ss"
    bool grassetto = false;
    QString formato;
};

struct Foglio {
    QString nome;
    std::vector<std::vector<Cella>> righe;
    const Cella& cella(int riga, int colonna) const;
};

// The sheets of the file, or nothing when the reader refused it (the reader's complaint is
// then in errore).
std::optional<std::vector<Foglio>> leggiFoglio(const QString& file, QString* errore = nullptr);

// True when the reader of the file's format (xlrd or openpyxl) is installed.
bool lettoreDisponibile(const QString& file);

// LibreOffice's program, empty when it is not installed.
QString programmaLibreOffice();
// Runs LibreOffice headless to convert the file into the folder (format "csv", "txt", ...);
// returns the converted file's path, empty when it failed.
QString convertiConLibreOffice(const QString& file, const QString& formato, const QString& cartella);

} // namespace exporttest
