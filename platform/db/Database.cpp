/*
 * Opens, creates and closes Firebird connections and runs transactions on them through the client
 * library's C calls. Database and Transaction point at each other: setDatabase registers a
 * transaction with its connection, which uses that list to roll transactions back on closing or to
 * drop their handles on a loss. A failed status goes through learnGone, which tells a lost server
 * connection from an ended embedded one, and the next start reattaches a lost one. A loss counter
 * shared by the connections makes the others check themselves when next looked at.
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
    // The loop runs over a copy, because setDatabase(nullptr) calls detach, which erases from
    // m_transactions.
    for (Transaction* t : std::vector<Transaction*>(m_transactions))
        t->setDatabase(nullptr);
}

// Reports failure through status only, so that open and reattach can each raise their own error.
// The handle must be 0 on entry, and is 0 again after a failure.
void Database::attachInto(unsigned int& handle, std::intptr_t* status) const
{
    const QByteArray name = fb::textBytes(databaseName);
    const QByteArray dpb = fb::databaseParameters(params, sqlDialect);
    isc_attach_database(status, short(name.size()), name.constData(), &handle, short(dpb.size()), dpb.constData());
    if (fb::failed(status))
        handle = 0;
}

void Database::open()
{
    // Tests m_lost rather than lost(), so opening an open connection asks the server nothing.
    if (connected()) {
        if (m_lost)
            reattach();
        return;
    }
    if (databaseName.isEmpty())
        throw DatabaseError(QStringLiteral("Database name is missing"));
    ISC_STATUS_ARRAY status;
    attachInto(m_handle, status);
    fb::check(status);
    // Losses counted before this moment do not concern a fresh attachment, so it starts with
    // nothing to check.
    m_lossesChecked = connectionLossCount.load(std::memory_order_relaxed);
}

void Database::close() noexcept
{
    if (!connected())
        return;
    // Every transaction ends, whatever its datasets' handlers or the server answer.
    for (Transaction* t : std::vector<Transaction*>(m_transactions)) {
        if (t->m_handle != 0) {
            try {
                t->rollback();
            } catch (...) {
                t->forget();
            }
        } else if (t->m_endedByLoss) {
            // The handle is already 0 here, so this rollback sends nothing and just closes the
            // datasets left open by the loss.
            try {
                t->rollback();
            } catch (...) {
                t->forget();
            }
        }
    }
    ISC_STATUS_ARRAY status;
    isc_detach_database(status, &m_handle);
    // A connection that broke is gone all the same.
    m_handle = 0;
    m_lost = false;
    // Clearing this is what lets an ended embedded connection be attached again by a later open.
    m_ended = false;
    m_lostMessage.clear();
}

void Database::checkStillConnected() noexcept
{
    // Stored before asking, so one loss elsewhere causes one question. With the count gone from 0
    // to 1, this connection stores 1 and lossToCheck is false until another loss.
    m_lossesChecked = connectionLossCount.load(std::memory_order_relaxed);
    if (!connected() || m_lost || m_ended) {
            return;
    }
    const char items[] = {isc_info_ods_version, isc_info_end};
    char answer[32];
    ISC_STATUS_ARRAY status;
    // The answer itself is not read: the call is a round trip whose status shows whether the
    // connection lives.
    isc_database_info(status, &m_handle, short(sizeof items), items, short(sizeof answer), answer);
    if (fb::failed(status))
        learnGone(status);
}

bool Database::throughServer() const
{
    const QString name = databaseName.trimmed();
    if (name.startsWith(QLatin1String("\\\\")) || name.startsWith(QLatin1String("//")) || name.contains(QLatin1String("://")))
        return true;
    // "C:\dati\archivio.fdb" names a drive, "server:C:\dati\archivio.fdb" a server.
    return name.indexOf(QLatin1Char(':')) > 1;
}

// Ignores failures that do not mean a gone connection, so any failed status may be passed in. An
// ended embedded connection keeps its transactions' handles, so their later calls still reach the
// engine and fail with its message.
void Database::learnGone(const std::intptr_t* status) noexcept
{
    if (!fb::connectionGone(status) || !connected() || m_ended)
        return;
    if (!throughServer()) {
        m_ended = true;
        return;
    }
    markLost(fb::messageOf(status));
}

void Database::markLost(const QString& serverMessage) noexcept
{
    if (!connected() || m_ended)
        return;
    // m_handle stays nonzero, so connected() remains true while lost; reattach later releases that
    // old handle.
    m_lost = true;
    m_lostMessage = serverMessage;
    // The other connections to the same server are likely gone too: each asks once.
    connectionLossCount.fetch_add(1, std::memory_order_relaxed);
    // The server has ended them: their handles are forgotten, their datasets keep what they read.
    for (Transaction* t : m_transactions)
        if (t->m_handle != 0) {
            t->m_handle = 0;
            // Remembers that work was cut off: commit must then raise the loss, while rollback
            // succeeds and closes the datasets.
            t->m_endedByLoss = true;
        }
}

void Database::reattach()
{
    ISC_STATUS_ARRAY status;
    unsigned int fresh = 0;
    // Attaches into a separate handle first, so a failure leaves the connection marked lost and a
    // later start can try again.
    attachInto(fresh, status);
    if (fb::failed(status))
        throw DatabaseError(DatabaseError::reattachFailed(fb::messageOf(status)), int(isc_sqlcode(status)),
                            long(status[1]), true);
    // What the client library keeps of the old attachment goes; the server has nothing of it.
    ISC_STATUS_ARRAY ignored;
    isc_detach_database(ignored, &m_handle);
    m_handle = fresh;
    m_lost = false;
    m_lostMessage.clear();
    ++m_attachmentNumber;
    m_lossesChecked = connectionLossCount.load(std::memory_order_relaxed);
}

void Database::createDatabase()
{
    if (connected())
        throw DatabaseError(QStringLiteral("Database is already connected"));
    const QString text = QStringLiteral("CREATE DATABASE ") + sql::quoted(databaseName) + QStringLiteral(" ") +
                         params.join(QLatin1Char(' '));
    const QByteArray sql = fb::textBytes(text);
    ISC_STATUS_ARRAY status;
    isc_tr_handle transaction = 0;
    // Runs without a transaction: the statement itself creates the database and fills m_handle
    // with a connection to it, so no open is needed afterwards.
    isc_dsql_execute_immediate(status, &m_handle, &transaction, 0, sql.constData(), short(sqlDialect), nullptr);
    if (status[0] == 1 && status[1]) {
        m_handle = 0;
        fb::check(status);
    }
    m_lossesChecked = connectionLossCount.load(std::memory_order_relaxed);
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
    // A shared transaction of another database cannot read db, so own is used then, as when shared
    // is null.
    Transaction& t = shared && shared->database() == &db ? *shared : own;
    if (&t == &own) {
        // Does nothing when own is already on db, but raises if own is still active on another
        // database. Parameters set on an active own count from its next start.
        own.setDatabase(&db);
        own.params = readOnlyParams();
    }
    if (!t.inTransaction())
        t.start();
    return t;
}

Transaction::~Transaction()
{
    if (m_handle != 0) {
        try {
            rollback();
        } catch (...) {
            forget();
        }
    }
    closeUsers();
    if (m_database)
        m_database->detach(this);
}

void Transaction::setDatabase(Database* database)
{
    // Returning early lets an active transaction be given its own database again without raising.
    if (database == m_database)
        return;
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Cannot change the database of an active transaction"));
    if (m_database)
        m_database->detach(this);
    m_database = database;
    m_endedByLoss = false;
    if (m_database)
        m_database->attach(this);
}

void Transaction::raise(const std::intptr_t* status)
{
    // The loss is recorded before the exception leaves, so a handler that starts a transaction
    // again gets a reattached database.
    if (m_database)
        m_database->learnGone(status);
    fb::check(status);
    throw DatabaseError(fb::messageOf(status));   // not reached: the status holds an error
}

void Transaction::raiseLost()
{
    // The message is empty once another transaction has reattached the database; the general text
    // serves then, still flagged as a lost connection.
    throw DatabaseError(m_database && !m_database->lostMessage().isEmpty() ? m_database->lostMessage()
                                                                            : QStringLiteral("Transaction is not active"),
                        0, 0, true);
}

void Transaction::start()
{
    if (inTransaction())
        throw DatabaseError(QStringLiteral("Transaction is active"));
    if (!m_database || !m_database->connected())
        throw DatabaseError(QStringLiteral("Database not assigned or not connected"));
    const QByteArray tpb = fb::transactionParameters(params);
    bool attachedAgain = false;
    if (m_database->lost()) {
        m_database->reattach();
        attachedAgain = true;
    }
    m_endedByLoss = false;
    // Runs at most twice. If the first start finds the connection gone, learnGone marks it lost,
    // reattach follows and the second start is final. Other failures, an ended embedded connection
    // included, raise at once.
    for (;;) {
        ISC_STATUS_ARRAY status;
        isc_start_transaction(status, &m_handle, 1, m_database->handle(), (unsigned short)tpb.size(),
                              tpb.isEmpty() ? nullptr : tpb.constData());
        if (!fb::failed(status))
            return;
        m_handle = 0;
        m_database->learnGone(status);
        if (attachedAgain || !m_database->lost())
            fb::check(status);
        // The network lost the connection since it was last used: nothing of this transaction
        // reached the server, so it starts again, once, on a new attachment.
        m_database->reattach();
        attachedAgain = true;
    }
}

void Transaction::commit()
{
    // Must come before m_endedByLoss is read: inTransaction may ask the server and discover the
    // loss, which sets that flag.
    bool lost = !inTransaction();
    if (lost && !m_endedByLoss)
        throw DatabaseError(QStringLiteral("Transaction is not active"));
    m_endedByLoss = false;
    const std::exception_ptr handlerError = closeUsers();
    if (m_handle != 0) {
        // Active, or started again by a dataset's before-close handler: what it holds is committed.
        ISC_STATUS_ARRAY status;
        // If this fails on a living connection the handle is kept, so the caller can still roll
        // back, though the datasets are already closed.
        isc_commit_transaction(status, &m_handle);
        if (fb::failed(status))
            raise(status);
        m_handle = 0;
    } else {
        // The connection went, before or while the datasets closed: nothing is committed.
        lost = true;
    }
    m_endedByLoss = false;
    // The loss outranks a handler's failure. It is raised even if a handler started a new
    // transaction that has just been committed, because the original work is gone.
    if (lost)
        raiseLost();
    if (handlerError)
        std::rethrow_exception(handlerError);
}

void Transaction::commitRetaining()
{
    if (!inTransaction()) {
        if (m_endedByLoss)
            raiseLost();
        throw DatabaseError(QStringLiteral("Transaction is not active"));
    }
    ISC_STATUS_ARRAY status;
    isc_commit_retaining(status, &m_handle);
    if (fb::failed(status))
        raise(status);
}

void Transaction::rollback()
{
    if (!inTransaction() && !m_endedByLoss)
        throw DatabaseError(QStringLiteral("Transaction is not active"));
    // A transaction that the connection's loss ended is rolled back already: the server kept
    // nothing of it; its datasets close all the same.
    m_endedByLoss = false;
    const std::exception_ptr handlerError = closeUsers();
    if (m_handle != 0) {
        ISC_STATUS_ARRAY status;
        isc_rollback_transaction(status, &m_handle);
        // The handle is cleared before learnGone, so markLost does not flag this finished
        // transaction as ended by loss. A gone connection raises nothing; another failure raises
        // unless a handler's error is waiting to be rethrown.
        if (fb::failed(status)) {
            // A transaction of a broken connection is over even when the server cannot say so.
            m_handle = 0;
            if (fb::connectionGone(status)) {
                if (m_database)
                    m_database->learnGone(status);
            } else if (!handlerError) {
                fb::check(status);
            }
        }
    }
    m_handle = 0;
    m_endedByLoss = false;
    if (handlerError)
        std::rethrow_exception(handlerError);
}

void Transaction::rollbackRetaining()
{
    if (!inTransaction()) {
        if (m_endedByLoss)
            return;   // the server kept nothing of it
        throw DatabaseError(QStringLiteral("Transaction is not active"));
    }
    ISC_STATUS_ARRAY status;
    isc_rollback_retaining(status, &m_handle);
    if (fb::failed(status)) {
        if (m_database)
            m_database->learnGone(status);
        // A lost server connection has undone the work already, so that counts as success; an
        // ended embedded one still raises.
        if (!m_database || !m_database->lost())
            fb::check(status);
    }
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
    // Iterates over a copy, so a dataset may call removeUser while it closes. Later failures are
    // dropped in favour of the first.
    for (DataSet* d : std::vector<DataSet*>(m_users))
        if (std::exception_ptr e = d->closeAnyway(); e && !first)
            first = e;
    m_users.clear();
    return first;
}

// Last resort when rollback raises: clears the state without calling the server, so it cannot
// fail.
void Transaction::forget() noexcept
{
    closeUsers();
    m_handle = 0;
    m_endedByLoss = false;
}

} // namespace lp
