#pragma once
// The export dialog's decisions as functions of plain values: the kinds and their codes, the
// name each kind proposes, the separator of fixed-length columns, the destination folder and
// the settings of the company's section of the suite's settings file.

#include <QString>
#include <QStringList>

namespace lp {

// The kinds of EditTipoExport, in their order, and their TipoExport codes.
enum TipoEsportazione { EsportaTesto = 0, EsportaTabella = 1, EsportaExcel = 2, EsportaExcelX = 3, EsportaExcelL = 4 };
QStringList VociTipoExport();
// "Testo", "IB", "Excel", "ExcelX", "ExcelL"; empty for any other position.
QString CodiceTipoExport(int tipo);

// The name proposed for a kind from the name captured at activation: the text kind keeps it,
// the table kind proposes "EXPORT", the spreadsheet kinds change its extension (".xls" for
// "Excel", ".xlsx" for "Excel X" and "Excel L").
QString NomeFilePerTipo(const QString& nomeIniziale, int tipo);

// The name with its extension (after the last "." of its file part) replaced, or added.
QString CambiaEstensione(const QString& nome, const QString& estensione);

// The separator after the fixed-length box changed: ";" becomes "|" when ticked, "|" becomes ";"
// when cleared; any other separator stays.
QString SeparatoreDopoLunghezzaFissa(bool lunghezzaFissa, const QString& separatore);

// True for a file name that names a file of the chosen folder: not empty, not "." or "..", no
// folder separator in it.
bool NomeFileNellaCartella(const QString& nome);

// The company section's export settings.
struct ImpostazioniEsportazione {
    QString StampaMemoEstesi;            // "Si" or "No" (anything else reads as "No")
    QString StampaMemoEstesiTag;
    QString Cartella;                    // the destination folder found at opening
    QString ProgrammaRiferimentoExcel;
    QString ExcelPreimpostato;
};

// CaricaImpostazioni: "Directory export Query" when not empty, else "Directory tabelle
// temporanee", else "Directory bin".
QString CartellaEsportazione(const QString& directoryExportQuery, const QString& directoryTabelleTemporanee,
                             const QString& directoryBin);
ImpostazioniEsportazione LeggiImpostazioniEsportazione(const QString& fileImpostazioni, const QString& ditta);

// What OK and "Apri Excel" save, in this order: "StampaMemoEstesi", "StampaMemoEstesiTag",
// "Programma riferimento Excel", "Excel Preimpostato". False when the file cannot be written.
bool ScriviImpostazioniEsportazione(const QString& fileImpostazioni, const QString& ditta,
                                    const ImpostazioniEsportazione& impostazioni);
// "Directory export Query", saved by the folder chooser.
bool ScriviDirectoryExportQuery(const QString& fileImpostazioni, const QString& ditta, const QString& cartella);

} // namespace lp
