/*
 * Keeps one work table in an SQLite file and holds it under a file lock for as long as it is open.
 * create() and openExclusive() both claim the file through claimExclusive(), which also tells a
 * table of the store from other files; loadDefinitions() then fills the columns and the primary
 * index that appending and reading rely on. Appended rows collect in a pending transaction, which
 * close() commits before the lock goes. Reads run on the same connection, so they see rows that
 * are not committed yet.
 */
#include "platform/LocalTable.h"

#include "platform/Paths.h"
#include "platform/LocalTableRows.h"
#include "platform/LocalTableValues.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <sqlite3.h>

namespace lp {

// sqlite3_close_v2 accepts a connection that still has live statements and finishes closing when
// the last is finalized. The file lock lasts until then, so statements must go first wherever the
// claim has to end at once.
void LocalTable::DbCloser::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void LocalTable::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

namespace {

using DbHandle = std::unique_ptr<sqlite3, LocalTable::DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, LocalTable::StatementFinalizer>;

// Both names belong to the file format: claimExclusive() accepts a file as a table of the store
// only when it holds the two of them, so changing either turns existing files into foreign ones.
const char* const RowsTable = "dati";
const char* const DefinitionsTable = "colonne";
// Hidden first column of the rows: the order of insertion.
const char* const OrderColumn = "__riga";

// The message belongs to the connection's latest call, so it must be taken before anything else
// runs on that connection.
QString errorText(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// Column names reach SQL only through here, since identifiers cannot be bound as parameters. Inner
// quotes are doubled: a"b becomes "a""b".
QString quoted(const QString& name)
{
    QString out = name;
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Throws instead of returning an empty statement, so callers can step the result unchecked. On
// failure SQLite leaves raw null and there is nothing to finalize.
Statement prepare(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* raw = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, nullptr) != SQLITE_OK)
        throw LocalTableError(QStringLiteral("Errore nella tabella locale: %1").arg(errorText(db)));
    return Statement(raw);
}

void execOrThrow(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The text is copied before sqlite3_free releases SQLite's buffer. When SQLite gives no
        // message, the connection's own error text is used; freeing null is harmless.
        const QString text = message ? QString::fromUtf8(message) : errorText(db);
        sqlite3_free(message);
        throw LocalTableError(QStringLiteral("Errore nella tabella locale: %1").arg(text));
    }
}

// Held means locked and recognised; Missing, no such file; Busy, locked by another connection or
// present but impossible to open; Foreign, readable or not, no table of the store.
enum class Claim { Held, Missing, Busy, Foreign };

// Opens the file and takes the store's exclusive lock, which is kept until the connection
// closes (exclusive locking mode). With allowNew, a file without any table (new or empty) is
// accepted too; the exclusive transaction is then left open for the caller to define the table.
Claim claimExclusive(const QString& path, bool allowNew, DbHandle& out)
{
    out.reset();
    const bool existed = QFileInfo::exists(path);
    if (!existed && !allowNew)
        return Claim::Missing;
    sqlite3* raw = nullptr;
    // A table is worked by one thread at a time: its connection takes no lock of its own at
    // every call.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (allowNew ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    // Owned before rc is looked at, because a failed sqlite3_open_v2 usually still hands back a
    // connection that has to be closed. From here every early return closes the file and so drops
    // its lock.
    DbHandle db(raw);
    if (rc != SQLITE_OK)
        return QFileInfo::exists(path) ? Claim::Busy : Claim::Missing;
    // With extended codes on, the primary code sits in the low byte, hence the masks with 0xff
    // below: 261 (a busy variant) & 0xff gives 5, SQLITE_BUSY.
    sqlite3_extended_result_codes(db.get(), 1);
    if (sqlite3_exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Claim::Foreign;
    const int begin = sqlite3_exec(db.get(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if ((begin & 0xff) == SQLITE_BUSY || (begin & 0xff) == SQLITE_LOCKED)
        return Claim::Busy;
    if (begin != SQLITE_OK)
        return Claim::Foreign;

    // The table names decide whose file this is. A failure while reading them counts as Busy only
    // for the two locking codes; other errors, such as a damaged file, make it Foreign.
    QSet<QString> tables;
    {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db.get(), "SELECT name FROM sqlite_master WHERE type='table'", -1, &raw,
                               nullptr) != SQLITE_OK) {
            const int code = sqlite3_errcode(db.get()) & 0xff;
            return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Claim::Busy : Claim::Foreign;
        }
        Statement list(raw);
        int step;
        while ((step = sqlite3_step(list.get())) == SQLITE_ROW)
            tables.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0))));
        if (step != SQLITE_DONE) {
            const int code = step & 0xff;
            return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Claim::Busy : Claim::Foreign;
        }
    }
    const bool ours = tables.contains(QLatin1String(RowsTable)) && tables.contains(QLatin1String(DefinitionsTable));
    // An empty file passes only with allowNew. A database holding other tables is refused in both
    // modes, which is what keeps create() from dropping anything in a file that is not the
    // store's.
    if (!ours && !(allowNew && tables.isEmpty())) {
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return Claim::Foreign;
    }
    // Ends the transaction but not the lock, so that later statements and the BEGIN in append()
    // start from a connection with no transaction open.
    if (!allowNew && sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Claim::Busy;
    out = std::move(db);
    return Claim::Held;
}

} // namespace

using localvalues::bindValue;
using localvalues::columnValue;
using localvalues::declaredType;

LocalTable::LocalTable() = default;

// Only notes the place; no file is touched until the table is created, opened, emptied or asked
// about.
LocalTable::LocalTable(const QString& folder, const QString& fileName) : m_folder(folder), m_fileName(fileName) {}

LocalTable::~LocalTable()
{
    try {
        close();
    } catch (const LocalTableError&) {
        // The rows appended last are lost; a destructor has no one to tell.
    }
}

// The pending flag is reset in the source as well as copied: left true, it would make append()
// skip its BEGIN if the source were opened again.
LocalTable::LocalTable(LocalTable&& other) noexcept
    : m_folder(std::move(other.m_folder)),
      m_fileName(std::move(other.m_fileName)),
      m_db(std::move(other.m_db)),
      m_insert(std::move(other.m_insert)),
      m_pendingTransaction(std::exchange(other.m_pendingTransaction, false)),
      m_columns(std::move(other.m_columns)),
      m_primaryIndex(std::move(other.m_primaryIndex))
{
}

LocalTable& LocalTable::operator=(LocalTable&& other) noexcept
{
    // Without this test, assigning a table to itself would close it. Otherwise the table held so
    // far is closed first, which commits its rows; if that commit fails they are lost, as a
    // noexcept function cannot report it.
    if (this != &other) {
        try {
            close();
        } catch (const LocalTableError&) {
        }
        m_folder = std::move(other.m_folder);
        m_fileName = std::move(other.m_fileName);
        m_db = std::move(other.m_db);
        m_insert = std::move(other.m_insert);
        m_pendingTransaction = std::exchange(other.m_pendingTransaction, false);
        m_columns = std::move(other.m_columns);
        m_primaryIndex = std::move(other.m_primaryIndex);
    }
    return *this;
}

void LocalTable::setFolder(const QString& folder)
{
    // Closed while the old place is still set, since pending rows belong to the old file. If the
    // commit throws, the folder stays as it was.
    close();
    m_folder = folder;
}

void LocalTable::setFileName(const QString& fileName)
{
    close();
    m_fileName = fileName;
}

QString LocalTable::filePath() const { return joinPath(m_folder, m_fileName); }

QStringList LocalTable::companionSuffixes()
{
    return {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
}

QStringList LocalTable::existingFiles() const
{
    QStringList files;
    const QString path = filePath();
    if (QFileInfo::exists(path))
        files << path;
    for (const QString& suffix : companionSuffixes())
        if (QFileInfo::exists(path + suffix))
            files << path + suffix;
    return files;
}

bool LocalTable::exists() const { return QFileInfo::exists(filePath()); }

bool LocalTable::busy() const
{
    // A table this object holds is answered without a probe, because a second connection would run
    // into the object's own lock and report it busy.
    if (isOpen() || !exists())
        return false;
    DbHandle probe;
    // The probe really takes the lock and gives it back on return. The answer holds for that
    // moment only, so code that needs the table should call openExclusive() and look at its
    // result.
    return claimExclusive(filePath(), false, probe) != Claim::Held;
}

void LocalTable::create(const std::vector<LocalColumn>& columns, const QStringList& primaryIndex)
{
    if (columns.empty())
        throw LocalTableError(QStringLiteral("La tabella %1 non ha campi").arg(m_fileName));
    // Finds a column as columnIndex() does, ignoring case, but in the new definitions, which are
    // not in m_columns yet.
    auto position = [&](const QString& name) {
        for (size_t i = 0; i < columns.size(); ++i)
            if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    };
    for (const QString& name : primaryIndex)
        if (position(name) < 0)
            throw LocalTableError(QStringLiteral("Il campo %1 dell'indice non esiste").arg(name));
    // The rows table gets this column of its own, so a program column with the same name would
    // clash with it.
    if (position(QLatin1String(OrderColumn)) >= 0)
        throw LocalTableError(QStringLiteral("Nome di campo riservato: %1").arg(QLatin1String(OrderColumn)));
    // Asked before the claim, which creates the file when it is missing. The error path below
    // needs to know whether the file was there earlier.
    const bool existed = exists();

    if (isOpen()) {
        // SQLite does not nest transactions, so the appended rows are committed before the BEGIN.
        // The cached INSERT goes too: it names the old columns, and append() prepares a new one
        // only when there is none.
        commitPending();
        m_insert.reset();
        execOrThrow(m_db.get(), QStringLiteral("BEGIN EXCLUSIVE"));
    } else {
        DbHandle db;
        switch (claimExclusive(filePath(), true, db)) {
        case Claim::Held: break;
        case Claim::Foreign:
            throw LocalTableError(QStringLiteral("Il file %1 non è una tabella locale").arg(filePath()));
        case Claim::Busy:
            throw LocalTableError(QStringLiteral("La tabella %1 è in uso").arg(filePath()));
        case Claim::Missing:
            throw LocalTableError(QStringLiteral("Impossibile creare la tabella %1").arg(filePath()));
        }
        m_db = std::move(db);
    }

    // Either branch above has left an exclusive transaction open. Dropping the old tables and
    // building the new ones happens inside it, so the file ends up with the complete new table or
    // with what it held before.
    try {
        execOrThrow(m_db.get(), QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(RowsTable)));
        execOrThrow(m_db.get(), QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(DefinitionsTable)));
        execOrThrow(m_db.get(), QStringLiteral("CREATE TABLE %1 (posizione INTEGER PRIMARY KEY, nome TEXT NOT NULL, "
                                               "tipo INTEGER NOT NULL, dimensione INTEGER NOT NULL, "
                                               "richiesto INTEGER NOT NULL, indice INTEGER NOT NULL)")
                                    .arg(QLatin1String(DefinitionsTable)));
        // An INTEGER PRIMARY KEY left out of an INSERT is numbered by SQLite itself, one above the
        // highest in use. That is how the rows remember their order without append() supplying
        // anything.
        QStringList definitions{QStringLiteral("%1 INTEGER PRIMARY KEY").arg(QLatin1String(OrderColumn))};
        for (const LocalColumn& column : columns)
            definitions << quoted(column.name) + QLatin1Char(' ') + QLatin1String(declaredType(column.kind))
                               + (column.required ? QStringLiteral(" NOT NULL") : QString());
        execOrThrow(m_db.get(), QStringLiteral("CREATE TABLE %1 (%2)")
                                    .arg(QLatin1String(RowsTable), definitions.join(QStringLiteral(", "))));
        // The index enforces the key: a second row with the same values fails in append(). SQLite
        // treats nulls in a unique index as distinct, so keys containing one do not clash.
        if (!primaryIndex.isEmpty()) {
            QStringList keys;
            for (const QString& name : primaryIndex)
                keys << quoted(columns[position(name)].name);
            execOrThrow(m_db.get(), QStringLiteral("CREATE UNIQUE INDEX primario ON %1 (%2)")
                                        .arg(QLatin1String(RowsTable), keys.join(QStringLiteral(", "))));
        }
        Statement insert = prepare(m_db.get(), QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?, ?)")
                                                   .arg(QLatin1String(DefinitionsTable)));
        for (size_t i = 0; i < columns.size(); ++i) {
            const LocalColumn& column = columns[i];
            const QByteArray name = column.name.toUtf8();
                int inIndex = -1;
            for (qsizetype k = 0; k < primaryIndex.size(); ++k)
                if (primaryIndex[k].compare(column.name, Qt::CaseInsensitive) == 0)
                    inIndex = int(k);
            sqlite3_bind_int(insert.get(), 1, int(i));
            sqlite3_bind_text(insert.get(), 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(insert.get(), 3, int(column.kind));
            sqlite3_bind_int(insert.get(), 4, column.size);
            sqlite3_bind_int(insert.get(), 5, column.required ? 1 : 0);
            // Stored from 1, with 0 for a column outside the index. With columns NUMERO, ANNO,
            // TESTO and the index ANNO, NUMERO, the values are 2, 1 and 0, from which
            // loadDefinitions() rebuilds the order of the keys.
            sqlite3_bind_int(insert.get(), 6, inIndex + 1);
            if (sqlite3_step(insert.get()) != SQLITE_DONE)
                throw LocalTableError(QStringLiteral("Errore nella tabella locale: %1").arg(errorText(m_db.get())));
            // A stepped statement must be reset before it takes new bindings for the next column.
            sqlite3_reset(insert.get());
        }
        execOrThrow(m_db.get(), QStringLiteral("COMMIT"));
    } catch (const LocalTableError&) {
        // The INSERT was local to the try block and is already finalized. Rolling back restores a
        // table that was there before, but the object ends up closed either way, and a file that
        // did not exist earlier is deleted.
        sqlite3_exec(m_db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        m_db.reset();
        m_columns.clear();
        m_primaryIndex.clear();
        if (!existed)
            for (const QString& file : existingFiles())
                QFile::remove(file);
        throw;
    }
    // The definitions are read back from the file instead of copied from the arguments, so a
    // created table and an opened one get their state by the same path.
    loadDefinitions();
}

bool LocalTable::openExclusive()
{
    // Rows pending in a table already open are written first. A failure of that commit is thrown;
    // false is kept for a claim that did not succeed.
    close();
    DbHandle db;
    if (claimExclusive(filePath(), false, db) != Claim::Held)
        return false;
    m_db = std::move(db);
    // Having the two table names is not enough: definitions that cannot be queried, or that list
    // no column, also make the file no table of the store, and the claim is given back.
    try {
        loadDefinitions();
    } catch (const LocalTableError&) {
        m_db.reset();
        return false;
    }
    return true;
}

void LocalTable::close()
{
    if (!m_db)
        return;
    // The INSERT is finalized before the connection goes, or sqlite3_close_v2 would put off the
    // closing and the lock would stay.
    m_insert.reset();
    // Moved to a local so that the object counts as closed, and the connection is released on
    // leaving, even when the COMMIT below fails and throws.
    std::unique_ptr<sqlite3, DbCloser> db = std::move(m_db);
    m_columns.clear();
    m_primaryIndex.clear();
    if (m_pendingTransaction) {
        m_pendingTransaction = false;
        if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw LocalTableError(QStringLiteral("Errore nella tabella locale: %1").arg(errorText(db.get())));
    }
}

void LocalTable::loadDefinitions()
{
    m_columns.clear();
    m_primaryIndex.clear();
    Statement list = prepare(m_db.get(), QStringLiteral("SELECT nome, tipo, dimensione, richiesto, indice FROM %1 "
                                                        "ORDER BY posizione")
                                             .arg(QLatin1String(DefinitionsTable)));
    std::vector<std::pair<int, QString>> keys;
    while (sqlite3_step(list.get()) == SQLITE_ROW) {
        LocalColumn column;
        column.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0)));
        column.kind = FieldKind(sqlite3_column_int(list.get(), 1));
        column.size = sqlite3_column_int(list.get(), 2);
        column.required = sqlite3_column_int(list.get(), 3) != 0;
        if (const int key = sqlite3_column_int(list.get(), 4); key > 0)
            keys.emplace_back(key, column.name);
        m_columns.push_back(column);
    }
    // Rows come in column order, while the index has an order of its own. Sorting the pairs by
    // their number restores it: (2, NUMERO), (1, ANNO) becomes ANNO, NUMERO.
    std::sort(keys.begin(), keys.end());
    for (const auto& key : keys)
        m_primaryIndex << key.second;
    if (m_columns.empty())
        throw LocalTableError(QStringLiteral("La tabella %1 non ha campi").arg(filePath()));
}

// The operation is an Italian verb phrase that completes the message, as in "Impossibile contare
// le righe: ...".
void LocalTable::requireOpen(const char* operation) const
{
    if (!m_db)
        throw LocalTableError(QStringLiteral("Impossibile %1: la tabella %2 non è aperta")
                                  .arg(QLatin1String(operation), filePath()));
}

void LocalTable::commitPending()
{
    if (m_pendingTransaction) {
        m_pendingTransaction = false;
        execOrThrow(m_db.get(), QStringLiteral("COMMIT"));
    }
}

int LocalTable::columnIndex(const QString& name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The column definitions stay. On an open table the DELETE joins the pending transaction if there
// is one, and is then written only with it; otherwise it commits by itself.
void LocalTable::empty()
{
    if (!isOpen()) {
        if (!openExclusive())
            throw LocalTableError(QStringLiteral("La tabella %1 è in uso o non esiste").arg(filePath()));
        try {
            execOrThrow(m_db.get(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(RowsTable)));
        } catch (const LocalTableError&) {
            // The claim was taken for this call only, so it is released on failure too.
            close();
            throw;
        }
        close();
        return;
    }
    execOrThrow(m_db.get(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(RowsTable)));
}

void LocalTable::append(const QVariantList& values)
{
    requireOpen("aggiungere righe");
    if (values.size() > qsizetype(m_columns.size()))
        throw LocalTableError(QStringLiteral("Troppi valori per la tabella %1").arg(m_fileName));
    // Prepared at the first row and kept until the table is closed or created again. The columns
    // are named one by one because the order column is left for SQLite to number.
    if (!m_insert) {
        QStringList names, placeholders;
        for (const LocalColumn& column : m_columns) {
            names << quoted(column.name);
            placeholders << QStringLiteral("?");
        }
        m_insert = prepare(m_db.get(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(QLatin1String(RowsTable), names.join(QLatin1Char(',')),
                                                placeholders.join(QLatin1Char(','))));
    }
    // Appends are gathered in one transaction, written when the table closes: a listing of
    // thousands of lines must not wait for the disk at every line.
    if (!m_pendingTransaction) {
        // A plain BEGIN is enough, since the connection already holds the exclusive lock.
        execOrThrow(m_db.get(), QStringLiteral("BEGIN"));
        m_pendingTransaction = true;
    }
    sqlite3_stmt* insert = m_insert.get();
    sqlite3_reset(insert);
    // sqlite3_reset keeps the old bindings, so they are cleared separately and no value of the
    // previous row can carry over.
    sqlite3_clear_bindings(insert);
    // SQLite numbers parameters from 1. With three columns and two values, the third parameter is
    // bound from a null QVariant.
    for (size_t i = 0; i < m_columns.size(); ++i)
        bindValue(insert, int(i) + 1, m_columns[i], qsizetype(i) < values.size() ? values[qsizetype(i)] : QVariant());
    const int rc = sqlite3_step(insert);
    sqlite3_reset(insert);
    // A refused row undoes only its own INSERT: the transaction stays open with the rows before
    // it, and the caller may go on appending. Only a breach of the unique index is named as a
    // duplicate key; an empty required column gets SQLite's own text.
    if (rc != SQLITE_DONE) {
        if ((rc & 0xff) == SQLITE_CONSTRAINT && (sqlite3_extended_errcode(m_db.get()) == SQLITE_CONSTRAINT_UNIQUE))
            throw LocalTableError(QStringLiteral("Chiave duplicata nella tabella %1").arg(m_fileName));
        throw LocalTableError(QStringLiteral("Errore nella tabella locale: %1").arg(errorText(m_db.get())));
    }
}

int LocalTable::rowCount() const
{
    requireOpen("contare le righe");
    Statement count = prepare(m_db.get(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(RowsTable)));
    return sqlite3_step(count.get()) == SQLITE_ROW ? sqlite3_column_int(count.get(), 0) : 0;
}

// The order column is sorted on but not selected, so result column i is m_columns[i]. With the
// index ANNO, NUMERO the natural order is "ANNO","NUMERO",__riga; without an index only __riga is
// left. Ending on it settles ties between keys with nulls.
Statement LocalTable::selectRows(RowOrder order) const
{
    requireOpen("leggere le righe");
    QStringList names;
    for (const LocalColumn& column : m_columns)
        names << quoted(column.name);
    QStringList ordering;
    if (order == RowOrder::Natural)
        for (const QString& key : m_primaryIndex)
            ordering << quoted(key);
    ordering << QLatin1String(OrderColumn);
    return prepare(m_db.get(), QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                   .arg(names.join(QLatin1Char(',')), QLatin1String(RowsTable),
                                        ordering.join(QLatin1Char(','))));
}

// The reading loops stop at anything that is not a row. Only SQLITE_DONE means the rows ran out;
// without this check a read error would pass for a shorter table.
void LocalTable::finishReading(int rc) const
{
    if (rc != SQLITE_DONE)
        throw LocalTableError(QStringLiteral("Errore nella tabella locale: %1").arg(errorText(m_db.get())));
}

void LocalTable::forEachRow(const std::function<void(const QVariantList&)>& visit, RowOrder order) const
{
    Statement select = selectRows(order);
    int rc;
    // The SELECT is still running while visit is called, and each row is read against m_columns,
    // so visit must leave the table open and its definitions alone. Rows visited before an error
    // are not taken back.
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(qsizetype(m_columns.size()));
        for (size_t i = 0; i < m_columns.size(); ++i)
            row << columnValue(select.get(), int(i), m_columns[i]);
        visit(row);
    }
    finishReading(rc);
}

QList<QVariantList> LocalTable::rows(RowOrder order) const
{
    QList<QVariantList> all;
    forEachRow([&](const QVariantList& row) { all << row; }, order);
    return all;
}

LocalTableRows LocalTable::compactRows(RowOrder order) const
{
    // Uses the same SELECT as forEachRow(), but hands the statement itself to the packed rows,
    // which saves building a list of variants for every row.
    Statement select = selectRows(order);
    LocalTableRows rows(m_columns);
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW)
        rows.appendStatementRow(select.get());
    finishReading(rc);
    return rows;
}

bool LocalTable::remove()
{
    // Closing comes first, as the claim below uses a new connection that this object's own lock
    // would shut out.
    close();
    const QString path = filePath();
    if (QFileInfo::exists(path)) {
        // Hold the table while its files go, so that no one claims it half deleted.
        DbHandle db;
        if (claimExclusive(path, false, db) != Claim::Held)
            return false;
        QFile::remove(path);
        for (const QString& suffix : companionSuffixes())
            QFile::remove(path + suffix);
        db.reset();
    }
    // Runs also when the table file was already missing, to clear companion files left without it.
    // A table that was not there counts as removed.
    for (const QString& suffix : companionSuffixes())
        QFile::remove(path + suffix);
    return !QFileInfo::exists(path);
}

} // namespace lp
