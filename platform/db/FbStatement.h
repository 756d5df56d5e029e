#pragma once
// One prepared DSQL statement of the client library: its columns, laid out in a record buffer
// the caller owns, its ":NAME" parameters, execution, fetching and blob access.

#include "platform/db/FbBlobs.h"
#include "platform/db/FbCellTexts.h"
#include "platform/db/FbParameters.h"
#include "platform/db/FbRecordLayout.h"
#include "platform/db/NamedParams.h"

#include <ibase.h>

#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace lp {

class Database;
class Transaction;

class FbStatement {
public:
    using Column = FbColumn;

    FbStatement(Database& database, Transaction& transaction);
    ~FbStatement();
    FbStatement(const FbStatement&) = delete;
    FbStatement& operator=(const FbStatement&) = delete;

    // With namedParams, ":NAME" outside literals is a parameter; otherwise the text goes as it is.
    void prepare(const QString& text, bool namedParams = false);
    // Prepares a statement that must return records; raises "L'istruzione non restituisce record"
    // for any other.
    void prepareSelect(const QString& text);
    bool isSelect() const { return m_isSelect; }
    const std::vector<Column>& columns() const { return m_layout.columns(); }
    int recordSize() const { return m_layout.recordSize(); }
    const QStringList& paramNames() const { return m_paramNames; }

    // Values of the parameters in their order of appearance.
    void execute(const QVariantList& params = {});
    // Reads the next row into record (recordSize bytes); false at the end of the cursor.
    bool fetch(char* record);
    void closeCursor();
    int rowsAffected();

    QVariant decode(const char* record, int column) const { return m_layout.decode(record, column, m_blobs); }
    bool isNull(const char* record, int column) const { return m_layout.isNull(record, column); }

    // Compact records, what a buffered row keeps of a fetched record (see FbRecordLayout).
    int compactSize(const char* record) const { return m_layout.compactSize(record); }
    void compact(const char* record, char* out) const { m_layout.compact(record, out); }
    QVariant decodeCompact(const char* compact, int column) const
    {
        return m_layout.decodeCompact(compact, column, m_blobs);
    }
    // The value's text as Field::textOf gives it for the column's own kind, a decimal's digits
    // exactly (see FbCellTexts).
    bool textCompact(const char* compact, int column, QString& out) const
    {
        return m_texts.textCompact(m_layout, compact, column, out);
    }
    // The same of a fetched record.
    bool textOf(const char* record, int column, QString& out) const
    {
        return m_texts.textOf(m_layout, record, column, out);
    }
    // The same text as Windows-1252 bytes, without a text (see FbCellTexts::bytesOf).
    bool bytesOf(const char* record, int column, char (&buffer)[64], QByteArrayView& out) const
    {
        return FbCellTexts::bytesOf(m_layout, record, column, buffer, out);
    }
    bool isNullCompact(const char* compact, int column) const { return m_layout.isNullCompact(compact, column); }

    QByteArray readBlob(const ISC_QUAD& id) const { return m_blobs.read(id); }
    ISC_QUAD writeBlob(const QByteArray& data) const { return m_blobs.write(data); }

private:
    void pointAt(char* record);

    Database& m_database;
    Transaction& m_transaction;
    FbBlobs m_blobs;
    isc_stmt_handle m_handle = 0;
    std::unique_ptr<char[]> m_out;
    FbRecordLayout m_layout;
    FbCellTexts m_texts;
    FbParameters m_params;
    QStringList m_paramNames;
    bool m_isSelect = false;
    bool m_cursorOpen = false;
    char* m_pointedAt = nullptr;
};

} // namespace lp
