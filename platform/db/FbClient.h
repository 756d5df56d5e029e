#pragma once
// Small helpers over the Firebird client library, for the data-access layer only.

#include <ibase.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lp::fb {

// Raises DatabaseError with the server's message when the status vector holds an error; an error
// that says the connection is gone is counted in connectionLossCount and raised as such.
void check(const ISC_STATUS* status);
QString messageOf(const ISC_STATUS* status);
bool failed(const ISC_STATUS* status);
// The status vector says that the connection is gone: the network failed or was closed, or the
// engine shut the connection down (a server stopping, an administrator, a database shut down).
bool connectionGone(const ISC_STATUS* status);

// The bytes of a text that goes to the server (statement, parameter, name): a character the code
// page cannot hold raises DatabaseError with the message that refuses it.
QByteArray textBytes(QStringView text);

// Database parameter block from "user_name=..." / "password=..." lines, dialect 3, no character set.
QByteArray databaseParameters(const QStringList& lines, int dialect);
// Transaction parameter block from "isc_tpb_concurrency", "isc_tpb_nowait", ... lines.
QByteArray transactionParameters(const QStringList& lines);

} // namespace lp::fb
