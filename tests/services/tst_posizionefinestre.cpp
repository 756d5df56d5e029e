// Window positions in STOPOS1: what a save writes, and what a load restores.

#include "platform/db/Query.h"
#include "platform/db/SqlStatement.h"
#include "platform/db/UpdateSql.h"
#include "services/PosizioneFinestre.h"
#include "tests/support/CompanyFixture.h"

#include <QWidget>
#include <QtTest>

using namespace lp;

namespace {
// Saves and restores window positions against a company database made anew in each test, and
// checks the SQL that CreaComandiAggiornamento builds. A position belongs to a project, a
// situation and a user; the two constants supply the first two and the tests vary the user. A
// trigger records the writes, because a save that rewrites the same numbers could not be told from
// one that writes nothing by looking at STOPOS1 alone.
constexpr int Progetto = 527;
constexpr int Situazione = 1;

// Every write to STOPOS1 leaves a line in STOPOS1_SCRITTURE, so a test sees whether a save wrote.
void logWrites(Database& db)
{
    lptest::execCommitted(db, {"CREATE TABLE STOPOS1_SCRITTURE (OPERAZIONE VARCHAR(10),",
                               "CODICEUTENTE INTEGER)"});
    lptest::execCommitted(db, {"CREATE TRIGGER STOPOS1_LOG FOR STOPOS1 AFTER INSERT OR UPDATE AS",
                               "BEGIN",
                               "  INSERT INTO STOPOS1_SCRITTURE VALUES (",
                               "    CASE WHEN INSERTING THEN 'INSERT' ELSE 'UPDATE' END, NEW.CODICEUTENTE);",
                               "END"});
}

// Returns one text per row with the values joined by spaces, such as "527 1 3 40 30 640 480". It
// reads in a transaction of its own, opened at the call, so it shows what the saves have committed
// up to then.
QStringList rows(Database& db, const QStringList& sql)
{
    Transaction tr(&db);
    SqlStatement st(&db, &tr);
    st.sql = sql;
    st.execQuery();
    QStringList out;
    for (; !st.eof(); st.next()) {
        QStringList values;
        for (int i = 0; i < st.fieldCount(); ++i)
            values << st.value(i).toString();
        out << values.join(u' ');
    }
    return out;
}

// Ordered by user, so user 3 comes before user 8 although the test saves 8 first.
QStringList positions(Database& db)
{
    return rows(db, {"SELECT CODICEPROGETTO, CODICESITUAZIONE, CODICEUTENTE, POSX, POSY, DIMX, DIMY",
                     "FROM STOPOS1 ORDER BY CODICEUTENTE"});
}

QStringList writes(Database& db)
{
    return rows(db, {"SELECT OPERAZIONE, CODICEUTENTE FROM STOPOS1_SCRITTURE"});
}
} // namespace

class TestPosizioneFinestre : public QObject {
    Q_OBJECT

private slots:
    void firstSaveInsertsThenOnlyAMoveUpdates()
    {
        lptest::CompanyFixture company(0);
        Database& db = company.db;
        logWrites(db);

        // A second user's window is saved first, so that a save reaching beyond its own row would
        // show up in the positions compared below.
        QWidget other;
        other.setGeometry(5, 6, 300, 200);
        SalvaPosizioneFinestra(&other, 8, Situazione, Progetto, &db);

        QWidget window;
        window.move(40, 30);
        window.resize(640, 480);
        SalvaPosizioneFinestra(&window, 3, Situazione, Progetto, &db);
        QCOMPARE(positions(db), QStringList({"527 1 3 40 30 640 480", "527 1 8 5 6 300 200"}));
        QCOMPARE(writes(db), QStringList({"INSERT 8", "INSERT 3"}));

        // Nothing has moved, so the log must stay at the two INSERT lines.
        SalvaPosizioneFinestra(&window, 3, Situazione, Progetto, &db);
        QCOMPARE(writes(db).size(), 2);

        // The move and the resize are saved separately: a change of one pixel in either is enough
        // for one UPDATE, and both change the existing row instead of adding another.
        window.move(41, 30);
        SalvaPosizioneFinestra(&window, 3, Situazione, Progetto, &db);
        window.resize(640, 481);
        SalvaPosizioneFinestra(&window, 3, Situazione, Progetto, &db);
        QCOMPARE(positions(db), QStringList({"527 1 3 41 30 640 481", "527 1 8 5 6 300 200"}));
        QCOMPARE(writes(db), QStringList({"INSERT 8", "INSERT 3", "UPDATE 3", "UPDATE 3"}));
    }

    void loadRestoresTheSavedPlace()
    {
        lptest::CompanyFixture company(0);
        Database& db = company.db;

        // No position has been saved yet, so loading must leave the designed geometry alone
        // instead of setting zeros.
        QWidget designed;
        designed.setGeometry(10, 20, 400, 300);
        CaricaPosizioneFinestra(&designed, 3, Situazione, Progetto, &db);
        QCOMPARE(designed.geometry(), QRect(10, 20, 400, 300));

        QWidget saved;
        saved.move(70, 80);
        saved.resize(500, 350);
        SalvaPosizioneFinestra(&saved, 3, Situazione, Progetto, &db);

        // Starts with a geometry different from the saved one, so the match below can only come
        // from the load.
        QWidget reopened;
        reopened.setGeometry(10, 20, 400, 300);
        CaricaPosizioneFinestra(&reopened, 3, Situazione, Progetto, &db);
        QCOMPARE(reopened.pos(), QPoint(70, 80));
        QCOMPARE(reopened.size(), QSize(500, 350));

        // Another situation of the same user has no row.
        QWidget grid;
        grid.setGeometry(1, 2, 30, 40);
        // Only the situation differs from the saved row, which shows that it is part of the key.
        CaricaPosizioneFinestra(&grid, 3, 2, Progetto, &db);
        QCOMPARE(grid.geometry(), QRect(1, 2, 30, 40));
    }

    void statementsOfTheUpdateObject()
    {
        lptest::CompanyFixture company(0);
        Query query;
        query.database = &company.db;
        Transaction tr(&company.db);
        query.transaction = &tr;
        // The seven columns of the position itself (the table also keeps the search dialog's memory).
        query.sql = QStringList{"SELECT CODICEPROGETTO, CODICESITUAZIONE, CODICEUTENTE, POSX, POSY, DIMX, DIMY",
                                "FROM \"STOPOS1\""};

        UpdateSql update;
        // The earlier text must be replaced and not added to: seven columns plus the UPDATE and
        // SET lines make the nine lines checked below. The kind is given in lower case here and in
        // capitals further down, and both are accepted.
        update.modifySql = QStringList{"previous"};
        CreaComandiAggiornamento(query, QStringLiteral("STOPOS1"), QStringLiteral("update"), update);
        QCOMPARE(update.modifySql,
                 QStringList({"UPDATE \"STOPOS1\"", "SET", "CODICEPROGETTO=:CODICEPROGETTO,",
                              "CODICESITUAZIONE=:CODICESITUAZIONE,", "CODICEUTENTE=:CODICEUTENTE,",
                              "POSX=:POSX,", "POSY=:POSY,", "DIMX=:DIMX,", "DIMY=:DIMY"}));
        QCOMPARE(update.modifySql.size(), 9);
        QVERIFY(update.insertSql.isEmpty());

        // The columns come from the query and not from the table, so two selected fields give two
        // columns and two parameters, with a comma after all but the last.
        query.sql = QStringList{"SELECT CODICEUTENTE, POSX FROM STOPOS1"};
        CreaComandiAggiornamento(query, QStringLiteral("STOPOS1"), QStringLiteral("INSERT"), update);
        QCOMPARE(update.insertSql, QStringList({"INSERT INTO \"STOPOS1\"", "(", "CODICEUTENTE,", "POSX", ")",
                                                "VALUES", "(", ":CODICEUTENTE,", ":POSX", ")"}));

        // For "DELETE" neither statement changes, and the query is not left open by any of the
        // calls.
        const UpdateSql before = update;
        CreaComandiAggiornamento(query, QStringLiteral("STOPOS1"), QStringLiteral("DELETE"), update);
        QCOMPARE(update.modifySql.size(), before.modifySql.size());
        QCOMPARE(update.insertSql, before.insertSql);
        QVERIFY(!query.active());

        // Month first, between quotes: 3 July 2024 becomes '07/03/2024'.
        QCOMPARE(DataSQL(QDate(2024, 7, 3)), QStringLiteral("'07/03/2024'"));
    }
};

QTEST_MAIN(TestPosizioneFinestre)
#include "tst_posizionefinestre.moc"
