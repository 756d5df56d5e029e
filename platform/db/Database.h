#pragma once
// A connection to a Firebird database and its transactions, over the client library.
// A database name without a server ("C:\dati\archivio.fdb", "/srv/dati/user.fdb") opens the file
// through the embedded engine; "server:path" and "server:alias" go to a server.

#include <QString>
#include <QStringList>
#include <exception>
#include <memory>
#include <vector>

namespace lp {

class Transaction;
class DataSet;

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

    void open();           // raises DatabaseError
    // Never raises: ends every transaction of the connection with a rollback and closes their
    // datasets, even when a dataset's before-close handler or the server fails.
    void close() noexcept;
    bool connected() const { return m_handle != 0; }
    void createDatabase(); // creates the file named by databaseName with the creation parameters

    Transaction* defaultTransaction() const { return m_defaultTransaction; }
    void setDefaultTransaction(Transaction* transaction) { m_defaultTransaction = transaction; }

    // The client library's handle (isc_db_handle).
    unsigned int* handle() { return &m_handle; }

    // Called by transactions to follow the connection's life.
    void attach(Transaction* transaction);
    void detach(Transaction* transaction);

private:
    unsigned int m_handle = 0;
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

    void start();
    // A hard commit or rollback closes the transaction's datasets first, each of them even when
    // a before-close handler fails; the first such failure is raised once the work is done.
    void commit();
    void commitRetaining();
    void rollback();
    void rollbackRetaining();
    bool inTransaction() const { return m_handle != 0; }

    unsigned int* handle() { return &m_handle; }

    // Datasets reading through the transaction: a hard commit or rollback closes them, as their
    // cursors end with it; the retaining forms keep them open.
    void addUser(DataSet* dataSet);
    void removeUser(DataSet* dataSet);

    // Called when the connection closes under the transaction.
    void forget() noexcept;

private:
    std::exception_ptr closeUsers() noexcept;

    Database* m_database = nullptr;
    unsigned int m_handle = 0;
    std::vector<DataSet*> m_users;
};

} // namespace lp
