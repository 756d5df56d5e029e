#pragma once
// The suite's programs run as their users run them: in a process of their own, in an environment
// without the variables the project's scripts and tests set, and isql-fb pointed at the engine
// configuration that travels with a suite.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace lptest {

struct EsitoProcesso {
    int codice = -1;   // the exit code; -1 when the program did not start, crashed or was killed
    QString uscita;    // standard output and error, merged
};

// Runs the program to its end (at most two minutes), feeding it the input.
EsitoProcesso esegui(const QString& programma, const QStringList& argomenti, const QProcessEnvironment& ambiente,
                     const QByteArray& ingresso = {}, const QString& cartella = {});

// The environment of a user of the suite: no engine configuration, settings file, program folder
// or password of the project's scripts; the offscreen platform.
QProcessEnvironment ambienteUtente();

// isql-fb on the database with the engine configuration of the suite in that folder (with no
// suite, the machine's own).
QString isqlSuite(const QString& database, const QString& script, const QString& suite);

} // namespace lptest
