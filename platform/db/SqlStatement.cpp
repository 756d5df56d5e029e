/*
 * Runs one SQL text at a time and walks its rows through a single record buffer. execQuery
 * prepares the text, fills its parameters by name, executes it and fetches the first row. Each
 * next overwrites the buffer, so value reads the current row only. m_eof guards that buffer: it is
 * true before a run, after the last row, after close and for a statement that is not a SELECT.
 */
#include "platform/db/SqlStatement.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbStatement.h"

namespace lp {

// The default transaction is looked up once, here; a later change of the database's default is not
// noticed. A null database is accepted and raises only in execQuery.
SqlStatement::SqlStatement(Database* database, Transaction* transaction)
    : m_database(database), m_transaction(transaction ? transaction : (database ? database->defaultTransaction() : nullptr))
{
}

SqlStatement::~SqlStatement() = default;

void SqlStatement::execQuery()
{
    // Closing first drops the previous result, so a run that fails while preparing or executing
    // leaves the object closed and at eof.
    close();
    if (!m_database || !m_database->connected())
        throw DatabaseError(QStringLiteral("Database not assigned or not connected"));
    if (!m_transaction)
        throw DatabaseError(QStringLiteral("Transaction not assigned"));
    if (m_transaction->database() != m_database)
        m_transaction->setDatabase(m_database);
    if (!m_transaction->inTransaction())
        m_transaction->start();
    auto statement = std::make_unique<FbStatement>(*m_database, *m_transaction);
    statement->prepare(sql.join(QLatin1Char('\n')), !m_params.empty());
    QVariantList params;
    // Every parameter the text reports gets an entry in the list; one that was never set is passed
    // as a null value, not reported as an error.
    for (const QString& name : statement->paramNames()) {
        QVariant value;
        for (const auto& [n, v] : m_params)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                value = v;
        params << value;
    }
    statement->execute(params);
    m_statement = std::move(statement);
    m_eof = !m_statement->isSelect();
    // With the first row already fetched, callers loop by testing eof before they call next.
    if (!m_eof)
        next();
}


void SqlStatement::next()
{
    if (!m_statement || !m_statement->isSelect()) {
        m_eof = true;
        return;
    }
    m_record.resize(size_t(m_statement->recordSize()));
    m_eof = !m_statement->fetch(m_record.data());
}

void SqlStatement::close()
{
    m_statement.reset();
    m_eof = true;
}

int SqlStatement::rowsAffected() const { return m_statement ? m_statement->rowsAffected() : 0; }

int SqlStatement::fieldCount() const { return m_statement ? int(m_statement->columns().size()) : 0; }

QString SqlStatement::fieldName(int index) const { return m_statement->columns().at(size_t(index)).name; }

QVariant SqlStatement::value(int index) const
{
    if (!m_statement || m_eof || index < 0 || index >= fieldCount())
        return QVariant();
    return m_statement->decode(m_record.data(), index);
}

QVariant SqlStatement::value(const QString& name) const
{
    // With two columns of the same name the first one wins. Past the last row a known name gives
    // an empty value, while an unknown one still raises.
    for (int i = 0; i < fieldCount(); ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return value(i);
    throw DatabaseError(QStringLiteral("Campo '%1' non trovato").arg(name));
}

void SqlStatement::setParam(const QString& name, const QVariant& value)
{
    // Names match without regard to case, so setting "id" after "ID" replaces the value. Close
    // does not clear the values, and they serve the next execQuery too.
    for (auto& [n, v] : m_params)
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    m_params.emplace_back(name, value);
}

} // namespace lp
