#pragma once

#include "platform/db/DataSet.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace lp {

class Database;
class Transaction;
class UpdateSql;
class FbStatement;
class RowArena;

// A dataset over a SELECT. Opening prepares and executes the statement and reads nothing more
// than the first records a view asks for; further records are read as the view scrolls.
class Query : public DataSet {
    Q_OBJECT
public:
    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    Database* database = nullptr;
    Transaction* transaction = nullptr;   // the database's default one when not set
    QStringList sql;
    UpdateSql* updateObject = nullptr;
    // Opened for its fields alone: the statement is prepared and described, never run; the
    // dataset holds no record and nothing is fetched (through a server no row is sent). For a
    // table whose columns are all that is wanted of it. Read when the dataset opens.
    bool fieldsOnly = false;

    // Runs a statement that returns no records (INSERT, UPDATE, DDL, ...).
    void execSql();
    int rowsAffected() const { return m_rowsAffected; }

    bool canModify() const override;
    Transaction* activeTransaction() const;
    // The connection was attached again, after a loss, since the query was opened: the rows not
    // read yet can only come from opening it again.
    bool connectionRenewed() const;
    // The message of a read that failed since the query was opened (empty when none): the
    // records read are then not all the query's.
    const QString& readError() const { return m_readError; }

protected:
    void internalOpen() override;
    void internalClose() override;
    bool fetchRow() override;
    QVariant fetchedValue(int row, int fieldNo) const override;
    bool fetchedText(int row, int fieldNo, FieldKind kind, QString& out) const override;
    bool fetchedIsNull(int row, int fieldNo) const override;
    void internalPost(bool inserting, const QVariantList& values, const QVariantList& oldValues) override;
    void internalDelete(const QVariantList& values) override;

    virtual QStringList selectText() const { return sql; }

private:
    void runUpdate(const QStringList& statement, const QVariantList& values, const QVariantList& oldValues);

    std::unique_ptr<FbStatement> m_statement;
    std::unique_ptr<RowArena> m_rows;
    std::vector<char> m_fetchBuffer;
    int m_rowsAffected = 0;
    int m_attachmentNumber = 0;
    bool m_run = false;   // the statement was run: its rows can be fetched
    QString m_readError;
};

// At the end of a walk over a dataset: raises the read error of a query whose reading broke, whose
// rows are not all its own; nothing for any other dataset.
void raiseIfReadBroken(const DataSet& dataSet);

} // namespace lp
