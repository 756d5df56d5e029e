// The per-user layout of the lot list: what is stored when, what an opening applies, the
// personalization form with its colours and titles, the reset to the default layout, and the
// layout memory disabled for a user.

#include "grid/AvKBXGr.h"
#include "grid/KBXGrid.h"
#include "grid/PKBXGrid.h"
#include "platform/DBGridModel.h"
#include "platform/PopupMenu.h"
#include "platform/db/DatabaseError.h"
#include "tests/grid/CompanyFixture.h"
#include "tests/grid/ListaLotti.h"
#include "tests/support/ModalScript.h"
#include "tests/support/MessageRecorder.h"

#include <QAction>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace lp;
using gridtest::ListaLotti;

namespace {

// One STOASP1 row as the tests compare it. The defaulted equality lets a whole layout be checked
// with one QCOMPARE, so a field that changed unexpectedly fails the test too.
struct Riga {
    QString nomeCampo;
    int larghezza;
    int posizione;
    QString nomeColonna;
    // A QVariant because NULL means the column takes no part in the ordering, which an int could
    // not tell from 0.
    QVariant ordinamento;
    int visibile;
    // NULL means the column has no colour of its own and is shown in the grid's. Otherwise the
    // number holds blue in the high byte and red in the low one: 255 is pure red.
    QVariant coloreColonna;
    QString origine;
    bool operator==(const Riga&) const = default;
};

// Chooses "Personalizza Griglia" in the grid's context menu.
void personalizza(TKBXGrid& grid)
{
    // The event is sent straight to the viewport, with the global position worked out from the
    // same point (20, 40).
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(20, 40), grid.viewport()->mapToGlobal(QPoint(20, 40)));
    QCoreApplication::sendEvent(grid.viewport(), &click);
    PopupMenu* menu = grid.popupMenu();
    QTRY_VERIFY(menu->isVisible());
    QAction* voce = grid.voce(TKBXGrid::MenuPersonalizza);
    // This click opens the form, so the ModalScript with its steps must be in place before
    // personalizza is called.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(voce).center());
    QTRY_VERIFY(!menu->isVisible());
}

// Returns the zero-based row of the field in the form's dataset, or -1 if no row has that name.
int rigaDelCampo(TPKBXGridForm& form, const QString& nome)
{
    const int c = form.QueryAspetto.fieldByName(QStringLiteral("NomeCampo"))->index();
    for (int r = 0; r < form.QueryAspetto.recordCount(); ++r)
        if (form.QueryAspetto.valueAt(r, c).toString() == nome)
            return r;
    return -1;
}

// Clicks the cell of the row and field in the form's grid.
void selezionaCella(TPKBXGridForm& form, int riga, const QString& campo)
{
    DBGrid& grid = *form.DBGridAspetto;
    const int c = form.QueryAspetto.fieldByName(campo)->index();
    // The cell must be on screen for the click to land on it. Model column 0 belongs to no field,
    // so field c is found in model column c + 1.
    grid.scrollTo(grid.model()->index(riga, c + 1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, gridtest::centroCella(grid, riga, c));
    // recNo counts from 1: a click on row 3 must make record 4 the current one. A failure here
    // returns from this helper only, and the calling test goes on.
    QCOMPARE(form.QueryAspetto.recNo(), riga + 1);
}

// Types a text over the content of a cell, as a user does: double-click, select all, type, Enter.
void scriviInCella(TPKBXGridForm& form, int riga, const QString& campo, const QString& testo)
{
    // The single click first makes the row current and scrolls the cell into view, so the
    // double-click below falls on a visible cell of the current record.
    selezionaCella(form, riga, campo);
    DBGrid& grid = *form.DBGridAspetto;
    const int c = form.QueryAspetto.fieldByName(campo)->index();
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, gridtest::centroCella(grid, riga, c));
    // The cell's editor is created as a child of the viewport, which is why it is looked for there
    // and not in the form.
    auto* editor = grid.viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    // Selecting the old content makes the typed text replace it instead of being added to it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, testo);
    QTest::keyClick(editor, Qt::Key_Return);
    // A closed editor may be deleted only later by the event loop, so both a missing and a hidden
    // one count as closed.
    QTRY_VERIFY(!grid.viewport()->findChild<QLineEdit*>() || !grid.viewport()->findChild<QLineEdit*>()->isVisible());
}

// Ends the whole test program if another dialog opened. QVERIFY cannot be used here: on failure it
// executes a bare return, and this function must return a reference.
TPKBXGridForm& formDi(QDialog& d)
{
    auto* f = qobject_cast<TPKBXGridForm*>(&d);
    if (!f)
        qFatal("the personalization form was expected, not %s", d.metaObject()->className());
    return *f;
}

// Finds the button by object name at any depth of the dialog. If it is missing, the failure
// message is the name looked for.
void clic(QDialog& d, const char* nome)
{
    auto* b = d.findChild<QPushButton*>(QString::fromLatin1(nome));
    QVERIFY2(b, nome);
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

// The tests share one company database. A typical test lets primaSessione() leave a stored layout,
// opens a new list on it, acts as the user would and compares righe() with the rows expected.
// initTestCase() sets up the insert counter once; init() empties the layout and settings tables
// before each test, so no test depends on the one before. The counter is not reset, so tests
// compare it with a value read earlier.
class TestAspetto : public QObject {
    Q_OBJECT

    gridtest::CompanyFixture m_ditta{300};

    // Reads the layout of project 527 and user 1 in the given situation. The rows come sorted by
    // POSIZIONE, so with positions stored from 0 without gaps an index into the list is also the
    // column's position. Situation 2 is the normal layout, -2 the one used while the layout memory
    // is disabled.
    QList<Riga> righe(int situazione = 2)
    {
        QList<Riga> out;
        // The selected columns must stay in the order of Riga's members, which are filled by
        // position below.
        for (const QVariantList& r : m_ditta.rows(
                 "SELECT NOMECAMPO, LARGHEZZA, POSIZIONE, NOMECOLONNA, ORDINAMENTO, VISIBILE, COLORECOLONNA, ORIGINE"
                 " FROM STOASP1 WHERE CODICEPROGETTO=527 AND CODICEUTENTE=1 AND CODICESITUAZIONE=" +
                 QString::number(situazione) + " ORDER BY POSIZIONE"))
            out << Riga{r[0].toString(), r[1].toInt(), r[2].toInt(), r[3].toString(), r[4], r[5].toInt(), r[6],
                        r[7].toString()};
        return out;
    }

    // A step of 0 reads the generator without advancing it. Generators stand outside transactions,
    // so inserts that were rolled back are counted as well.
    int inserimenti() { return m_ditta.value("SELECT GEN_ID(CONTA_STOASP1, 0) FROM RDB$DATABASE").toInt(); }

    // A first session of the user that leaves a stored layout.
    void primaSessione()
    {
        // The list is local, so a test that calls this starts its own session with new objects and
        // knows the layout only from the database.
        ListaLotti lista(m_ditta);
        lista.apri();
        lista.chiudi();
    }

private slots:
    void initTestCase()
    {
        // The generator and trigger count inserts into STOASP1. Comparing rows alone would not
        // notice a layout deleted and written again with the same values; the counter does.
        m_ditta.exec("CREATE GENERATOR CONTA_STOASP1");
        m_ditta.exec(QStringList{"CREATE TRIGGER STOASP1_CONTA FOR STOASP1 AFTER INSERT AS",
                                 "DECLARE N BIGINT; BEGIN N = GEN_ID(CONTA_STOASP1, 1); END"});
    }

    void init()
    {
        m_ditta.exec("DELETE FROM STOASP1");
        // A row left in TABX by the test of the disabled memory would switch the following tests
        // to situation -2.
        m_ditta.exec("DELETE FROM TABX");
    }

    void theFirstCloseStoresOneRowPerColumn()
    {
        ListaLotti lista(m_ditta);
        lista.apri();
        // Opening the list alone stores nothing; the rows appear with the close.
        QVERIFY(righe().isEmpty());
        TKBXGrid& grid = *lista.GridLottiPel;
        const int larghezzaId = grid.column(0).width();
        lista.chiudi();
        const QList<Riga> r = righe();
        QCOMPARE(r.size(), 24);
        // The defaults of a column the user never touched: width as shown, title equal to the
        // field name, no ordering, visible, the window colour as a number, and table and field as
        // origin.
        QCOMPARE(r[0], (Riga{"ID", larghezzaId, 0, "ID", QVariant(), 1, int(clWindow), "LOTTIPEL.ID"}));
        QCOMPARE(r[23].nomeCampo, QStringLiteral("NOTE"));
        QCOMPARE(r[23].origine, QStringLiteral("LOTTIPEL.NOTE"));
        for (int i = 0; i < r.size(); ++i) {
            QCOMPARE(r[i].posizione, i);
            QVERIFY(r[i].ordinamento.isNull());
        }

        // Nothing changed: nothing is written.
        const int prima = inserimenti();
        lista.apri();
        lista.chiudi();
        // The counter excludes rows deleted and inserted again, and the comparison below excludes
        // updated ones.
        QCOMPARE(inserimenti(), prima);
        QCOMPARE(righe(), r);
    }

    void aMovedColumnIsStoredAndShownAgain()
    {
        primaSessione();
        {
            // This block ends without a call of chiudi(): the rows read after it must hold the new
            // layout all the same.
            ListaLotti lista(m_ditta);
            TKBXGrid& grid = *lista.GridLottiPel;
            lista.mostra();
            lista.apri();
            QHeaderView* header = grid.horizontalHeader();
            const int y = header->height() / 2;
            const QPoint da = gridtest::centroTitolo(grid, gridtest::colonnaDi(grid, "CAMION"));
            // Header section 0 belongs to no field, so section 1 is the first column. Three pixels
            // inside its left edge is the place where CAMION is to be dropped.
            const QPoint a(header->sectionViewportPosition(1) + 3, y);
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, da);
            // The short move of 20 pixels starts the drag before the jump to the target.
            QTest::mouseMove(header->viewport(), da - QPoint(20, 0));
            QTest::mouseMove(header->viewport(), a);
            QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, a);
            QTRY_COMPARE(grid.column(0).field()->fieldName(), QStringLiteral("CAMION"));
            // And a wider NUMEROLOTTO, by its title's edge.
            const int c = gridtest::colonnaDi(grid, "NUMEROLOTTO");
            const int larghezza = grid.column(c).width();
            // The last pixel of the column's section, where the title can be grabbed to resize it:
            // a section starting at 100 and 60 wide gives 159.
            const int bordo = header->sectionViewportPosition(c + 1) + header->sectionSize(c + 1) - 1;
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(bordo, y));
            QTest::mouseMove(header->viewport(), QPoint(bordo + 20, y));
            // The two moves add up to 40 pixels from the point grabbed, so the width must grow by
            // exactly 40.
            QTest::mouseMove(header->viewport(), QPoint(bordo + 40, y));
            QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(bordo + 40, y));
            QCOMPARE(grid.column(c).width(), larghezza + 40);
        }
        const QList<Riga> r = righe();
        QCOMPARE(r.size(), 24);
        QCOMPARE(r[0].nomeCampo, QStringLiteral("CAMION"));
        QCOMPARE(r[1].nomeCampo, QStringLiteral("ID"));
        // CAMION went from position 4 to 0 and pushed the four columns before it one place right,
        // so NUMEROLOTTO is now at 4 instead of 3.
        QCOMPARE(r[4].nomeCampo, QStringLiteral("NUMEROLOTTO"));

        ListaLotti lista(m_ditta);
        lista.apri();
        TKBXGrid& grid = *lista.GridLottiPel;
        QCOMPARE(grid.column(0).field()->fieldName(), QStringLiteral("CAMION"));
        QCOMPARE(grid.column(0).title(), QStringLiteral("CAMION"));
        QCOMPARE(grid.column(4).width(), r[4].larghezza);
        // Column 4 is header section 5, because of the leading section without a field.
        QCOMPARE(grid.horizontalHeader()->sectionSize(5), r[4].larghezza);
    }

    void f9IsStoredWithTheNextSave()
    {
        primaSessione();
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        grid.setFocus();
        grid.setSelectedIndex(3);
        // F9 halves the width of the selected column. An odd width shows the rounding: 75 / 2 is
        // stored as 37.
        grid.column(3).setWidth(75);
        QTest::keyClick(&grid, Qt::Key_F9);
        lista.chiudi();
        QCOMPARE(righe()[3].larghezza, 37);
    }

    void aTitleChangedInThePersonalizationFormUpdatesItsRowAlone()
    {
        primaSessione();
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        const QList<Riga> prima = righe();
        const int inseritePrima = inserimenti();
        lptest::ModalScript script;
        script.then([&](QDialog& d) {
            TPKBXGridForm& form = formDi(d);
            // The checks sit in an inner lambda returning nothing, because a failing QCOMPARE
            // executes a bare return and the step must return an int. A failed check also leaves
            // only the inner lambda, so the form is still closed below.
            [&] {
                QCOMPARE(form.windowTitle(), QStringLiteral("Personalizzazione Griglia"));
                QCOMPARE(form.QueryAspetto.recordCount(), 24);
                QVERIFY(!form.QueryAspetto.fieldByName("Posizione")->visible());
                QVERIFY(form.QueryAspetto.fieldByName("NomeCampo")->readOnly);
                QCOMPARE(form.findChild<QPushButton*>("ButtonChiudi")->text(), QStringLiteral("Ch&iudi"));
                scriviInCella(form, rigaDelCampo(form, "NUMEROLOTTO"), "NomeColonna", "Numero lotto");
                // Thirty characters are typed to pass the length limit of a title; 25 of them are
                // expected in the row.
                scriviInCella(form, rigaDelCampo(form, "NOTE"), "NomeColonna", QString(30, QLatin1Char('n')));
            }();
            clic(d, "ButtonChiudi");
            return 0;
        });
        personalizza(grid);
        QVERIFY(script.done());
        QCOMPARE(script.opened(), QStringList{"TPKBXGridForm"});

        // The expected rows start as a copy of the earlier ones, so a change in another row or
        // column fails the comparison.
        QList<Riga> attese = prima;
        attese[3].nomeColonna = QStringLiteral("Numero lotto");
        attese[23].nomeColonna = QString(25, QLatin1Char('n'));
        QCOMPARE(righe(), attese);
        // An unchanged counter shows that the two rows were updated in place.
        QCOMPARE(inserimenti(), inseritePrima);
        QCOMPARE(grid.column(3).title(), QStringLiteral("Numero lotto"));
        QCOMPARE(grid.model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Numero lotto"));
    }

    // The form opens wide enough for its columns at their default widths: colour and visibility
    // are on screen without scrolling.
    void everyColumnOfTheFormIsOnScreen()
    {
        primaSessione();
        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        lptest::ModalScript script;
        QStringList fuori;
        script.then([&](QDialog& d) {
            TPKBXGridForm& form = formDi(d);
            // Lets the form finish its layout, since the positions and widths measured below
            // depend on it.
            QCoreApplication::processEvents();
            lp::DBGrid* g = form.DBGridAspetto;
            // A column is off screen when its right edge passes the viewport: position 380 and
            // width 60 in a viewport of 420 gives 440. The titles are collected and checked after
            // the form has closed, so a failure names the columns and leaves no dialog open.
            for (int i = 0; i < g->model()->columnCount(); ++i)
                if (!g->isColumnHidden(i) && g->columnViewportPosition(i) + g->columnWidth(i) > g->viewport()->width())
                    fuori << g->model()->headerData(i, Qt::Horizontal).toString();
            clic(d, "ButtonChiudi");
            return 0;
        });
        personalizza(*lista.GridLottiPel);
        QVERIFY(script.done());
        QVERIFY2(fuori.isEmpty(), qPrintable(fuori.join(", ")));
    }

    // A title double-click on a stored layout changes the ordering values of the rows concerned
    // and nothing else: no row is deleted and written again, titles and widths stay.
    void aReorderWritesOnlyTheOrderingOfTheRowsConcerned()
    {
        primaSessione();
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        const QList<Riga> prima = righe();
        const int inseritePrima = inserimenti();
        gridtest::doppioClicTitolo(grid, QStringLiteral("NUMEROLOTTO"));
        // With Ctrl the column joins the ordering after NUMEROLOTTO instead of replacing it, and
        // the second Ctrl double-click turns it descending.
        gridtest::doppioClicTitolo(grid, QStringLiteral("CAMION"), Qt::ControlModifier);
        gridtest::doppioClicTitolo(grid, QStringLiteral("CAMION"), Qt::ControlModifier);
        QCOMPARE(inserimenti(), inseritePrima);
        QList<Riga> attese = prima;
        // The tens give the place in the ordering and the sign the direction: 10 is first and
        // ascending, -20 second and descending. The list is still open here, so the values are
        // written at the double-click and do not wait for the close.
        for (Riga& r : attese)
            r.ordinamento = r.nomeCampo == QLatin1String("NUMEROLOTTO") ? QVariant(10)
                            : r.nomeCampo == QLatin1String("CAMION")    ? QVariant(-20)
                                                                        : QVariant();
        QCOMPARE(righe(), attese);
        // Cutting off the base statement leaves an empty line and then one line for each ordering
        // column.
        QCOMPARE(lista.QueryLottiPel.sql.mid(ListaLotti::kSqlLotti.size()),
                 (QStringList{"", "ORDER BY LOTTIPEL.NUMEROLOTTO", ",LOTTIPEL.CAMION DESC"}));
    }

    void aLongTitleIsStoredCut()
    {
        ListaLotti lista(m_ditta);
        lista.apri();
        // No layout is stored yet, so this covers the cut when the rows are first inserted.
        // "Numero del contratto di a" is the first 25 characters.
        lista.GridLottiPel->column(1).setTitle(QStringLiteral("Numero del contratto di acquisto"));
        lista.chiudi();
        QCOMPARE(righe()[1].nomeColonna, QStringLiteral("Numero del contratto di a"));
    }

    void coloursAndVisibilityFromTheForm()
    {
        primaSessione();
        m_ditta.exec("UPDATE STOASP1 SET COLORECOLONNA=255 WHERE NOMECAMPO='CAMION'");
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        const int camion = gridtest::colonnaDi(grid, "CAMION");
        QCOMPARE(grid.column(camion).color(), clRed);
        // The stored 255 must arrive both in the column and in the background the model gives to
        // its cells.
        QCOMPARE(grid.model()->data(grid.model()->index(0, camion + 1), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));

        lptest::ModalScript script;
        script.then([&](QDialog& d) {
            TPKBXGridForm& form = formDi(d);
            [&] {
                // The colour cells are painted as swatches.
                const int rCamion = rigaDelCampo(form, "CAMION");
                DBGrid& g = *form.DBGridAspetto;
                const int cColore = form.QueryAspetto.fieldByName("ColoreColonna")->index();
                g.scrollTo(g.model()->index(rCamion, cColore + 1));
                QCoreApplication::processEvents();
                // The rectangle is taken after the scrolling has been processed, otherwise the
                // pixel could belong to another cell.
                const QPoint dentro = g.visualRect(g.model()->index(rCamion, cColore + 1)).center();
                QCOMPARE(g.viewport()->grab().toImage().pixelColor(dentro), QColor(Qt::red));

                // The colour buttons work on the form's current record, so the row is selected
                // before each of them is clicked.
                selezionaCella(form, rCamion, "NomeCampo");
                clic(d, "ButtonColoreDefault");
                selezionaCella(form, rigaDelCampo(form, "STATUS"), "NomeCampo");
                // This click opens the colour dialog, which the second step answers while this
                // first step is still running. The next line therefore runs after the colour was
                // chosen.
                clic(d, "ButtonCambiaColore");
                scriviInCella(form, rigaDelCampo(form, "SIGLACONTAINER"), "Visibile", "0");
            }();
            clic(d, "ButtonChiudi");
            return 0;
        });
        script.then([&](QDialog& d) {
            auto* chooser = qobject_cast<QColorDialog*>(&d);
            // For another dialog the step just rejects it; the list of opened dialogs checked
            // later then shows which one it was.
            if (!chooser)
                return int(QDialog::Rejected);
            [&] {
                QCOMPARE(chooser->objectName(), QStringLiteral("ColorDialog1"));
                QCOMPARE(chooser->currentColor(), toQColor(clWindow));   // the row's colour: the grid's own
            }();
            chooser->setCurrentColor(QColor(0, 128, 255));
            return int(QDialog::Accepted);
        });
        personalizza(grid);
        QVERIFY(script.done());
        QCOMPARE(script.opened(), QStringList({"TPKBXGridForm", "QColorDialog"}));

        const QList<Riga> r = righe();
        auto riga = [&](const QString& nome) {
            return *std::find_if(r.begin(), r.end(), [&](const Riga& x) { return x.nomeCampo == nome; });
        };
        // Going back to the default colour stores NULL, not the number of the window colour.
        QVERIFY(riga("CAMION").coloreColonna.isNull());
        // Red 0, green 128 and blue 255 become 0x00FF8000, blue in the high byte.
        QCOMPARE(riga("STATUS").coloreColonna.toInt(), 0x00FF8000);
        QCOMPARE(riga("SIGLACONTAINER").visibile, 0);
        QCOMPARE(grid.column(camion).color(), grid.color());
        // Without a colour of its own the model returns no background at all, and the view paints
        // the cell as usual.
        QVERIFY(!grid.model()->data(grid.model()->index(0, camion + 1), Qt::BackgroundRole).isValid());
        QCOMPARE(grid.column(gridtest::colonnaDi(grid, "STATUS")).color(), ColorValue(0x00FF8000));
        const int sigla = gridtest::colonnaDi(grid, "SIGLACONTAINER");
        QVERIFY(grid.isColumnHidden(sigla + 1));
        QVERIFY(!grid.column(sigla).visible());
        // Hidden columns stay stored as hidden.
        lista.chiudi();
        QCOMPARE(righe(), r);
    }

    void aspettoBaseThrowsTheStoredLayoutAway_data()
    {
        QTest::addColumn<int>("risposta");
        QTest::newRow("OK") << int(TAvKBXGrForm::RisultatoOK);
        QTest::newRow("Cancel") << int(TAvKBXGrForm::RisultatoCancel);
        // -1 matches neither button and makes the test dismiss the warning with Escape, which must
        // count as a refusal.
        QTest::newRow("closed") << -1;
    }

    void aspettoBaseThrowsTheStoredLayoutAway()
    {
        QFETCH(int, risposta);
        primaSessione();
        // The statements up to the next UPDATE of NOMECOLONNA move STATUS from position 19 to 0.
        // Adding 100 first keeps rows still to be moved apart from those already placed: ID goes
        // 0, 100, 1, while NOTE goes 23, 123 and back to 23.
        m_ditta.exec("UPDATE STOASP1 SET POSIZIONE=POSIZIONE+100");
        m_ditta.exec("UPDATE STOASP1 SET POSIZIONE=0 WHERE NOMECAMPO='STATUS'");
        m_ditta.exec("UPDATE STOASP1 SET POSIZIONE=POSIZIONE-100+1 WHERE POSIZIONE>=100 AND POSIZIONE<100+19");
        m_ditta.exec("UPDATE STOASP1 SET POSIZIONE=POSIZIONE-100 WHERE POSIZIONE>=100");
        m_ditta.exec("UPDATE STOASP1 SET NOMECOLONNA='Stato', LARGHEZZA=33 WHERE NOMECAMPO='STATUS'");
        // A stored 2 is read as descending, as the ORDER BY checked after the opening shows.
        m_ditta.exec("UPDATE STOASP1 SET ORDINAMENTO=2 WHERE NOMECAMPO='NUMEROLOTTO'");
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        bool ripristinoAllaChiusura = false;
        // Wraps the list's own handler to note whether the grid's reset flag is on when the query
        // closes. The earlier handler is captured by value and still called, so the list's normal
        // closing work is not lost.
        lista.QueryLottiPel.beforeClose = [&, prima = lista.QueryLottiPel.beforeClose](DataSet& d) {
            ripristinoAllaChiusura = grid.RipristinoInCorso;
            prima(d);
        };
        lista.mostra();
        lista.apri();
        QCOMPARE(grid.column(0).title(), QStringLiteral("Stato"));
        QCOMPARE(lista.sqlAllApertura.last(), QStringLiteral("ORDER BY LOTTIPEL.NUMEROLOTTO DESC"));
        const QList<Riga> prima = righe();

        int righeNelForm = -1;
        QString titoloNelForm;
        lptest::ModalScript script;
        script.then([&](QDialog& d) {
            TPKBXGridForm& form = formDi(d);
            // The warning opens inside this click and is answered by the second step. The lines
            // after it see the form as the answer left it, still open.
            clic(d, "ButtonAspettoBase");
            righeNelForm = form.QueryAspetto.recordCount();
            form.QueryAspetto.first();
            titoloNelForm = form.QueryAspetto.fieldByName("NomeColonna")->asString();
            clic(d, "ButtonChiudi");
            return 0;
        });
        script.then([&](QDialog& d) {
            auto* avviso = qobject_cast<TAvKBXGrForm*>(&d);
            if (!avviso)
                return 0;
            [&] {
                QCOMPARE(avviso->windowTitle(), QStringLiteral("Avviso"));
                QCOMPARE(avviso->Label1->text(),
                         QStringLiteral("ATTENZIONE CON QUESTA OPERAZIONE SI PERDONO TUTTE LE PERSONALIZZAZIONI "
                                        "DELL'ASPETTO DELLA GRIGLIA.\nPREMERE CANCEL SE NON SI STA CAPENDO COSA SI STA FACENDO"));
                QVERIFY(avviso->ButtonOK->isDefault());
                QCOMPARE(avviso->ButtonCancel->text(), QStringLiteral("Cancel"));
            }();
            if (risposta == TAvKBXGrForm::RisultatoOK)
                QTest::mouseClick(avviso->ButtonOK, Qt::LeftButton);
            else if (risposta == TAvKBXGrForm::RisultatoCancel)
                QTest::mouseClick(avviso->ButtonCancel, Qt::LeftButton);
            else
                QTest::keyClick(avviso, Qt::Key_Escape);
            return avviso->result();
        });
        personalizza(grid);
        QVERIFY(script.done());
        // The flag must be off again whatever the answer, or a later close would still count as
        // part of a reset.
        QVERIFY(!grid.RipristinoInCorso);

        // Refused or dismissed, the reset leaves the stored rows, the form and the grid as they
        // were.
        if (risposta != TAvKBXGrForm::RisultatoOK) {
            QCOMPARE(righe(), prima);
            QCOMPARE(righeNelForm, 24);
            QCOMPARE(grid.column(0).title(), QStringLiteral("Stato"));
            return;
        }
        // After OK the query is closed while the reset flag is on, which tells this close from an
        // ordinary one that stores the layout on screen.
        QVERIFY(ripristinoAllaChiusura);
        const QList<Riga> dopo = righe();
        QCOMPARE(dopo.size(), 24);
        QCOMPARE(dopo[0].nomeCampo, QStringLiteral("ID"));
        // STATUS is back at its default position 19, with its field name as title instead of
        // "Stato".
        QCOMPARE(dopo[19].nomeCampo, QStringLiteral("STATUS"));
        QCOMPARE(dopo[19].nomeColonna, QStringLiteral("STATUS"));
        for (const Riga& r : dopo)
            QVERIFY(r.ordinamento.isNull());
        // The form still open was filled again with the new default rows, beginning with ID.
        QCOMPARE(righeNelForm, 24);
        QCOMPARE(titoloNelForm, QStringLiteral("ID"));
        QCOMPARE(grid.column(0).field()->fieldName(), QStringLiteral("ID"));
        QCOMPARE(grid.column(19).title(), QStringLiteral("STATUS"));
        QCOMPARE(lista.sqlAllApertura.last(), QStringLiteral("ORDER BY LOTTIPEL.ID"));
    }

    void rowsThatNoLongerFitAreSkippedAndRewritten()
    {
        primaSessione();
        // Two kinds of rows that do not fit: a name that is no field of the query, which also
        // leaves CAMION without a row, and below a second row for STATUS at position 99.
        m_ditta.exec("UPDATE STOASP1 SET NOMECAMPO='VECCHIO' WHERE NOMECAMPO='CAMION'");
        m_ditta.exec("INSERT INTO STOASP1 (CODICEPROGETTO, CODICESITUAZIONE, CODICEUTENTE, NOMECAMPO, LARGHEZZA,"
                     " POSIZIONE, NOMECOLONNA, VISIBILE) VALUES (527, 2, 1, 'STATUS', 50, 99, 'Fuori', 1)");
        m_ditta.exec("UPDATE STOASP1 SET NOMECOLONNA='Lotto' WHERE NOMECAMPO='NUMEROLOTTO'");
        ListaLotti lista(m_ditta);
        lista.apri();
        TKBXGrid& grid = *lista.GridLottiPel;
        QCOMPARE(grid.column(3).title(), QStringLiteral("Lotto"));
        // Without a usable row CAMION still appears, in its default place.
        QCOMPARE(grid.column(4).field()->fieldName(), QStringLiteral("CAMION"));
        lista.chiudi();
        const QList<Riga> r = righe();
        // The table held 25 rows; the close leaves one for each of the 24 columns, and the title
        // "Lotto" from the valid row survives.
        QCOMPARE(r.size(), 24);
        QCOMPARE(r[4].nomeCampo, QStringLiteral("CAMION"));
        QCOMPARE(r[3].nomeColonna, QStringLiteral("Lotto"));
    }

    void theLastSearchConditionIsAddedWhileTheListIsClosed()
    {
        ListaLotti lista(m_ditta);
        // The condition is set before the list is opened, so the first opening must already
        // include it.
        lista.GridLottiPel->UltimaCondizione = QStringLiteral("AND (ID <= 10)");
        lista.apri();
        // The index is the size of the base statement, so this is the first line added after it.
        QCOMPARE(lista.sqlAllApertura.at(ListaLotti::kSqlLotti.size()), QStringLiteral("AND (ID <= 10)"));
        QCOMPARE(lista.QueryLottiPel.recordCount(), 10);
    }

    void withMemoryDisabledThePositiveRowsStayAsTheyWere()
    {
        // A first session moves CAMION to the front.
        {
            ListaLotti lista(m_ditta);
            lista.apri();
            // Moving the field in the query moves its column, so no mouse drag is needed here.
            lista.QueryLottiPel.fieldByName("CAMION")->setIndex(0);
            lista.chiudi();
        }
        const QList<Riga> positive = righe(2);
        QCOMPARE(positive[0].nomeCampo, QStringLiteral("CAMION"));
        m_ditta.exec("INSERT INTO TABX (NOME, TESTO, UTENTE) VALUES ('DisabilitaMemPosGriglie', '1', 1)");
        // Two sessions are needed: the second finds the rows of situation -2 already narrowed by
        // the first. It must start again from the situation 2 widths, so a width of 80 ends at 40
        // both times and not at 20.
        for (int sessione = 0; sessione < 2; ++sessione) {
            ListaLotti lista(m_ditta);
            lista.mostra();
            lista.apri();
            TKBXGrid& grid = *lista.GridLottiPel;
            // While the memory is disabled the layout is kept under the negated code, and
            // Situazione() still gives the positive one.
            QCOMPARE(grid.CodiceSituazione(), -2);
            QCOMPARE(grid.Situazione(), 2);
            QCOMPARE(grid.column(0).field()->fieldName(), QStringLiteral("CAMION"));
            QCOMPARE(grid.column(1).width(), positive[1].larghezza);   // not the width of the last session
            // The rows of situation -2 are there as soon as the list is open, before its close.
            QCOMPARE(righe(-2).size(), 24);
            grid.setFocus();
            grid.setSelectedIndex(1);
            QTest::keyClick(&grid, Qt::Key_F9);
            lista.chiudi();
            // F9 halved the width in the working rows of situation -2, while the check below shows
            // that situation 2 was not written.
            QCOMPARE(righe(-2)[1].larghezza, positive[1].larghezza / 2);
            QCOMPARE(righe(2), positive);
        }
    }
};

// Supplies a main with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestAspetto)
#include "tst_aspetto.moc"
