#pragma once
// The print command's decisions on plain values: the program directory it prints from, the
// places of the report definitions and templates, the proposed title, and the six print
// settings of the company's section of the suite's settings file with their defaults.

#include <QDate>
#include <QString>

namespace lp {

// The program directory P: the current directory followed by "\" when P is empty or exactly
// "C:\WINDOWS" (the launcher's default); any other text, "c:\windows" included, stays.
QString DirectoryProgrammaStampa(const QString& directoryBin, const QString& directoryCorrente);

// LunghezzaMassimaDato kept between 45 and 100.
int LimitaLunghezzaMassimaDato(int lunghezza);

// "Ditta: " + company + " Tabella: " + table + "  Data: " + the date in the short date format.
QString TitoloStampa(const QString& ditta, const QString& tabella, const QDate& oggi);

// The places, as the program writes them (P followed directly by the text).
QString CartellaReport(const QString& p);                                  // P + "Report"
QString ReportLSTNominato(const QString& p, const QString& nome);          // P + "Report\" + name + ".lst"
QString KBXTempDaGenerare(const QString& p);                               // P + "Report\KBXTemp.Lst"
QString KBXTempDaStampare(const QString& p);                               // P + "Report\KBXTemp.lst"
QString ModelloCrystal(const QString& p, const QString& nome);             // P + "report\" + name + ".rpt"

// The print options of the report library: the preview.
constexpr int OpzioniAnteprima = 512;

// The print kinds of the dialog.
enum TipoStampa : int { StampaAvanzata = 0, StampaSemplice = 1, StampaCrystal = 2 };

// The six settings of the print dialog.
struct ImpostazioniStampa {
    QString RigheStampaQuery = QStringLiteral("50");
    QString ReportQuery;
    QString NoteStampaDefault;
    QString StampaMemoEstesi = QStringLiteral("No");   // "Si" or "No"
    int TipoStampa = 0;
    int OrientamentoStampa = 0;                        // 0 portrait, 1 landscape
};

// Read from the section; a missing key gives its default.
ImpostazioniStampa LeggiImpostazioniStampa(const QString& fileImpostazioni, const QString& ditta);
// Written to the section (kind and orientation as integers). Raises InOutError when the settings
// file cannot be written.
void ScriviImpostazioniStampa(const QString& fileImpostazioni, const QString& ditta, const ImpostazioniStampa& i);

} // namespace lp
