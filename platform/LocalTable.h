#pragma once
// A local work table: one table in a file of its own, named as the program names it
// ("RIGHET.DB"), in a folder of the working directory. Several users or program instances may
// share the folder; a table is claimed by opening it exclusively, with a file lock that every
// other process sees, and stays claimed until it is closed.
//
// The file is an SQLite 3 database holding the rows in the table "dati" and the column
// definitions in the table "colonne". A file that is not such a table is never overwritten: it
// counts as busy. Texts are kept as Unicode; numbers, dates and times as typed values.

#include "platform/db/Field.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lp {

class LocalTableRows;

struct LocalColumn {
    QString name;
    FieldKind kind = FieldKind::String;
    int size = 0;            // characters of a text column (longer texts are cut); 0: no limit
    bool required = false;   // no empty value
};

class LocalTableError : public std::runtime_error {
public:
    explicit LocalTableError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Natural: the order of the primary index when the table has one, else the order of insertion.
enum class RowOrder { Natural, Insertion };

class LocalTable {
public:
    LocalTable();
    LocalTable(const QString& folder, const QString& fileName);
    ~LocalTable();
    LocalTable(LocalTable&& other) noexcept;
    LocalTable& operator=(LocalTable&& other) noexcept;
    LocalTable(const LocalTable&) = delete;
    LocalTable& operator=(const LocalTable&) = delete;

    const QString& folder() const { return m_folder; }
    const QString& fileName() const { return m_fileName; }
    // Changing the place closes the table first.
    void setFolder(const QString& folder);
    void setFileName(const QString& fileName);
    // The folder may be written with "\" or "/"; the path uses the platform's separator.
    QString filePath() const;
    // The files the store keeps beside a table file: its journals and shared memory.
    static QStringList companionSuffixes();
    // The table's file and those of its companion files that exist now.
    QStringList existingFiles() const;

    bool exists() const;
    // True when the file exists and cannot be claimed now: another holds it, or it is not a
    // table of the store. A table this object holds is not busy.
    bool busy() const;

    // Creates the table with these columns and an optional unique primary index over the named
    // columns, replacing a free table of the same name, and leaves it open exclusively. Raises
    // LocalTableError when the file is busy, is not a table of the store, or cannot be written.
    void create(const std::vector<LocalColumn>& columns, const QStringList& primaryIndex = {});

    // Claims the table. False when it is missing, held by another, or not a table of the store.
    bool openExclusive();
    bool isOpen() const { return m_db != nullptr; }
    // Writes what was appended and releases the claim.
    void close();

    // Removes every row; a closed table is claimed for the time it takes. Raises LocalTableError
    // when the table cannot be claimed.
    void empty();
    // Appends one row, values in column order (missing trailing values are empty). Texts are
    // converted with the library's conventions. Raises LocalTableError on a value that does not
    // convert, an empty required value, a duplicate primary key, or a table that is not open.
    void append(const QVariantList& values);

    // Definitions of the open table.
    const std::vector<LocalColumn>& columns() const { return m_columns; }
    const QStringList& primaryIndex() const { return m_primaryIndex; }
    int columnIndex(const QString& name) const;   // -1 when missing; case does not matter

    int rowCount() const;
    // Values come typed by column kind: QString, int or qlonglong, bool, double, QDate, QTime,
    // QDateTime; a null QVariant for an empty value.
    void forEachRow(const std::function<void(const QVariantList&)>& visit,
                    RowOrder order = RowOrder::Natural) const;
    QList<QVariantList> rows(RowOrder order = RowOrder::Natural) const;
    // Every row read at once into rows held in memory, which give the same values.
    LocalTableRows compactRows(RowOrder order = RowOrder::Natural) const;

    // Closes the table and deletes its file with the companion files. False, deleting nothing,
    // when another holds the table or the file is not a table of the store.
    bool remove();

    struct DbCloser { void operator()(sqlite3* db) const; };
    struct StatementFinalizer { void operator()(sqlite3_stmt* statement) const; };

private:
    void requireOpen(const char* operation) const;
    void commitPending();
    void loadDefinitions();
    // The SELECT of every column of every row, in that order.
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> selectRows(RowOrder order) const;
    void finishReading(int rc) const;

    QString m_folder;
    QString m_fileName;
    std::unique_ptr<sqlite3, DbCloser> m_db;
    std::unique_ptr<sqlite3_stmt, StatementFinalizer> m_insert;
    bool m_pendingTransaction = false;
    std::vector<LocalColumn> m_columns;
    QStringList m_primaryIndex;
};

} // namespace lp
