#pragma once
// The lot window as the host opens it, for the benchmarks: a demo suite in the benchmark's folder
// (its programs copied from the benchmark's own folder) whose first company's database is a copy
// of the benchmark's lot table, the library loaded by name and its exported entry called as the
// host calls it.

#include <QString>

namespace bench {

// The suite of that many lots in folder, made when missing; empty when it cannot be made.
QString lotSuite(const QString& folder, long rows, const QString& lotTable);

// What the host does before it calls the entry: the suite's folder and settings file made known,
// and the function's row written into the users database (VELCALOGFUNZ) for the window's id.
void prepareHost(const QString& suite, int user, int windowId);

// The users database of the suite.
QString usersDatabase(const QString& suite);

} // namespace bench
