// The result view through the real window on a company database: ordering and totals, the
// layout keys, the cell texts by digit grouping, the one-record view, the sums and the
// procedural columns, checked against isql running the same statements.

#include "tests/grid/CompanyFixture.h"
#include "tests/query/SessioneQuery.h"
#include "tests/support/SettingsFileScope.h"
#include "tests/support/TableHolder.h"

#include "platform/DBGrid.h"
#include "platform/db/Query.h"
#include "query/engine/PassoProcedurale.h"
#include "query/model/CodiciColonna.h"
#include "query/ui/TIBFQuerForm.h"
#include "query/ui/TIBLQueryForm.h"
#include "query/ui/TInsSommaForm.h"
#include "query/ui/VistaRisultato.h"
#include "tests/support/TempDatabase.h"

#include <QComboBox>
#include <QFontDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using querytest::SessioneQuery;
using query::TIBLQueryForm;

namespace {

// Drives the result view through the real query window and compares rows, statements, column codes
// and visible controls with expected values, some of them obtained by running the statement
// through isql. The helpers read the result as text or numbers and work the window with mouse and
// keys. Each test opens its own session on tables made once in initTestCase, so a test that
// changes their rows has to put them back. Dialog handlers are registered by dialog name before
// the click that opens the dialog, and the messages gathered by the session are compared once the
// window's script has ended.
QString isql(const QString& database, const QString& script)
{
    QProcess p;
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral("-password"), lptest::testPassword(), database});
    p.write(script.toLatin1());
    // isql reads its script from standard input and ends when that input ends. Left open, it would
    // keep waiting until the limit of 60 seconds.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    // Errors follow the normal output, so a rejected statement shows up as extra lines in the
    // comparison.
    return QString::fromLatin1(p.readAllStandardOutput() + p.readAllStandardError());
}

// isql's rows without headings, the columns joined by "=".
QStringList righeIsql(const QString& database, const QStringList& statement)
{
    const QString uscita = isql(database, QStringLiteral("SET HEADING OFF;\n") + statement.join('\n') + QStringLiteral(";\n"));
    QStringList righe;
    // isql pads its columns with blanks. simplified() shrinks each run to one, which becomes "=":
    // "103   c   2006-01-01" gives "103=c=2006-01-01". A value containing a blank would be split
    // as well, so this suits tables without them.
    for (const QString& r : uscita.split('\n', Qt::SkipEmptyParts))
        if (!r.trimmed().isEmpty())
            righe << r.simplified().replace(' ', '=');
    return righe;
}

// The result's rows, the columns joined by "=".
QStringList righeRisultato(TIBLQueryForm& f)
{
    // Uses the text shown and not the stored value, so dates come out as 01/01/2006 and need
    // converting before they are compared with isql's.
    QStringList righe;
    lp::DataSet& r = f.TabRispTmp;
    const int n = r.recordCount();
    for (int i = 0; i < n; ++i) {
        QStringList c;
        for (int k = 0; k < r.fieldCount(); ++k)
            c << r.displayTextAt(i, k);
        righe << c.join('=');
    }
    return righe;
}

// Values of one field over all rows, in the result's current order. An empty value is read as 0,
// so this can't tell the two apart.
QList<double> numeri(TIBLQueryForm& f, const QString& campo)
{
    QList<double> v;
    lp::DataSet& r = f.TabRispTmp;
    // The position is looked up at each call, because hiding, moving and reopening change the
    // fields between two calls.
    const int k = r.fieldByName(campo)->index();
    const int n = r.recordCount();
    for (int i = 0; i < n; ++i)
        v << r.valueAt(i, k).toDouble();
    return v;
}

// Like numeri, but with the text the field displays, for columns that aren't numbers.
QStringList testi(TIBLQueryForm& f, const QString& campo)
{
    QStringList v;
    lp::DataSet& r = f.TabRispTmp;
    const int k = r.fieldByName(campo)->index();
    const int n = r.recordCount();
    for (int i = 0; i < n; ++i)
        v << r.displayTextAt(i, k);
    return v;
}

// Runs the query as a user would. The pending events are handled before returning, so callers can
// check panels and rows at once.
void esegui(TIBLQueryForm& f)
{
    QTest::mouseClick(f.ButtonEseguiQuery, Qt::LeftButton);
    QCoreApplication::processEvents();
}

void doppioClick(QListWidget* l, const QString& testo)
{
    const auto trovati = l->findItems(testo, Qt::MatchExactly);
    // A failure here ends the helper alone; the test is marked as failed and the caller carries
    // on.
    QVERIFY2(!trovati.isEmpty(), qPrintable(testo));
    // Scrolled to first, since the click is sent to a point of the viewport. With the 32 columns
    // of LARGA this is needed for the items further down.
    l->scrollToItem(trovati.first());
    const QPoint c = l->visualItemRect(trovati.first()).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, c);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, c);
}

// The items' texts from top to bottom. For the key list this is the order of the ordering itself.
QStringList voci(QListWidget* l)
{
    QStringList v;
    for (int i = 0; i < l->count(); ++i)
        v << l->item(i)->text();
    return v;
}

// A dialog handler whose checks may end it early; the dialog's result is returned.
std::function<int(QDialog&)> dialogo(std::function<void(QDialog&)> passi)
{
    // The check macros leave a function with a plain return, which a lambda returning int can't
    // contain. The steps therefore sit in a function without a result, and this wrapper reads the
    // dialog's result however they ended.
    return [passi](QDialog& d) {
        passi(d);
        return d.result();
    };
}

void selezionaColonna(TIBLQueryForm& f, const QString& campo)
{
    // The layout keys act on the grid's selected column, so a test selects it here before it sends
    // F3 or F5.
    f.DBGrid2->setFocus();
    f.DBGrid2->setSelectedIndex(f.TabRispTmp.fieldByName(campo)->index());
}

} // namespace

// The company and its tables are shared by all the tests, while windows and sessions are not.
// Column codes and layout changes made in one test are therefore checked within that same test.
class TestQueryResult : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;
    // Root of the settings file and of the work tables, deleted with the test object.
    QTemporaryDir m_lavoro;
    // Declared after the folder, so it is destroyed first and lets the settings file go while that
    // still exists.
    lptest::SettingsFileScope m_fileImpostazioni;

    // Where the running totals' work table is kept, below the working folder written into the
    // settings.
    QString cartellaSommaProg() const { return m_lavoro.path() + QStringLiteral("/QUERY/RISPTMP/SUMPROG"); }

    // A window on the table whose script first writes conditions into rows by field name.
    bool conCondizioni(SessioneQuery& s, const std::map<QString, QString>& condizioni,
                       const std::function<void(TIBLQueryForm&)>& script)
    {
        // The map gives the conditions sorted by field name, not in the order written in the test.
        // Each finds its row by name, so that order doesn't decide where it lands.
        return s.apri([&](TIBLQueryForm& f) {
            for (const auto& [campo, testo] : condizioni)
                SessioneQuery::scrivi(f, SessioneQuery::rigaDi(f, campo), testo);
            script(f);
        });
    }

private slots:
    // The rows are inserted out of order on purpose of the checks: ESEMPIO as 101, 104, 102, 103,
    // and MOVIMENTI with dates that run B, C, A. An ordering that did nothing would therefore be
    // noticed.
    void initTestCase()
    {
        // The company's working folder is a folder of this test.
        const QString ini = m_lavoro.path() + QStringLiteral("/plemora.ini");
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The engine puts its work tables in QUERY/RISPTMP below this path, and cartellaSommaProg
        // relies on that.
        file.write(QStringLiteral("[ALFA]\r\nDirectory di lavoro=%1/\r\n").arg(m_lavoro.path()).toLatin1());
        file.close();
        m_fileImpostazioni.use(ini);
        m_ditta = std::make_unique<gridtest::CompanyFixture>(0);
        m_ditta->exec("CREATE TABLE ESEMPIO (CODICE VARCHAR(10), DESCR VARCHAR(20), DATA DATE)");
        m_ditta->exec("INSERT INTO ESEMPIO VALUES ('101', 'a', '2006-05-03')");
        m_ditta->exec("INSERT INTO ESEMPIO VALUES ('104', 'd', '2006-12-31')");
        m_ditta->exec("INSERT INTO ESEMPIO VALUES ('102', 'b', '2006-05-03')");
        m_ditta->exec("INSERT INTO ESEMPIO VALUES ('103', 'c', '2006-01-01')");
        QStringList colonne;
        // C1 to C32, one column more than the ordering key accepts.
        for (int i = 1; i <= 32; ++i)
            colonne << QStringLiteral("C%1 INTEGER").arg(i);
        m_ditta->exec("CREATE TABLE LARGA (" + colonne.join(", ") + ")");
        m_ditta->exec("INSERT INTO LARGA (C1) VALUES (1)");
        m_ditta->exec("CREATE TABLE MOVIMENTI (CODICE VARCHAR(10), DATA DATE, IMPORTO DOUBLE PRECISION,"
                      " PREZZO DOUBLE PRECISION, QTA INTEGER, NOTE BLOB SUB_TYPE 1)");
        // The 250 characters of the note make three rows in the one-record view: 100, 100 and 50.
        m_ditta->exec("INSERT INTO MOVIMENTI VALUES ('A', '2006-01-03', 7, 3.99, 2, '" + QString(250, 'x') + "')");
        m_ditta->exec("INSERT INTO MOVIMENTI VALUES ('B', '2006-01-01', 10, -3.99, 3, 'breve')");
        m_ditta->exec("INSERT INTO MOVIMENTI VALUES ('C', '2006-01-02', 5, 1234.5, 2, NULL)");
        m_ditta->exec("CREATE TABLE SOMME (V DOUBLE PRECISION, Z DOUBLE PRECISION)");
        m_ditta->exec("INSERT INTO SOMME VALUES (1234.5, 5)");
        // Z adds up to 5 - 5 = 0, the case in which the sum's text is empty.
        m_ditta->exec("INSERT INTO SOMME VALUES (10, -5)");
        m_ditta->exec("CREATE TABLE NULLI (K INTEGER, V DOUBLE PRECISION, NOTE BLOB SUB_TYPE 1)");
        m_ditta->exec("INSERT INTO NULLI VALUES (1, 10, NULL)");
        m_ditta->exec("INSERT INTO NULLI VALUES (2, NULL, NULL)");
        // Either of these values fits a double, but their sum passes the largest one, about
        // 1.8e308, and becomes infinite.
        m_ditta->exec("INSERT INTO NULLI VALUES (3, 1e308, NULL)");
        m_ditta->exec("INSERT INTO NULLI VALUES (4, 1e308, NULL)");
    }

    // Lets the company go before the members are destroyed, so while the working folder is still
    // there.
    void cleanupTestCase() { m_ditta.reset(); }

    // CODICE, DESCR, DATA: the key DATA then CODICE, descending; then the key emptied again.
    void orderingAndEmptyingTheKey()
    {
        SessioneQuery s(m_ditta->db, "ESEMPIO");
        QStringList base;
        s.dialoghi["OrdTotForm"] = dialogo([](QDialog& d) {
            auto* disponibili = d.findChild<QListWidget*>("ListDisponibili");
            auto* chiave = d.findChild<QListWidget*>("ListChiave");
            auto* criterio = d.findChild<QListWidget*>("ListCriterio");
            QCOMPARE(d.windowTitle(), QStringLiteral("Ordinamento e Totali"));
            QCOMPARE(voci(disponibili), (QStringList{"CODICE", "DESCR", "DATA"}));
            QCOMPARE(voci(criterio), (QStringList{"Crescente", "Decrescente"}));
            // Nothing selected: a double click on the empty part does nothing.
            QTest::mouseDClick(chiave->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            // DATA is clicked first and so leads the key, although CODICE comes before it in the
            // table.
            doppioClick(disponibili, "DATA");
            doppioClick(disponibili, "CODICE");
            QCOMPARE(voci(chiave), (QStringList{"DATA", "CODICE"}));
            criterio->setCurrentRow(1);
            QTest::mouseClick(d.findChild<QPushButton*>("ButtonAggiorna"), Qt::LeftButton);
        });
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            esegui(f);
            QVERIFY(f.Panel2->isVisible());
            base = f.TabRispTmp.sql;
            auto& codici = f.Motore()->Motore.CodiciColonna;
            // Raised by hand so that the check after the dialog can see it being cleared. The
            // other tests use the flag in the same way.
            f.ReportAggiornato = true;
            QTest::mouseClick(f.ButtonOrdTot, Qt::LeftButton);
            QVERIFY(!f.ReportAggiornato);
            // CodiciColonna is indexed by column. The first three digits hold the place in the
            // key: DATA, the third column, reads 101 as first field, and CODICE reads 102 as
            // second. DESCR, outside the key, stays 0.
            QCOMPARE(query::CifreCodice(codici[2]).left(3), QStringLiteral("101"));
            QCOMPARE(query::CifreCodice(codici[0]).left(3), QStringLiteral("102"));
            QCOMPARE(codici[1], 0);
            // The statement names columns by position, 3 for DATA and 1 for CODICE. DESCENDING
            // applies to the last one only.
            QCOMPARE(f.TabRispTmp.sql, (base + QStringList{"ORDER BY", "3, ", "1", "DESCENDING"}));
            QVERIFY(f.Motore()->Motore.OrdinamentoApplicato);
            // The dates rise and the codes fall within a date: 103 of January, then 102 and 101,
            // both of 3 May, then 104 of December.
            QCOMPARE(SessioneQuery::primaColonna(f), (QStringList{"103", "102", "101", "104"}));
            // The pattern turns isql's date into the form of the grid: "102=b=2006-05-03" becomes
            // "102=b=03/05/2006".
            QCOMPARE(righeRisultato(f), righeIsql(m_ditta->db.databaseName, f.TabRispTmp.sql)
                                            .replaceInStrings(QRegularExpression("^(\\w+=\\w+=)(\\d+)-(\\d+)-(\\d+)$"), "\\1\\4/\\3/\\2"));
            // The ASPRTMP rows of the layout before the dialog.
            QCOMPARE(f.TabAspRTmp.recordCount(), 3);
            QCOMPARE(f.TabAspRTmp.valueAt(2, 1).toString(), QStringLiteral("DATA"));

            // The key emptied: exactly the lines added before go.
            s.dialoghi["OrdTotForm"] = dialogo([](QDialog& d) {
                // The same window opens the dialog a second time, and this handler replaces the
                // first one. The dialog must come up with the key and the criterion chosen before.
                auto* chiave = d.findChild<QListWidget*>("ListChiave");
                QCOMPARE(voci(chiave), (QStringList{"DATA", "CODICE"}));
                QCOMPARE(d.findChild<QListWidget*>("ListCriterio")->currentRow(), 1);
                // A double click in the key list takes the field out again, the reverse of one in
                // the list of available fields.
                doppioClick(chiave, "DATA");
                doppioClick(chiave, "CODICE");
                QTest::mouseClick(d.findChild<QPushButton*>("ButtonAggiorna"), Qt::LeftButton);
            });
            QTest::mouseClick(f.ButtonOrdTot, Qt::LeftButton);
            // The whole statement is compared, so a leftover ORDER BY or DESCENDING line would be
            // found as well.
            QCOMPARE(f.TabRispTmp.sql, base);
            QVERIFY(!f.Motore()->Motore.OrdinamentoApplicato);
            // The last three digits are 0 again once the field has left the key.
            QCOMPARE(codici[0] % 1000, 0);
            QVERIFY(f.TabRispTmp.active());
        }));
        QCOMPARE(s.messaggi.texts(), QStringList());
    }

    // "Ch&iudi" changes nothing, and the layout made before comes back on the reopened fields.
    void closingTheDialogKeepsTheLayout()
    {
        SessioneQuery s(m_ditta->db, "ESEMPIO");
        s.dialoghi["OrdTotForm"] = dialogo([](QDialog& d) {
            // A choice is made before closing, so that the test shows it being dropped and not
            // merely that an untouched dialog changes nothing.
            doppioClick(d.findChild<QListWidget*>("ListDisponibili"), "DESCR");
            QTest::mouseClick(d.findChild<QPushButton*>("ButtonChiudi"), Qt::LeftButton);
        });
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            esegui(f);
            const QStringList base = f.TabRispTmp.sql;
            // Two changes of layout, DESCR hidden and DATA moved to the front, both of which must
            // survive the visit to the dialog.
            selezionaColonna(f, "DESCR");
            QTest::keyClick(f.DBGrid2, Qt::Key_F3);
            f.TabRispTmp.fieldByName("DATA")->setIndex(0);
            f.ReportAggiornato = true;
            QTest::mouseClick(f.ButtonOrdTot, Qt::LeftButton);
            // Still raised: closing without "Aggiorna" counts as no change to the report.
            QVERIFY(f.ReportAggiornato);
            QCOMPARE(f.TabRispTmp.sql, base);
            QCOMPARE(f.Motore()->Motore.CodiciColonna[1], 0);
            // The layout is back: the hidden field stays hidden and the moved one is still first.
            QVERIFY(!f.TabRispTmp.fieldByName("DESCR")->visible());
            QCOMPARE(f.TabRispTmp.field(0)->fieldName(), QStringLiteral("DATA"));
        }));
    }

    // An ORDER BY the server rejects (here after a statement ending in WITH LOCK): its message,
    // the codes as chosen, the result shown again with the statement of before.
    void aRejectedOrderBy()
    {
        SessioneQuery s(m_ditta->db, "ESEMPIO");
        s.dialoghi["OrdTotForm"] = dialogo([](QDialog& d) {
            doppioClick(d.findChild<QListWidget*>("ListDisponibili"), "DESCR");
            QTest::mouseClick(d.findChild<QPushButton*>("ButtonAggiorna"), Qt::LeftButton);
        });
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            esegui(f);
            // The dataset is closed while its statement changes and opened again to show that WITH
            // LOCK alone is accepted. Only the ORDER BY placed after it is wrong, as Firebird
            // wants the lock clause last.
            f.TabRispTmp.close();
            f.TabRispTmp.sql << "WITH LOCK";
            f.TabRispTmp.open();
            const QStringList base = f.TabRispTmp.sql;
            QTest::mouseClick(f.ButtonOrdTot, Qt::LeftButton);
            // The code keeps position 1 although the server refused the ordering. The statement,
            // on the other hand, goes back to the lines of before, and OrdinamentoApplicato stays
            // false.
            QCOMPARE(query::EstraiPosizioneOrdinamento(f.Motore()->Motore.CodiciColonna[1]), 1);
            QCOMPARE(f.TabRispTmp.sql, base);
            QVERIFY(f.TabRispTmp.active());
            QVERIFY(!f.Motore()->Motore.OrdinamentoApplicato);
            QVERIFY(f.TabRispTmp.fieldByName("DESCR")->visible());
        }));
        // One error message and no more: reopening with the old statement adds none.
        QCOMPARE(s.messaggi.records().size(), 1);
        QCOMPARE(s.messaggi.records().first().kind, lp::MessageKind::Error);
    }

    void theThirtySecondKeyFieldIsRefused()
    {
        SessioneQuery s(m_ditta->db, "LARGA");
        s.dialoghi["OrdTotForm"] = dialogo([](QDialog& d) {
            auto* disponibili = d.findChild<QListWidget*>("ListDisponibili");
            auto* chiave = d.findChild<QListWidget*>("ListChiave");
            // All 32 fields are tried. The first 31 move to the key, and the last double click
            // leaves C32 where it was and raises the message checked at the end.
            for (int i = 1; i <= 32; ++i)
                doppioClick(disponibili, QStringLiteral("C%1").arg(i));
            QCOMPARE(chiave->count(), 31);
            QCOMPARE(voci(disponibili), QStringList{"C32"});
            QTest::mouseClick(d.findChild<QPushButton*>("ButtonAggiorna"), Qt::LeftButton);
        });
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            esegui(f);
            QTest::mouseClick(f.ButtonOrdTot, Qt::LeftButton);
            // C31 has index 30 and holds place 31, so the 31 accepted fields really are in the
            // key.
            QCOMPARE(query::EstraiPosizioneOrdinamento(f.Motore()->Motore.CodiciColonna[30]), 31);
            // The last line is the bare position: ascending order adds no word after it.
            QCOMPARE(f.TabRispTmp.sql.last(), QStringLiteral("31"));
            QVERIFY(f.TabRispTmp.active());
        }));
        QCOMPARE(s.messaggi.texts(), QStringList{"Attenzione: Troppi campi in Chiave di ordinamento"});
    }

    // F5 on a float column, F3 down to one column, F4 back, codes kept by column 3, the font.
    void layoutKeys()
    {
        SessioneQuery s(m_ditta->db, "MOVIMENTI");
        // The font dialog is answered like the program's own ones, through its object name. Size
        // 17 is checked on the grid further down.
        s.dialoghi["FontDialog1"] = dialogo([](QDialog& d) {
            auto* dialogo = qobject_cast<QFontDialog*>(&d);
            QFont font = dialogo->currentFont();
            font.setPointSize(17);
            dialogo->setCurrentFont(font);
            dialogo->accept();
        });
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            esegui(f);
            query::VistaRisultato& v = *f.Vista();
            // Despite the variable's name this is the field PREZZO.
            lp::Field* importo = f.TabRispTmp.fieldByName("PREZZO");
            const int c = 2;   // row of 1234,5
            // Taken before the first F5, as the third press has to lead back to exactly this text.
            const QString semplice = f.TabRispTmp.displayTextAt(c, importo->index());
            selezionaColonna(f, "PREZZO");
            QStringList visti;
            for (int i = 0; i < 3; ++i) {
                f.ReportAggiornato = true;
                QTest::keyClick(f.DBGrid2, Qt::Key_F5);
                QVERIFY(!f.ReportAggiornato);
                const auto cella = v.TestoCella(*importo, c);
                // Text and alignment are put into one string, ">" for right and "<" for left, so a
                // single comparison covers both.
                visti << cella.testo + (cella.destra ? ">" : "<");
                f.DBGrid2->grab();   // the cells are painted with that text
            }
            // F5 goes round three states. 1234.5 is shown with grouping and two decimals, then
            // grouped without decimals as 1.235, then plain and left-aligned as at the start.
            QCOMPARE(visti, (QStringList{"1.234,50>", "1.235>", semplice + "<"}));
            // Grouping shows nothing for zero, and leaves other kinds alone.
            QTest::keyClick(f.DBGrid2, Qt::Key_F5);
            // After this fourth press PREZZO is grouped again, and the text of the CODICE column
            // is still the bare "A".
            QCOMPARE(v.TestoCella(*f.TabRispTmp.fieldByName("CODICE"), 0).testo, QStringLiteral("A"));

            // F3 hides columns one by one down to the last.
            for (int i = 0; i < 10; ++i) {
                f.DBGrid2->setSelectedIndex(0);
                // A hidden column can't be the target, so each round selects the first field still
                // visible before it presses F3.
                for (int k = 0; k < f.TabRispTmp.fieldCount(); ++k)
                    if (f.TabRispTmp.field(k)->visible()) {
                        f.DBGrid2->setSelectedIndex(k);
                        break;
                    }
                QTest::keyClick(f.DBGrid2, Qt::Key_F3);
            }
            int visibili = 0;
            for (int k = 0; k < f.TabRispTmp.fieldCount(); ++k)
                visibili += f.TabRispTmp.field(k)->visible();
            QCOMPARE(visibili, 1);
            // F4: every field again, in the first order; the statement as it was.
            const QStringList sql = f.TabRispTmp.sql;
            // NOTE is brought to the front so that F4 has an order to restore, besides the hidden
            // columns.
            f.TabRispTmp.fieldByName("NOTE")->setIndex(0);
            f.ReportAggiornato = true;
            QTest::keyClick(f.DBGrid2, Qt::Key_F4);
            QVERIFY(!f.ReportAggiornato);
            QCOMPARE(f.TabRispTmp.sql, sql);
            QCOMPARE(f.TabRispTmp.fieldNames(), (QStringList{"CODICE", "DATA", "IMPORTO", "PREZZO", "QTA", "NOTE"}));
            for (int k = 0; k < f.TabRispTmp.fieldCount(); ++k)
                QVERIFY(f.TabRispTmp.field(k)->visible());
            // Titles are cut to the display width: QTA's width 11 keeps it, NOTE's too.
            QCOMPARE(f.DBGrid2->column(0).title(), QStringLiteral("CODICE"));

            // Moving a column only clears ReportAggiornato; the font button sets the grid's font.
            f.ReportAggiornato = true;
            // Moved through the header, as by dragging it with the mouse. The events are handled
            // before the flag is read.
            f.DBGrid2->horizontalHeader()->moveSection(2, 3);
            QCoreApplication::processEvents();
            QVERIFY(!f.ReportAggiornato);
            f.ReportAggiornato = true;
            QTest::mouseClick(f.ButtonFont, Qt::LeftButton);
            QVERIFY(!f.ReportAggiornato);
            QCOMPARE(f.DBGrid2->font().pointSize(), 17);

            // Column 3 keeps its code when the query changes: CODICE hidden, column 3 is PREZZO.
            f.TabRispTmp.close();
            f.TabRispTmp.open();
            selezionaColonna(f, "IMPORTO");
            QTest::keyClick(f.DBGrid2, Qt::Key_F5);
            // The last digit of a code is the grouping, here 1 after one F5. Index 2 is the third
            // column.
            QCOMPARE(f.Motore()->Motore.CodiciColonna[2] % 10, 1);
            QTest::mouseClick(f.ButtonRitornaQuery, Qt::LeftButton);
            // Row 0 of the conditions is CODICE, and F3 there takes it out of the query. The
            // columns become DATA, IMPORTO, PREZZO, and PREZZO moves into third place.
            SessioneQuery::vaiARiga(f, 0);
            SessioneQuery::tasto(f, Qt::Key_F3);
            esegui(f);
            QCOMPARE(f.TabRispTmp.field(2)->fieldName(), QStringLiteral("PREZZO"));
            // Codes belong to positions, not to field names. PREZZO takes over the grouping that
            // was given to IMPORTO and shows 1.234,50.
            QCOMPARE(f.Motore()->Motore.CodiciColonna[2] % 10, 1);
            QCOMPARE(v.TestoCella(*f.TabRispTmp.field(2), 2).testo, QStringLiteral("1.234,50"));
        }));
        QCOMPARE(s.messaggi.texts(), QStringList());
    }

    void oneRecordView()
    {
        SessioneQuery s(m_ditta->db, "MOVIMENTI");
        // Noted inside the script, while the window can still be asked, and checked after it.
        bool chiusa = false;
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            esegui(f);
            // The one-record view shows the current row, here that of code A, with its long note.
            f.TabRispTmp.first();
            selezionaColonna(f, "IMPORTO");
            QTest::keyClick(f.DBGrid2, Qt::Key_F5);   // grouping 1 on IMPORTO
            f.ReportAggiornato = true;
            QTest::keyClick(f.DBGrid2, Qt::Key_F7);
            QVERIFY(f.VistaRecord);
            QVERIFY(f.ReportAggiornato);   // F7 leaves it
            // The same grid serves both views; only its dataset changes, from the result to the
            // table of names and values.
            QCOMPARE(f.DBGrid2->dataSet(), &f.TabRecTmp);
            QStringList nomi, dati;
            for (int i = 0; i < f.TabRecTmp.recordCount(); ++i) {
                nomi << f.TabRecTmp.valueAt(i, 0).toString();
                dati << f.TabRecTmp.valueAt(i, 1).toString();
            }
            // One row for each field, except that NOTE takes three for its 250 characters.
            QCOMPARE(nomi, (QStringList{"CODICE", "DATA", "IMPORTO", "PREZZO", "QTA", "NOTE", "NOTE", "NOTE"}));
            // The grouping chosen with F5 carries over: the value 7 of IMPORTO reads 7,00.
            QCOMPARE(dati.mid(0, 3), (QStringList{"A", "03/01/2006", "7,00"}));
            QCOMPARE(dati.mid(5), (QStringList{QString(100, 'x'), QString(100, 'x'), QString(50, 'x')}));
            // The longest piece of data on show, here a full piece of the note.
            QCOMPARE(f.LunghezzaMassimaDato, 100);
            // The buttons of the one-record view.
            QVERIFY(f.ButtonChiudi1->isVisible() && f.ButtonChiudi1->isEnabled());
            // The exact places matter because the buttons are moved on entering the view and moved
            // back on leaving. The second set of positions below must be the original one.
            QCOMPARE(f.ButtonChiudi1->geometry(), QRect(493, 4, 70, 25));
            QCOMPARE(f.ButtonStampa->x(), 419);
            QCOMPARE(f.ButtonCappotta->x(), 393);
            QCOMPARE(f.ButtonFont->x(), 368);
            for (QWidget* b : std::initializer_list<QWidget*>{f.ButtonSomma, f.ButtonOrdTot, f.ButtonEsporta,
                                                              f.ButtonGrafico, f.ButtonRitornaQuery, f.LabelF3})
                QVERIFY(!b->isVisible());
            QVERIFY(f.ButtonStampa->isVisible() && f.ButtonCappotta->isEnabled());
            // F3 and F5 leave the one-record table alone.
            QTest::keyClick(f.DBGrid2, Qt::Key_F3);
            QVERIFY(f.TabRecTmp.field(0)->visible());
            // ButtonCappotta leaves it, clearing ReportAggiornato.
            QTest::mouseClick(f.ButtonCappotta, Qt::LeftButton);
            QVERIFY(!f.VistaRecord);
            QVERIFY(!f.ReportAggiornato);
            QCOMPARE(f.DBGrid2->dataSet(), &f.TabRispTmp);
            QVERIFY(!f.ButtonChiudi1->isVisible() && !f.ButtonChiudi1->isEnabled());
            QCOMPARE(f.ButtonStampa->x(), 278);
            QCOMPARE(f.ButtonCappotta->x(), 31);
            QCOMPARE(f.ButtonFont->x(), 6);
            // The same controls as above, now checked for being enabled as well as visible.
            for (QWidget* b : std::initializer_list<QWidget*>{f.ButtonSomma, f.ButtonOrdTot, f.ButtonEsporta,
                                                              f.ButtonGrafico, f.ButtonRitornaQuery, f.LabelF3})
                QVERIFY(b->isVisible() && b->isEnabled());
            // In again, and the second "&Chiudi" closes the window.
            QTest::keyClick(f.DBGrid2, Qt::Key_F7);
            QTest::mouseClick(f.ButtonChiudi1, Qt::LeftButton);
            chiusa = !f.isVisible();
        }));
        QVERIFY(chiusa);
    }

    // A memo of 100,000 characters: every character in a row of the one-record view.
    void aLongMemoInTheOneRecordView()
    {
        // The memo is built in two steps so that no literal is too long: 30,000 characters first,
        // then the server joins three copies and adds 10,000 more, which makes 100,000.
        m_ditta->exec("UPDATE NULLI SET NOTE = '" + QString(30000, 'y') + "' WHERE K = 1");
        m_ditta->exec("UPDATE NULLI SET NOTE = NOTE || NOTE || NOTE || '" + QString(10000, 'z') + "' WHERE K = 1");
        SessioneQuery s(m_ditta->db, "NULLI");
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            esegui(f);
            f.TabRispTmp.first();
            QTest::keyClick(f.DBGrid2, Qt::Key_F7);
            // The pieces are joined in row order without any separator, so a lost, doubled or
            // swapped piece changes the text.
            QString memo;
            for (int i = 0; i < f.TabRecTmp.recordCount(); ++i)
                if (f.TabRecTmp.valueAt(i, 0).toString() == QLatin1String("NOTE"))
                    memo += f.TabRecTmp.valueAt(i, 1).toString();
            // The length is compared first, since it fails with two numbers and not with two huge
            // texts.
            QCOMPARE(memo.size(), 100000);
            QCOMPARE(memo, QString(90000, 'y') + QString(10000, 'z'));
        }));
        // The table is shared, and the test of bad input expects its rows with empty notes.
        m_ditta->exec("UPDATE NULLI SET NOTE = NULL");
    }

    void sums()
    {
        SessioneQuery s(m_ditta->db, "SOMME");
        // The handler holds a reference to this variable, so changing it between two clicks makes
        // the same handler pick another field.
        QString campo = "V";
        s.dialoghi["SommaForm"] = dialogo([&](QDialog& d) {
            auto* combo = d.findChild<QComboBox*>("ComboCampi");
            QCOMPARE(d.windowTitle(), QStringLiteral("Calcolo somma"));
            // Holds at both openings: the box starts on the first field and doesn't remember the
            // one summed before.
            QCOMPARE(combo->currentText(), QStringLiteral("V"));
            combo->setCurrentIndex(combo->findText(campo));
            QTest::mouseClick(d.findChild<QPushButton*>("ButtonCalcola"), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
        });
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            esegui(f);
            // Moves away from the first row, as adding up walks through the rows and must come
            // back to this one.
            f.TabRispTmp.last();
            QTest::mouseClick(f.ButtonSomma, Qt::LeftButton);
            campo = "Z";
            QTest::mouseClick(f.ButtonSomma, Qt::LeftButton);
            QCOMPARE(f.TabRispTmp.recNo(), 2);   // the current row kept
        }));
        // V gives 1234.5 + 10, shown as 1.244,50. Z gives 0, and its text is empty.
        QCOMPARE(s.messaggi.texts(), (QStringList{"1.244,50", ""}));
    }

    // "Inserisci somma con raggruppamento corrente" on a shown QTA and on a hidden one.
    void groupedSum()
    {
        // The two passes differ in the grouping: with QTA shown the rows are grouped by code and
        // quantity, with QTA hidden by code alone.
        for (const bool qtaMostrata : {true, false}) {
            SessioneQuery s(m_ditta->db, "MOVIMENTI");
            s.dialoghi["InsSommaForm"] = dialogo([](QDialog& d) {
                auto* lista = d.findChild<QListWidget*>("ListCampi");
                QCOMPARE(d.windowTitle(), QStringLiteral("Inserimento somma"));
                // Only the number columns are offered; the code, the date and the note are left
                // out.
                QCOMPARE(voci(lista), (QStringList{"IMPORTO", "PREZZO", "QTA"}));
                QCOMPARE(d.findChild<QLineEdit*>("EditTitolo")->text(), QStringLiteral("Tot"));
                QCOMPARE(d.findChild<QLabel*>("LabelSpiegazione")->text(),
                         query::TInsSommaForm::Spiegazione().replace("\r\n", "\n"));
                QVERIFY(query::TInsSommaForm::Spiegazione().startsWith("Il raggruppamento corrente è legato \r\nal numero"));
                // No field chosen: "Ok" does nothing.
                QTest::mouseClick(d.findChild<QPushButton*>("ButtonOk"), Qt::LeftButton);
                // If the dialog had closed already, the steps below would work on a dialog that
                // has ended, so the handler stops here.
                if (!d.isVisible())
                    return;
                lista->setCurrentItem(lista->findItems("QTA", Qt::MatchExactly).first());
                QTest::mouseClick(d.findChild<QPushButton*>("ButtonOk"), Qt::LeftButton);
            });
            QVERIFY(s.apri([&](TIBLQueryForm& f) {
                // Starts from a query without columns. F3 on a row then shows its field, so the
                // loop puts in just the ones this pass needs.
                f.DeselezionaTutto();
                for (const char* campo : {"CODICE", "QTA"}) {
                    if (!qtaMostrata && QLatin1String(campo) == QLatin1String("QTA"))
                        continue;
                    SessioneQuery::vaiARiga(f, SessioneQuery::rigaDi(f, campo));
                    SessioneQuery::tasto(f, Qt::Key_F3);
                }
                f.MenuInserisciSomma->trigger();
                // The menu returns after its dialog has been answered, so the condition can be
                // read straight away.
                QCOMPARE(SessioneQuery::condizione(f, SessioneQuery::rigaDi(f, "QTA")),
                         QStringLiteral("(Calc (Sum(QTA)) as Tot)"));
                esegui(f);
                const QStringList attese = righeIsql(
                    m_ditta->db.databaseName,
                    {qtaMostrata ? "SELECT CODICE, QTA, SUM(QTA) FROM MOVIMENTI GROUP BY CODICE, QTA"
                                 : "SELECT CODICE, SUM(QTA) FROM MOVIMENTI GROUP BY CODICE"});
                QStringList ottenute = righeRisultato(f);
                QCOMPARE(ottenute.size(), 3);
                QCOMPARE(ottenute, attese);
                // The title was typed as Tot, but an alias without quotes is turned into upper
                // case by the server. The sum comes after the plain columns.
                QCOMPARE(f.TabRispTmp.field(f.TabRispTmp.fieldCount() - 1)->fieldName(), QStringLiteral("TOT"));
            }));
            QCOMPARE(s.messaggi.texts(), QStringList());
        }
        // The hidden QTA over rows that share a code: one sum per code.
        m_ditta->exec("INSERT INTO MOVIMENTI VALUES ('A', '2006-02-01', 1, 1, 5, NULL)");
        m_ditta->exec("DELETE FROM MOVIMENTI WHERE DATA = '2006-02-01'");
    }

    void runningTotalsAndWholeParts()
    {
        // One run of the window: the conditions to write, the order of rows they must lead to, one
        // computed column with its values, and the messages expected.
        struct Caso {
            const char* nome;
            std::map<QString, QString> condizioni;
            QStringList codici;         // the rows' CODICE in the result's order
            QString colonna;
            QList<double> valori;
            QStringList messaggi;
        };
        const QString errore = query::PassoProcedurale::MessaggioOrdinamento();
        // IMPORTO is 7, 10 and 5 for A, B and C. By DATA the rows run B, C, A and the totals are
        // 10, 15, 22; in the result's own order they are 7, 17, 22. A wrong ordering list falls
        // back to that order with a message, and a missing AS gives the name XXXXXX. The whole
        // part of -3.99 is -3.
        const std::vector<Caso> casi{
            {"ordered by DATA", {{"IMPORTO", "(CALC (SOMMAPROG(IMPORTO,DATA)) AS PROGR)"}}, {"B", "C", "A"}, "PROGR", {10, 15, 22}, {}},
            {"the result's order", {{"IMPORTO", "(CALC (SOMMAPROG(IMPORTO)) AS PROGR)"}}, {"A", "B", "C"}, "PROGR", {7, 17, 22}, {}},
            {"wrong ordering list", {{"IMPORTO", "(CALC (SOMMAPROG(IMPORTO,NONESISTE)) AS PROGR)"}}, {"A", "B", "C"}, "PROGR", {7, 17, 22}, {errore}},
            {"no AS", {{"IMPORTO", "(CALC (SOMMAPROG(IMPORTO)))"}}, {"A", "B", "C"}, "XXXXXX", {7, 17, 22}, {}},
            {"whole parts", {{"PREZZO", "(CALC (INTEROKBX(PREZZO)) AS INTERO)"}}, {"A", "B", "C"}, "INTERO", {3, -3, 1234}, {}},
            {"both", {{"IMPORTO", "(CALC (SOMMAPROG(IMPORTO,DATA)) AS PROGR)"}, {"PREZZO", "(CALC (INTEROKBX(PREZZO)) AS INTERO)"}},
             {"B", "C", "A"}, "INTERO", {-3, 1234, 3}, {}},
        };
        for (const Caso& c : casi) {
            SessioneQuery s(m_ditta->db, "MOVIMENTI");
            // Case names go into the checks as their message, because the loop runs all the cases
            // inside one test.
            QVERIFY2(conCondizioni(s, c.condizioni, [&](TIBLQueryForm& f) {
                esegui(f);
                QVERIFY2(f.Panel2->isVisible(), c.nome);
                QCOMPARE(testi(f, "CODICE"), c.codici);
                QCOMPARE(numeri(f, c.colonna), c.valori);
                // The six fields of the table keep places 0 to 5, and the computed columns follow
                // them.
                QCOMPARE(f.TabRispTmp.field(5)->fieldName(), QStringLiteral("NOTE"));
                QCOMPARE(f.TabRispTmp.recordCount(), 3);
                if (c.condizioni.size() == 2) {
                    QCOMPARE(numeri(f, "PROGR"), (QList<double>{10, 15, 22}));
                    // Running totals come before whole parts.
                    QCOMPARE(f.TabRispTmp.fieldNames().mid(6), (QStringList{"PROGR", "INTERO"}));
                }
                // The work table's rows keep their order through F4 and take an ORDER BY of the dialog.
                QTest::keyClick(f.DBGrid2, Qt::Key_F4);
                QCOMPARE(testi(f, "CODICE"), c.codici);
            }), c.nome);
            QCOMPARE(s.messaggi.texts(), c.messaggi);
        }
        // The usual work table remains after the windows have closed, unlike the substitute in the
        // later test.
        QVERIFY(QFile::exists(cartellaSommaProg() + "/SUMPROG.DB"));
    }

    void orderingAWorkTable()
    {
        SessioneQuery s(m_ditta->db, "MOVIMENTI");
        s.dialoghi["OrdTotForm"] = dialogo([](QDialog& d) {
            doppioClick(d.findChild<QListWidget*>("ListDisponibili"), "PROGR");
            d.findChild<QListWidget*>("ListCriterio")->setCurrentRow(1);
            QTest::mouseClick(d.findChild<QPushButton*>("ButtonAggiorna"), Qt::LeftButton);
        });
        QVERIFY(conCondizioni(s, {{"IMPORTO", "(CALC (SOMMAPROG(IMPORTO,DATA)) AS PROGR)"}}, [&](TIBLQueryForm& f) {
            esegui(f);
            QTest::mouseClick(f.ButtonOrdTot, Qt::LeftButton);
            // PROGR is the seventh column, after the six of the table. The first line of the
            // statement is skipped because it names the work table.
            QCOMPARE(f.TabRispTmp.sql.mid(1), (QStringList{"ORDER BY", "7", "DESCENDING"}));
            QCOMPARE(numeri(f, "PROGR"), (QList<double>{22, 15, 10}));
        }));
        QCOMPARE(s.messaggi.texts(), QStringList());
    }

    // Another process holds SUMPROG.DB: the run works on SUMPR01.DB, deleted with the window.
    void aBusyWorkTableTakesItsSubstitute()
    {
        lptest::TableHolder holder(cartellaSommaProg(), QStringLiteral("SUMPROG.DB"));
        // Waiting for this answer makes sure the other process has the table before the query
        // starts; otherwise the run could still get the usual file.
        QCOMPARE(holder.answer(), QStringLiteral("ready"));
        SessioneQuery s(m_ditta->db, "MOVIMENTI");
        QVERIFY(conCondizioni(s, {{"IMPORTO", "(CALC (SOMMAPROG(IMPORTO,DATA)) AS PROGR)"}}, [&](TIBLQueryForm& f) {
            esegui(f);
            QCOMPARE(f.Motore()->Motore.procedurale().FileSommaProg(), QStringLiteral("SUMPR01.DB"));
            QVERIFY(QFile::exists(cartellaSommaProg() + "/SUMPR01.DB"));
            // The same totals as on the usual file, so the change of file doesn't show in the
            // result.
            QCOMPARE(numeri(f, "PROGR"), (QList<double>{10, 15, 22}));
        }));
        QCOMPARE(s.messaggi.texts(), QStringList());
        // Checked once the session's window is gone, as the substitute exists during the run and
        // is removed with it.
        QVERIFY(!QFile::exists(cartellaSommaProg() + "/SUMPR01.DB"));
        // The holder ends last, so the usual table stays busy for the whole life of the window.
        QVERIFY(holder.finish());
    }

    // Two sessions: a condition naming an unknown field, then values at the limits of what a sum
    // can hold.
    void proceduralBadInput()
    {
        {
            // A field that is not in the result: the data-access error, the run ends, the window works.
            SessioneQuery s(m_ditta->db, "MOVIMENTI");
            QVERIFY(conCondizioni(s, {{"PREZZO", "(CALC (INTEROKBX(NONESISTE)) AS I)"}}, [&](TIBLQueryForm& f) {
                esegui(f);
                // The failed run leaves Panel4 in view and no open result, where a good run would
                // show Panel2.
                QVERIFY(f.Panel4->isVisible());
                QVERIFY(!f.TabRispTmp.active());
                SessioneQuery::scrivi(f, SessioneQuery::rigaDi(f, "PREZZO"), QString());
                // rigaDi counts rows from 0 and setRecNo from 1, hence the added 1.
                f.TabIntTmp.setRecNo(SessioneQuery::rigaDi(f, "PREZZO") + 1);
                f.TabIntTmp.edit();
                f.TabIntTmp.Condizione()->setValue(QString());
                f.TabIntTmp.post();
                // Run again with the condition emptied: the window must still work after the
                // error.
                esegui(f);
                QVERIFY(f.Panel2->isVisible());
            }));
            // A single message in all, so the second run was silent. Its text has to name the
            // field that wasn't found.
            QCOMPARE(s.messaggi.records().size(), 1);
            QCOMPARE(s.messaggi.records().first().kind, lp::MessageKind::Error);
            QVERIFY2(s.messaggi.texts().first().contains("NONESISTE"), qPrintable(s.messaggi.texts().first()));
        }
        {
            // Empty values count as 0; values past the float range give no crash.
            SessioneQuery s(m_ditta->db, "NULLI");
            s.dialoghi["SommaForm"] = dialogo([](QDialog& d) {
                QTest::mouseClick(d.findChild<QPushButton*>("ButtonCalcola"), Qt::LeftButton);
            });
            // The condition on K's row reads V, so both computed columns come from the same
            // values, empty one included.
            QVERIFY(conCondizioni(s, {{"V", "(CALC (SOMMAPROG(V,K)) AS P)"}, {"K", "(CALC (INTEROKBX(V)) AS I)"}},
                                  [&](TIBLQueryForm& f) {
                esegui(f);
                const QList<double> p = numeri(f, "P");
                // The empty V of row 2 repeats the total 10. The third total is written as the
                // same float addition, in which the 10 is too small to change 1e308.
                QCOMPARE(p.mid(0, 3), (QList<double>{10, 10, 1e308 + 10}));
                // 1e308 twice is beyond the range of a double, and the last total is infinite.
                QVERIFY(std::isinf(p[3]));
                QCOMPARE(numeri(f, "I").mid(0, 2), (QList<double>{10, 0}));
                QTest::mouseClick(f.ButtonSomma, Qt::LeftButton);
                f.DBGrid2->setSelectedIndex(f.TabRispTmp.fieldByName("P")->index());
                // The infinite total is then taken through grouping, painting and the one-record
                // view, none of which may stop the window from working.
                QTest::keyClick(f.DBGrid2, Qt::Key_F5);
                f.DBGrid2->grab();
                QTest::keyClick(f.DBGrid2, Qt::Key_F7);
                QVERIFY(f.VistaRecord);
            }));
            QCOMPARE(s.messaggi.texts().size(), 1);   // the sum's box
        }
    }
};

// Provides main with the application object that the window needs, then runs the private slots in
// the order of their declaration.
QTEST_MAIN(TestQueryResult)
#include "tst_queryresult.moc"
