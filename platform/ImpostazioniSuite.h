#pragma once
// The suite's settings file (named "c:\windows\plemora.ini" by the suite on Windows) and the
// password of the suite's databases, which that file holds.

#include <QString>

namespace lp {

// The environment variable PLEMORA_INI when set, else plemora.ini in the program folder, beside
// the host.
QString fileImpostazioniSuite();

// The password of the suite's databases when a caller gives none: the environment variable
// LOTTIPEL_DB_PASSWORD when set and not empty, else key "Password" of section "Database" of the
// settings file (empty when the file has none).
QString passwordDatabase();
QString passwordDatabase(const QString& fileImpostazioni);

} // namespace lp
