#pragma once
// A self-contained demo suite in a folder, laid out like an installation (see CartellaSuite): users
// ROSSI and BIANCHI of company ALFA and VERDI of BETA, and the sample data of both companies.

#include <QString>

namespace demo {

struct OpzioniSuite {
    QString cartella;          // the suite's folder; it must be missing or empty
    int lotti = 300;           // lots of the first company (the second gets a third of them)
    QString cartellaProgrammi; // where the programs and the "report" templates are copied from
    QString impostazioni;      // the shipped settings file; empty: the copy built into the program
    QString gruppo;            // the group of the suite's users; empty: the creating user's primary group
};

// Creates the suite; on failure returns false with the reason in errore and leaves the folder
// as empty as it was.
bool creaSuiteDemo(const OpzioniSuite& opzioni, QString& errore);

} // namespace demo
