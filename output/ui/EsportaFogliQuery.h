#pragma once
// The spreadsheet kinds of the export and the opening of the exported file: the calls into the
// suite's export library "Halvorin.dll" and converter "Plivacon.dll", loaded by name for each
// export and released after it, with the program's messages.

#include <QString>

namespace query {
struct DatiUscita;
}

namespace lp {

class TQIBEspForm;

// "Excel" (ExportXlsAnsi) or "ExcelX" (ExportXlsXAnsi) of the window's result; true when the
// file was written. A database reached through a server is handed to the library by the
// connection's own name; for "Excel" a database file name that is not a file here is looked up
// in the monitoring table. A failure's message gives the library's reason and result.
bool EsportaFoglioHalvorin(const query::DatiUscita& dati, const TQIBEspForm& dialogo, bool formatoX);

// "ExcelL" after the CSV file of that many columns and rows (the header apart): CSVToXLS into the
// ".xls" beside it, "Avanzamento" shown meanwhile, the CSV removed. True when the conversion was attempted, the file then names the ".xls"; false when a
// library or function is missing (the CSV stays). A failure's message says why.
bool ConvertiCsvPlivacon(const TQIBEspForm& dialogo, QString& file, int colonne, qint64 righe);

// With "Apri Excel": the program of "Programma riferimento Excel" started with the file's full
// path as its only argument.
void ApriProgrammaFoglio(const query::DatiUscita& dati, const QString& file);

} // namespace lp
