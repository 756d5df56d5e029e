#pragma once
// The query window's export command as the export tests drive it: the window opened on a table of
// a company database and its query run, "&Esporta" with each opening of the dialog worked by a
// script, clicks and typing through real events, and the readers we did not write (iconv and
// isql-fb) run on the files and databases written.

#include "output/ui/TQIBEspForm.h"
#include "query/ui/TIBLQueryForm.h"
#include "tests/query/SessioneQuery.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <functional>
#include <vector>

namespace exportuitest {

void clic(QAbstractButton* b);
void digita(QLineEdit* e, const QString& testo);
void scegliTipo(lp::TQIBEspForm& d, int tipo);

// What a script does with one opening of the export dialog; it ends by pressing a button.
using Copione = std::function<void(lp::TQIBEspForm&)>;

// Runs the query of the window on its table, then the script in the result view. False when the
// window was not shown or the query did not run.
bool suRisultato(querytest::SessioneQuery& s, const std::function<void(query::TIBLQueryForm&)>& script);

// "&Esporta" with each opening of the dialog worked by the next script (the last one repeats);
// the number of openings is returned.
int esporta(querytest::SessioneQuery& s, query::TIBLQueryForm& f, std::vector<Copione> copioni);

// A script: the kind chosen, the folder and name typed, tweaks, then OK.
Copione tipoENome(int tipo, const QString& cartella, const QString& nome, const Copione& prima = {});

// The file read as Windows-1252 by iconv, as UTF-8 text; a null string when iconv fails.
QString leggiConIconv(const QString& file);

// A script run by isql-fb as SYSDBA on the database (name as the client library takes it);
// standard output and error together.
QString isql(const QString& database, const QString& password, const QString& script);

} // namespace exportuitest
