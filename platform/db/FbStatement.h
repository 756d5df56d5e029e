#pragma once
// One prepared DSQL statement of the client library: its columns, laid out in a record buffer
// the caller owns, its ":NAME" parameters, execution, fetching and blob access.

#include "platform/db/Field.h"

#include <ibase.h>

#include <QStringList>
#include <QVariant>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace lp {

class Database;
class Transaction;

class FbStatement {
public:
    struct Column {
        QString name;       // alias
        QString relation;
        QString sqlName;
        short type = 0;     // SQL_* without the null bit
        short scale = 0;
        short subType = 0;
        short length = 0;
        bool nullable = false;
        FieldKind kind = FieldKind::Unknown;
        int size = 0;
        int offset = 0;
        int nullOffset = 0;
        int compactOffset = 0;   // in a compact record: the value, or the length of a VARCHAR
        int varyingIndex = -1;   // a VARCHAR's place among the VARCHAR columns
    };

    FbStatement(Database& database, Transaction& transaction);
    ~FbStatement();
    FbStatement(const FbStatement&) = delete;
    FbStatement& operator=(const FbStatement&) = delete;

    // With namedParams, ":NAME" outside literals is a parameter; otherwise the text goes as it is.
    void prepare(const QString& text, bool namedParams = false);
    bool isSelect() const { return m_isSelect; }
    const std::vector<Column>& columns() const { return m_columns; }
    int recordSize() const { return m_recordSize; }
    const QStringList& paramNames() const { return m_paramNames; }

    // Values of the parameters in their order of appearance.
    void execute(const QVariantList& params = {});
    // Reads the next row into record (recordSize bytes); false at the end of the cursor.
    bool fetch(char* record);
    void closeCursor();
    int rowsAffected();

    QVariant decode(const char* record, int column) const;
    bool isNull(const char* record, int column) const
    {
        const Column& c = m_columns[size_t(column)];
        if (!c.nullable)
            return false;
        short indicator;
        std::memcpy(&indicator, record + c.nullOffset, 2);
        return indicator == -1;
    }

    // Compact records, what a buffered row keeps of a fetched record: null flags as bits, each
    // value at its binary size without padding, a VARCHAR at its actual length.
    int compactSize(const char* record) const;
    void compact(const char* record, char* out) const;
    QVariant decodeCompact(const char* compact, int column) const;
    // The value's text as Field::textOf gives it for the column's own kind (empty for NULL),
    // made from the stored bytes without a QVariant: a list turns many values into text. It is
    // written into out, whose buffer is written over when it is out's own (a loop that fills one
    // string again and again allocates nothing). False, out untouched, for blobs and arrays.
    bool textCompact(const char* compact, int column, QString& out) const;
    // The same of a fetched record.
    bool textOf(const char* record, int column, QString& out) const;
    bool isNullCompact(const char* compact, int column) const
    {
        return (static_cast<unsigned char>(compact[column >> 3]) >> (column & 7)) & 1;
    }

    QByteArray readBlob(const ISC_QUAD& id) const;
    ISC_QUAD writeBlob(const QByteArray& data) const;

private:
    QVariant value(const Column& c, const char* p, const char* text, int textLength) const;
    void makeText(const Column& c, const char* p, const char* text, int textLength, QString& out) const;
    // The text of a value (empty for NULL) for textCompact and textOf: makeText() into out when
    // out's buffer is its own; otherwise out shares the column's kept text (see LastText).
    bool writeText(int column, const Column& c, bool null, const char* p, const char* text, int textLength,
                   QString& out) const;
    // Where a VARCHAR column's text starts in a compact record, and its length.
    std::pair<const char*, int> varyingCompact(const char* compact, const Column& c) const;
    void bind(const QVariantList& params);
    void pointAt(char* record);

    Database& m_database;
    Transaction& m_transaction;
    isc_stmt_handle m_handle = 0;
    std::unique_ptr<char[]> m_out;
    std::unique_ptr<char[]> m_in;
    std::vector<QByteArray> m_inData;
    std::vector<short> m_inNull;
    std::vector<Column> m_columns;
    QStringList m_paramNames;
    int m_recordSize = 0;
    int m_compactFixed = 0;             // null bits and the fixed slots
    std::vector<int> m_varying;         // the VARCHAR columns, in order
    std::vector<int> m_varyingLengths;  // where their lengths are in a compact record
    // The last text made of each column, with the value's bytes and the conventions it was made
    // with (values longer than the key are not compared). A value like the last one shares its
    // text; another is written into the kept string when no view holds it any more, so that
    // turning values into texts one after another allocates nothing. A column whose values keep
    // changing is not compared for a while, then looked at again.
    struct LastText {
        static constexpr int kKey = 24;
        static constexpr int kMissesBeforeRest = 8;
        static constexpr int kRest = 256;
        char bytes[kKey];
        int size = -1;   // -1: nothing to compare with
        int misses = 0;
        int rest = 0;
        quint64 settings = 0;
        QString text;
    };
    mutable std::vector<LastText> m_lastTexts;
    bool m_isSelect = false;
    bool m_cursorOpen = false;
    char* m_pointedAt = nullptr;
};

// Replaces ":NAME" parameters outside literals and quoted names by "?" and lists the names.
QString replaceNamedParams(const QString& text, QStringList& names);

} // namespace lp
