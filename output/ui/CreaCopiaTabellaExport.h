#pragma once
// The table kind of the export: a new table of the company database with the result's columns,
// filled by one INSERT ... SELECT of the result's statement.

#include <QString>

class QWidget;

namespace lp {

class Query;

// CreaCopiaTabellaExport ("IB", name) on the result, over the window: a failure is saved to
// "queryib.sql" in the current folder and reported with "E' avvenuto un errore durante
// l'esportazione"; false then.
bool CreaCopiaTabellaExport(Query& risultato, QWidget* finestra, const QString& tipo, const QString& nome);

} // namespace lp
