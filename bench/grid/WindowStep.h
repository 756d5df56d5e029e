#pragma once
// The lot window opened as the host opens it, timed from the call of the library's exported
// entry ShowLottiPelFormX to the window painted with its list's rows, against the floor of the
// same work: the statements the opening sent (recorded in front of the client library), sent
// again on the client library alone, plus one plain paint of a window of the same size showing
// the list's screen (made, shown and painted).

#include "bench/support/StatementCount.h"

#include <QString>

namespace bench {

struct WindowOpened {
    double ms = 0;
    long peakKiB = 0;
    long rows = 0;              // rows the list read
    int shown = 0;              // rows on its screen
    Statements statements;      // what the opening sent
    int messages = 0;           // message boxes or dialogs shown meanwhile (closed at once)
    bool opened = false;
};

// Opens the window of user 1 on the suite, in this process (its first paint); the statements sent
// are left in logFile and the list's screen in screenFile. The window is closed afterwards.
WindowOpened openLotWindow(const QString& suite, const QString& logFile, const QString& screenFile);

struct WindowFloor {
    double sentMs = 0;    // the recorded statements sent again
    double paintMs = 0;   // the plain window made, shown and painted
    long peakKiB = 0;
    long failures = 0;
    double ms() const { return sentMs + paintMs; }
};

// The floor, in this process: the host's preparation as for the window, then the clock on the
// recorded statements and the plain paint (the first of the process, as the window's is).
WindowFloor lotWindowFloor(const QString& suite, const QString& logFile, const QString& screenFile);

} // namespace bench
