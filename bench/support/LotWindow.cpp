#include "bench/support/LotWindow.h"

#include "bench/support/BenchSupport.h"
#include "platform/db/SqlStatement.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QtTest>

namespace bench {

const QStringList kLotListSql{"SELECT", "  *", "FROM", "  LOTTIPEL", "WHERE", "  ID IS NOT NULL"};

LotWindow::LotWindow(const QString& path, bool searchTimer)
{
    db.databaseName = path;
    db.params = connectionParams();
    db.open();
    tr.setDatabase(&db);
    db.setDefaultTransaction(&tr);
    {
        // Every run starts from the designed layout.
        lp::Transaction t(&db);
        t.start();
        lp::SqlStatement clear(&db, &t);
        clear.sql << "DELETE FROM STOASP1";
        clear.execQuery();
        t.commit();
    }
    window.resize(1305, 609);
    grid = new TKBXGrid(&window);
    grid->setGeometry(8, 8, 1289, 593);
    grid->Loaded();
    query.database = &db;
    query.transaction = &tr;
    query.beforeOpen = [this](lp::DataSet&) {
        if (grid->tag != 0)
            return;
        query.sql = kLotListSql;
        grid->SQLIniziale = kLotListSql;
        grid->CaricaAspettoGriglia();
    };
    query.beforeClose = [this](lp::DataSet&) {
        if (grid->tag == 0 && query.active() && !grid->RipristinoInCorso)
            grid->SalvaAspettoGriglia();
    };
    grid->OnInizioRicerca = [](TKBXGrid& g) { g.tag = 1; };
    grid->OnFineRicerca = [](TKBXGrid& g) { g.tag = 0; };
    grid->CodiceProgetto = 527;
    grid->Utente = 1;
    grid->setSituazione(2);
    grid->TabellaPrincipale = QStringLiteral("LOTTIPEL");
    grid->setSorgenteDati(&query);
    grid->TabellaPiccola = true;
    if (!searchTimer)
        grid->AbilitaTimerRic = false;
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QCoreApplication::processEvents();
}

void LotWindow::showScreen()
{
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    const int wanted = grid->viewport()->height() / rowHeight + 1;
    while (query.active() && grid->model()->rowCount() < wanted && !query.allFetched())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    grid->viewport()->repaint();
}

} // namespace bench
