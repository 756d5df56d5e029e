#pragma once
// The embedded engine's configuration of a suite. It travels with the suite, in the folder
// "firebird" of the program folder: firebird.conf puts the engine in SuperClassic mode, so that
// several programs (two users' hosts, isql-fb) work on one database file at once, and the folder
// "firebird/lock" holds the lock files they share. The suite's programs apply it to their own
// process before the client library is first used; isql-fb is pointed at it with the same two
// variables (FIREBIRD and FIREBIRD_LOCK).

#include <QString>

namespace lp {

struct ConfigurazioneMotore {
    QString radice;    // the engine's configuration folder (FIREBIRD)
    QString blocchi;   // the shared lock folder (FIREBIRD_LOCK)
};

// Where the configuration of the suite in that folder lies.
ConfigurazioneMotore configurazioneMotore(const QString& cartellaSuite);

// Writes the configuration into the suite's folder; false when a file or folder cannot be made.
bool scriviConfigurazioneMotore(const QString& cartellaSuite);

// Points this process's embedded engine at the suite's configuration, unless the process was
// started with a configuration of its own (FIREBIRD set) or the suite has none. Must run before
// the client library is first used; true when it was applied.
bool applicaConfigurazioneMotore(const QString& cartellaSuite);

} // namespace lp
