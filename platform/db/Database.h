#pragma once
// A connection to a Firebird database and its transactions, over the client library.
// A database name without a server ("C:\dati\archivio.fdb", "/srv/dati/user.fdb") opens the file
// through the embedded engine; "server:path" and "server:alias" go to a server.
//
// A connection to a server that the server ends or the network loses (a server stopped, crashed
// or restarted, the connection or its database shut down, the network gone) is lost: its
// transactions are over (their handles forgotten; the datasets reading through them keep what
// they read), and the next transaction started on it attaches the database again, with the same
// name and parameters. Nothing that was running is sent again. The program learns of a loss from
// a failure only: after one, in any connection, each connection asks the server once, when one
// of its transactions is next looked at, whether it still lives.
// An embedded connection that the engine shuts down (an administrator, its database shut down)
// is ended: no server restarted under it, so it is not attached again, and every action on it
// fails with the engine's message until the program closes and opens it.

#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace lp {

class Transaction;
class DataSet;

// How many times, in this program, the server told that a connection was gone.
extern std::atomic<unsigned> connectionLossCount;

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString databaseName;
    // Parameter lines: "user_name=SYSDBA", "password=...". At creation: USER "x", PASSWORD "y",
    // PAGE_SIZE 4096.
    QStringList params;
    bool loginPrompt = false;
    int sqlDialect = 3;

    // Raises DatabaseError. A lost connection is attached again.
    void open();
    // Never raises: ends every transaction of the connection with a rollback and closes their
    // datasets, even when a dataset's before-close handler or the server fails.
    void close() noexcept;
    // Opened by the program and not closed (a lost connection stays connected until it is closed).
    bool connected() const { return m_handle != 0; }
    // The server ended the connection (asked once after a loss anywhere in the program).
    bool lost()
    {
        if (lossToCheck())
            checkStillConnected();
        return m_lost;
    }
    // The name goes to a server ("server:path", "server/port:alias", a network path) rather than
    // to a file of the embedded engine.
    bool throughServer() const;
    // The embedded engine ended the connection: it is not attached again.
    bool ended() const { return m_ended; }
    // The server's message of the loss.
    const QString& lostMessage() const { return m_lostMessage; }
    // Changes each time the connection is attached again after a loss.
    int attachmentNumber() const { return m_attachmentNumber; }

    // After a loss anywhere, asks the server (once) whether this connection still lives.
    bool lossToCheck() const { return m_lossesChecked != connectionLossCount.load(std::memory_order_relaxed); }
    void checkStillConnected() noexcept;
    // The network lost the connection: its transactions are over.
    void markLost(const QString& serverMessage) noexcept;
    // A failure of a call on this connection that says it is gone: lost through a server, ended
    // when embedded.
    void learnGone(const std::intptr_t* status) noexcept;
    // Attaches the database again after a loss; raises DatabaseError (with the Italian text of a
    // failed reconnection) when the server cannot be reached, leaving the connection lost.
    void reattach();
    void createDatabase(); // creates the file named by databaseName with the creation parameters

    Transaction* defaultTransaction() const { return m_defaultTransaction; }
    void setDefaultTransaction(Transaction* transaction) { m_defaultTransaction = transaction; }

    // The client library's handle (isc_db_handle).
    unsigned int* handle() { return &m_handle; }

    // Called by transactions to follow the connection's life.
    void attach(Transaction* transaction);
    void detach(Transaction* transaction);

private:
    // The client library's status of an attachment of databaseName into handle.
    void attachInto(unsigned int& handle, std::intptr_t* status) const;

    unsigned int m_handle = 0;
    bool m_lost = false;
    bool m_ended = false;
    QString m_lostMessage;
    int m_attachmentNumber = 0;
    unsigned m_lossesChecked = 0;
    Transaction* m_defaultTransaction = nullptr;
    std::vector<Transaction*> m_transactions;
};

class Transaction {
public:
    explicit Transaction(Database* database = nullptr);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Parameter lines ("isc_tpb_concurrency", "isc_tpb_nowait", "read_committed", ...); empty
    // means the server's defaults.
    QStringList params;
    // The parameters of a read that sees what is committed and writes nothing: such a
    // transaction's commit costs the server no work.
    static QStringList readOnlyParams();
    // The transaction for a read on db: shared when it is one of db (started now if it is not
    // yet), else own, given the read-only parameters and started. The caller commits own when
    // it is active at the end; whoever owns shared commits it.
    static Transaction& forReading(Transaction* shared, Database& db, Transaction& own);

    void setDatabase(Database* database);
    Database* database() const { return m_database; }

    // On a lost connection the database is attached again first; a start refused because the
    // connection has just gone attaches again and starts once more (nothing was sent yet).
    void start();
    // A hard commit or rollback closes the transaction's datasets first, each of them even when
    // a before-close handler fails; the first such failure is raised once the work is done.
    // A commit that the connection's loss ended raises the server's message; a rollback ended by
    // the loss is done (the server keeps nothing of the transaction).
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    bool inTransaction() const
    {
        if (m_handle != 0 && m_database && m_database->lossToCheck())
            m_database->checkStillConnected();
        return m_handle != 0;
    }
    // The transaction was active when its connection was lost; a commit or rollback closes its
    // datasets.
    bool endedByLoss() const { return m_endedByLoss; }

    unsigned int* handle() { return &m_handle; }

    // Datasets reading through the transaction: a hard commit or rollback closes them, as their
    // cursors end with it; the retaining forms keep them open.
    void addUser(DataSet* dataSet);
    void removeUser(DataSet* dataSet);

    // Called when the connection closes under the transaction.
    void forget() noexcept;

private:
    friend class Database;
    std::exception_ptr closeUsers() noexcept;
    // Raises the failure of a call on the transaction; a connection gone is marked lost first.
    [[noreturn]] void raise(const std::intptr_t* status);
    void raiseLost();

    Database* m_database = nullptr;
    unsigned int m_handle = 0;
    bool m_endedByLoss = false;
    std::vector<DataSet*> m_users;
};

} // namespace lp
