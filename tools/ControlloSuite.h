#pragma once
// What is wrong with a suite folder, in Italian, for the person who installs it: the programs and
// templates, the embedded engine's configuration and its lock folder, the settings file and who can
// read it, the users database and every user's parameters, and every company database (reached,
// and holding what the program needs). Nothing is changed and nothing is created.

#include <QString>
#include <QStringList>

namespace installazione {

struct EsitoControllo {
    QStringList problemi;   // each one a sentence that says what is wrong and what to do
    QStringList note;       // what was checked and found right
};

// The suite's own engine configuration is applied to this process first (unless FIREBIRD is set),
// as the suite's programs do.
EsitoControllo controllaSuite(const QString& cartella);

} // namespace installazione
