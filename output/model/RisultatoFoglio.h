#pragma once
// The spreadsheet kinds' decisions as functions of plain values: the database name the export
// library is handed, and the messages of a failed export with the library's reason and result.

#include <QString>

namespace lp {

// True for a database the connection reaches through a server: "server:path", "server/port:path",
// "server:alias" (a single letter before ":" is a drive, not a server).
bool DatabaseSuServer(const QString& nomeDatabase);

// The most columns a sheet of the older format holds.
constexpr int ColonneMassimeFoglioXls = 256;

// "ERRORE NELL' EXPORT SU FILE EXCEL!!!", then, when there is one, the reason of the failure and
// the library function's result on the lines below it ("Risultato di ExportXlsAnsi: -2"); the
// reason's lines are separated by CR.
QString MessaggioErroreFoglio(const QString& motivo, const QString& funzione, int risultato);
// The same without a result to tell (the library was not called): the reason alone, if any.
QString MessaggioErroreFoglio(const QString& motivo = QString());

// The reason of a failed conversion of the converter ("Plivacon.dll"): its result read, the
// source or destination named; the older format's limit when the file had more columns.
QString MotivoConversioneFallita(int risultato, const QString& sorgente, const QString& destinazione, int colonne);

// The reason of an export the library reported as done without writing its file.
QString MotivoFileMancante(const QString& file);

} // namespace lp
