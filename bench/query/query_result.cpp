// The query result's own steps on company-sized LOTTIPEL tables, each against the raw floor:
//
//   1. SOMMAPROG(PREZZOACQUISTO) on every lot (100,000 by default): the run with its running
//      totals in the work table and the result showing it, against a loop that fetches the same
//      rows through the data-access layer (holding them as "N.Rec." does), appends them to a local
//      work table of the same kind, and paints the result's screen in a plain view;
//   2. SOMMAPROG(PREZZOACQUISTO) and INTEROKBX(PREZZOACQUISTO) on the same lots: both work tables
//      and the result showing the second, against the same loop appending the rows held to a
//      work table with the running totals and then to one with the whole parts too;
//   3. "&Aggiorna" with a three-field key (1,000,000 lots by default) until the first screen is
//      painted, against a raw fetch, on the client library, of the ordered statement followed by
//      a plain paint of the same screen.
//
//   query_result [--sum-rows N] [--rows N] [--folder DIR] [--repeat N]
//
// Each side runs in a child process of its own, its peak memory (VmHWM) its own; the figures are
// the medians of --repeat runs (5, 3 at a million rows), with the ratio of the medians and the
// range of the runs' own ratios. The plain paints follow another plain paint, as the window's
// paint follows the window's first one.

#include "bench/support/BenchSupport.h"
#include "bench/support/Figures.h"
#include "bench/support/PlainPaint.h"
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

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Result {
    double ms = 0;
    double paintMs = 0;   // the floor's plain paint, in ms
    long rows = 0;
    long peak = 0;        // KiB
    char sql[4096] = {};
};

enum class Step { RunningTotals, WholeParts, OrderKey };

// The window opened on the table, the step measured inside it; the result's screen is left in
// screenFile for the floor's plain paint.
Result windowStep(const QString& path, Step step, const QString& lavoro, const QString& screenFile)
{
    const auto app = bench::offscreenApplication("query_result");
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
    lp::setModalDriver([&](QDialog& d) {
        if (d.objectName() == QLatin1String("OrdTotForm")) {
            auto* disponibili = d.findChild<QListWidget*>("ListDisponibili");
            auto* chiave = d.findChild<QListWidget*>("ListChiave");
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
        QCoreApplication::processEvents();
        QElapsedTimer t;
        if (step != Step::OrderKey) {
            query::TabellaInterrogazione& i = f->TabIntTmp;
            auto condizione = [&](const char* campo, const char* testo) {
                i.first();
                i.locate(QStringLiteral("Nome"), {QString::fromLatin1(campo)});
                i.edit();
                i.Condizione()->setValue(QString::fromLatin1(testo));
                i.post();
            };
            condizione("PREZZOACQUISTO", "(CALC (SOMMAPROG(PREZZOACQUISTO)) AS PROGR)");
            if (step == Step::WholeParts)
                condizione("TASSODICAMBIO", "(CALC (INTEROKBX(PREZZOACQUISTO)) AS INTERO)");
            t.start();
            f->EseguiQuery();
            QCoreApplication::processEvents();
            f->DBGrid2->viewport()->repaint();
            r.ms = t.nsecsElapsed() / 1e6;
            r.peak = bench::peakKiB();
            r.rows = f->TabRispTmp.recordCount();
            const QByteArray sql = f->Motore()->Motore.UltimaInterrogazione().righe.join('\n').toLatin1();
            std::strncpy(r.sql, sql.constData(), sizeof r.sql - 1);
        } else {
            f->EseguiQuery();
            QCoreApplication::processEvents();
            t.start();
            f->ButtonOrdTot->click();
            QCoreApplication::processEvents();
            f->DBGrid2->viewport()->repaint();
            r.ms = t.nsecsElapsed() / 1e6;
            r.peak = bench::peakKiB();
            r.rows = f->TabRispTmp.fetchedRecordCount();
            const QByteArray sql = f->TabRispTmp.sql.join('\n').toLatin1();
            std::strncpy(r.sql, sql.constData(), sizeof r.sql - 1);
        }
        bench::screenOf(*f, *f->DBGrid2).save(screenFile);
        f->close();
        return 0;
    });
    query::ApriFinestraQuery(tabella, db, QString(), lavoro, QStringLiteral("BENCH"), false, QString(), 1);
    tabella.close();
    return r;
}

// The floor of the running totals: the same rows fetched and appended to a work table (with
// wholeParts, to a second one with a further column too), then the result's screen painted in a
// plain view.
Result rawToWorkTable(const QString& path, const QString& sql, const QString& cartella, const QString& screenFile,
                      bool wholeParts = false)
{
    const auto app = bench::offscreenApplication("query_result");
    const bench::PlainScreen screen = bench::PlainScreen::load(screenFile);
    bench::plainPaint(screen);   // the window's paint is not its process's first either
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
    if (wholeParts) {
        // The first table's rows read through a cursor, each appended to the second.
        colonne.push_back({QStringLiteral("INTERO"), lp::FieldKind::Float, 0, false});
        lp::LocalTable seconda(cartella, QStringLiteral("RAW2.DB"));
        seconda.create(colonne);
        if (!tabella.openExclusive())
            std::abort();
        tabella.forEachRow([&](const QVariantList& prima) {
            riga = prima;
            riga << 0.0;
            seconda.append(riga);
        }, lp::RowOrder::Insertion);
        tabella.close();
        seconda.close();
    }
    r.paintMs = bench::plainPaint(screen);
    r.ms = t.nsecsElapsed() / 1e6;
    r.peak = bench::peakKiB();
    r.rows = n;
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Arguments args(argc, argv);
    const long sumRows = args.number("--sum-rows", 100000), rows = args.number("--rows", 1000000);
    const int repeat = args.repeat(std::max(sumRows, rows));
    const QString folder = args.folder();
    const QString lavoro = QDir(folder).filePath(QStringLiteral("lavoro")) + QLatin1Char('/');
    const QString screenFile = QDir(folder).filePath(QStringLiteral("query_result.screen"));
    const QString piccola = bench::lotTable(folder, sumRows);
    const QString grande = bench::lotTable(folder, rows);
    bench::Series somme, sommeFloor, interi, interiFloor, chiave, chiaveFloor;
    long sommeRighe = 0, chiaveRighe = 0;
    double sommePaint = 0, chiavePaint = 0;
    QByteArray istruzione;
    for (int round = 1; round <= repeat; ++round) {
        const Result s = bench::inChild<Result>([&] { return windowStep(piccola, Step::RunningTotals, lavoro, screenFile); });
        const Result sf = bench::inChild<Result>(
            [&] { return rawToWorkTable(piccola, QString::fromLatin1(s.sql), lavoro + QStringLiteral("RAW"), screenFile); });
        somme.add(s.ms, s.peak);
        sommeFloor.add(sf.ms, sf.peak);
        sommeRighe = s.rows;
        sommePaint = sf.paintMs;
        const Result w = bench::inChild<Result>([&] { return windowStep(piccola, Step::WholeParts, lavoro, screenFile); });
        const Result wf = bench::inChild<Result>([&] {
            return rawToWorkTable(piccola, QString::fromLatin1(w.sql), lavoro + QStringLiteral("RAW"), screenFile, true);
        });
        interi.add(w.ms, w.peak);
        interiFloor.add(wf.ms, wf.peak);
        const Result k = bench::inChild<Result>([&] { return windowStep(grande, Step::OrderKey, lavoro, screenFile); });
        istruzione = k.sql;
        const bench::FetchAndPaint kf = bench::fetchAndPaint(grande.toLocal8Bit(), istruzione, k.rows, screenFile,
                                                             bench::Fetch::Cold, bench::Paint::AfterAnother);
        chiave.add(k.ms, k.peak);
        chiaveFloor.add(kf.ms(), kf.peakKiB);
        chiaveRighe = k.rows;
        chiavePaint = kf.paintMs;
        std::printf("run %d of %d done\n", round, repeat);
        std::fflush(stdout);
    }
    std::printf("the ordered statement:\n%s\n", istruzione.constData());
    std::printf("medians of %d runs, each side in a process of its own\n", repeat);
    bench::printComparison("SOMMAPROG(PREZZOACQUISTO)", somme, sommeFloor,
                           QStringLiteral("%1 lots, %2 rows; floor: the rows held as \"N.Rec.\" holds them, appended to a "
                                          "work table, plain paint %3 ms")
                               .arg(sumRows).arg(sommeRighe).arg(sommePaint, 0, 'f', 1));
    bench::printComparison("SOMMAPROG + INTEROKBX", interi, interiFloor,
                           QStringLiteral("%1 lots; floor: the rows held as \"N.Rec.\" holds them, appended to a work table, "
                                          "its rows read through a cursor and appended to a second one")
                               .arg(sumRows));
    bench::printComparison("&Aggiorna, 3-field key", chiave, chiaveFloor,
                           QStringLiteral("%1 lots, %2 rows read; floor: raw fetch + plain paint %3 ms")
                               .arg(rows).arg(chiaveRighe).arg(chiavePaint, 0, 'f', 1));
    return 0;
}
