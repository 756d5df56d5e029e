/*
 * Runs SQL for a dataset and keeps the rows it fetches in memory. Opening prepares the statement,
 * defines the fields from its columns and creates the row store; fetchRow() then adds one compact
 * row at a time, and the fetched... methods decode values from it on demand. Edits do not touch
 * those rows here: they run the update object's statements with parameters filled from the record.
 * A read failure is remembered in m_readError until the query closes.
 */
#include "platform/db/Query.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbStatement.h"
#include "platform/db/RowArena.h"
#include "platform/db/UpdateSql.h"

namespace lp {

Query::Query(QObject* parent) : DataSet(parent) {}

Query::~Query()
{
    // A before-close handler that fails cannot keep a dataset that is going away.
    closeAnyway();
}

Transaction* Query::activeTransaction() const
{
    // A transaction set on the query wins over the database's default one; the result is null when
    // there is neither.
    if (transaction)
        return transaction;
    return database ? database->defaultTransaction() : nullptr;
}

namespace {
Transaction& startedTransaction(Database* database, Transaction* transaction)
{
    if (!database)
        throw DatabaseError(QStringLiteral("Database not assigned"));
    if (!database->connected())
        throw DatabaseError(QStringLiteral("Database non connesso"));
    if (!transaction)
        throw DatabaseError(QStringLiteral("Transaction not assigned"));
    // Binding comes before start(), so the transaction begins on the same database that the
    // statement will use. One that is already running is joined as it is, and one started here is
    // left open for the caller.
    if (transaction->database() != database)
        transaction->setDatabase(database);
    if (!transaction->inTransaction())
        transaction->start();
    return *transaction;
}
} // namespace

void Query::internalOpen()
{
    Transaction& tr = startedTransaction(database, activeTransaction());
    auto statement = std::make_unique<FbStatement>(*database, tr);
    statement->prepareSelect(selectText().join(QLatin1Char('\n')));
    // With fieldsOnly the statement is prepared but not executed: the fields get defined, and
    // fetchRow() finds m_run false and reports no rows.
    if (!fieldsOnly)
        statement->execute();
    for (const auto& c : statement->columns()) {
        Field* f = addField(c.name, c.kind, c.size);
        f->required = !c.nullable;
        if (!c.relation.isEmpty() && !c.sqlName.isEmpty())
            f->origin = c.relation + QLatin1Char('.') + c.sqlName;
        f->precision = c.kind == FieldKind::BCD ? 18 : 0;
    }
    m_rows = std::make_unique<RowArena>();
    m_fetchBuffer.assign(size_t(std::max(8, statement->recordSize())), '\0');
    // Handed over only after the steps above have succeeded; if one of them throws, the local
    // pointer frees the statement.
    m_statement = std::move(statement);
    m_run = !fieldsOnly;
    m_attachmentNumber = database->attachmentNumber();
    // Paired with removeUser() in internalClose(), which looks the transaction up again, so the
    // query's transaction and database should not be changed while it is open.
    tr.addUser(this);
}

bool Query::connectionRenewed() const
{
    // The number noted on opening differs from the current one once the database has attached
    // again, which means that the statement belongs to the earlier connection.
    return m_statement && database && database->attachmentNumber() != m_attachmentNumber;
}

void Query::internalClose()
{
    if (Transaction* tr = activeTransaction())
        tr->removeUser(this);
    m_statement.reset();   // frees the statement; never raises
    m_run = false;
    m_readError.clear();
    m_rows.reset();
    m_fetchBuffer.clear();
    m_fetchBuffer.shrink_to_fit();
}

bool Query::fetchRow()
{
    if (!m_statement || !m_run)
        return false;
    // The rest of the list cannot be fetched from a statement of the earlier connection. The
    // message is stored before throwing so that raiseIfReadBroken() can report it again later.
    if (connectionRenewed()) {
        m_readError = DatabaseError::listReadBeforeReattach();
        throw DatabaseError(m_readError);
    }
    // Each row is read into one buffer and kept as compact as its values allow.
    char* record = m_fetchBuffer.data();
    try {
        if (!m_statement->fetch(record))
            return false;
    } catch (const Error& e) {
        m_readError = e.message();
        throw;
    }
    // The order matters: the compact size is needed to reserve the space, the row is written into
    // it, and only then is it committed.
    char* kept = m_rows->next(m_statement->compactSize(record));
    m_statement->compact(record, kept);
    m_rows->commit();
    return true;
}

QVariant Query::fetchedValue(int row, int fieldNo) const
{
    // A row that has not been fetched, or a closed query, reads as null. Decoding needs the
    // statement's column layout, so the statement must live as long as the rows.
    if (!m_rows || row < 0 || row >= m_rows->count())
        return QVariant();
    // A blob is read through the list's transaction: one that the connection's loss ended starts
    // again (on the connection attached again) to read it.
    if (fieldNo >= 0 && size_t(fieldNo) < m_statement->columns().size() &&
        isBlobKind(m_statement->columns()[size_t(fieldNo)].kind) && !m_statement->isNullCompact(m_rows->record(row), fieldNo))
        if (Transaction* tr = activeTransaction(); tr && tr->endedByLoss() && !tr->inTransaction())
            tr->start();
    return m_statement->decodeCompact(m_rows->record(row), fieldNo);
}

bool Query::fetchedText(int row, int fieldNo, FieldKind kind, QString& out) const
{
    // False tells the caller that no text was produced, which includes asking for a kind other
    // than the column's own.
    if (!m_rows || row < 0 || row >= m_rows->count() || fieldNo < 0 || size_t(fieldNo) >= m_statement->columns().size()
        || m_statement->columns()[size_t(fieldNo)].kind != kind)
        return false;
    return m_statement->textCompact(m_rows->record(row), fieldNo, out);
}

bool Query::fetchedIsNull(int row, int fieldNo) const
{
    if (!m_rows || row < 0 || row >= m_rows->count())
        return true;
    return m_statement->isNullCompact(m_rows->record(row), fieldNo);
}

bool Query::canModify() const
{
    // Only the presence of the update object counts; one that lacks the text for an action still
    // raises in runUpdate().
    return updateObject != nullptr;
}

void Query::runUpdate(const QStringList& statementText, const QVariantList& values, const QVariantList& oldValues)
{
    if (statementText.isEmpty())
        throw DatabaseError(QStringLiteral("Impossibile modificare un elenco di sola lettura"));
    Transaction& tr = startedTransaction(database, activeTransaction());
    FbStatement statement(*database, tr);
    statement.prepare(statementText.join(QLatin1Char('\n')), true);
    QVariantList params;
    for (const QString& name : statement.paramNames()) {
        // OLD_CODE means the earlier value of field CODE. If there is no such field, the whole
        // name is tried, for a column that is really called OLD_CODE.
        const bool old = name.startsWith(QLatin1String("OLD_"));
        Field* f = findField(old ? name.mid(4) : name);
        if (!f && old)
            f = findField(name);
        if (!f)
            throw DatabaseError(QStringLiteral("Campo '%1' non trovato").arg(name));
        // The name comparison tells the two cases apart: field CODE found through OLD_CODE differs
        // from the parameter's name and takes the old value, while a field itself named OLD_CODE
        // takes the current one.
        params << (old && f->fieldName().compare(name, Qt::CaseInsensitive) != 0 ? oldValues.value(f->fieldNo())
                                                                                 : values.value(f->fieldNo()));
    }
    statement.execute(params);
}

void Query::internalPost(bool inserting, const QVariantList& values, const QVariantList& oldValues)
{
    if (!updateObject)
        throw DatabaseError(QStringLiteral("Impossibile modificare un elenco di sola lettura"));
    runUpdate(inserting ? updateObject->insertSql : updateObject->modifySql, values, oldValues);
}

void Query::internalDelete(const QVariantList& values)
{
    if (!updateObject)
        throw DatabaseError(QStringLiteral("Impossibile modificare un elenco di sola lettura"));
    // A deleted record has just one set of values, so it serves for both plain and OLD_
    // parameters.
    runUpdate(updateObject->deleteSql, values, values);
}

void Query::execSql()
{
    // Any open list is closed first. The statement below is local and is freed on return, so no
    // rows remain to be fetched from it.
    close();
    Transaction& tr = startedTransaction(database, activeTransaction());
    FbStatement statement(*database, tr);
    statement.prepare(sql.join(QLatin1Char('\n')));
    statement.execute();
    m_rowsAffected = statement.isSelect() ? 0 : statement.rowsAffected();
}

void raiseIfReadBroken(const DataSet& dataSet)
{
    // Datasets of other classes pass without a check. For a query, this lets code that has walked
    // the rows tell a list cut short by an error from one that reached its end.
    if (const auto* query = qobject_cast<const Query*>(&dataSet); query && !query->readError().isEmpty())
        throw DatabaseError(query->readError());
}

} // namespace lp
