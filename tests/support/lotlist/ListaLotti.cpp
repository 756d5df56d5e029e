/*
 * Wires a window, a search grid, a data source and a query into one working list, and records what
 * happens each time it opens. Opening runs beforeOpen, which rebuilds the statement, then
 * afterOpen, which keeps the final SQL and counts the opening; closing stores the layout. The
 * grid's tag is the shared switch: it is 1 during a search, and both the rebuilding and the
 * storing are then skipped. The free functions below turn grid columns into mouse positions.
 */
#include "tests/support/lotlist/ListaLotti.h"

#include "platform/db/Field.h"
#include "tests/support/CompanyFixture.h"

#include <QHeaderView>
#include <QVBoxLayout>
#include <QtTest>

namespace lptest {

ListaLotti::ListaLotti(CompanyFixture& ditta, Opzioni opzioni) : ListaLotti(ditta.db, ditta.tr, std::move(opzioni)) {}

ListaLotti::ListaLotti(lp::Database& db, lp::Transaction& tr, Opzioni opzioni)
{
    finestra.resize(1100, 480);
    auto* layout = new QVBoxLayout(&finestra);
    GridLottiPel = new TKBXGrid(&finestra);
    GridLottiPel->setObjectName(QStringLiteral("GridLottiPel"));
    layout->addWidget(GridLottiPel);
    GridLottiPel->setDataSource(&SourceLottiPel);
    SourceLottiPel.setDataSet(&QueryLottiPel);
    if (opzioni.menuOspite)
        GridLottiPel->setPopupMenu(opzioni.menuOspite);
    GridLottiPel->Loaded();

    QueryLottiPel.database = &db;
    QueryLottiPel.transaction = &tr;
    QueryLottiPel.beforeOpen = [this, sqlBase = opzioni.sqlBase](lp::DataSet&) {
        eventi << QStringLiteral("beforeOpen");
        if (GridLottiPel->tag != 0)
            return;
        QueryLottiPel.sql = sqlBase;
        // The bare statement is kept first, since the next call may add the user's last search to
        // it.
        GridLottiPel->SQLIniziale = QueryLottiPel.sql;
        GridLottiPel->CaricaAspettoGriglia();
    };
    QueryLottiPel.afterOpen = [this](lp::DataSet&) {
        eventi << QStringLiteral("afterOpen");
        sqlAllApertura = QueryLottiPel.sql;
        ++aperture;
    };
    QueryLottiPel.beforeClose = [this](lp::DataSet&) {
        if (GridLottiPel->tag == 0 && QueryLottiPel.active() && !GridLottiPel->RipristinoInCorso)
            GridLottiPel->SalvaAspettoGriglia();
    };
    GridLottiPel->OnInizioRicerca = [](TKBXGrid& g) { g.tag = 1; };
    GridLottiPel->OnFineRicerca = [](TKBXGrid& g) { g.tag = 0; };

    GridLottiPel->CodiceProgetto = kProgetto;
    GridLottiPel->Utente = opzioni.utente;
    GridLottiPel->setSituazione(kSituazione);
    GridLottiPel->TabellaPrincipale = opzioni.tabellaPrincipale;
    // Runs after the codes above, so a host can override them, but TabellaPiccola and
    // RicercaAbilitata are set later and replace whatever it gave them.
    if (opzioni.primaDelLegame)
        opzioni.primaDelLegame(*GridLottiPel);
    GridLottiPel->setSorgenteDati(&QueryLottiPel);
    GridLottiPel->TabellaPiccola = opzioni.tabellaPiccola;
    GridLottiPel->RicercaAbilitata = true;
}

ListaLotti::~ListaLotti()
{
    // Closing here runs beforeClose while the grid still exists. An exception leaving a destructor
    // would end the program, so it stops here.
    try {
        chiudi();
    } catch (...) {
    }
}

void ListaLotti::mostra()
{
    finestra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    QCoreApplication::processEvents();
}

void ListaLotti::chiudi() { QueryLottiPel.close(); }

QPoint centroTitolo(lp::DBGrid& grid, int colonnaGriglia)
{
    QHeaderView* h = grid.horizontalHeader();
    // Section 0 is the indicator, so grid column 2 is section 3. If that section starts at 100 and
    // is 80 wide, the x returned is 140.
    const int sezione = colonnaGriglia + 1;
    return QPoint(h->sectionViewportPosition(sezione) + h->sectionSize(sezione) / 2, h->height() / 2);
}

QPoint centroCella(lp::DBGrid& grid, int riga, int colonnaGriglia)
{
    return grid.visualRect(grid.model()->index(riga, colonnaGriglia + 1)).center();
}

int colonnaDi(lp::DBGrid& grid, const QString& nomeCampo)
{
    for (int i = 0; i < grid.columnCount(); ++i)
        if (grid.column(i).field()->fieldName() == nomeCampo)
            return i;
    return -1;
}

void doppioClicTitolo(lp::DBGrid& grid, const QString& nomeCampo, Qt::KeyboardModifiers tasti)
{
    const int c = colonnaDi(grid, nomeCampo);
    QVERIFY2(c >= 0, qPrintable(nomeCampo));
    // Scrolling comes before the position is computed, because it moves the sections within the
    // viewport.
    grid.scrollTo(grid.model()->index(0, c + 1));
    QCoreApplication::processEvents();
    QWidget* titoli = grid.horizontalHeader()->viewport();
    const QPoint p = centroTitolo(grid, c);
    QTest::mouseDClick(titoli, Qt::LeftButton, tasti, p);
}

} // namespace lptest
