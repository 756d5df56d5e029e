#pragma once
// The host's function log, table VELCALOGFUNZ of the users database: one row per window the host
// opens, whose IDFINESTRA the host hands to the library and whose HANDLEFINESTRA the library
// fills with the window's handle.

#include <QString>
#include <optional>

namespace lp {

class RegistroFunzioni {
public:
    // The users database of the suite in the given program folder.
    explicit RegistroFunzioni(QString cartellaProgramma);

    // Makes sure a row for the window exists: the id asked for, or a new one. Nothing when the
    // users database or its table is not there yet (the reason is logged).
    std::optional<qint32> registraFinestra(qint32 utente, const QString& funzione, std::optional<qint32> idRichiesto);

    // The handle the library wrote for the window; empty when none.
    QString handleFinestra(qint32 idFinestra);

private:
    QString m_databaseUtenti;
};

} // namespace lp
