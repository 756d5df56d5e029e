// Ordering by the column titles: single column and column list, what the layout table keeps of
// it, the ORDER BY lines each opening adds, the large-table rule, the primary key, and the table
// and in-memory kinds.

#include "grid/KBXGrid.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/Table.h"
#include "tests/grid/CompanyFixture.h"
#include "tests/grid/ListaLotti.h"
#include "tests/support/MessageRecorder.h"

#include <QHeaderView>
#include <QtTest>

using namespace lp;
using gridtest::ListaLotti;

namespace {

// Compared whole with the recorded message, so a change to the grid's wording has to be repeated
// here.
const QString kNonIndicizzato = QStringLiteral(
    "Attenzione: Non è possibile eseguire la ricerca su un campo non indicizzato di una tabella di grandi dimensioni");

// The lines the grid added after the base statement and the host's search line.
QStringList righeAggiunte(const ListaLotti& lista) { return lista.sqlAllApertura.mid(ListaLotti::kSqlLotti.size() + 1); }

} // namespace

// Tests check the ordering twice: in the statement as it stood at the opening, and in STOASP1
// through the helpers below. In single-column mode ORDINAMENTO is 1 for ascending and 2 for
// descending. In list mode it is the position times ten, negative for descending: -20 is the
// second column, descending.
class TestOrdinamento : public QObject {
    Q_OBJECT

    gridtest::CompanyFixture m_ditta{200};

    // NOMECAMPO -> ORDINAMENTO of the stored rows that order the list.
    QMap<QString, int> ordinamentiMemorizzati(int situazione = 2)
    {
        // Keyed by column name, so the order of the rows read does not matter. Rows with a NULL
        // ORDINAMENTO belong to columns that do not order and are left out. The default situation
        // is that of the lists made by ListaLotti; other grids pass their own.
        QMap<QString, int> out;
        for (const QVariantList& r : m_ditta.rows(
                 "SELECT NOMECAMPO, ORDINAMENTO FROM STOASP1 WHERE CODICEPROGETTO=527 AND CODICEUTENTE=1"
                 " AND CODICESITUAZIONE=" + QString::number(situazione) + " AND ORDINAMENTO IS NOT NULL"))
            out.insert(r[0].toString(), r[1].toInt());
        return out;
    }

    // Counts the rows of the user in all situations, ordering or not. Zero therefore proves that
    // nothing at all was saved.
    int righeMemorizzate()
    {
        return m_ditta.value("SELECT COUNT(*) FROM STOASP1 WHERE CODICEPROGETTO=527 AND CODICEUTENTE=1").toInt();
    }

    // Moves the dataset to its first record, so a caller loses the current position.
    static QString primoValore(ListaLotti& lista, const QString& campo)
    {
        lista.QueryLottiPel.first();
        return lista.QueryLottiPel.fieldByName(campo)->asString();
    }

private slots:
    // Made once, before the first test: init() runs many times and a second CREATE would fail. The
    // table has no primary key, which primaryKeysOfOtherTables needs.
    void initTestCase() { m_ditta.exec("CREATE TABLE SENZACHIAVE (A INTEGER)"); }

    // Saved layouts would order the list of the next test, and a SETGRID row can lift the
    // large-table rule, so both tables start empty.
    void init()
    {
        m_ditta.exec("DELETE FROM STOASP1");
        m_ditta.exec("DELETE FROM SETGRID");
    }

    // With no stored ordering the opening falls back to the primary key of the main table. The
    // final check shows that this fallback is not saved as if the user had chosen it.
    void withNothingStoredTheListIsOrderedByThePrimaryKey()
    {
        ListaLotti lista(m_ditta);
        lista.apri();
        QCOMPARE(righeAggiunte(lista), QStringList{"ORDER BY LOTTIPEL.ID"});
        QCOMPARE(lista.GridLottiPel->ModoOrdinamento, 1);
        QCOMPARE(righeMemorizzate(), 0);
    }

    // A key of two columns gives one line with a comma in it, unlike list mode, which adds a line
    // per column. Without a key, or without a main table to look it up in, no line is added.
    void primaryKeysOfOtherTables_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QStringList>("righe");
        QTest::newRow("two columns") << "TABX" << QStringList{"ORDER BY TABX.NOME,TABX.UTENTE"};
        QTest::newRow("no primary key") << "SENZACHIAVE" << QStringList{};
        QTest::newRow("no main table") << "" << QStringList{};
    }

    void primaryKeysOfOtherTables()
    {
        QFETCH(QString, tabella);
        QFETCH(QStringList, righe);
        // The statement needs a real table even when the grid is told of none, so the last row
        // reads TABX while TabellaPrincipale stays empty.
        const QString da = tabella.isEmpty() ? QStringLiteral("TABX") : tabella;
        ListaLotti lista(m_ditta, {.sqlBase = {"SELECT", "  *", "FROM", "  " + da, "WHERE", "  1=1"}, .tabellaPrincipale = tabella});
        // A database error is turned into a test failure that carries its message, instead of
        // escaping from the test function.
        try { lista.apri(); } catch (const lp::DatabaseError& e) { QFAIL(qPrintable(e.message())); }
        QCOMPARE(righeAggiunte(lista), righe);
    }

    void doubleClicksOnATitleOrderUpAndDown()
    {
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        // The expected order is read from the database itself, so the comparison follows its rules
        // for sorting text and not those of Qt.
        QStringList numeri;
        for (const QVariantList& r : m_ditta.rows("SELECT NUMEROLOTTO FROM LOTTIPEL ORDER BY NUMEROLOTTO"))
            numeri << r[0].toString();

        gridtest::doppioClicTitolo(grid, QStringLiteral("NUMEROLOTTO"));
        QCOMPARE(ordinamentiMemorizzati(), (QMap<QString, int>{{"NUMEROLOTTO", 1}}));
        // Ordering by one column saves a row for each of the list's 24 columns, but just the
        // ordering one has a value in ORDINAMENTO.
        QCOMPARE(righeMemorizzate(), 24);
        QCOMPARE(righeAggiunte(lista), QStringList{"ORDER BY LOTTIPEL.NUMEROLOTTO"});
        QCOMPARE(primoValore(lista, "NUMEROLOTTO"), numeri.first());
        const int c = gridtest::colonnaDi(grid, QStringLiteral("NUMEROLOTTO"));
        QCOMPARE(grid.selectedIndex(), c);
        QCOMPARE(grid.column(c).titleColor(), clRed);
        QCOMPARE(grid.column(0).titleColor(), clBtnFace);

        // A repeated double-click on the same title switches the stored value from 1 to 2, and the
        // one after it from 2 back to 1.
        gridtest::doppioClicTitolo(grid, QStringLiteral("NUMEROLOTTO"));
        QCOMPARE(ordinamentiMemorizzati(), (QMap<QString, int>{{"NUMEROLOTTO", 2}}));
        QCOMPARE(righeAggiunte(lista), QStringList{"ORDER BY LOTTIPEL.NUMEROLOTTO DESC"});
        QCOMPARE(primoValore(lista, "NUMEROLOTTO"), numeri.last());

        gridtest::doppioClicTitolo(grid, QStringLiteral("NUMEROLOTTO"));
        QCOMPARE(ordinamentiMemorizzati(), (QMap<QString, int>{{"NUMEROLOTTO", 1}}));
        QCOMPARE(righeAggiunte(lista), QStringList{"ORDER BY LOTTIPEL.NUMEROLOTTO"});

        // Another column starts ascending.
        gridtest::doppioClicTitolo(grid, QStringLiteral("CAMION"));
        // The map holds CAMION alone: the former column loses its stored value as well as its red
        // title.
        QCOMPARE(ordinamentiMemorizzati(), (QMap<QString, int>{{"CAMION", 1}}));
        QCOMPARE(righeAggiunte(lista), QStringList{"ORDER BY LOTTIPEL.CAMION"});
        QCOMPARE(grid.column(c).titleColor(), clBtnFace);
        QCOMPARE(grid.column(gridtest::colonnaDi(grid, "CAMION")).titleColor(), clRed);

        // The next window of the user opens ordered as this one was left.
        lista.chiudi();
        // The first list is closed before this one is built, and nothing but the stored rows
        // passes between them.
        ListaLotti seconda(m_ditta);
        seconda.apri();
        QCOMPARE(righeAggiunte(seconda), QStringList{"ORDER BY LOTTIPEL.CAMION"});
    }

    // Follows one list as it grows, through the stored rows, the added lines and the title colours
    // together, then checks that a plain double-click dissolves it.
    void ctrlDoubleClicksBuildAColumnList()
    {
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        gridtest::doppioClicTitolo(grid, QStringLiteral("NUMEROLOTTO"));
        gridtest::doppioClicTitolo(grid, QStringLiteral("CAMION"), Qt::ControlModifier);
        QCOMPARE(grid.ModoOrdinamento, 2);
        // The column ordered by the plain double-click becomes the first of the list, its stored 1
        // rewritten as 10, and the new one is appended as 20.
        QCOMPARE(ordinamentiMemorizzati(), (QMap<QString, int>{{"NUMEROLOTTO", 10}, {"CAMION", 20}}));
        // A line per column: the first carries ORDER BY, the later ones begin with a comma, so
        // that joined together they form one clause.
        QCOMPARE(righeAggiunte(lista), QStringList({"ORDER BY LOTTIPEL.NUMEROLOTTO", ",LOTTIPEL.CAMION"}));

        // Ctrl on a column already in the list reverses its direction and leaves its place alone:
        // 20 becomes -20.
        gridtest::doppioClicTitolo(grid, QStringLiteral("CAMION"), Qt::ControlModifier);
        QCOMPARE(ordinamentiMemorizzati(), (QMap<QString, int>{{"NUMEROLOTTO", 10}, {"CAMION", -20}}));
        QCOMPARE(righeAggiunte(lista), QStringList({"ORDER BY LOTTIPEL.NUMEROLOTTO", ",LOTTIPEL.CAMION DESC"}));

        gridtest::doppioClicTitolo(grid, QStringLiteral("STATUS"), Qt::ControlModifier);
        QCOMPARE(ordinamentiMemorizzati(),
                 (QMap<QString, int>{{"NUMEROLOTTO", 10}, {"CAMION", -20}, {"STATUS", 30}}));
        QCOMPARE(righeAggiunte(lista),
                 QStringList({"ORDER BY LOTTIPEL.NUMEROLOTTO", ",LOTTIPEL.CAMION DESC", ",LOTTIPEL.STATUS"}));
        QCOMPARE(grid.column(gridtest::colonnaDi(grid, "NUMEROLOTTO")).titleColor(), clRed);
        // The title colour tells the place in the list, not the direction: the first column is
        // red, and the second and third have shades of their own.
        QCOMPARE(grid.column(gridtest::colonnaDi(grid, "CAMION")).titleColor(), ColorValue(0x00B4B4F3));
        QCOMPARE(grid.column(gridtest::colonnaDi(grid, "STATUS")).titleColor(), ColorValue(0x0077A4FF));
        QCOMPARE(grid.column(0).titleColor(), clBtnFace);

        // Another window of the user decides list mode from the stored rows.
        {
            // Opened while the first list is still open, in a block of its own so that it is gone
            // before the first is used again.
            ListaLotti seconda(m_ditta);
            seconda.apri();
            QCOMPARE(seconda.GridLottiPel->ModoOrdinamento, 2);
            QCOMPARE(righeAggiunte(seconda),
                     QStringList({"ORDER BY LOTTIPEL.NUMEROLOTTO", ",LOTTIPEL.CAMION DESC", ",LOTTIPEL.STATUS"}));
        }

        // A plain double-click returns to one column: the clicked one alone.
        gridtest::doppioClicTitolo(grid, QStringLiteral("STATUS"));
        // STATUS was third, at 30; it is now stored as 1, the single-column form, and the values
        // of the other two are removed.
        QCOMPARE(grid.ModoOrdinamento, 1);
        QCOMPARE(ordinamentiMemorizzati(), (QMap<QString, int>{{"STATUS", 1}}));
        QCOMPARE(righeAggiunte(lista), QStringList{"ORDER BY LOTTIPEL.STATUS"});
        QCOMPARE(grid.column(gridtest::colonnaDi(grid, "CAMION")).titleColor(), clBtnFace);
    }

    // OrderBy is turned off before the binding. The choice is still stored when a title is
    // double-clicked, but neither the primary key nor the chosen column reaches the statement.
    void withoutOrderByNothingIsAdded()
    {
        ListaLotti lista(m_ditta, {.primaDelLegame = [](TKBXGrid& g) { g.OrderBy = false; }});
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        QCOMPARE(righeAggiunte(lista), QStringList{});
        gridtest::doppioClicTitolo(grid, QStringLiteral("NUMEROLOTTO"));
        QCOMPARE(ordinamentiMemorizzati(), (QMap<QString, int>{{"NUMEROLOTTO", 1}}));
        QCOMPARE(righeAggiunte(lista), QStringList{});
    }

    // doppiClicOspite is the number of double-clicks handed to the host. The title of the
    // indicator orders nothing and is not passed on either, while a column title goes to the host
    // once OrdinamentoDaTitolo is off.
    void doubleClicksElsewhereOrderNothing_data()
    {
        QTest::addColumn<QString>("dove");
        QTest::addColumn<bool>("daTitolo");
        QTest::addColumn<int>("doppiClicOspite");
        QTest::newRow("indicator title") << "indicatore" << true << 0;
        QTest::newRow("below the last row") << "sotto" << true << 1;
        QTest::newRow("data cell") << "cella" << true << 1;
        QTest::newRow("title, ordering off") << "titolo" << false << 1;
    }

    void doubleClicksElsewhereOrderNothing()
    {
        QFETCH(QString, dove);
        QFETCH(bool, daTitolo);
        QFETCH(int, doppiClicOspite);
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        grid.OrdinamentoDaTitolo = daTitolo;
        int ospite = 0;
        grid.onDblClick = [&](DBGrid&) { ++ospite; };
        // Set before the opening, which puts it in the statement. It starts with AND because it
        // continues the WHERE of the base statement.
        grid.UltimaCondizione = QStringLiteral("AND (ID <= 3)");   // a short list, with room below it
        lista.mostra();
        lista.apri();
        QCOMPARE(lista.QueryLottiPel.recordCount(), 3);
        // Ordering reopens the list, so an unchanged count of openings shows that the double-click
        // triggered none.
        const int aperture = lista.aperture;
        const int numeroLotto = gridtest::colonnaDi(grid, "NUMEROLOTTO");
        if (dove == QLatin1String("indicatore")) {
            // Two pixels from the left edge falls inside the indicator's section, at half the
            // height of the header.
            const QPoint p(2, grid.horizontalHeader()->height() / 2);
            QTest::mouseDClick(grid.horizontalHeader()->viewport(), Qt::LeftButton, {}, p);
        } else if (dove == QLatin1String("titolo")) {
            gridtest::doppioClicTitolo(grid, "NUMEROLOTTO");
        } else {
            // The point for "sotto" is four row heights below a cell of this list. With three
            // records that is past the last row, yet still in the viewport.
            const QPoint cella = gridtest::centroCella(grid, 1, numeroLotto);
            const QPoint p = dove == QLatin1String("cella") ? cella
                                                            : cella + QPoint(0, 4 * grid.verticalHeader()->defaultSectionSize());
            QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, p);
        }
        QCOMPARE(ospite, doppiClicOspite);
        QCOMPARE(lista.aperture, aperture);
        QCOMPARE(righeMemorizzate(), 0);
        // An ordering could also be remembered in the grid and take effect at the next opening, so
        // the field is checked besides the stored rows.
        QVERIFY(grid.CampoOrdinamento.isEmpty());
    }

    // With tabellaPiccola off, a column may order the list if it is in CampiIndicizzati. The names
    // there are separated by semicolons, and "NUMERO LOTTO" still matches the column NUMEROLOTTO,
    // as its yellow title shows.
    void aLargeTableOrdersOnlyByIndexedColumns()
    {
        lptest::MessageRecorder messaggi;
        ListaLotti lista(m_ditta, {.tabellaPiccola = false,
                                   .primaDelLegame = [](TKBXGrid& g) { g.CampiIndicizzati = QStringLiteral("NUMERO LOTTO;DATAARRIVO"); }});
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        QCOMPARE(grid.column(gridtest::colonnaDi(grid, "NUMEROLOTTO")).titleColor(), clYellow);
        QCOMPARE(grid.column(gridtest::colonnaDi(grid, "DATAARRIVO")).titleColor(), clYellow);
        QCOMPARE(grid.column(gridtest::colonnaDi(grid, "CAMION")).titleColor(), clBtnFace);
        // Taken after the first opening, to show that a refused column does not reopen the list.
        const int aperture = lista.aperture;

        gridtest::doppioClicTitolo(grid, QStringLiteral("CAMION"));
        QCOMPARE(messaggi.texts(), QStringList{kNonIndicizzato});
        QCOMPARE(messaggi.records().first().kind, MessageKind::Information);
        QCOMPARE(lista.aperture, aperture);
        QVERIFY(grid.CampoOrdinamento.isEmpty());   // the refused column is not remembered

        gridtest::doppioClicTitolo(grid, QStringLiteral("DATAARRIVO"));
        QCOMPARE(righeAggiunte(lista), QStringList{"ORDER BY LOTTIPEL.DATAARRIVO"});
        // Red for the ordering column takes precedence over yellow for an indexed one; the other
        // indexed column keeps its yellow.
        QCOMPARE(grid.column(gridtest::colonnaDi(grid, "DATAARRIVO")).titleColor(), clRed);
        QCOMPARE(grid.column(gridtest::colonnaDi(grid, "NUMEROLOTTO")).titleColor(), clYellow);

        // Cleared so that the next comparison sees just the message of the click that follows.
        messaggi.clear();
        gridtest::doppioClicTitolo(grid, QStringLiteral("CAMION"), Qt::ControlModifier);
        QCOMPARE(messaggi.texts(), QStringList{kNonIndicizzato});
        // The refused CAMION is not added, but the Ctrl click has already turned the single column
        // into a list of one. That is why DATAARRIVO is stored below as 10 and not as 1.
        QCOMPARE(grid.ListaOrdinamento.size(), size_t(1));
        lista.chiudi();
        QCOMPARE(ordinamentiMemorizzati(), (QMap<QString, int>{{"DATAARRIVO", 10}}));

        // The user's setting lifts the rule.
        m_ditta.exec("INSERT INTO SETGRID VALUES (527, 1, 0, 0, 0, 1, 1)");
        // A new list is needed because the settings are read when the grid is bound. The last
        // value of the inserted row is the flag that allows the search on columns without an
        // index.
        ListaLotti libera(m_ditta, {.tabellaPiccola = false});
        libera.mostra();
        libera.apri();
        messaggi.clear();
        gridtest::doppioClicTitolo(*libera.GridLottiPel, QStringLiteral("CAMION"), Qt::ControlModifier);
        QVERIFY(messaggi.texts().isEmpty());
        // This list starts from the stored 10 of DATAARRIVO, so it opens in list mode and the Ctrl
        // click appends CAMION as its second column.
        QCOMPARE(righeAggiunte(libera), QStringList({"ORDER BY LOTTIPEL.DATAARRIVO", ",LOTTIPEL.CAMION"}));
    }

    // The condition is assigned while the list is open and takes effect when the double-click
    // reopens it.
    void aSearchConditionSurvivesTheOrdering()
    {
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        grid.UltimaCondizione = QStringLiteral("AND(LOTTIPEL.CAMION >= '5')");
        gridtest::doppioClicTitolo(grid, QStringLiteral("NUMEROLOTTO"));
        // The whole statement is compared, because righeAggiunte() skips the very line where the
        // condition goes: after the base statement and before ORDER BY.
        const QStringList attese = ListaLotti::kSqlLotti + QStringList{"AND(LOTTIPEL.CAMION >= '5')", "ORDER BY LOTTIPEL.NUMEROLOTTO"};
        QCOMPARE(lista.sqlAllApertura, attese);
        for (lista.QueryLottiPel.first(); !lista.QueryLottiPel.eof(); lista.QueryLottiPel.next())
            QVERIFY(lista.QueryLottiPel.fieldByName("CAMION")->asInteger() >= 5);
    }

    // The two lists run in parallel: the expression for a field is at the same index as its name.
    // DOPPIO exists only as an alias, so a plain LOTTIPEL.DOPPIO would name no column of the
    // table.
    void personalizedFieldsOrderByTheirExpression()
    {
        const QStringList base{"SELECT ID, NUMEROLOTTO, CAMION * 2 AS DOPPIO", "FROM LOTTIPEL", "WHERE ID IS NOT NULL"};
        ListaLotti lista(m_ditta, {.sqlBase = base, .primaDelLegame = [](TKBXGrid& g) {
                                       g.CampiPersonalizzati = QStringList{"DOPPIO"};
                                       g.CampiPersonalizzatiDecodifica = QStringList{"LOTTIPEL.CAMION * 2"};
                                   }});
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        gridtest::doppioClicTitolo(grid, QStringLiteral("DOPPIO"));
        // righeAggiunte() counts the lines of the standard statement and does not fit here. This
        // base has three lines, so mid(4) also skips the search line and leaves the ordering.
        QCOMPARE(lista.sqlAllApertura.mid(base.size() + 1), QStringList{"ORDER BY LOTTIPEL.CAMION * 2"});
        gridtest::doppioClicTitolo(grid, QStringLiteral("ID"), Qt::ControlModifier);
        QCOMPARE(lista.sqlAllApertura.mid(base.size() + 1), QStringList({"ORDER BY LOTTIPEL.CAMION * 2", ",LOTTIPEL.ID"}));
        // A column whose expression the base statement does not have is left out.
        grid.CampiPersonalizzati.clear();
        // The lines are put together at the opening, so the list must be closed and reopened to
        // show the change. DOPPIO is skipped, and ID, formerly second, now carries ORDER BY in
        // place of a comma.
        lista.chiudi();
        lista.apri();
        QCOMPARE(lista.sqlAllApertura.mid(base.size() + 1), QStringList({"ORDER BY LOTTIPEL.ID"}));
    }

    void anInMemoryTableIsSortedInPlace()
    {
        MemoryTable memoria;
        memoria.addFieldDef(QStringLiteral("Nome"), FieldKind::String, 20);
        memoria.addFieldDef(QStringLiteral("Valore"), FieldKind::Integer);
        memoria.open();
        // Mixed case on purpose: an order that told capitals apart would put Delta before beta,
        // while the expected one is Alfa, beta, Delta, gamma.
        for (const char* nome : {"beta", "Alfa", "gamma", "Delta"}) {
            memoria.append();
            memoria.field(0)->setAsString(QString::fromLatin1(nome));
            memoria.post();
        }
        TKBXGrid grid;
        grid.Loaded();
        // The in-memory table has no database, so without this the ordering would have nowhere to
        // be stored. Project, user and situation below form the key of the stored rows.
        grid.DatabaseImpostazioni = &m_ditta.db;
        grid.CodiceProgetto = 527;
        grid.Utente = 1;
        grid.setSituazione(4);
        grid.setSorgenteDati(&memoria);
        grid.resize(500, 300);
        grid.show();
        // The clicks on the titles need a window that is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Reads the rows by index in their present order, so a sort carried out in place shows up
        // directly.
        auto nomi = [&] {
            QStringList out;
            for (int i = 0; i < memoria.recordCount(); ++i)
                out << memoria.valueAt(i, 0).toString();
            return out;
        };
        gridtest::doppioClicTitolo(grid, QStringLiteral("Nome"));
        QCOMPARE(nomi(), QStringList({"Alfa", "beta", "Delta", "gamma"}));
        gridtest::doppioClicTitolo(grid, QStringLiteral("Nome"));
        QCOMPARE(nomi(), QStringList({"gamma", "Delta", "beta", "Alfa"}));
        // The column name is stored in capitals, although the field is called Nome; the 2 records
        // the descending order left by the second double-click.
        QCOMPARE(ordinamentiMemorizzati(4), (QMap<QString, int>{{"NOME", 2}}));
    }

    // A Table has no statement to extend: the ordering goes into indexFieldNames, and the columns
    // that may order come from the table's own indexes, read at the opening.
    void aTableIsOrderedByItsIndexFields()
    {
        Table tabella;
        tabella.database = &m_ditta.db;
        tabella.tableName = QStringLiteral("LOTTIPEL");
        TKBXGrid grid;
        grid.Loaded();
        grid.CodiceProgetto = 527;
        grid.Utente = 1;
        grid.setSituazione(5);
        grid.setSorgenteDati(&tabella);
        grid.resize(900, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        tabella.open();
        // Ascending and descending indexes, in the order of their names; UPPER() indexes have no fields.
        QCOMPARE(grid.CampiIndicizzati, QStringLiteral("DATAARRIVO;DATAARRIVO;ID;NUMEROLOTTO;NUMEROLOTTO;ID"));
        QCOMPARE(grid.column(gridtest::colonnaDi(grid, "DATAARRIVO")).titleColor(), clYellow);
        gridtest::doppioClicTitolo(grid, QStringLiteral("NUMEROLOTTO"));
        // A single column is written as its bare name. In list mode each name is followed by a
        // semicolon, the last included, as the comparison further down shows.
        QCOMPARE(tabella.indexFieldNames, QStringLiteral("NUMEROLOTTO"));
        const QString primo = m_ditta.value("SELECT MIN(NUMEROLOTTO) FROM LOTTIPEL").toString();
        tabella.first();
        QCOMPARE(tabella.fieldByName("NUMEROLOTTO")->asString(), primo);
        QCOMPARE(grid.column(gridtest::colonnaDi(grid, "NUMEROLOTTO")).titleColor(), clRed);
        gridtest::doppioClicTitolo(grid, QStringLiteral("DATAARRIVO"), Qt::ControlModifier);
        QCOMPARE(tabella.indexFieldNames, QStringLiteral("NUMEROLOTTO;DATAARRIVO;"));
        // The stored values follow the same rule as for a query: 10 and 20 for the first and
        // second column, both ascending.
        QCOMPARE(ordinamentiMemorizzati(5), (QMap<QString, int>{{"NUMEROLOTTO", 10}, {"DATAARRIVO", 20}}));
    }

    // An index made after the grid first read the definitions counts at the next opening.
    void aTablesIndexesAreReadAgainAtEachOpening()
    {
        Table tabella;
        tabella.database = &m_ditta.db;
        tabella.tableName = QStringLiteral("LOTTIPEL");
        TKBXGrid grid;
        grid.Loaded();
        grid.CodiceProgetto = 527;
        grid.Utente = 1;
        grid.setSituazione(6);
        grid.setSorgenteDati(&tabella);
        grid.resize(900, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        tabella.open();
        // Establishes the starting point: if CAMION were already indexed, finding it after the
        // second opening would prove nothing.
        QVERIFY(!kbx::inLista(grid.CampiIndicizzati, "CAMION"));
        // The table is closed and any transaction still open is ended before the index is created,
        // so that the reading grid does not hold the table during the change. The same is done
        // before the index is dropped.
        tabella.close();
        if (m_ditta.tr.inTransaction())
            m_ditta.tr.commit();
        m_ditta.exec("CREATE INDEX IX_LOTTIPEL_CAMION ON LOTTIPEL (CAMION)");
        tabella.open();
        // The results are copied now and compared after the index is dropped. A failing check
        // returns from the test at once, and an index left behind would alter the list of indexed
        // fields that aTableIsOrderedByItsIndexFields expects.
        const QString dopo = grid.CampiIndicizzati;
        const ColorValue titolo = grid.column(gridtest::colonnaDi(grid, "CAMION")).titleColor();
        tabella.close();
        if (m_ditta.tr.inTransaction())
            m_ditta.tr.commit();
        m_ditta.exec("DROP INDEX IX_LOTTIPEL_CAMION");
        // The list of fields is given as the failure message, to show what was read in place of
        // CAMION.
        QVERIFY2(kbx::inLista(dopo, "CAMION"), qPrintable(dopo));
        QCOMPARE(titolo, clYellow);
    }
};

QTEST_MAIN(TestOrdinamento)
#include "tst_ordinamento.moc"
