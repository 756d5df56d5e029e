// The search grid as a component: its context menu and the preparation of the menu, the keys of
// its entries, binding through SorgenteDati with the three kinds of dataset and the chained open
// handlers, the settings of SETGRID and TABX, the situation code, F9.

#include "grid/ApriFinestraQuery.h"
#include "grid/KBXGrid.h"
#include "platform/DBGridModel.h"
#include "platform/PopupMenu.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/Table.h"
#include "tests/grid/CompanyFixture.h"
#include "tests/grid/ListaLotti.h"
#include "tests/support/MessageRecorder.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QtTest>

using namespace lp;
using gridtest::ListaLotti;

namespace {

// Tests address the entries by their index here, so the order is part of the contract. Index 2 is
// the entry that stays hidden, and its trailing space counts in the comparison of titles.
const QStringList kVoci{"Ricerca su campo Corrente", "Annulla ricerca", "Ricerca su chiave ", "Query",
                        "Dimezza larghezza colonna", "Personalizza Griglia"};

// Right-clicks the grid and reads the entries of the menu that pops up.
struct MenuAperto {
    // Borrowed from the menu, not owned: abilitate() reads the state the actions have when it is
    // called, so the menu must still exist then.
    QList<QAction*> voci;
    // The event goes to the viewport, as a real right-click would, so the grid must already be
    // shown. If the menu does not appear in time, QTRY_VERIFY records the failure and leaves the
    // constructor before voci is filled.
    explicit MenuAperto(TKBXGrid& grid)
    {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 40), grid.viewport()->mapToGlobal(QPoint(20, 40)));
        QCoreApplication::sendEvent(grid.viewport(), &click);
        PopupMenu* menu = grid.popupMenu();
        QTRY_VERIFY(menu->isVisible());
        voci = menu->actions();
        // Closed at once, so that the visibility check of a later pop-up cannot be satisfied by
        // this one. The actions stay in the menu and keep their state.
        menu->close();
    }
    // Texts of the entries a user could choose now, in menu order. In the host menu test nine
    // actions shrink to three: the separator, the hidden entry and the disabled ones drop out.
    QStringList abilitate() const
    {
        QStringList out;
        for (QAction* a : voci)
            if (!a->isSeparator() && a->isVisible() && a->isEnabled())
                out << a->text();
        return out;
    }
};

} // namespace

// One company database serves the whole class, while the tests build their own lists or grids on
// it. A test that changes a table other than those emptied in init() would affect the ones after
// it.
class TestKBXGrid : public QObject {
    Q_OBJECT

    gridtest::CompanyFixture m_ditta{200};

private slots:
    // QtTest calls this before each test function and again before each data row, so a settings
    // row inserted for one case is gone when the next case binds its grid.
    void init()
    {
        m_ditta.exec("DELETE FROM STOASP1");
        m_ditta.exec("DELETE FROM SETGRID");
        m_ditta.exec("DELETE FROM TABX");
    }

    // Without a host menu, popupMenu() is the grid's own MenuGriglia(), with no separator in it,
    // hence exactly six actions. The ordering fields are checked before any dataset is bound to a
    // field of the test: 0 and -1 stand until an ordering is chosen.
    void aGridWithoutAHostMenuGetsItsSixEntries()
    {
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        QCOMPARE(grid.popupMenu(), grid.MenuGriglia());
        const QList<QAction*> voci = grid.popupMenu()->actions();
        QCOMPARE(voci.size(), 6);
        QStringList titoli, tasti;
        for (QAction* a : voci) {
            titoli << a->text();
            tasti << a->shortcut().toString();
        }
        QCOMPARE(titoli, kVoci);
        // The last entry has no shortcut, so its key sequence reads as an empty string.
        QCOMPARE(tasti, QStringList({"F5", "F6", "F7", "F8", "F9", ""}));
        QVERIFY(!voci[2]->isVisible());
        QVERIFY(!voci[2]->isEnabled());
        QVERIFY(grid.readOnly());
        QCOMPARE(grid.ModoOrdinamento, 0);
        QCOMPARE(grid.ColonnaOrdinamento, -1);
        QCOMPARE(grid.VersoOrdinamento, 1);
    }

    // The host menu is declared before the list, so it is destroyed after the grid that was given
    // its address.
    void aHostMenuGetsTheEntriesAfterASeparator()
    {
        PopupMenu host;
        host.addAction(QStringLiteral("Stampa"));
        host.addAction(QStringLiteral("Esporta"));
        QStringList ordine;
        host.onPopup = [&](PopupMenu&) { ordine << QStringLiteral("ospite"); };
        ListaLotti lista(m_ditta, {.menuOspite = &host});
        TKBXGrid& grid = *lista.GridLottiPel;
        QCOMPARE(grid.popupMenu(), &host);
        const QList<QAction*> voci = host.actions();
        // Two host entries at 0 and 1, the separator at 2, then the grid's six from index 3 to 8.
        QCOMPARE(voci.size(), 2 + 1 + 6);
        QVERIFY(voci[2]->isSeparator());
        for (int i = 0; i < 6; ++i)
            QCOMPARE(voci[3 + i]->text(), kVoci[i]);
        QCOMPARE(grid.MenuGriglia()->actions().size(), 6);   // the entries keep their places in the grid's own menu

        // At pop-up the host's handler runs first, then the grid's rules.
        lista.mostra();
        // The list is shown but not opened, so of the grid's entries the search on the current
        // field alone is enabled. The single "ospite" in ordine shows that one pop-up calls the
        // host's handler once.
        MenuAperto menu(grid);
        QCOMPARE(ordine, QStringList{"ospite"});
        QCOMPARE(menu.abilitate(), QStringList({"Stampa", "Esporta", "Ricerca su campo Corrente"}));
    }

    // The columns give the state set on the grid and the texts expected to be enabled. A closed
    // list leaves at most the search entry, RicercaAbilitata governs that entry alone, and Query
    // needs a table name.
    void theMenuIsPreparedEachTimeItPopsUp_data()
    {
        QTest::addColumn<bool>("aperto");
        QTest::addColumn<bool>("ricercaAbilitata");
        QTest::addColumn<QString>("tabellaPrincipale");
        QTest::addColumn<QStringList>("sqlIniziale");
        QTest::addColumn<QStringList>("abilitate");
        const QStringList lotti{"SELECT", "  *", "FROM", "  LOTTIPEL"};
        const QStringList virgolette{"SELECT *", "FROM \"LOTTIPEL\"", "WHERE ID > 0"};
        // kVoci[2] is missing because the hidden entry is never offered. Further down,
        // tutte.mid(1) drops the first text, the search that RicercaAbilitata turns off.
        const QStringList tutte{kVoci[0], kVoci[1], kVoci[3], kVoci[4], kVoci[5]};
        const QStringList senzaQuery{kVoci[0], kVoci[1], kVoci[4], kVoci[5]};
        QTest::newRow("open") << true << true << "LOTTIPEL" << lotti << tutte;
        QTest::newRow("closed") << false << true << "LOTTIPEL" << lotti << QStringList{kVoci[0]};
        QTest::newRow("closed, search off") << false << false << "LOTTIPEL" << lotti << QStringList{};
        QTest::newRow("search off") << true << false << "LOTTIPEL" << lotti << tutte.mid(1);
        // With TabellaPrincipale empty the name has to come from the base statement. An unquoted
        // FROM yields none, so Query is disabled; the quoted one in the next row yields LOTTIPEL
        // and enables it.
        QTest::newRow("no main table, unquoted FROM") << true << true << "" << lotti << senzaQuery;
        QTest::newRow("no main table, quoted FROM") << true << true << "" << virgolette << tutte;
    }

    // The list is opened before the row's values are assigned, so they cannot influence the
    // opening: what the menu shows comes from the state found at the pop-up.
    void theMenuIsPreparedEachTimeItPopsUp()
    {
        QFETCH(bool, aperto);
        QFETCH(bool, ricercaAbilitata);
        QFETCH(QString, tabellaPrincipale);
        QFETCH(QStringList, sqlIniziale);
        QFETCH(QStringList, abilitate);
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        grid.TabellaPrincipale = tabellaPrincipale;
        grid.RicercaAbilitata = ricercaAbilitata;
        grid.SQLIniziale = sqlIniziale;
        if (!aperto)
            lista.chiudi();
        QCOMPARE(MenuAperto(grid).abilitate(), abilitate);
        // The entries follow the state again at the next pop-up.
        grid.RicercaAbilitata = true;
        // Reopening covers the rows that closed the list. SQLIniziale keeps the row's value, since
        // the main table set next is enough to enable Query.
        lista.apri();
        grid.TabellaPrincipale = QStringLiteral("LOTTIPEL");
        QCOMPARE(MenuAperto(grid).abilitate(), (QStringList{kVoci[0], kVoci[1], kVoci[3], kVoci[4], kVoci[5]}));
    }

    // The name is the text between the first pair of quotes after FROM. ANAMAG therefore wins over
    // the joined FORNITO, quotes without a FROM give nothing, and neither does a quote that is not
    // closed.
    void tableNameOfTheBaseStatement_data()
    {
        QTest::addColumn<QStringList>("sql");
        QTest::addColumn<QString>("nome");
        QTest::newRow("quoted") << QStringList{"SELECT *", "FROM \"LOTTIPEL\"", "WHERE ID > 0"} << "LOTTIPEL";
        QTest::newRow("quoted after a join") << QStringList{"SELECT * FROM \"ANAMAG\" A JOIN \"FORNITO\""} << "ANAMAG";
        QTest::newRow("unquoted") << QStringList{"SELECT", "  *", "FROM", "  LOTTIPEL"} << "";
        QTest::newRow("no FROM") << QStringList{"SELECT 1 \"X\""} << "";
        QTest::newRow("one quote") << QStringList{"SELECT * FROM \"LOTTIPEL"} << "";
    }

    // The grid is neither bound nor shown here: reading the name needs SQLIniziale and nothing
    // else.
    void tableNameOfTheBaseStatement()
    {
        QFETCH(QStringList, sql);
        QFETCH(QString, nome);
        TKBXGrid grid;
        grid.SQLIniziale = sql;
        QCOMPARE(grid.TabellaDaSQLIniziale(), nome);
    }

    void theKeysRunTheEntriesWhileTheGridHasTheFocus()
    {
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        QStringList tastiOspite;
        // Records the key releases that reach the host, to tell the keys the grid used up from
        // those it passed on.
        grid.onKeyUp = [&](DBGrid&, QKeyEvent& e) { tastiOspite << QKeySequence(e.key()).toString(); };
        lista.mostra();
        lista.apri();
        grid.setFocus();
        // F9 acts on the selected column, so one is chosen and given an odd width. Halving is an
        // integer division: 75 becomes 37, then 37 becomes 18.
        const int c = gridtest::colonnaDi(grid, QStringLiteral("NUMEROLOTTO"));
        grid.setSelectedIndex(c);
        grid.column(c).setWidth(75);
        QTest::keyClick(&grid, Qt::Key_F9);
        QCOMPARE(grid.column(c).width(), 37);
        QTest::keyClick(&grid, Qt::Key_F9);
        QCOMPARE(grid.column(c).width(), 18);
        // F7 belongs to the hidden entry. As it runs nothing, its release does reach the host,
        // which is why F7 appears in tastiOspite and the two F9 presses do not.
        QTest::keyClick(&grid, Qt::Key_F7);   // the hidden entry does nothing
        QCOMPARE(grid.column(c).width(), 18);
        // The release of a key that ran an entry is not handed to the host again.
        QCOMPARE(tastiOspite, QStringList{"F7"});

        // With the list closed the entries that need it do nothing.
        lista.chiudi();
        QTest::keyClick(&grid, Qt::Key_F9);
        // No menu has popped up in this test, so the entries' enabled state follows the closed
        // list without needing a pop-up.
        QVERIFY(!grid.voce(TKBXGrid::MenuDimezza)->isEnabled());
        QVERIFY(grid.voce(TKBXGrid::MenuRicerca)->isEnabled());
    }

    void f8HandsTheMainTableToTheQueryWindow()
    {
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        grid.DirectoryBin = QStringLiteral("C:\\Quorventa\\bin");
        grid.Ditta = QStringLiteral("ALFA");
        grid.FileIni = QStringLiteral("c:\\windows\\plemora.ini");
        lista.mostra();
        lista.apri();
        grid.setFocus();
        QTest::keyClick(&grid, Qt::Key_F8);   // no query window yet: nothing happens

        QStringList chiamate;
        // Flags and numbers are turned into text so that one comparison covers the whole request.
        // "1" for active() means the table arrives already open, with its 24 fields; the empty
        // text is directoryLavoro, which the test never sets.
        kbx::registraFinestraQuery([&](const kbx::RichiestaFinestraQuery& r) {
            chiamate << r.tabella->tableName << QString::number(r.tabella->active())
                     << QString::number(r.database == &m_ditta.db) << r.directoryBin << r.directoryLavoro << r.ditta
                     << QString::number(r.eseguiAllApertura) << r.fileIni << QString::number(r.utente)
                     << QString::number(r.tabella->fieldCount());
        });
        QTest::keyClick(&grid, Qt::Key_F8);
        // The registered function refers to the local chiamate, so it is replaced with an empty
        // one before the test can return, even by a failing comparison.
        kbx::registraFinestraQuery({});
        QCOMPARE(chiamate, QStringList({"LOTTIPEL", "1", "1", "C:\\Quorventa\\bin", "", "ALFA", "0",
                                        "c:\\windows\\plemora.ini", "1", "24"}));
    }

    // The three kinds give TipoTabella 0 for a Query, 1 for a Table and 2 for a MemoryTable. The
    // handlers of the query write to ordine, which shows whether they still run, how often and in
    // what order.
    void bindingTellsTheKindAndChainsTheOpenHandlers()
    {
        TKBXGrid grid;
        grid.Loaded();
        Query query;
        query.database = &m_ditta.db;
        query.sql << "SELECT ID, NUMEROLOTTO FROM LOTTIPEL";
        Table table;
        table.database = &m_ditta.db;
        table.tableName = QStringLiteral("LOTTIPEL");
        MemoryTable memoria;
        memoria.addFieldDef(QStringLiteral("Nome"), FieldKind::String, 10);
        QStringList ordine;
        query.beforeOpen = [&](DataSet&) { ordine << QStringLiteral("host before"); };
        query.afterOpen = [&](DataSet&) { ordine << QStringLiteral("host after"); };

        // None of the three kinds has the value 5, so the next comparison proves that binding
        // writes the field.
        grid.TipoTabella = 5;
        grid.setSorgenteDati(&table);
        QCOMPARE(grid.TipoTabella, 1);
        // Set before binding the in-memory table, which has no database from which the grid could
        // read its settings.
        grid.DatabaseImpostazioni = &m_ditta.db;
        grid.setSorgenteDati(&memoria);
        QCOMPARE(grid.TipoTabella, 2);
        QVERIFY(!table.beforeOpen);   // its handlers are given back: it had none
        grid.setSorgenteDati(&query);
        QCOMPARE(grid.TipoTabella, 0);
        QCOMPARE(grid.dataSource()->dataSet(), &query);
        // Null means the dataset already bound. Chaining the grid's handlers onto themselves would
        // show below as repeated entries in ordine.
        grid.setSorgenteDati(nullptr);   // binds the same dataset again, without chaining twice
        QCOMPARE(grid.SorgenteDati(), &query);
        QCOMPARE(grid.TabellaAspettoGriglia, QStringLiteral("STOASP1"));
        QCOMPARE(grid.TabellaPosizioneFinestre, QStringLiteral("STOPOS1"));
        QCOMPARE(grid.TabellaAspettoGriglie, QStringLiteral("SETGRID"));

        grid.SQLIniziale = query.sql;
        query.open();
        QCOMPARE(ordine, QStringList({"host before", "host after"}));
        // The mode was 0 when the grid was made; the opening moves it to 1, which only the grid's
        // handlers could do.
        QCOMPARE(grid.ModoOrdinamento, 1);   // the grid's own handlers ran too
        query.close();

        // Another dataset takes the grid: the query gets its own handlers back.
        grid.setSorgenteDati(&memoria);
        ordine.clear();
        query.open();
        QCOMPARE(ordine, QStringList({"host before", "host after"}));
        query.close();

        // A dataset outlives its grid: its handlers keep working.
        auto altra = std::make_unique<TKBXGrid>();
        altra->setSorgenteDati(&query);
        // The query is still bound when this grid dies. Had its handlers not been given back, the
        // next opening would call into a destroyed grid.
        altra.reset();
        ordine.clear();
        query.open();
        QCOMPARE(ordine, QStringList({"host before", "host after"}));
    }

    // riga holds the five columns after project and user: three colours, then the timer and F5
    // flags. A colour of 0 or NULL falls back to the same default as a missing row, but the timer
    // does not: it is on without a row and off with 0 or NULL. A flag is on for 1 alone, so 2 and
    // 3 read as off.
    void settingsOfTheUser_data()
    {
        QTest::addColumn<QString>("riga");   // values of SETGRID, empty for no row
        // 0x80000001 does not fit a signed 32-bit integer, so colours travel as qint64, and the
        // test passes the grid's value through quint32 to keep the sign from being extended.
        QTest::addColumn<qint64>("recordSelez");
        QTest::addColumn<qint64>("campiIndic");
        QTest::addColumn<qint64>("campoOrd");
        QTest::addColumn<bool>("timer");
        QTest::addColumn<bool>("f5Sempre");
        QTest::newRow("no row") << "" << qint64(0x80000001) << qint64(0x0000FFFF) << qint64(0x000000FF) << true << false;
        QTest::newRow("zeros") << "0, 0, 0, 0, 0" << qint64(0x80000001) << qint64(0x0000FFFF) << qint64(0x000000FF)
                               << false << false;
        QTest::newRow("nulls") << "NULL, NULL, NULL, NULL, NULL" << qint64(0x80000001) << qint64(0x0000FFFF)
                               << qint64(0x000000FF) << false << false;
        QTest::newRow("values") << "255, 65280, 16711680, 1, 1" << qint64(255) << qint64(65280) << qint64(16711680)
                                << true << true;
        QTest::newRow("other than 1") << "5, 6, 7, 2, 3" << qint64(5) << qint64(6) << qint64(7) << false << false;
    }

    void settingsOfTheUser()
    {
        QFETCH(QString, riga);
        QFETCH(qint64, recordSelez);
        QFETCH(qint64, campiIndic);
        QFETCH(qint64, campoOrd);
        QFETCH(bool, timer);
        QFETCH(bool, f5Sempre);
        if (!riga.isEmpty())
            m_ditta.exec("INSERT INTO SETGRID VALUES (527, 1, " + riga + ")");
        // Same project and non-zero values throughout, so reading the row of the wrong user would
        // change the colours.
        m_ditta.exec("INSERT INTO SETGRID VALUES (527, 2, 9, 9, 9, 9, 9)");   // another user's
        // Built after the inserts because the settings are read while the grid is bound; the list
        // is never opened here.
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        QCOMPARE(qint64(quint32(grid.ColoreRecordSelezionato())), recordSelez);
        QCOMPARE(qint64(quint32(grid.ColoreCampiIndic)), campiIndic);
        QCOMPARE(qint64(quint32(grid.ColoreCampoOrd)), campoOrd);
        QCOMPARE(grid.AbilitaTimerRic, timer);
        QCOMPARE(grid.AbilitaRicF5Sempre, f5Sempre);
        // AbilitaTimerRic only permits the timer: binding sets its interval but does not start it,
        // even in the rows where the flag is on.
        QVERIFY(!grid.TimerRicerca->isActive());
        QCOMPARE(grid.TimerRicerca->interval(), 1000);
    }

    // The colours stay at 0 rather than taking the defaults of the "no row" case: with no database
    // to ask, the whole step is skipped, defaults included.
    void anInMemoryGridWithoutSettingsDatabaseReadsNoSettings()
    {
        TKBXGrid grid;
        MemoryTable memoria;
        grid.setSorgenteDati(&memoria);
        QCOMPARE(grid.TipoTabella, 2);
        QCOMPARE(grid.ColoreCampiIndic, 0);
        QCOMPARE(grid.ColoreRecordSelezionato(), 0);
        QVERIFY(!grid.AbilitaTimerRic);
    }

    // The table name must be changed before binding, which is when it is read. The error reaches
    // the caller, whereas a missing TABX is tolerated.
    void aMissingSettingsTableFailsTheBinding()
    {
        TKBXGrid grid;
        grid.TabellaAspettoGriglie = QStringLiteral("NONESISTE");
        Query query;
        query.database = &m_ditta.db;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, grid.setSorgenteDati(&query));
    }

    // CampoRicerca is set before the opening because that is when it is applied. The current index
    // of the view is one more than the column number, as the indicator takes the first place.
    void anOpeningSelectsTheColumnBeingSearched()
    {
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        grid.CampoRicerca = QStringLiteral("STATUS");
        lista.apri();
        QCOMPARE(grid.selectedField()->fieldName(), QStringLiteral("STATUS"));
        QCOMPARE(grid.currentIndex().column(), gridtest::colonnaDi(grid, "STATUS") + 1);
    }

    // Situazione() drops the sign that CodiceSituazione() keeps. The negative form marks a
    // disabled layout memory, as the TABX test shows with -2 for situation 2.
    void theSituationReadsPositive()
    {
        TKBXGrid grid;
        grid.setSituazione(-5);
        QCOMPARE(grid.Situazione(), 5);
        QCOMPARE(grid.CodiceSituazione(), -5);
    }

    // A null QString inserts no row, while "" inserts one with an empty text. The memory is
    // disabled by the text 1 alone; unreadable or other numbers leave it on.
    void layoutMemoryFlagOfTabx_data()
    {
        QTest::addColumn<QString>("testo");   // null: no row
        QTest::addColumn<bool>("disabilitata");
        QTest::newRow("no row") << QString() << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("2") << "2" << false;
        QTest::newRow("not a number") << "si" << false;
        QTest::newRow("empty") << "" << false;
    }

    void layoutMemoryFlagOfTabx()
    {
        QFETCH(QString, testo);
        QFETCH(bool, disabilitata);
        if (!testo.isNull())
            m_ditta.exec("INSERT INTO TABX (NOME, TESTO, UTENTE) VALUES ('DisabilitaMemPosGriglie', '" + testo + "', 1)");
        // Two rows that must be ignored: the right parameter for another user, then another
        // parameter for the right user. Matching on just one of the two columns would disable the
        // memory in the rows that expect false.
        m_ditta.exec("INSERT INTO TABX (NOME, TESTO, UTENTE) VALUES ('DisabilitaMemPosGriglie', '1', 7)");
        m_ditta.exec("INSERT INTO TABX (NOME, TESTO, UTENTE) VALUES ('AltroParametro', '1', 1)");
        ListaLotti lista(m_ditta);
        QCOMPARE(lista.GridLottiPel->MemoriaDisabilitata, disabilitata);
        // The flag is known from the binding; the sign of the code is checked after an opening.
        // With the flag on, 2 becomes -2, while Situazione() still reads 2.
        lista.apri();
        QCOMPARE(lista.GridLottiPel->CodiceSituazione(), disabilitata ? -2 : 2);
        QCOMPARE(lista.GridLottiPel->Situazione(), 2);
    }

    // Works on a database of its own, because dropping TABX from the shared one would break init()
    // for the following tests.
    void aMissingTabxLeavesTheMemoryOn()
    {
        gridtest::CompanyFixture senzaTabx(0);
        senzaTabx.exec("DROP TABLE TABX");
        ListaLotti lista(senzaTabx);
        QVERIFY(!lista.GridLottiPel->MemoriaDisabilitata);
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included after
// it.
QTEST_MAIN(TestKBXGrid)
#include "tst_kbxgrid.moc"
