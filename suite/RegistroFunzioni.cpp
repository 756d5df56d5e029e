/*
 * Reads and writes the function log, with a connection and a transaction of its own for each call,
 * so no database state is kept between calls. Both methods go through connetti, then check that
 * the table exists, and run their queries with primoValore. Database errors are logged and turned
 * into a plain return value, so a log that cannot be reached does not stop the caller.
 */
#include "suite/RegistroFunzioni.h"

#include "platform/Paths.h"
#include "platform/ImpostazioniSuite.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlStatement.h"
#include "platform/db/SystemTables.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHost, "lottipel.host")

namespace lp {

namespace {

// The users database as the library opens it: embedded file, the suite's user and password.
bool connetti(Database& db, const QString& file)
{
    // A missing file is an ordinary state here: it is logged as information, not as a warning, and
    // no connection is tried.
    if (!fileExists(file)) {
        qCInfo(lcHost).noquote() << "database utenti non ancora creato:" << file;
        return false;
    }
    db.databaseName = toNativeSeparators(file);
    db.params = {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=") + passwordDatabase()};
    try {
        db.open();
        return true;
    } catch (const DatabaseError& e) {
        qCWarning(lcHost).noquote() << "database utenti non aperto:" << e.message();
        return false;
    }
}

// The first column of the first row, or an invalid QVariant when there is no row; a null column
// also answers true to isNull, so callers treat both alike.
QVariant primoValore(Database& db, Transaction& tr, const QStringList& sql, const QVariant& parametro = {})
{
    SqlStatement statement(&db, &tr);
    statement.sql = sql;
    // The statements without :ID pass no parameter, and then nothing is bound.
    if (parametro.isValid())
        statement.setParam(QStringLiteral("ID"), parametro);
    statement.execQuery();
    return statement.eof() ? QVariant() : statement.value(0);
}

} // namespace

RegistroFunzioni::RegistroFunzioni(QString cartellaProgramma)
    : m_databaseUtenti(joinPath(cartellaProgramma, QStringLiteral("user/user.fdb")))
{
}

std::optional<qint32> RegistroFunzioni::registraFinestra(qint32 utente, const QString& funzione,
                                                         std::optional<qint32> idRichiesto)
{
    Database db;
    // On failure the caller gets back the id it asked for, although no row was written, or nothing
    // when it asked for none.
    if (!connetti(db, m_databaseUtenti))
        return idRichiesto;
    Transaction tr(&db);
    try {
        tr.start();
        if (!tableExists(db, tr, QStringLiteral("VELCALOGFUNZ"))) {
            qCInfo(lcHost) << "il database utenti non ha ancora la tabella VELCALOGFUNZ";
            return idRichiesto;
        }
        qint32 id = 0;
        if (idRichiesto) {
            id = *idRichiesto;
            // The key cannot be null in a row found by its own value, so a null answer means that
            // the row is missing; a row already there is kept as it is.
            if (!primoValore(db, tr, {QStringLiteral("SELECT IDFINESTRA FROM VELCALOGFUNZ WHERE IDFINESTRA = :ID")}, id)
                     .isNull()) {
                tr.commit();
                return id;
            }
        } else if (!primoValore(db, tr, {QStringLiteral("SELECT RDB$GENERATOR_NAME FROM RDB$GENERATORS"),
                                         QStringLiteral("WHERE RDB$GENERATOR_NAME = 'IDFINESTRACOUNTER'")})
                        .isNull()) {
            id = qint32(generatorValue(db, tr, QStringLiteral("IDFINESTRACOUNTER")));
        } else {
            // Without the generator the id follows the highest in the table: 41 gives 42, and an
            // empty table gives 1 through COALESCE.
            id = primoValore(db, tr, {QStringLiteral("SELECT COALESCE(MAX(IDFINESTRA), 0) + 1 FROM VELCALOGFUNZ")}).toInt();
        }
        SqlStatement insert(&db, &tr);
        insert.sql = QStringList{QStringLiteral("INSERT INTO VELCALOGFUNZ (IDFINESTRA, FUNZIONE, UTENTE, DATAORA)"),
                                 QStringLiteral("VALUES (:ID, :FUNZIONE, :UTENTE, CURRENT_TIMESTAMP)")};
        insert.setParam(QStringLiteral("ID"), id);
        insert.setParam(QStringLiteral("FUNZIONE"), funzione);
        insert.setParam(QStringLiteral("UTENTE"), utente);
        insert.execQuery();
        tr.commit();
        return id;
    } catch (const DatabaseError& e) {
        qCWarning(lcHost).noquote() << "riga VELCALOGFUNZ non registrata:" << e.message();
        return idRichiesto;
    }
}

QString RegistroFunzioni::handleFinestra(qint32 idFinestra)
{
    Database db;
    if (!connetti(db, m_databaseUtenti))
        return {};
    Transaction tr(&db);
    try {
        if (!tableExists(db, tr, QStringLiteral("VELCALOGFUNZ")))
            return {};
        // A missing row and a handle not yet filled in both give an empty text.
        return primoValore(db, tr, {QStringLiteral("SELECT HANDLEFINESTRA FROM VELCALOGFUNZ WHERE IDFINESTRA = :ID")},
                           idFinestra)
            .toString();
    } catch (const DatabaseError& e) {
        qCWarning(lcHost).noquote() << "handle della finestra non letto:" << e.message();
        return {};
    }
}

} // namespace lp
