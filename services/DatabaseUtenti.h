#pragma once
// The users database of the suite (user.fdb in the "user" folder of the program folder) as the
// services object uses it: the users (UTENTI), their parameters (TABPLEMORA) and the host's
// function log (VELCALOGFUNZ). One connection, its transaction (server defaults) and one
// statement object, reused by every operation: they must not overlap.

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace lp {

class DatabaseUtenti {
public:
    DatabaseUtenti();

    // Opens or creates the users database and makes sure its script table exists; failures are
    // shown to the user ("Errore inizializzazione database utenti"). The owner is the parent of
    // the dialog that asks for the server.
    void apri(QWidget* proprietario);
    bool aperto() const { return connessione.connected(); }

    // NOMEUTENTE of the user with that CODICE; empty when there is none.
    QString NomeDaCodice(qint32 numero);
    // DITTA of the user with that NOMEUTENTE, read in a fresh snapshot; empty when there is none.
    QString DittaDaNome(const QString& nome);
    // VALORE of the user's parameter under that company; empty when there is none.
    QString CaricaParametro(qint32 numeroUtente, const QString& ditta, const QString& nome);
    // Writes the window's handle into the host's function log; false on any error.
    bool ScritturaHandleDiApertura(qint32 idFinestra, quint64 handle);

    Database connessione;
    Transaction transazione;
    Query query;   // "QueryPlemora"

private:
    void riavviaTransazione();
    // Closes the query, gives it the statement and opens it; the first column of the first row,
    // empty when there is none.
    QString primoValore(const QStringList& sql);
};

} // namespace lp
