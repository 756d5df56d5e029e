// The chart dialog "Elaborazione grafici" of the query window ("&Grafico"): its controls and
// captions, the two messages of "&Visualizza", the series chooser and the two groups of chart
// types, the chart table GRAFTMP in sorted and original order (with substitutes while another
// user holds it), each template shown by the print engine in its window "STAMPA GRAFICO", and
// bad data in the result.

#include "tests/support/ModalScript.h"
#include "tests/engines/TabelleStampa.h"
#include "tests/grid/CompanyFixture.h"
#include "tests/query/SessioneQuery.h"
#include "tests/support/SettingsFileScope.h"

#include "grid/RadioGroup.h"
#include "output/engine/StampaCrystal.h"
#include "output/report/SceltaGrafico.h"
#include "output/ui/ButtonGraficoClick.h"
#include "output/ui/ButtonStampaClick.h"
#include "output/ui/TGraficoForm.h"
#include "platform/IniFile.h"
#include "platform/LocalTable.h"
#include "query/ui/TIBLQueryForm.h"
#include "tests/support/TableHolder.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using lp::TGraficoForm;
using query::TIBLQueryForm;
using querytest::SessioneQuery;

using lptest::TableHolder;

namespace {

// The tests compare these messages whole, so the \r inside kDati counts too.
const QString kCrw = QStringLiteral("ATTENZIONE: directory bin errata o CRW non inizializzato");
const QString kDati = QStringLiteral("Dati non sufficienti per la creazione del grafico!\rVerificare e correggere");
const QString kTipo = QStringLiteral("Selezionare il tipo grafico da visualizzare!");
const QString kPrima = QStringLiteral("Impostare prima i Campi relativi alle coordinate X e Y");

// Checks that the button can be reached before clicking, since a click on a hidden or disabled one
// would do nothing and the test would fail later for another reason. A failed check returns from
// this function only, not from the test that called it.
void clic(QAbstractButton* b)
{
    QVERIFY(b);
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(b->objectName()));
    const bool casella = qobject_cast<QRadioButton*>(b) != nullptr;
    // A radio button reacts on its mark and caption, not on its whole width, so the click goes
    // near the left edge; the null point means the centre for other buttons.
    QTest::mouseClick(b, Qt::LeftButton, {}, casella ? QPoint(6, b->height() / 2) : QPoint());
    QCoreApplication::processEvents();
}

// The user picks the item with the arrow keys of the closed list.
void scegli(QComboBox* c, const QString& testo)
{
    const int meta = c->findText(testo);
    QVERIFY2(meta >= 0, qPrintable(testo));
    c->setFocus();
    // One key a step, so the items in between become current for a moment: from no choice (-1) to
    // the item at 2 takes three Downs. The limit ends the loop when the list does not respond, and
    // the comparison after it reports that.
    for (int i = 0; i < 1000 && c->currentIndex() != meta; ++i)
        QTest::keyClick(c, c->currentIndex() < meta ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(c->currentIndex(), meta);
}

// Empties the box before typing, so an empty testo leaves it empty; the captions that the dialog
// filled in by itself are removed this way.
void digita(QLineEdit* e, const QString& testo)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, testo);
}

QStringList voci(const QComboBox* c)
{
    QStringList v;
    for (int i = 0; i < c->count(); ++i)
        v << c->itemText(i);
    return v;
}

QStringList voci(const QListWidget* l)
{
    QStringList v;
    for (int i = 0; i < l->count(); ++i)
        v << l->item(i)->text();
    return v;
}

// The click goes to the viewport because visualItemRect gives its coordinates. In a list with
// multiple selection a click toggles the item, so a second call with the same text would deselect
// it.
void selezionaInLista(QListWidget* l, const QString& testo)
{
    const auto trovati = l->findItems(testo, Qt::MatchExactly);
    QVERIFY2(!trovati.isEmpty(), qPrintable(testo));
    const QRect r = l->visualItemRect(trovati.first());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
}

// Looks by title among the visible windows, so one already closed but not yet destroyed is not
// found; null when there is none.
QWidget* finestraGrafico()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String("STAMPA GRAFICO"))
            return w;
    return nullptr;
}

void chiudiFinestreGrafico()
{
    // Searches again after each close instead of walking a saved list, since closing a window may
    // destroy it.
    for (QWidget* w = finestraGrafico(); w; w = finestraGrafico())
        w->close();
    QCoreApplication::processEvents();
}

} // namespace

// The database and its tables are made once and shared, while each test gets its own folder with
// settings, work directory and templates. A test builds a SessioneQuery on one table and passes a
// script to suGrafico, which reaches the dialog by way of the query window's buttons; what the
// dialog did is then read from its controls, the messages, the files and the open windows.
class TestChartDialog : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;
    // Owns the folder that m_ini, m_w and m_p point into; resetting it deletes everything the test
    // wrote.
    std::unique_ptr<QTemporaryDir> m_base;
    // m_w and m_p end with a slash, because file names are appended to them directly.
    QString m_ini, m_w, m_p, m_cwd;
    lptest::SettingsFileScope m_fileImpostazioni;   // PLEMORA_INI names m_ini in each test
    // An uncommon family and size, so that the dialog having them shows that it took them from the
    // query window.
    QFont m_fontFinestra{QStringLiteral("DejaVu Serif"), 11};

    QString cartellaGrafTmp() const { return m_w + QStringLiteral("QUERY/RISPTMP/GRAFTMP"); }

    // The records of the chart table, in the order they were written.
    QList<QVariantList> graftmp(const QString& file = QStringLiteral("GRAFTMP.DB")) const
    {
        lp::LocalTable t(cartellaGrafTmp(), file);
        // A table that cannot be opened gives one row with a marker, so that a comparison fails
        // showing the reason instead of finding a plausible empty table.
        if (!t.openExclusive())
            return {{QStringLiteral("<tabella non leggibile>")}};
        return t.rows(lp::RowOrder::Insertion);
    }

    QStringList fileGrafTmp() const
    {
        // Sorted by name, so whole lists can be compared: GRAFT01.DB comes before GRAFTMP.DB. A
        // folder that does not exist gives an empty list.
        return QDir(cartellaGrafTmp()).entryList({QStringLiteral("*.DB")}, QDir::Files, QDir::Name);
    }

    // Opens the window on the table, runs the query, opens the chart dialog and runs the script
    // in it; the script closes the dialog with "Ch&iudi" (or it is closed after).
    void suGrafico(SessioneQuery& s, const std::function<void(TIBLQueryForm&, TGraficoForm&)>& script)
    {
        // Set by the handler and checked at the end: if the dialog never opened, none of the
        // script's checks would run and the test would pass without having tested anything.
        bool visto = false;
        // The handler refers to this call's script and visto, so it is valid only until suGrafico
        // returns; another call on the same session replaces it.
        s.dialoghi[QStringLiteral("GraficoForm")] = [&](QDialog& d) {
            auto* g = qobject_cast<TGraficoForm*>(&d);
            if (!g)
                return int(QDialog::Rejected);
            visto = true;
            script(*qobject_cast<TIBLQueryForm*>(g->parentWidget()), *g);
            // A script that leaves the dialog open needs no closing step of its own.
            if (g->isVisible())
                clic(g->ButtonChiudi);
            return d.result();
        };
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            // The chart is made from a result, so the query runs first; when the result panel does
            // not appear the messages collected so far explain why.
            clic(f.ButtonEseguiQuery);
            QVERIFY2(f.Panel2->isVisible(), qPrintable(s.messaggi.texts().join('\n')));
            // Before the click that creates the dialog, because the dialog must find the font
            // already set on its parent.
            f.setFont(m_fontFinestra);
            clic(f.ButtonGrafico);
        }));
        QVERIFY(visto);
    }

    // x, y, a chart type of the enabled group, then "&Visualizza".
    static void visualizza(TGraficoForm& g, const QString& x, const QString& y, int tipo = 0)
    {
        // x goes before y, since a new x refills the y list and empties its choice. A box that
        // already shows the wanted field is left alone, so series chosen earlier are kept.
        if (g.EditDescrizione1->currentText() != x)
            scegli(g.EditDescrizione1, x);
        if (g.EditValore->currentText() != y)
            scegli(g.EditValore, y);
        // Only one of the two groups is enabled at a time: the first without series, the second
        // with them; tipo is an index in that one.
        TRadioGroup* gruppo = g.RadioGroup1->isEnabled() ? g.RadioGroup1 : g.RadioGroup2;
        clic(gruppo->Bottone(tipo));
        clic(g.ButtonVisualizza);
    }

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<gridtest::CompanyFixture>(0);
        // Columns of many types, to show which ones the dialog offers: NOTE, IMPORTO and GRANDE
        // are expected in neither list.
        m_ditta->exec("CREATE TABLE PROVA (CODICE VARCHAR(10), DESCR VARCHAR(40), QTA INTEGER, PREZZO DOUBLE PRECISION,"
                      " PESO DOUBLE PRECISION, SCONTO SMALLINT, DATA DATE, NOTE BLOB SUB_TYPE TEXT,"
                      " IMPORTO NUMERIC(15,2), GRANDE BIGINT)");
        // The values follow from the row number, so the tests can state them: row 3 is 'C3', 'voce
        // 3', 3, 3.5, 300, 3 and the third of the month.
        for (int i = 1; i <= 10; ++i)
            m_ditta->exec(QStringLiteral("INSERT INTO PROVA VALUES ('C%1', 'voce %1', %1, %1.5, %2, %1, '2026-01-%3',"
                                         " 'nota', 1.25, 7)")
                              .arg(i)
                              .arg(i * 100)
                              .arg(i, 2, 10, QLatin1Char('0')));
        m_ditta->exec("CREATE TABLE CINQUE (NOME VARCHAR(10), QTA INTEGER)");
        // Inserted out of alphabetical order, so a table written in the result's order can be told
        // from a sorted one.
        for (const char* n : {"e", "b", "d", "a", "c"})
            m_ditta->exec(QStringLiteral("INSERT INTO CINQUE VALUES ('%1', 1)").arg(QLatin1String(n)));
        m_ditta->exec("CREATE TABLE CENTOVENTI (NOME VARCHAR(10), QTA INTEGER)");
        // The names run down from n120 to n1 while QTA runs up, so order by name and order of rows
        // differ here too; 120 rows need a three-digit number.
        m_ditta->exec("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 120) DO BEGIN"
                      " INSERT INTO CENTOVENTI VALUES ('n' || (121 - :i), :i); i = i + 1; END END");
        m_ditta->exec("CREATE TABLE DIECIMILA (NOME VARCHAR(10), QTA INTEGER)");
        m_ditta->exec("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= 10000) DO BEGIN"
                      " INSERT INTO DIECIMILA VALUES ('k' || :i, :i); i = i + 1; END END");
        // One fault a row; badDataInTheResult refers to the rows by this order of insertion: long
        // text 0, empty value 1, huge values 2 and 3, empty name 4.
        m_ditta->exec("CREATE TABLE CATTIVI (NOME VARCHAR(60), VALORE DOUBLE PRECISION)");
        m_ditta->exec("INSERT INTO CATTIVI VALUES ('una descrizione molto più lunga di venti caratteri', 1)");
        m_ditta->exec("INSERT INTO CATTIVI VALUES ('vuoto', NULL)");
        m_ditta->exec("INSERT INTO CATTIVI VALUES ('enorme', 1e300)");
        m_ditta->exec("INSERT INTO CATTIVI VALUES ('negativo enorme', -1e300)");
        m_ditta->exec("INSERT INTO CATTIVI VALUES (NULL, 2)");
        lp::RegistraStampaQuery();
        lp::RegistraGraficoQuery();
        // Kept so that cleanup can go back to it after each test.
        m_cwd = QDir::currentPath();
    }

    void init()
    {
        m_base = std::make_unique<QTemporaryDir>();
        const QString b = m_base->path() + QLatin1Char('/');
        m_w = b + QStringLiteral("lavoro/");
        m_p = b + QStringLiteral("bin/");
        QVERIFY(QDir().mkpath(m_w));
        QVERIFY(QDir().mkpath(m_p + QStringLiteral("report")));
        // The templates are copied into the test's own program folder, so missingTemplate can
        // delete them without touching the originals.
        for (const QString& f : QDir(QStringLiteral(LP_TEMPLATE_DIR)).entryList(QDir::Files))
            QVERIFY(QFile::copy(QStringLiteral(LP_TEMPLATE_DIR "/") + f, m_p + QStringLiteral("report/") + f));
        m_ini = b + QStringLiteral("plemora.ini");
        // The settings file is named and filled here, before a test opens its first window, so
        // that the program finds this test's directories.
        m_fileImpostazioni.use(m_ini);
        lp::IniFile ini(m_ini);
        QVERIFY(ini.writeString("ALFA", "Directory di lavoro", m_w));
        QVERIFY(ini.writeString("ALFA", "Directory bin", m_p));
    }

    void cleanup()
    {
        // The chart windows stay open after the dialog closes; one left here would be found by
        // finestraGrafico in the next test.
        chiudiFinestreGrafico();
        // Before the folder is deleted, so that the process does not stay in a directory that is
        // about to go.
        QDir::setCurrent(m_cwd);
        m_base.reset();
    }

    void cleanupTestCase()
    {
        m_fileImpostazioni.restore();
        m_ditta.reset();
    }

    // The dialog at creation: captions, the x candidates in column order with no choice, the
    // groups' start states; choosing x fills the y candidates (numbers other than x) and the
    // axis captions. The engine is opened by the query window and again by the dialog.
    void controlsAtCreationAndTheAxes()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        // Set inside the script and used after it; -1 would make the check on the openings fail if
        // the script did not get that far.
        int aperture = -1;
        suGrafico(s, [&](TIBLQueryForm& f, TGraficoForm& g) {
            aperture = lp::AperturaMotoreCrystal();
            QCOMPARE(g.font().family(), QStringLiteral("DejaVu Serif"));
            QCOMPARE(g.font().pointSize(), 11);
            QCOMPARE(g.parentWidget(), &f);
            QCOMPARE(g.windowTitle(), QStringLiteral("Elaborazione grafici"));
            QCOMPARE(g.Label1->text(), QStringLiteral("Campo descrizione asse x:"));
            QCOMPARE(g.Label2->text(), QStringLiteral("Campo valori asse y:"));
            QCOMPARE(g.ButtonCampiValoriAggiuntivi->text(), QStringLiteral("&Campi valori aggiunti"));
            QCOMPARE(g.ButtonTitolo->text(), QStringLiteral("&Titolo grafico"));
            QCOMPARE(g.ButtonDescrAsseX->text(), QStringLiteral("Descrizione asse &x"));
            QCOMPARE(g.ButtonDescrAsseY->text(), QStringLiteral("Descrizione asse &y"));
            QCOMPARE(g.ButtonDescrAsseZ->text(), QStringLiteral("Descrizione asse &z"));
            QCOMPARE(g.RadioGroup1->title(), QStringLiteral("Tipo grafico (valori x/y)"));
            QCOMPARE(g.RadioGroup2->title(), QStringLiteral("Tipo grafico (valori x/y/z)"));
            QCOMPARE(g.RadioGroup3->title(), QStringLiteral("Orientamento"));
            QCOMPARE(g.RadioGroup4->title(), QStringLiteral("Ordinamento"));
            // The order matters as well as the words, because the index of an item decides the
            // template.
            QCOMPARE(g.RadioGroup1->Items(), (QStringList{"Normale", "Normale 3D", "A linee", "A barre", "A torta"}));
            QCOMPARE(g.RadioGroup2->Items(),
                     (QStringList{"Normale", "Normale 3D", "In pila", "In pila 3D", "Percentuali", "Percentuali 3D",
                                  "A linee", "Area", "A barre 3D", "A torta con torte a dim. fissa",
                                  "A torta con torte a dim. proporz."}));
            QCOMPARE(g.RadioGroup3->Items(), (QStringList{"Orizzontale", "Verticale"}));
            QCOMPARE(g.RadioGroup4->Items(), (QStringList{"Ordina", "Originale"}));
            QCOMPARE(g.RadioGroup1->Columns(), 2);
            QCOMPARE(g.RadioGroup2->Columns(), 2);
            QCOMPARE(g.ButtonVisualizza->text(), QStringLiteral("&Visualizza"));
            QCOMPARE(g.ButtonChiudi->text(), QStringLiteral("Ch&iudi"));
            QCOMPARE(g.ButtonOK->text(), QStringLiteral("OK"));
            QCOMPARE(g.ButtonCancel->text(), QStringLiteral("Cancel"));
            // No chart type is preselected, so "&Visualizza" cannot work before the user picks
            // one; orientation and order do start on their first item.
            QCOMPARE(g.RadioGroup1->ItemIndex(), -1);
            QVERIFY(g.RadioGroup1->isEnabled());
            QVERIFY(!g.RadioGroup2->isEnabled());
            QCOMPARE(g.RadioGroup3->ItemIndex(), 0);
            QCOMPARE(g.RadioGroup4->ItemIndex(), 0);
            QVERIFY(!g.ListBox1->isEnabled());
            QVERIFY(!g.ListBox2->isVisible());
            QVERIFY(!g.ButtonOK->isVisible());
            QVERIFY(!g.ButtonCancel->isVisible());
            // The text, whole number, floating-point and date columns are offered; the BLOB, the
            // NUMERIC and the BIGINT are not.
            QCOMPARE(voci(g.EditDescrizione1),
                     (QStringList{"CODICE", "DESCR", "QTA", "PREZZO", "PESO", "SCONTO", "DATA"}));
            QCOMPARE(g.EditDescrizione1->currentText(), QString());
            QCOMPARE(g.EditValore->count(), 0);
            scegli(g.EditDescrizione1, QStringLiteral("QTA"));
            // QTA is missing because it is the x now, CODICE, DESCR and DATA because they are not
            // numbers.
            QCOMPARE(voci(g.EditValore), (QStringList{"PREZZO", "PESO", "SCONTO"}));
            QCOMPARE(g.EditValore->currentText(), QString());
            // Choosing a field copies its name into the caption box of its axis; the y caption
            // stays empty until y is chosen.
            QCOMPARE(g.EditDescrAsseX->text(), QStringLiteral("QTA"));
            QCOMPARE(g.EditDescrAsseY->text(), QString());
            scegli(g.EditValore, QStringLiteral("PESO"));
            QCOMPARE(g.EditDescrAsseY->text(), QStringLiteral("PESO"));
            // A new x drops the chosen y and its caption, even though PESO is still among the
            // candidates; QTA comes back into the list because it is no longer the x.
            scegli(g.EditDescrizione1, QStringLiteral("DESCR"));
            QCOMPARE(voci(g.EditValore), (QStringList{"QTA", "PREZZO", "PESO", "SCONTO"}));
            QCOMPARE(g.EditDescrAsseX->text(), QStringLiteral("DESCR"));
            QCOMPARE(g.EditDescrAsseY->text(), QString());
            // The caption buttons move the focus to their boxes.
            for (auto [b, e] : {std::pair{g.ButtonTitolo, g.EditTitolo}, std::pair{g.ButtonDescrAsseX, g.EditDescrAsseX},
                                std::pair{g.ButtonDescrAsseY, g.EditDescrAsseY},
                                std::pair{g.ButtonDescrAsseZ, g.EditDescrAsseZ}}) {
                clic(b);
                QCOMPARE(QApplication::focusWidget(), e);
            }
        });
        // One opening by the query window and one by the dialog. The count is only bounded from
        // below because it runs for the whole process, and other tests may have opened the engine
        // before.
        QVERIFY(aperture >= 2);
        // One more query window and dialog: two more openings of the engine.
        suGrafico(s, [&](TIBLQueryForm&, TGraficoForm&) { QCOMPARE(lp::AperturaMotoreCrystal(), aperture + 2); });
        QVERIFY(s.messaggi.texts().isEmpty());
    }

    // The messages of missing choices; nothing is written.
    void missingChoices()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suGrafico(s, [&](TIBLQueryForm&, TGraficoForm& g) {
            // Six refused clicks follow, each with one message: without x, with x only, and then
            // with x and y but no chart type. Both buttons are tried in the first two states, as
            // they answer differently.
            clic(g.ButtonVisualizza);
            clic(g.ButtonCampiValoriAggiuntivi);
            scegli(g.EditDescrizione1, QStringLiteral("DESCR"));
            clic(g.ButtonVisualizza);
            clic(g.ButtonCampiValoriAggiuntivi);
            QVERIFY(!g.ListBox2->isVisible());
            scegli(g.EditValore, QStringLiteral("QTA"));
            clic(g.ButtonVisualizza);
            // With series the x/y/z group is the one that needs a choice.
            clic(g.RadioGroup1->Bottone(0));
            clic(g.ButtonCampiValoriAggiuntivi);
            selezionaInLista(g.ListBox2, QStringLiteral("PESO"));
            clic(g.ButtonOK);
            // Accepting series cancels the type chosen in the x/y group, so the next "&Visualizza"
            // asks for a type again although one had been clicked.
            QCOMPARE(g.RadioGroup1->ItemIndex(), -1);
            clic(g.ButtonVisualizza);
        });
        // In order of the clicks: kDati from "&Visualizza" and kPrima from the series button,
        // twice, then kTipo without series and kTipo with them.
        QCOMPARE(s.messaggi.texts(), (QStringList{kDati, kPrima, kDati, kPrima, kTipo, kTipo}));
        QVERIFY(!finestraGrafico());
        // The refusals come before the chart table is created, so not even an empty file is there.
        QVERIFY(fileGrafTmp().isEmpty());
    }

    // The chooser: its place and contents, OK with series (x/y/z group, 30 records on 10 rows),
    // OK with nothing selected and a changed x (back to the x/y group), Cancel (nothing changes),
    // a changed y (series emptied).
    void seriesChooserAndTheTwoGroups()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suGrafico(s, [&](TIBLQueryForm&, TGraficoForm& g) {
            scegli(g.EditDescrizione1, QStringLiteral("DESCR"));
            scegli(g.EditValore, QStringLiteral("QTA"));
            clic(g.ButtonCampiValoriAggiuntivi);
            QVERIFY(g.ListBox2->isVisible());
            QCOMPARE(g.ListBox2->geometry(), QRect(8, 91, 225, 200));
            QCOMPARE(g.ListBox2->selectionMode(), QAbstractItemView::MultiSelection);
            // The y candidates without the current y: QTA is already drawn as the first series.
            QCOMPARE(voci(g.ListBox2), (QStringList{"PREZZO", "PESO", "SCONTO"}));
            // While the chooser is open these controls are hidden, so OK and Cancel are the ways
            // out of it.
            for (QWidget* w : std::initializer_list<QWidget*>{g.ButtonTitolo, g.EditTitolo, g.ButtonDescrAsseX,
                                                               g.EditDescrAsseX, g.ButtonDescrAsseY, g.EditDescrAsseY,
                                                               g.ButtonDescrAsseZ, g.EditDescrAsseZ, g.RadioGroup1,
                                                               g.RadioGroup2, g.RadioGroup3, g.RadioGroup4,
                                                               g.ButtonVisualizza, g.ButtonChiudi})
                QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
            QVERIFY(g.ButtonOK->isVisible());
            QVERIFY(g.ButtonCancel->isVisible());
            QVERIFY(g.ListBox1->isEnabled());
            // y is locked during the choice, since the list of series on offer depends on it.
            QVERIFY(!g.EditValore->isEnabled());
            // Picked in another order, kept in the list's order.
            selezionaInLista(g.ListBox2, QStringLiteral("SCONTO"));
            selezionaInLista(g.ListBox2, QStringLiteral("PREZZO"));
            clic(g.ButtonOK);
            QCOMPARE(voci(g.ListBox1), (QStringList{"PREZZO", "SCONTO"}));
            QCOMPARE(g.ListBox1->geometry(), QRect(280, 48, 225, 65));
            QVERIFY(!g.ListBox1->isEnabled());
            QVERIFY(g.EditValore->isEnabled());
            QVERIFY(!g.ListBox2->isVisible());
            QVERIFY(!g.ButtonOK->isVisible());
            QVERIFY(g.ButtonVisualizza->isVisible());
            QVERIFY(!g.RadioGroup1->isEnabled());
            QVERIFY(g.RadioGroup2->isEnabled());
            clic(g.RadioGroup2->Bottone(2));   // "In pila"
            // Item 2 of the x/y/z group with the orientation left at "Orizzontale"; the vertical
            // chart has a template of its own.
            QCOMPARE(g.ModelloScelto(), QStringLiteral("QGr13P.RPT"));
            clic(g.ButtonVisualizza);
            QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
            QVERIFY(finestraGrafico());
            const auto righe = graftmp();
            // Three values for each of the 10 rows. They are written a series at a time, y first:
            // records 0 to 9 are QTA, 10 to 19 PREZZO and 20 to 29 SCONTO, each record holding the
            // x text, the series' name and the value.
            QCOMPARE(righe.size(), 30);
            QCOMPARE(righe[0], (QVariantList{"voce 1", "QTA", 1.0}));
            QCOMPARE(righe[10], (QVariantList{"voce 1", "PREZZO", 1.5}));
            QCOMPARE(righe[29], (QVariantList{"voce 10", "SCONTO", 10.0}));
            // Cancel: the series stay.
            clic(g.ButtonCampiValoriAggiuntivi);
            // PESO is clicked so that Cancel has a change to discard; it must not reach ListBox1.
            selezionaInLista(g.ListBox2, QStringLiteral("PESO"));
            clic(g.ButtonCancel);
            QCOMPARE(voci(g.ListBox1), (QStringList{"PREZZO", "SCONTO"}));
            QVERIFY(g.RadioGroup2->isEnabled());
            QVERIFY(!g.ListBox2->isVisible());
            // Confirming the chooser with nothing selected: back to the x/y group.
            clic(g.ButtonCampiValoriAggiuntivi);
            // OK without a click empties the series, which also shows that the chooser opens with
            // nothing selected, even when series were chosen before.
            clic(g.ButtonOK);
            QCOMPARE(g.ListBox1->count(), 0);
            QVERIFY(g.RadioGroup1->isEnabled());
            QVERIFY(!g.RadioGroup2->isEnabled());
            // The type chosen in the group being disabled is cleared, so "In pila" does not linger
            // there.
            QCOMPARE(g.RadioGroup2->ItemIndex(), -1);
            // Series again, then another x: the series go, the x/y group is back, y is empty.
            clic(g.ButtonCampiValoriAggiuntivi);
            selezionaInLista(g.ListBox2, QStringLiteral("PESO"));
            clic(g.ButtonOK);
            QVERIFY(g.RadioGroup2->isEnabled());
            scegli(g.EditDescrizione1, QStringLiteral("CODICE"));
            QCOMPARE(g.ListBox1->count(), 0);
            QVERIFY(g.RadioGroup1->isEnabled());
            QVERIFY(!g.RadioGroup2->isEnabled());
            QCOMPARE(g.EditValore->currentText(), QString());
            QCOMPARE(g.EditDescrAsseY->text(), QString());
            // Series again, then another y: the series go too.
            scegli(g.EditValore, QStringLiteral("QTA"));
            clic(g.ButtonCampiValoriAggiuntivi);
            selezionaInLista(g.ListBox2, QStringLiteral("PESO"));
            clic(g.ButtonOK);
            // PREZZO could have been one of the series, so a new y discards them all rather than
            // risk drawing it twice.
            scegli(g.EditValore, QStringLiteral("PREZZO"));
            QCOMPARE(g.ListBox1->count(), 0);
            QVERIFY(g.RadioGroup1->isEnabled());
            QVERIFY(!g.RadioGroup2->isEnabled());
            QCOMPARE(g.EditDescrAsseY->text(), QStringLiteral("PREZZO"));
        });
    }

    // "Originale" numbers the result's rows in their order with as many digits as the row count
    // needs; "Ordina" writes the bare x texts. The result keeps its current row.
    void originalAndSortedOrder_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<int>("cifre");
        // The number has at least two digits, even where one would do for 5 rows.
        QTest::newRow("5 rows") << "CINQUE" << 2;
        QTest::newRow("120 rows") << "CENTOVENTI" << 3;
    }

    void originalAndSortedOrder()
    {
        QFETCH(QString, tabella);
        QFETCH(int, cifre);
        SessioneQuery s(m_ditta->db, tabella);
        suGrafico(s, [&](TIBLQueryForm& f, TGraficoForm& g) {
            // The x texts as the result shows them, read before the chart is made; they are the
            // expected order in both modes.
            const QStringList x = SessioneQuery::primaColonna(f);
            // Neither the first nor the last row, so the check on recNo() below notices if the
            // walk through the result does not go back to where it was.
            f.TabRispTmp.setRecNo(3);
            clic(g.RadioGroup4->Bottone(1));
            visualizza(g, QStringLiteral("NOME"), QStringLiteral("QTA"));
            QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
            auto righe = graftmp();
            QCOMPARE(righe.size(), x.size());
            // For 5 rows the first expected text is "01." followed by the first name of the
            // result.
            for (int i = 0; i < x.size(); ++i)
                QCOMPARE(righe[i].value(0).toString(),
                         QStringLiteral("%1.").arg(i + 1, cifre, 10, QLatin1Char('0')) + x[i]);
            // Checks the number alone, apart from the name: "01" and "05" for 5 rows, "001" and
            // "120" for 120.
            QCOMPARE(righe.first().value(0).toString().section('.', 0, 0), QString(cifre - 1, '0') + "1");
            QCOMPARE(righe.last().value(0).toString().section('.', 0, 0), QStringLiteral("%1").arg(x.size(), cifre, 10, QLatin1Char('0')));
            QCOMPARE(f.TabRispTmp.recNo(), 3);
            // The updates of the linked controls, if suspended during the walk, must be on again
            // at the end.
            QVERIFY(!f.TabRispTmp.controlsDisabled());
            // The same dialog writes the table again: the row count shows that the earlier records
            // were replaced, and the bare texts are still in the result's order, so the table
            // itself is not sorted.
            clic(g.RadioGroup4->Bottone(0));
            clic(g.ButtonVisualizza);
            righe = graftmp();
            QCOMPARE(righe.size(), x.size());
            for (int i = 0; i < x.size(); ++i)
                QCOMPARE(righe[i].value(0).toString(), x[i]);
        });
        QVERIFY(s.messaggi.texts().isEmpty());
    }

    // Each chart type of each group in each orientation names its template, which the engine
    // opens and shows in "STAMPA GRAFICO" (a wrong name would give the engine's message).
    void eachTemplateShownByTheEngine()
    {
        // One combination of choices and the template it must give: with or without series, the
        // index in the group, the orientation.
        struct Caso {
            bool serie;
            int voce;
            bool verticale;
            const char* modello;
        };
        // The types at 3 and 4 of the first group and at 8, 9 and 10 of the second use one
        // template for both orientations; the others have two. The cases without series come
        // first, so the chooser is opened just once in the loop.
        const Caso casi[] = {
            {false, 0, false, "QGr01N.RPT"},   {false, 0, true, "QGr01VN.RPT"},  {false, 1, false, "QGr02N3.RPT"},
            {false, 1, true, "QGr02VN3.RPT"},  {false, 2, false, "QGr03L.RPT"},  {false, 2, true, "QGr03VL.RPT"},
            {false, 3, false, "QGr04B3.RPT"},  {false, 3, true, "QGr04B3.RPT"},  {false, 4, false, "QGr05T.RPT"},
            {false, 4, true, "QGr05T.RPT"},    {true, 0, false, "QGr11N.RPT"},   {true, 0, true, "QGr11VN.RPT"},
            {true, 1, false, "QGr12N3.RPT"},   {true, 1, true, "QGr12VN3.RPT"},  {true, 2, false, "QGr13P.RPT"},
            {true, 2, true, "QGr13VP.RPT"},    {true, 3, false, "QGr14P3.RPT"},  {true, 3, true, "QGr14VP3.RPT"},
            {true, 4, false, "QGr15P.RPT"},    {true, 4, true, "QGr15VP.RPT"},   {true, 5, false, "QGr16P3.RPT"},
            {true, 5, true, "QGr16VP3.RPT"},   {true, 6, false, "QGr17L.RPT"},   {true, 6, true, "QGr17VL.RPT"},
            {true, 7, false, "QGr18A.RPT"},    {true, 7, true, "QGr18VA.RPT"},   {true, 8, false, "QGr19B.RPT"},
            {true, 8, true, "QGr19B.RPT"},     {true, 9, false, "QGr20TF.RPT"},  {true, 9, true, "QGr20TF.RPT"},
            {true, 10, false, "QGr21TP.RPT"},  {true, 10, true, "QGr21TP.RPT"},
        };
        QSet<QString> nomi;
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suGrafico(s, [&](TIBLQueryForm&, TGraficoForm& g) {
            scegli(g.EditDescrizione1, QStringLiteral("CODICE"));
            scegli(g.EditValore, QStringLiteral("QTA"));
            for (const Caso& c : casi) {
                // The dialog's own list tells the current state, so the series are changed only
                // when the next case needs the other group.
                const bool conSerie = g.ListBox1->count() > 0;
                if (c.serie != conSerie) {
                    clic(g.ButtonCampiValoriAggiuntivi);
                    if (c.serie)
                        selezionaInLista(g.ListBox2, QStringLiteral("PESO"));
                    clic(g.ButtonOK);
                }
                TRadioGroup* gruppo = c.serie ? g.RadioGroup2 : g.RadioGroup1;
                QVERIFY(gruppo->isEnabled());
                clic(gruppo->Bottone(c.voce));
                clic(g.RadioGroup3->Bottone(c.verticale ? 1 : 0));
                QCOMPARE(g.ModelloScelto(), QString::fromLatin1(c.modello));
                nomi.insert(g.ModelloScelto());
                clic(g.ButtonVisualizza);
                QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(c.modello + (": " + s.messaggi.texts().join('\n'))));
                QWidget* w = finestraGrafico();
                QVERIFY2(w, c.modello);
                // Ten rows for each value drawn: QTA alone gives 10 records, QTA and PESO 20.
                QCOMPARE(graftmp().size(), c.serie ? 20 : 10);
                // Closed before the next case; otherwise finestraGrafico could return this window
                // and hide a chart that did not open.
                w->close();
                QCoreApplication::processEvents();
            }
        });
        // 16 types in two orientations are 32 cases; five types share one template between the
        // two, which leaves 27 names.
        QCOMPARE(nomi.size(), 27);
    }

    // The chart window: "STAMPA GRAFICO" at 80, 100, 550 x 350, saved as PNG through its
    // preview; the chart's title and captions come from the boxes.
    void chartWindowSavedAsPng()
    {
        lptest::ModalScript modali(lptest::ModalScript::Watching);
        const QString png = m_base->path() + QStringLiteral("/grafico.png");
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suGrafico(s, [&](TIBLQueryForm&, TGraficoForm& g) {
            // The apostrophe is deliberate test input: a quote character in the title must not
            // disturb the making of the chart.
            digita(g.EditTitolo, QStringLiteral("L'anno delle pelli"));
            visualizza(g, QStringLiteral("CODICE"), QStringLiteral("PESO"), 3);
            QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
            QWidget* w = finestraGrafico();
            QVERIFY(w);
            QCOMPARE(w->pos(), QPoint(80, 100));
            QCOMPARE(w->size(), QSize(550, 350));
            // Found by its object name, so the test does not depend on the class of the preview
            // window.
            auto* salva = w->findChild<QPushButton*>(QStringLiteral("ButtonSalvaPng"));
            QVERIFY(salva);
            // The file name has to be in the list before the click, since the question for it
            // comes up while the click is being handled.
            modali.files << png;
            clic(salva);
            // Waits for the file instead of expecting it as soon as the click returns.
            QTRY_VERIFY(QFileInfo::exists(png));
        });
        QVERIFY2(modali.texts().isEmpty(), qPrintable(modali.texts().join('\n')));
        QImage immagine(png);
        QVERIFY(!immagine.isNull());
        // A sample of one pixel in 7 each way: more than three colours tell a drawn chart from a
        // blank or plain black and white picture.
        QSet<QRgb> colori;
        for (int y = 0; y < immagine.height(); y += 7)
            for (int x = 0; x < immagine.width(); x += 7)
                colori.insert(immagine.pixel(x, y));
        QVERIFY2(colori.size() > 3, qPrintable(QString::number(colori.size())));
    }

    // The four formulas reach the chart as its title and axis captions ("Senza titolo" and no
    // captions when the boxes are empty): the chart saved as PDF through its preview, read back.
    void formulasShownOnTheChart_data()
    {
        // testi holds what is typed in the title, x, y and z boxes, in that order; presenti and
        // assenti are the texts that the PDF must and must not contain.
        QTest::addColumn<QStringList>("testi");
        QTest::addColumn<QStringList>("presenti");
        QTest::addColumn<QStringList>("assenti");
        QTest::newRow("typed") << QStringList{"L'anno delle pelli", "Codici", "Pesi", "Serie"}
                               << QStringList{"L'anno delle pelli", "Asse X: Codici", "Asse Y: Pesi", "Asse Z: Serie"}
                               << QStringList{"Senza titolo"};
        // The x and y boxes already hold the field names when the test reaches them, so this case
        // also shows that a caption erased by the user stays out of the chart.
        QTest::newRow("empty") << QStringList{"", "", "", ""} << QStringList{"Senza titolo"}
                               << QStringList{"Asse X:", "Asse Y:", "Asse Z:"};
    }

    void formulasShownOnTheChart()
    {
        QFETCH(QStringList, testi);
        QFETCH(QStringList, presenti);
        QFETCH(QStringList, assenti);
        lptest::ModalScript modali(lptest::ModalScript::Watching);
        const QString pdf = m_base->path() + QStringLiteral("/grafico.pdf");
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suGrafico(s, [&](TIBLQueryForm&, TGraficoForm& g) {
            scegli(g.EditDescrizione1, QStringLiteral("CODICE"));
            scegli(g.EditValore, QStringLiteral("QTA"));
            // A series is added because the z caption belongs to the x/y/z charts.
            clic(g.ButtonCampiValoriAggiuntivi);
            selezionaInLista(g.ListBox2, QStringLiteral("PESO"));
            clic(g.ButtonOK);
            // Typed after the fields are chosen, since choosing x and y overwrites their captions.
            const std::pair<QLineEdit*, QString> caselle[] = {{g.EditTitolo, testi[0]}, {g.EditDescrAsseX, testi[1]},
                                                              {g.EditDescrAsseY, testi[2]}, {g.EditDescrAsseZ, testi[3]}};
            for (const auto& [casella, testo] : caselle)
                digita(casella, testo);
            clic(g.RadioGroup2->Bottone(0));
            clic(g.ButtonVisualizza);
            QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
            modali.files << pdf;
            QVERIFY(lptest::premi(finestraGrafico(), QStringLiteral("ButtonSalvaPdf")));
            // The size is checked too, because the file may exist for a moment before anything is
            // in it.
            QTRY_VERIFY(QFileInfo::exists(pdf) && QFileInfo(pdf).size() > 0);
        });
        // A file that is no longer empty may still be growing; the pause lets the writing end
        // before it is read.
        QTest::qWait(100);
        const QString testo = lptest::testoPdf(pdf).join(QLatin1Char('\n'));
        for (const QString& t : presenti)
            QVERIFY2(testo.contains(t), qPrintable(t + QStringLiteral(" in:\n") + testo));
        for (const QString& t : assenti)
            QVERIFY2(!testo.contains(t), qPrintable(t + QStringLiteral(" in:\n") + testo));
    }

    // While another user holds GRAFTMP.DB the chart is made on GRAFT01.DB, deleted when the
    // dialog closes; the other user's table stays.
    void substituteTableWhileHeld()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        // Declared outside the script so that the script can create and release it at the moments
        // it needs.
        std::unique_ptr<TableHolder> altro;
        suGrafico(s, [&](TIBLQueryForm&, TGraficoForm& g) {
            // The first chart is made with the table free, which creates GRAFTMP.DB for the other
            // user to hold.
            visualizza(g, QStringLiteral("CODICE"), QStringLiteral("QTA"));
            QCOMPARE(g.TabGrafTmp.fileName(), QStringLiteral("GRAFTMP.DB"));
            altro = std::make_unique<TableHolder>(cartellaGrafTmp(), QStringLiteral("GRAFTMP.DB"));
            // Waits for the confirmation that the table is held; without it the next chart could
            // still find it free.
            QCOMPARE(altro->answer(), QStringLiteral("ready"));
            clic(g.ButtonVisualizza);
            QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
            QVERIFY(finestraGrafico());
            QCOMPARE(g.TabGrafTmp.fileName(), QStringLiteral("GRAFT01.DB"));
            QCOMPARE(graftmp(QStringLiteral("GRAFT01.DB")).size(), 10);
            // The substitute is added beside the usual table, which stays where it is.
            QCOMPARE(fileGrafTmp(), (QStringList{"GRAFT01.DB", "GRAFTMP.DB"}));
            // The usual table is free again: the next chart takes it; the substitute still goes.
            altro.reset();
            // The name is chosen anew at each chart, so the dialog goes back to GRAFTMP.DB as soon
            // as it is free.
            clic(g.ButtonVisualizza);
            QCOMPARE(g.TabGrafTmp.fileName(), QStringLiteral("GRAFTMP.DB"));
        });
        // The substitute is deleted at closing even though the last chart did not use it.
        QCOMPARE(fileGrafTmp(), QStringList{QStringLiteral("GRAFTMP.DB")});
        QCOMPARE(graftmp().size(), 10);
    }

    // A program folder without the templates: the engine's message, no window.
    void missingTemplate()
    {
        // Before the session starts, so neither the query window nor the dialog sees the
        // templates.
        QVERIFY(QDir(m_p + QStringLiteral("report")).removeRecursively());
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suGrafico(s, [&](TIBLQueryForm&, TGraficoForm& g) {
            visualizza(g, QStringLiteral("CODICE"), QStringLiteral("QTA"), 4);
            // Exactly one message, the engine's, and the dialog stays open so that the user can go
            // on.
            QCOMPARE(s.messaggi.texts(), QStringList{kCrw});
            QVERIFY(!finestraGrafico());
            QVERIFY(g.isVisible());
        });
    }

    // Bad data: empty and huge values, an empty x, x texts longer than the table's 20 characters,
    // 10,000 categories: the chart table holds them (empty stays empty, texts cut), the engine
    // shows a chart, nothing fails.
    void badDataInTheResult()
    {
        lptest::ModalScript modali(lptest::ModalScript::Watching);
        SessioneQuery s(m_ditta->db, QStringLiteral("CATTIVI"));
        suGrafico(s, [&](TIBLQueryForm&, TGraficoForm& g) {
            // Columns, lines and a pie, each made from the same five records.
            for (int tipo : {0, 2, 4}) {
                visualizza(g, QStringLiteral("NOME"), QStringLiteral("VALORE"), tipo);
                QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
                QVERIFY(finestraGrafico());
                chiudiFinestreGrafico();
            }
            const auto righe = graftmp();
            // Five and not fifteen: each chart replaced the records of the one before.
            QCOMPARE(righe.size(), 5);
            // The first 20 characters of the name; the cut falls inside the word "molto".
            QCOMPARE(righe[0].value(0).toString(), QStringLiteral("una descrizione molt"));
            // An empty value stays empty and does not become 0, which would draw a point that the
            // data does not have.
            QVERIFY(righe[1].value(2).isNull());
            QCOMPARE(righe[2].value(2).toDouble(), 1e300);
            // The NULL name is read as an empty text, and its record is kept with the others.
            QCOMPARE(righe[4].value(0).toString(), QString());
        });
        SessioneQuery grande(m_ditta->db, QStringLiteral("DIECIMILA"));
        suGrafico(grande, [&](TIBLQueryForm&, TGraficoForm& g) {
            // "Originale" puts the row number before each name, so the longest numbers are tried
            // as well.
            clic(g.RadioGroup4->Bottone(1));
            visualizza(g, QStringLiteral("NOME"), QStringLiteral("QTA"), 2);
            QVERIFY2(grande.messaggi.texts().isEmpty(), qPrintable(grande.messaggi.texts().join('\n')));
            QVERIFY(finestraGrafico());
            const auto righe = graftmp();
            QCOMPARE(righe.size(), 10000);
            // The first number is padded to four digits, while the last, 10000, takes five and is
            // written whole.
            QCOMPARE(righe.first().value(0).toString(), QStringLiteral("0001.k1"));
            QCOMPARE(righe.last().value(0).toString(), QStringLiteral("10000.k10000"));
        });
        QVERIFY2(modali.texts().isEmpty(), qPrintable(modali.texts().join('\n')));
    }
};

// Makes the application object and runs the private slots, with initTestCase first and init and
// cleanup around each test. The .moc file is included after it because a class with Q_OBJECT
// defined in a .cpp needs its generated code in the same unit.
QTEST_MAIN(TestChartDialog)
#include "tst_chartdialog.moc"
