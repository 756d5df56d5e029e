/*
 * Opens, creates and ends a Firebird connection and runs the transactions on it. A connection and
 * its transactions point at each other: setDatabase enters a transaction in the connection's list,
 * and close and the destructor walk that list. A nonzero handle is the sole mark of being
 * connected or active, so a path that ends either one must bring the handle back to 0. Datasets
 * hang on a transaction in the same way, and a hard commit or rollback closes them before it calls
 * the server.
 */
#include "platform/db/Database.h"
#include "platform/db/SqlLiteral.h"

#include "platform/CodePage.h"
#include "platform/db/DataSet.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbClient.h"

#include <algorithm>

namespace lp {

Database::Database() = default;

Database::~Database()
{
    close();
    // After close no transaction is active, so setDatabase does not refuse. The loop runs over a
    // copy, because setDatabase calls detach, which erases from m_transactions.
    for (Transaction* t : std::vector<Transaction*>(m_transactions))
        t->setDatabase(nullptr);
}

void Database::open()
{
    if (connected())
        return;
    if (databaseName.isEmpty())
        throw DatabaseError(QStringLiteral("Database name is missing"));
    ISC_STATUS_ARRAY status;
    const QByteArray name = fb::textBytes(databaseName);
    const QByteArray dpb = fb::databaseParameters(params, sqlDialect);
    isc_attach_database(status, short(name.size()), name.constData(), &m_handle, short(dpb.size()),
                        dpb.constData());
    // An error is a vector that starts with 1 and a nonzero code. The handle is cleared before
    // check throws, so that connected() stays false after a failed attach.
    if (status[0] == 1 && status[1]) {
        m_handle = 0;
        fb::check(status);
    }
}

void Database::close() noexcept
{
    if (!connected())
        return;
    // Every transaction ends, whatever its datasets' handlers or the server answer.
    for (Transaction* t : std::vector<Transaction*>(m_transactions))
        if (t->inTransaction()) {
            try {
                t->rollback();
            } catch (...) {
                t->forget();
            }
        }
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &m_handle);
    // A connection that broke is gone all the same.
    m_handle = 0;
}

void Database::createDatabase()
{
    if (connected())
        throw DatabaseError(QStringLiteral("Database is already connected"));
    // The params lines follow the quoted name with single blanks between them, as in USER "x"
    // PASSWORD "y" PAGE_SIZE 4096.
    const QString text = QStringLiteral("CREATE DATABASE ") + sql::quoted(databaseName) + QStringLiteral(" ") +
                         params.join(QLatin1Char(' '));
    const QByteArray sql = fb::textBytes(text);
    ISC_STATUS_ARRAY status;
    isc_tr_handle transaction = 0;
    // Length 0 means that the text ends at its NUL. On success the statement leaves m_handle
    // attached to the new database, so no open() is needed afterwards.
    isc_dsql_execute_immediate(status, &m_handle, &transaction, 0, sql.constData(), short(sqlDialect), nullptr);
    if (status[0] == 1 && status[1]) {
        m_handle = 0;
        fb::check(status);
    }
}

void Database::attach(Transaction* transaction)
{
    if (std::find(m_transactions.begin(), m_transactions.end(), transaction) == m_transactions.end())
        m_transactions.push_back(transaction);
}

void Database::detach(Transaction* transaction)
{
    std::erase(m_transactions, transaction);
    if (m_defaultTransaction == transaction)
        m_defaultTransaction = nullptr;
}

Transaction::Transaction(Database* database) { setDatabase(database); }

QStringList Transaction::readOnlyParams()
{
    return {QStringLiteral("read"), QStringLiteral("read_committed"), QStringLiteral("rec_version"),
            QStringLiteral("nowait")};
}

Transaction& Transaction::forReading(Transaction* shared, Database& db, Transaction& own)
{
    Transaction& t = shared && shared->database() == &db ? *shared : own;
    if (&t == &own) {
        // own may still run from an earlier read. It must then belong to db already, since
        // setDatabase throws for an active transaction that would move, and the params set next
        // wait for its next start.
        own.setDatabase(&db);
        own.params = readOnlyParams();
    }
    if (!t.inTransaction())
        t.start();
    return t;
}

Transaction::~Transaction()
{
    if (inTransaction()) {
        try {
            rollback();
        } catch (...) {
            forget();
        }
    }
    // A rollback has emptied the list already; this call serves the datasets of a transaction that
    // was not active.
    closeUsers();
    if (m_database)
        m_database->detach(this);
}

void Transaction::setDatabase(Database* database)
{
    if (database == m_database)
        return;
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Cannot change the database of an active transaction"));
    if (m_database)
        m_database->detach(this);
    m_database = database;
    if (m_database)
        m_database->attach(this);
}

void Transaction::start()
{
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Transaction is active"));
    if (!m_database || !m_database->connected())
        throw DatabaseError(QStringLiteral("Database not assigned or not connected"));
    const QByteArray tpb = fb::transactionParameters(params);
    ISC_STATUS_ARRAY status;
    isc_start_transaction(status, &m_handle, 1, m_database->handle(), (unsigned short)tpb.size(),
                          tpb.isEmpty() ? nullptr : tpb.constData());
    if (status[0] == 1 && status[1]) {
        m_handle = 0;
        fb::check(status);
    }
}

void Transaction::commit()
{
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("Transaction is not active"));
    // Datasets go first, as their cursors end with the transaction. If the commit then fails,
    // check throws with m_handle untouched: the transaction still counts as active and can be
    // rolled back, and the server's error is raised in place of the handler's.
    const std::exception_ptr handlerError = closeUsers();
    ISC_STATUS_ARRAY status;
    isc_commit_transaction(status, &m_handle);
    fb::check(status);
    m_handle = 0;
    if (handlerError)
        std::rethrow_exception(handlerError);
}

void Transaction::commitRetaining()
{
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("Transaction is not active"));
    ISC_STATUS_ARRAY status;
    isc_commit_retaining(status, &m_handle);
    fb::check(status);
}

void Transaction::rollback()
{
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("Transaction is not active"));
    const std::exception_ptr handlerError = closeUsers();
    ISC_STATUS_ARRAY status;
    isc_rollback_transaction(status, &m_handle);
    if (status[0] == 1 && status[1]) {
        // A transaction of a broken connection is over even when the server cannot say so.
        m_handle = 0;
        // A handler's failure came first and wins over the server's, which is then dropped.
        if (!handlerError)
            fb::check(status);
    }
    m_handle = 0;
    if (handlerError)
        std::rethrow_exception(handlerError);
}

void Transaction::rollbackRetaining()
{
    if (!inTransaction())
        throw DatabaseError(QStringLiteral("Transaction is not active"));
    ISC_STATUS_ARRAY status;
    isc_rollback_retaining(status, &m_handle);
    fb::check(status);
}

void Transaction::addUser(DataSet* dataSet)
{
    if (std::find(m_users.begin(), m_users.end(), dataSet) == m_users.end())
        m_users.push_back(dataSet);
}

void Transaction::removeUser(DataSet* dataSet) { std::erase(m_users, dataSet); }

std::exception_ptr Transaction::closeUsers() noexcept
{
    std::exception_ptr first;
    // The copy keeps the loop sound if a dataset takes itself off m_users while it closes.
    for (DataSet* d : std::vector<DataSet*>(m_users))
        if (std::exception_ptr e = d->closeAnyway(); e && !first)
            first = e;
    m_users.clear();
    return first;
}

void Transaction::forget() noexcept
{
    // Nothing is sent to the server here: the datasets are closed and the handle is dropped.
    closeUsers();
    m_handle = 0;
}

} // namespace lp
