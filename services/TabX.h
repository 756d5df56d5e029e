#pragma once
// The services object of the suite: a form that is created but never shown. It holds the
// database connections (the company's main connection and the users database), knows the current
// user and his company, keeps the parameters of the lot feature in memory and hands out generator
// values. One is created per call of the library's entry and released with the lot window. The
// users database and the memory parameters are parts of their own; the object keeps their
// documented names.

#include "platform/db/Database.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/Query.h"
#include "services/DatabaseUtenti.h"
#include "services/ParametriMemoria.h"

#include <QString>
#include <QWidget>
#include <functional>

namespace lp {

class TTabXForm : public QWidget {
    Q_OBJECT

    DatabaseUtenti m_utenti;
    ParametriMemoria m_parametri;

public:
    // Opens or creates the users database in the "user" folder of the program folder and makes
    // sure its script table exists; failures are shown to the user (see utentiAperto()).
    explicit TTabXForm(QWidget* owner = nullptr);
    ~TTabXForm() override;

    // The main company connection and its transaction ("isc_tpb_concurrency", "isc_tpb_nowait",
    // not started at creation).
    Database IBDatabase1;
    Transaction IBTransaction1;
    // The users database and its transaction (server defaults).
    Database& IBDatabaseUser;
    Transaction& TransazioneUser;
    // The one statement object of the users connection, reused by every user and parameter
    // operation: they must not overlap.
    Query& QueryPlemora;
    // Parameters kept in memory: Codice, Tipo, Nome, Numero, Testo, Data, Memo, Livello1,
    // Livello2, Utente.
    MemoryTable* MemTabX;

    qint32 NumeroUtente = 0;
    QString NomeUtente;
    QString Ditta;

    // True when the users database opened at creation; without it no user operation can run.
    bool utentiAperto() const { return m_utenti.aperto(); }

    // Makes that user current: his name and company are read from UTENTI (empty when missing).
    void SetUserPerNum(qint32 numero);
    qint32 GetNumUser() const { return NumeroUtente; }
    QString GetNomeUser() const { return NomeUtente; }

    // Writes the window's handle into the host's function log; false on any error.
    bool ScritturaHandleDiApertura(qint32 idFinestra, quint64 handle);

    // The generator's next value, as decimal text. Raises DatabaseError.
    QString ValoreGeneratore(const QString& nomeGeneratore);

    // Opens the company database named by the memory parameter on the main connection; on
    // failure tells the user. True when connected.
    bool ConnettiDatabase1(const QString& nomeParametro);

    // Parameters in memory.
    QString GetV(const QString& nome);
    void Inserisci(const QString& tipo, const QString& nome, const QString& numero, const QString& testo,
                   const QString& data, const QString& memo, const QString& livello1, const QString& livello2,
                   const QString& utente);
    // The user parameter of the current user and company from TABPLEMORA (empty when missing).
    QString CaricaParametro(const QString& nome);

    // Internal lookups of the users database.
    QString NomeDaCodice(qint32 numero);
    QString DittaDaNome(const QString& nome);

private:
    static void chiudiSenzaErrori(const std::function<void()>& chiusura) noexcept;
};

} // namespace lp
