/*
 * Opens the database, builds the tests' lot list on it and shows the list at a fixed size. The
 * connection is a base class because bases are constructed before members, which gives the list an
 * open database with its default transaction already set. After that, showScreen pumps events
 * until the screen's rows are there and a paint has followed.
 */
#include "bench/support/LotWindow.h"

#include "bench/support/BenchSupport.h"
#include "platform/db/SqlStatement.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLayout>
#include <QTableView>
#include <QtTest>

namespace bench {

LotWindowConnection::LotWindowConnection(const QString& path, bool keepLayout)
{
    db.databaseName = path;
    db.params = connectionParams();
    db.open();
    tr.setDatabase(&db);
    db.setDefaultTransaction(&tr);
    // The delete commits in a transaction of its own before the list is built on the connection.
    if (!keepLayout) {
        lp::Transaction t(&db);
        t.start();
        lp::SqlStatement clear(&db, &t);
        clear.sql << "DELETE FROM STOASP1";
        clear.execQuery();
        t.commit();
    }
}

LotWindow::LotWindow(const QString& path, Options options)
    : LotWindowConnection(path, options.keepLayout), list(db, tr, lptest::ListaLotti::Opzioni{}),
      window(list.finestra), query(list.QueryLottiPel), grid(list.GridLottiPel)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    window.setFont(font);
    // Less the margins below, this leaves the list 1305 - 16 = 1289 by 609 - 361 - 8 = 240 pixels.
    window.resize(1305, 609);
    // The list fills the lot window under the 353-pixel page of its frames, within 8-pixel margins.
    window.layout()->setContentsMargins(8, 8 + 353, 8, 8);
    QFont titoli = grid->horizontalHeader()->font();
    titoli.setFamily(QStringLiteral("Tahoma"));
    titoli.setPixelSize(13);
    grid->horizontalHeader()->setFont(titoli);
    grid->OrderBy = true;
    grid->AbilitaTimerRic = options.searchTimer;
    // Installed before show() so that the first paint is counted; the viewport owns the counter as
    // its QObject parent.
    painted = new PaintCounter(grid->viewport(), grid->model());
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QCoreApplication::processEvents();
}

void LotWindow::showScreen()
{
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    // The extra row covers one cut off at the bottom: a viewport of 210 pixels with rows of 20
    // wants 210 / 20 + 1 = 11.
    const int wanted = grid->viewport()->height() / rowHeight + 1;
    while (query.active() && grid->model()->rowCount() < wanted && !query.allFetched())
        QCoreApplication::processEvents();
    painted->waitForPaint();
}

} // namespace bench
