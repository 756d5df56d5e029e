#pragma once
// A self-contained demo suite in a folder, laid out like an installation: the host program and
// the libraries side by side, the print engine's templates in "report" and the report definitions'
// folder "Report" below it, the users database in "user", one company database per company under
// "dati" with its dati.ini, the suite's settings file and its engine configuration ("firebird").

#include <QString>
#include <QStringList>

namespace demo {

struct OpzioniSuite {
    QString cartella;          // the suite's folder; it must be missing or empty
    int lotti = 300;           // lots of the first company (the second gets a third of them)
    QString cartellaProgrammi; // where the programs and the "report" templates are copied from
    // The databases are made with the new suite's engine configuration when the process has none
    // (the demo program; a test keeps the configuration it runs with).
    bool usaMotoreSuite = false;
};

// Creates the suite; on failure returns false with the reason in errore.
bool creaSuiteDemo(const OpzioniSuite& opzioni, QString& errore);

} // namespace demo
