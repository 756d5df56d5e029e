// The query result's own steps on company-sized LOTTIPEL tables, each against the raw floor:
//
//   1. SOMMAPROG(PREZZOACQUISTO) on every lot (100,000 by default): the run with its running
//      totals in the work table and the result showing it, against a loop that fetches the same
//      rows through the data-access layer and appends them to a local work table of the same kind;
//   2. "&Aggiorna" with a three-field key (1,000,000 lots by default) until the first screen is
//      painted, against a raw fetch, on the client library, of the ordered statement.
//
//   query_result [--sum-rows N] [--rows N] [--folder DIR] [--rounds N]

#include "bench/support/BenchSupport.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/LocalTable.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "query/ui/FinestraQuery.h"
#include "query/ui/TIBFQuerForm.h"
#include "query/ui/TIBLQueryForm.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <cstring>

namespace {

// The result crosses from the forked child to the parent as raw bytes through inChild, so it has
// to stay trivially copyable; this is why the statement sits in a fixed array and not in a
// QString. The array starts zeroed and is filled up to its last byte but one, so the text stays
// terminated.
struct Result {
    double ms = 0;
    long rows = 0;
    char sql[4096] = {};
};

// RunningTotals times the window's first run, with the condition already written; OrderKey runs
// the window once untimed and times the click that sets the key.
enum class Step { RunningTotals, OrderKey };

// The window opened on the table, the step measured inside it.
Result windowStep(const QString& path, Step step, const QString& lavoro)
{
    // QApplication keeps references to argc and argv, so these locals are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "query_result";
    char* argv[] = {name, nullptr};
    // The platform plugin is chosen while QApplication is constructed, so the variable has to be
    // set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    lp::Database db;
    db.databaseName = path;
    db.params = bench::connectionParams();
    db.open();
    lp::Transaction tr(&db);
    db.setDefaultTransaction(&tr);
    lp::Table tabella;
    tabella.database = &db;
    tabella.tableName = QStringLiteral("LOTTIPEL");
    tabella.open();
    Result r;
    lp::setMessageAnswerer([](const lp::MessageRecord&) { return lp::Answer::Ok; });
    // The driver must be in place before ApriFinestraQuery runs. It handles two dialogs: the query
    // window, where the measuring is done, and OrdTotForm, where the sort key is filled in. Any
    // other dialog gets 0.
    lp::setModalDriver([&](QDialog& d) {
        if (d.objectName() == QLatin1String("OrdTotForm")) {
            auto* disponibili = d.findChild<QListWidget*>("ListDisponibili");
            auto* chiave = d.findChild<QListWidget*>("ListChiave");
            // The order of this list is the order of the key. takeItem hands over ownership of the
            // item and addItem takes it, so each field moves from one list to the other. All three
            // names must be among the available fields, because first() needs a match.
            for (const char* campo : {"CARICATORE", "DATAARRIVO", "NUMEROPELLI"})
                chiave->addItem(disponibili->takeItem(disponibili->row(disponibili->findItems(campo, Qt::MatchExactly).first())));
            d.findChild<QPushButton*>("ButtonAggiorna")->click();
            return d.result();
        }
        auto* f = qobject_cast<query::TIBLQueryForm*>(&d);
        if (!f)
            return 0;
        f->resize(800, 560);
        f->show();
        (void)QTest::qWaitForWindowExposed(f);
        // Pending show and layout events are handled here so that they don't count in the time
        // measured below.
        QCoreApplication::processEvents();
        QElapsedTimer t;
        if (step == Step::RunningTotals) {
            query::TabellaInterrogazione& i = f->TabIntTmp;
            i.first();
            // The condition goes into the row that locate finds, so the search must come before
            // edit.
            i.locate(QStringLiteral("Nome"), {QStringLiteral("PREZZOACQUISTO")});
            i.edit();
            i.Condizione()->setValue(QStringLiteral("(CALC (SOMMAPROG(PREZZOACQUISTO)) AS PROGR)"));
            i.post();
            t.start();
            f->EseguiQuery();
            QCoreApplication::processEvents();
            // repaint paints at once instead of queueing an event, so the time read next includes
            // the painted screen.
            f->DBGrid2->viewport()->repaint();
            r.ms = t.nsecsElapsed() / 1e6;
            r.rows = f->TabRispTmp.recordCount();
            // The statement the window ran is kept because rawToWorkTable fetches its rows with
            // the same text.
            const QByteArray sql = f->Motore()->Motore.UltimaInterrogazione().righe.join('\n').toLatin1();
            std::strncpy(r.sql, sql.constData(), sizeof r.sql - 1);
        } else {
            // This first run is left out of the time, so that the clock covers just the step from
            // the click to the painted screen.
            f->EseguiQuery();
            QCoreApplication::processEvents();
            t.start();
            f->ButtonOrdTot->click();
            QCoreApplication::processEvents();
            f->DBGrid2->viewport()->repaint();
            r.ms = t.nsecsElapsed() / 1e6;
            // This counts the rows fetched so far, not the whole result; main passes it to
            // rawFetch as the limit, so both sides read the same number of rows.
            r.rows = f->TabRispTmp.fetchedRecordCount();
            const QByteArray sql = f->TabRispTmp.sql.join('\n').toLatin1();
            std::strncpy(r.sql, sql.constData(), sizeof r.sql - 1);
        }
        f->close();
        return 0;
    });
    query::ApriFinestraQuery(tabella, db, QString(), lavoro, QStringLiteral("BENCH"), false, QString(), 1);
    tabella.close();
    return r;
}

// The floor of the running totals: the same rows fetched and appended to a work table.
Result rawToWorkTable(const QString& path, const QString& sql, const QString& cartella)
{
    int argc = 1;
    char name[] = "query_result";
    char* argv[] = {name, nullptr};
    // Nothing is painted here, so an application without a GUI is enough.
    QCoreApplication app(argc, argv);
    lp::Database db;
    db.databaseName = path;
    db.params = bench::connectionParams();
    db.open();
    lp::Transaction tr(&db);
    db.setDefaultTransaction(&tr);
    Result r;
    QElapsedTimer t;
    t.start();
    lp::Query q;
    q.database = &db;
    q.sql = sql.split('\n');
    q.open();
    std::vector<lp::LocalColumn> colonne;
    for (int i = 0; i < q.fieldCount(); ++i)
        colonne.push_back({q.field(i)->fieldName(), q.field(i)->kind(), q.field(i)->size(), q.field(i)->required});
    // The extra column gives the local table the shape of a result with a running total. It is
    // filled with 0.0 and nothing is summed, so the floor holds the cost of storing the column but
    // not of computing it.
    colonne.push_back({QStringLiteral("PROGR"), lp::FieldKind::Float, 0, false});
    QDir().mkpath(cartella);
    lp::LocalTable tabella(cartella, QStringLiteral("RAW.DB"));
    tabella.create(colonne);
    const int n = q.recordCount();
    QVariantList riga;
    for (int row = 0; row < n; ++row) {
        riga.clear();
        for (int i = 0; i < q.fieldCount(); ++i)
            riga << q.valueAt(row, i);
        riga << 0.0;
        tabella.append(riga);
    }
    tabella.close();
    // The clock stops after close, so the work of closing the table is part of the floor.
    r.ms = t.nsecsElapsed() / 1e6;
    r.rows = n;
    return r;
}

// The ratio is ours over raw: 900 ms against 300 ms prints x3.00. If the floor's child brought
// back no result its time is 0, and the floating-point division prints inf or nan instead of
// stopping the run.
void report(const char* what, const Result& ours, const Result& raw)
{
    std::printf("%-28s window %9.1f ms (%7ld rows)   floor %9.1f ms (%7ld rows)   ratio x%.2f\n", what, ours.ms, ours.rows,
                raw.ms, raw.rows, ours.ms / raw.ms);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    long sumRows = 100000, rows = 1000000;
    int rounds = 3;
    QString folder = QDir::temp().filePath(QStringLiteral("lottipel-bench"));
    // An option is read together with the argument after it, so one standing last without a value
    // is ignored, as are unknown ones.
    for (int i = 1; i + 1 < argc; ++i) {
        const QByteArray a = argv[i];
        if (a == "--sum-rows")
            sumRows = atol(argv[i + 1]);
        if (a == "--rows")
            rows = atol(argv[i + 1]);
        if (a == "--folder")
            folder = QString::fromLocal8Bit(argv[i + 1]);
        if (a == "--rounds")
            rounds = atoi(argv[i + 1]);
    }
    // The trailing slash matters, since the floor's folder is made by appending RAW: with /b as
    // the folder, the window works in /b/lavoro/ and the floor in /b/lavoro/RAW.
    const QString lavoro = QDir(folder).filePath(QStringLiteral("lavoro")) + QLatin1Char('/');
    // Both databases are made before the first round, outside any measurement. With equal row
    // counts the two paths name the same file.
    const QString piccola = bench::lotTable(folder, sumRows);
    const QString grande = bench::lotTable(folder, rows);
    for (int round = 1; round <= rounds; ++round) {
        std::printf("round %d\n", round);
        const Result somme = bench::inChild<Result>([&] { return windowStep(piccola, Step::RunningTotals, lavoro); });
        // The floor needs the statement found by the window's run, so it comes second in each
        // round.
        const Result sommeRaw = bench::inChild<Result>(
            [&] { return rawToWorkTable(piccola, QString::fromLatin1(somme.sql), lavoro + QStringLiteral("RAW")); });
        report("SOMMAPROG", somme, sommeRaw);
        const Result chiave = bench::inChild<Result>([&] { return windowStep(grande, Step::OrderKey, lavoro); });
        if (round == 1)
            std::printf("statement:\n%s\n", chiave.sql);
        const Result chiaveRaw = bench::inChild<Result>([&] {
            // The connection is made before rawFetch starts its clock, just as the window's
            // database is opened before its timer.
            bench::RawConnection c(grande.toLocal8Bit());
            const bench::RawResult raw = bench::rawFetch(c, QByteArray(chiave.sql), chiave.rows);
            Result r;
            r.ms = raw.ms;
            r.rows = raw.rows;
            return r;
        });
        report("&Aggiorna, 3-field key", chiave, chiaveRaw);
    }
    return 0;
}
