#pragma once
// A statement object for one operation: its SQL as lines of text, executed as plain text, and for
// a SELECT a forward-only cursor over its rows.

#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace lp {

class Database;
class Transaction;
class FbStatement;

class SqlStatement {
public:
    SqlStatement(Database* database, Transaction* transaction = nullptr);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    QStringList sql;

    // Prepares and runs the statement; a SELECT is then positioned on its first row.
    // The transaction is started when it is not active.
    void execQuery();
    bool eof() const { return m_eof; }
    void next();
    void close();
    int rowsAffected() const;

    int fieldCount() const;
    QString fieldName(int index) const;
    QVariant value(int index) const;
    QVariant value(const QString& fieldName) const;   // raises when there is no such column

    // Values for ":NAME" parameters of the text.
    void setParam(const QString& name, const QVariant& value);

private:
    Database* m_database;
    Transaction* m_transaction;
    std::unique_ptr<FbStatement> m_statement;
    std::vector<std::pair<QString, QVariant>> m_params;
    std::vector<char> m_record;
    bool m_eof = true;
};

} // namespace lp
