// The query window's advanced tools on a company database, through the real window and its
// dialogs: joining ANAMAG to the lots (the rows written and the run against isql-fb), removing a
// joined table, the lock and its refusals, the visible fields and side-by-side copies.

#include "tests/grid/CompanyFixture.h"
#include "tests/query/SessioneQuery.h"
#include "tests/support/TempDatabase.h"

#include "platform/DBGrid.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "query/ui/ListaLavoro.h"
#include "query/ui/TBloccaQForm.h"
#include "query/ui/TElabAvanzateForm.h"
#include "query/ui/TEliminaTabellaForm.h"
#include "query/ui/TIBAggForm.h"
#include "query/ui/TIBCamVisForm.h"
#include "query/ui/TIBFQuerForm.h"
#include "query/ui/TListTabForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using querytest::SessioneQuery;
using namespace query;

namespace {

// The text a failed F12 run must show when the server rejects the statement; visibleFields
// provokes it with a link between an integer and a text field.
const QString kSintassi = QStringLiteral("Si prega di verificare la sintassi delle condizioni o dei collegamenti");
// The one refusal shared by the four table buttons and by "&Campi visibili" while the query is
// locked; it is compared whole, accent and exclamation mark included.
const QString kBloccata = QStringLiteral("Attenzione: operazione non possibile, la Query è bloccata!");

// The rows isql-fb gives for a statement whose one column is a text, trimmed and sorted.
QStringList isql(const QString& database, const QString& select)
{
    // The expected rows come from a separate isql-fb process, so they do not pass through the
    // application's own query classes that the tests are checking.
    QProcess p;
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral("-password"), lptest::testPassword(), database});
    // SET HEADING OFF drops the column titles. The statement goes in on standard input as Latin-1,
    // so the select must be written with characters of that set and without its final semicolon,
    // which is added here.
    p.write(("SET HEADING OFF;\n" + select + ";\n").toLatin1());
    // Closing the channel gives isql-fb its end of input. Without it the process would wait for
    // more statements and the wait below would run to its 60 second limit.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    QStringList righe;
    // Errors are only printed as a warning and do not fail the test here; the comparison of the
    // rows does that, with the warning in the log to explain it.
    const QByteArray errori = p.readAllStandardError();
    if (!errori.isEmpty())
        qWarning("isql: %s", errori.constData());
    // Only lines holding a '|' are rows, which skips blank lines. So each select passed here must
    // build a '|' into its single column, even when it wants just one value, as sideBySide does.
    for (const QString& r : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (r.contains(QLatin1Char('|')))
            righe << r.trimmed();
    // The statements carry no ORDER BY, so both sides of a comparison are sorted; coppieRisultato
    // sorts its rows too.
    righe.sort();
    return righe;
}

// "ID|DESCRIZIONE1" of every row of the result, sorted.
QStringList coppieRisultato(TIBLQueryForm& f, const QString& primo, const QString& secondo)
{
    // The result table of the last run, so F12 must have succeeded before this is called.
    lp::Query& r = f.TabRispTmp;
    // The columns are found by field name, so the pair does not depend on where the join puts them
    // in the result.
    const int a = r.fieldByName(primo)->index(), b = r.fieldByName(secondo)->index();
    QStringList righe;
    // A null becomes the text "<null>", the same word the isql statements produce with COALESCE,
    // so a null and an empty string stay different in the comparison. Values are trimmed because
    // the isql lines are trimmed too.
    for (int i = 0; i < r.recordCount(); ++i)
        righe << (r.isNullAt(i, a) ? QStringLiteral("<null>") : r.valueAt(i, a).toString().trimmed()) + QLatin1Char('|')
                     + (r.isNullAt(i, b) ? QStringLiteral("<null>") : r.valueAt(i, b).toString().trimmed());
    righe.sort();
    return righe;
}

// A snapshot of the interrogation table from row da (counted from 0) to the end, one
// "number|name|show code|condition" line per row. Codes met in these tests: 1 shown, 0 listed but
// not shown, 9 and 3 the header of a left or right join, 8 a link, 7 the lock row. Comparing two
// snapshots proves that an operation changed nothing, not even the numbering.
QString righeDi(TIBLQueryForm& f, int da = 0)
{
    QStringList t;
    for (int i = da; i < SessioneQuery::righe(f); ++i)
        t << QStringLiteral("%1|%2|%3|%4")
                 .arg(f.TabIntTmp.ValoreA(i, f.TabIntTmp.Numero()).toInt())
                 .arg(f.TabIntTmp.ValoreA(i, f.TabIntTmp.Nome()).toString())
                 .arg(SessioneQuery::mostra(f, i))
                 .arg(SessioneQuery::condizione(f, i));
    return t.join(QLatin1Char('\n'));
}

// A click on the box of a check box (its label may be narrower than the widget).
void spunta(QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); }

// Chooses an entry by its exact text. On a missing entry QVERIFY2 records the failure and returns
// from this helper only, so the calling script still goes on with the old choice.
void scegliInCombo(QComboBox* c, const QString& testo)
{
    const int i = c->findText(testo);
    QVERIFY2(i >= 0, qPrintable(testo));
    c->setCurrentIndex(i);
}

// Toggles rows of a work list by name, with F3 or a double click.
void commutaRiga(ListaLavoro* l, const QString& nome, bool doppioClick)
{
    lp::MemoryTable& t = l->Tabella;
    // locate searches the first field of the list and makes the row found the current one; both
    // ways of toggling below start from there.
    QVERIFY(t.locate(t.field(0)->fieldName(), {nome}));
    l->Griglia->setFocus();
    if (doppioClick) {
        // recNo counts from 1 and model rows from 0, hence the minus one: record 3 is model row 2.
        const QModelIndex cella = l->Griglia->model()->index(t.recNo() - 1, 1);
        l->Griglia->setCurrentIndex(cella);
        // Item views take mouse events on their viewport, and visualRect gives coordinates
        // relative to it, so the click must be sent there and not to the grid itself.
        QTest::mouseDClick(l->Griglia->viewport(), Qt::LeftButton, {}, l->Griglia->visualRect(cella).center());
    } else {
        QTest::keyClick(l->Griglia, Qt::Key_F3);
    }
}

// The join dialog driven: ANAMAG chosen through the chooser, linked and the fields chosen.
struct Join {
    // The defaults describe the join most tests want: ANAMAG linked by its CODICE to
    // CODICEARTICOLO of the lots, with two fields shown. A test overrides just what differs.
    QString tabella = QStringLiteral("ANAMAG");
    // In each pair the first name is picked in the combo of the fields already in the query, the
    // second in the combo of the table being joined. The first may belong to an earlier join, as
    // in "A.CODICE".
    QList<QPair<QString, QString>> collegamenti{{QStringLiteral("CODICEARTICOLO"), QStringLiteral("CODICE")}};
    QStringList campi{QStringLiteral("CODICE"), QStringLiteral("DESCRIZIONE1")};
    // Index into the three radio buttons listed in aggiungi: 0 left, 1 right, 2 left with the
    // conditions first. Any other value is out of range for at().
    int modo = 0;
};

// Builds the script that answers the join dialog from start to end: choose the table, add the
// links, toggle the fields, set the join type, press "&Riporta". It returns early, leaving the
// dialog as it is, when the table is not accepted.
std::function<int(QDialog&)> aggiungi(SessioneQuery& s, const Join& j)
{
    // The join is copied into the script because callers pass temporaries such as Join{}, while
    // the session is held by reference and must outlive the script.
    return [&s, j](QDialog& d) {
        auto& a = static_cast<TIBAggForm&>(d);
        // The chooser's script has to be in place before the click below, since that click opens
        // the chooser and the script answers it. It replaces any ListTabForm script registered
        // earlier.
        s.dialoghi[QStringLiteral("ListTabForm")] = [j](QDialog& d) {
            auto& l = static_cast<TListTabForm&>(d);
            const auto voci = l.ListBox1->findItems(j.tabella, Qt::MatchExactly);
            // A table that is not listed ends the chooser with a rejection, so the join dialog
            // stays in its first state and the check after the click sees it.
            if (voci.isEmpty())
                return int(QDialog::Rejected);
            l.ListBox1->setCurrentItem(voci.first());
            QTest::mouseClick(l.ButtonApri, Qt::LeftButton);
            return l.result();
        };
        QTest::mouseClick(a.ButtonTabellaDaAggiungere, Qt::LeftButton);
        // The join panel appears only once a table has been accepted. Still hidden means that the
        // chooser was rejected or the table refused, and the controls used below would not be
        // usable.
        if (a.PanelJoin->isHidden())
            return int(QDialog::Rejected);
        for (const auto& [q, t] : j.collegamenti) {
            scegliInCombo(a.ComboCampiPrincipale, q);
            scegliInCombo(a.ComboCampiCollegata, t);
            QTest::mouseClick(a.ButtonAggiungiAllaTabella, Qt::LeftButton);
        }
        // Even positions are toggled with F3 and odd ones with a double click, so the default join
        // tries both: CODICE by key, DESCRIZIONE1 by mouse.
        for (int i = 0; i < j.campi.size(); ++i)
            commutaRiga(a.ListaCampi, j.campi[i], i % 2 == 1);
        QList<QRadioButton*>{a.RadioLeft, a.RadioRight, a.RadioLeftCondizioniPrima}.at(j.modo)->setChecked(true);
        QTest::mouseClick(a.ButtonRiporta, Qt::LeftButton);
        return a.result();
    };
}

// The advanced dialog answered with one of its buttons.
std::function<int(QDialog&)> avanzate(QPushButton* TElabAvanzateForm::*bottone)
{
    // Taking a pointer to member lets one script press any button of the advanced dialog, though
    // the dialog object does not exist yet when the script is made.
    return [bottone](QDialog& d) {
        auto& e = static_cast<TElabAvanzateForm&>(d);
        QTest::mouseClick(e.*bottone, Qt::LeftButton);
        // A refused command leaves the advanced dialog open; it is then closed with its own
        // button, otherwise the click that opened it would not return to the test.
        if (d.isVisible() && d.result() != QDialog::Accepted)
            QTest::mouseClick(e.ButtonChiudi, Qt::LeftButton);
        return d.result();
    };
}

// The lock dialog: ticks, a key typed and accepted when given, then OK.
std::function<int(QDialog&)> blocca(bool bloccata, bool conChiave, const QString& chiave, bool accetta)
{
    // The arguments are captured by value, as the script runs long after this call has returned.
    // The order of the steps follows the dialog: the key box shows up only under a ticked lock,
    // and ticking it disables the lock box.
    return [=](QDialog& d) {
        auto& b = static_cast<TBloccaQForm&>(d);
        // A box is clicked only if it is enabled and differs from the wanted state, because a
        // click toggles. With blocca(true, false, QString(), false) on a free query this ticks the
        // lock, the key steps are all skipped, and OK stores a simple lock.
        if (b.CheckQueryBloccata->isEnabled() && b.CheckQueryBloccata->isChecked() != bloccata)
            spunta(b.CheckQueryBloccata);
        // A null string means "leave the key alone"; an empty but not null one would clear the
        // box.
        if (!chiave.isNull()) {
            b.EditChiave->clear();
            QTest::keyClicks(b.EditChiave, chiave);
        }
        if (accetta)
            QTest::mouseClick(b.ButtonAccettaChiave, Qt::LeftButton);
        // Tested after the key has been offered, since on a query locked with a key this box
        // becomes enabled only when the right key is accepted.
        if (b.CheckBloccoConChiave->isEnabled() && b.CheckBloccoConChiave->isChecked() != conChiave)
            spunta(b.CheckBloccoConChiave);
        // A second chance for the lock box, used when the key box is disabled and the lock still
        // differs from the wanted state.
        if (!b.CheckBloccoConChiave->isEnabled() && b.CheckQueryBloccata->isEnabled() && b.CheckQueryBloccata->isChecked() != bloccata)
            spunta(b.CheckQueryBloccata);
        QTest::mouseClick(b.ButtonOK, Qt::LeftButton);
        return d.result();
    };
}

// Registers both scripts and then opens the advanced dialog, whose lock button leads on to the
// lock dialog. The two scripts stay registered afterwards until a test replaces them.
void apriBlocco(SessioneQuery& s, TIBLQueryForm& f, const std::function<int(QDialog&)>& blocco)
{
    s.dialoghi[QStringLiteral("ElabAvanzateForm")] = avanzate(&TElabAvanzateForm::ButtonBloccaQuery);
    s.dialoghi[QStringLiteral("BloccaQForm")] = blocco;
    QTest::mouseClick(f.ButtonElabAvanzate, Qt::LeftButton);
}

} // namespace

// The tests share one company database and each opens its own session on it. None of them changes
// the rows loaded in initTestCase, and the one table created later is dropped by the test that
// creates it, so expected rows hold across the tests.
class TestQueryAdvanced : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<gridtest::CompanyFixture>(12);
        // Two articles with lots, one without; a lot whose article is not in ANAMAG: the left join
        // gives it no description, the right join gives the third article no lot.
        m_ditta->exec("INSERT INTO ANAMAG (CODICE, DESCRIZIONE1, UNITAMISURA) VALUES ('ART1', 'Pelli bovine', 'PZ')");
        m_ditta->exec("INSERT INTO ANAMAG (CODICE, DESCRIZIONE1, UNITAMISURA) VALUES ('ART2', 'Crosta', 'KG')");
        m_ditta->exec("INSERT INTO ANAMAG (CODICE, DESCRIZIONE1, UNITAMISURA) VALUES ('ART3', 'Senza lotti', 'PZ')");
        // Even IDs get ART1 and odd ones ART2: ID 4 gives MOD 0 plus 1, ID 5 gives MOD 1 plus 1.
        // ART3 is left without lots.
        m_ditta->exec("UPDATE LOTTIPEL SET CODICEARTICOLO = 'ART' || (MOD(ID, 2) + 1)");
        // Must come after the update above, which rewrites the article of every lot. The lot with
        // the lowest ID then points to an article that does not exist.
        m_ditta->exec("UPDATE LOTTIPEL SET CODICEARTICOLO = 'NESSUNO' WHERE ID = (SELECT MIN(ID) FROM LOTTIPEL)");
        // Left without rows: the tests use it for its fields, as the second table to join and to
        // try the refusals of the join dialog.
        m_ditta->exec("CREATE TABLE UNITA (SIGLA VARCHAR(3), DESCR VARCHAR(20))");
        // Exists so that the chooser can be seen leaving views out.
        m_ditta->exec("CREATE VIEW VISTA_LOTTI AS SELECT ID FROM LOTTIPEL");
        // Four integer fields make an interrogation table short enough to be written out in full
        // in visibleFields.
        m_ditta->exec("CREATE TABLE ABC (A INTEGER, B INTEGER, C INTEGER, D INTEGER)");
        // The row matters: with an empty table a left join would have nothing to match, and the
        // link between integer and text in visibleFields would have no values to compare.
        m_ditta->exec("INSERT INTO ABC VALUES (1, 2, 3, 4)");
    }

    void cleanupTestCase() { m_ditta.reset(); }

    void joinAnamag_data()
    {
        // The column names and types here must match the QFETCH lines of joinAnamag. tipo and
        // condizione are what the header row must hold, join is the keyword used in the isql
        // statement.
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("condizione");
        QTest::addColumn<QString>("join");
        QTest::newRow("Left") << 0 << 9 << "" << "LEFT JOIN";
        QTest::newRow("Right (con buchi)") << 1 << 3 << "" << "RIGHT JOIN";
        // Same show code and same SQL join as the plain left join; what tells the two apart is the
        // "P" in the header's condition. With no conditions in the query both must give the same
        // rows.
        QTest::newRow("Left (con condizioni prima)") << 2 << 9 << "P" << "LEFT JOIN";
    }
    void joinAnamag()
    {
        QFETCH(int, modo);
        QFETCH(int, tipo);
        QFETCH(QString, condizione);
        QFETCH(QString, join);
        SessioneQuery s(m_ditta->db, QStringLiteral("LOTTIPEL"));
        Join j;
        j.modo = modo;
        // The dialog's first state is checked before handing over to the common script, whose
        // first click may already change the height and the visible panel.
        s.dialoghi[QStringLiteral("IBAggForm")] = [&, agg = aggiungi(s, j)](QDialog& d) {
            auto& a = static_cast<TIBAggForm&>(d);
            // The dialog is open with the guards lifted; its first state is 120 high.
            [&] {
                // On failure QVERIFY and QCOMPARE execute a plain return, which does not compile
                // in a function returning int. The small lambda called on the spot gives them a
                // void function; the same device is used in the other dialog scripts.
                QVERIFY(a.PanelJoin->isHidden());
                QCOMPARE(a.height(), 120);
                QCOMPARE(a.windowTitle(), QStringLiteral("Aggiungi tabella - Ditta: ALFA"));
                QVERIFY(s.dialoghiVisti.contains(QStringLiteral("IBAggForm")));
            }();
            return agg(d);
        };
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            // The row count before the join. Rows added by the join start at this index, so the
            // existing rows need not be spelled out.
            const int n = SessioneQuery::righe(f);
            QVERIFY(!f.ModificaInterna());
            QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton);
            QVERIFY(!f.ModificaInterna());
            // Four rows are added: header, link, and the two chosen fields. CODICE appears twice,
            // once as link with the main table's field as its condition and once as shown field.
            // With 20 rows before a left join: "21|ANAMAG = A|9|", "22|A.CODICE|8|CODICEARTICOLO",
            // "23|A.CODICE|1|", "24|A.DESCRIZIONE1|1|".
            QCOMPARE(righeDi(f, n), QStringLiteral("%1|ANAMAG = A|%2|%3\n%4|A.CODICE|8|CODICEARTICOLO\n%5|A.CODICE|1|\n"
                                                   "%6|A.DESCRIZIONE1|1|")
                                        .arg(n + 1).arg(tipo).arg(condizione).arg(n + 2).arg(n + 3).arg(n + 4));
            QVERIFY(s.dialoghiVisti.contains(QStringLiteral("ListTabForm")));
            SessioneQuery::vaiARiga(f, 0);
            SessioneQuery::tasto(f, Qt::Key_F12);
            // The messages are given as failure text, so a statement the server rejects shows its
            // reason in the test log.
            QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
            QVERIFY(f.Panel2->isVisible());
            // Both columns are wrapped in COALESCE because in SQL a null joined to a text gives
            // null: the whole line would lose its '|' and isql() would drop it.
            const QStringList attesi = isql(m_ditta->db.databaseName,
                                            "SELECT COALESCE(CAST(L.ID AS VARCHAR(10)), '<null>') || '|' || "
                                            "COALESCE(A.DESCRIZIONE1, '<null>') FROM LOTTIPEL L " + join
                                                + " ANAMAG A ON (A.CODICE = L.CODICEARTICOLO)");
            // Without this an isql-fb run that gave nothing could agree with an empty result and
            // the test would prove nothing.
            QVERIFY(!attesi.isEmpty());
            // Checks that the data really holds the case that separates the joins: the article
            // without lots for the right join, the lot with an unknown article for the two left
            // ones.
            QVERIFY(attesi.join('\n').contains(modo == 1 ? QStringLiteral("<null>|Senza lotti") : QStringLiteral("|<null>")));
            QVERIFY(attesi.join('\n').contains(QStringLiteral("|Crosta")));
            QCOMPARE(coppieRisultato(f, QStringLiteral("ID"), QStringLiteral("DESCRIZIONE1")), attesi);
        }));
    }

    // A table another user drops while the chooser lists it: choosing it shows the database's
    // message, the dialog stays in its first state, and the interrogation table is unchanged.
    void aTableDroppedMeanwhileIsRefused()
    {
        m_ditta->exec("CREATE TABLE DA_TOGLIERE (SIGLA VARCHAR(3))");
        SessioneQuery s(m_ditta->db, QStringLiteral("LOTTIPEL"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            const QString prima = righeDi(f);
            // The scripts return int and run while dialogs are open, so the outcome is kept in
            // these flags and verified once everything is closed.
            bool elencata = false, respinta = false;
            s.dialoghi[QStringLiteral("IBAggForm")] = [&](QDialog& d) {
                auto& a = static_cast<TIBAggForm&>(d);
                s.dialoghi[QStringLiteral("ListTabForm")] = [&](QDialog& d) {
                    auto& l = static_cast<TListTabForm&>(d);
                    const auto voci = l.ListBox1->findItems(QStringLiteral("DA_TOGLIERE"), Qt::MatchExactly);
                    elencata = !voci.isEmpty();
                    if (!elencata)
                        return int(QDialog::Rejected);
                    m_ditta->exec("DROP TABLE DA_TOGLIERE");   // another connection, as another user
                    l.ListBox1->setCurrentItem(voci.first());
                    QTest::mouseClick(l.ButtonApri, Qt::LeftButton);
                    return l.result();
                };
                QTest::mouseClick(a.ButtonTabellaDaAggiungere, Qt::LeftButton);
                // Read before "&Annulla" is pressed, because that button goes back to the first
                // state by itself and would hide a panel opened by mistake.
                respinta = a.PanelJoin->isHidden() && s.messaggi.records().size() == 1;
                QTest::mouseClick(a.ButtonAnnulla, Qt::LeftButton);
                // "&Annulla" only returns to the first state, so the dialog has to be closed
                // separately.
                d.reject();
                return int(QDialog::Rejected);
            };
            QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton);
            QVERIFY(elencata);
            QVERIFY2(respinta, qPrintable(s.messaggi.texts().join('|')));
            // Only the presence of a text is required: the wording and the number in it belong to
            // the server.
            QVERIFY(!s.messaggi.texts().constFirst().isEmpty());   // the server's, e.g. "table id 139 is not defined"
            QCOMPARE(righeDi(f), prima);
            QVERIFY(!f.ModificaInterna());
        }));
    }

    void secondJoinNestsAndRefusals()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("LOTTIPEL"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            // The first join adds four rows, so the count taken below is that of the main table
            // plus 4; the last checks of this test rely on it.
            s.dialoghi[QStringLiteral("IBAggForm")] = aggiungi(s, Join{});
            QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton);
            const int n = SessioneQuery::righe(f);
            const QString prima = righeDi(f);
            // ANAMAG again in mode Left: refused, both boxes emptied, nothing written.
            s.dialoghi[QStringLiteral("IBAggForm")] = [&, agg = aggiungi(s, Join{})](QDialog& d) {
                // The common script gives up as soon as the table is refused, but the dialog is
                // still open, so the checks that follow go on working with it.
                const int esito = agg(d);
                auto& a = static_cast<TIBAggForm&>(d);
                [&] {
                    QCOMPARE(s.messaggi.texts(), QStringList({"Tabella gia presente nella Query!"}));
                    QVERIFY(a.EditNomeTabella->text().isEmpty());
                    QVERIFY(a.PanelJoin->isHidden());
                    // The chooser lists the database's own tables, no views, alphabetical.
                    const QStringList tabelle = TListTabForm::TabelleDelDatabase(*f.TabellaPrincipale.database);
                    QVERIFY(tabelle.contains(QStringLiteral("ANAMAG")));
                    QVERIFY(!tabelle.contains(QStringLiteral("VISTA_LOTTI")));
                    QVERIFY(!tabelle.contains(QStringLiteral("RDB$RELATIONS")));
                    // A sorted copy equal to the original proves the alphabetical order without
                    // listing tables that belong to the fixture.
                    QStringList ordinate = tabelle;
                    ordinate.sort();
                    QCOMPARE(tabelle, ordinate);
                    // A table that cannot be opened: the database's message, the first state kept.
                    s.messaggi.clear();
                    // Changing the text of the box is enough to make the dialog open the table, so
                    // names the chooser would not offer can be tried as well.
                    a.EditNomeTabella->setText(QStringLiteral("NON_ESISTE"));
                    QCOMPARE(s.messaggi.records().size(), qsizetype(1));
                    QVERIFY(a.PanelJoin->isHidden());
                    // The three refusals of "&Riporta", the dialog staying open.
                    a.EditNomeTabella->setText(QStringLiteral("UNITA"));
                    QVERIFY(!a.PanelJoin->isHidden());
                    // The height of the second state, with the join panel showing; the first state
                    // is 120.
                    QCOMPARE(a.height(), 535);
                    s.messaggi.clear();
                    QTest::mouseClick(a.ButtonRiporta, Qt::LeftButton);
                    scegliInCombo(a.ComboCampiPrincipale, QStringLiteral("A.CODICE"));
                    scegliInCombo(a.ComboCampiCollegata, QStringLiteral("SIGLA"));
                    // Adding the same pair twice takes the link out again, which is why the list
                    // is empty after the second click. A third click further down puts it back,
                    // and "&Riporta" then complains about the fields instead.
                    QTest::mouseClick(a.ButtonAggiungiAllaTabella, Qt::LeftButton);
                    QTest::mouseClick(a.ButtonAggiungiAllaTabella, Qt::LeftButton);
                    QCOMPARE(a.ListaCollegamenti->Tabella.recordCount(), 0);
                    QTest::mouseClick(a.ButtonRiporta, Qt::LeftButton);
                    QTest::mouseClick(a.ButtonAggiungiAllaTabella, Qt::LeftButton);
                    QTest::mouseClick(a.ButtonRiporta, Qt::LeftButton);
                    // Selecting and then deselecting everything must leave no field chosen, so the
                    // same refusal is expected again.
                    QTest::mouseClick(a.ButtonSelezionaTutto, Qt::LeftButton);
                    QTest::mouseClick(a.ButtonDeselezionaTutto, Qt::LeftButton);
                    QTest::mouseClick(a.ButtonRiporta, Qt::LeftButton);
                    // One message for each of the four "&Riporta" clicks: no link yet, link added
                    // and removed, link but no field, fields selected and deselected.
                    QCOMPARE(s.messaggi.texts(), QStringList({"Si prega di creare almeno un collegamento!!",
                                                              "Si prega di creare almeno un collegamento!!",
                                                              "Si prega di scegliere almeno un campo da visualizzare!!",
                                                              "Si prega di scegliere almeno un campo da visualizzare!!"}));
                    QVERIFY(d.result() != QDialog::Accepted);
                    // "&Annulla" goes back to the first state.
                    QTest::mouseClick(a.ButtonAnnulla, Qt::LeftButton);
                    QVERIFY(a.PanelJoin->isHidden());
                    QCOMPARE(a.height(), 120);
                    QVERIFY(a.EditNomeTabella->text().isEmpty());
                    QTest::mouseClick(a.ButtonRiporta, Qt::LeftButton);
                    QCOMPARE(s.messaggi.texts().last(), QStringLiteral("Si prega di scegliere una tabella da collegare!!"));
                }();
                return esito;
            };
            // Clearing before the click matters: the script compares the whole message list, so
            // anything left from earlier would make it fail.
            s.messaggi.clear();
            QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton);
            QCOMPARE(righeDi(f), prima);
            // A second join, linked to a field of the first: letter B, nested in the statement.
            Join unita;
            unita.tabella = QStringLiteral("UNITA");
            // The link goes to a field of the first joined table, not of the main one. This is
            // what makes UNITA depend on ANAMAG, and the removal test below needs that dependence.
            unita.collegamenti = {{QStringLiteral("A.CODICE"), QStringLiteral("SIGLA")}};
            unita.campi = {QStringLiteral("DESCR")};
            s.dialoghi[QStringLiteral("IBAggForm")] = aggiungi(s, unita);
            QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton);
            QCOMPARE(righeDi(f, n), QStringLiteral("%1|UNITA = B|9|\n%2|B.SIGLA|8|A.CODICE\n%3|B.DESCR|1|").arg(n + 1).arg(n + 2).arg(n + 3));
            s.messaggi.clear();
            SessioneQuery::tasto(f, Qt::Key_F12);
            QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
            const QStringList& sql = f.TabRispTmp.sql;
            const int from = sql.indexOf(QStringLiteral("FROM "));
            // The first join is enclosed in parentheses and the second is applied to it. The
            // bracket opened before LOTTIPEL is closed by the third one after the first ON
            // condition. If the "FROM " line were not found, indexOf would give -1 and the five
            // lines compared would be the wrong ones, so the test would fail.
            QCOMPARE(sql.mid(from + 1, 5), QStringList({"(\"LOTTIPEL\" XX ", "LEFT JOIN \"ANAMAG\"  A",
                                                        "ON ((A.CODICE=XX.CODICEARTICOLO)))", "LEFT JOIN \"UNITA\"  B",
                                                        "ON ((B.SIGLA=A.CODICE))"}));
            // Goes back from the result to the query, where the buttons used next are.
            QTest::mouseClick(f.ButtonRitornaQuery, Qt::LeftButton);

            // Removing ANAMAG, which UNITA is linked to: refused, nothing changes.
            const QString conDue = righeDi(f);
            s.dialoghi[QStringLiteral("EliminaTabellaForm")] = [](QDialog& d) {
                auto& e = static_cast<TEliminaTabellaForm&>(d);
                [&] { QCOMPARE(e.ComboTabella->count(), 2); }();
                // The entries follow the order of the joins: 0 is ANAMAG, 1 is UNITA. Once UNITA
                // is gone, 0 is ANAMAG again and the only one left.
                e.ComboTabella->setCurrentIndex(0);
                QTest::mouseClick(e.ButtonOK, Qt::LeftButton);
                return e.result();
            };
            s.messaggi.clear();
            QTest::mouseClick(f.ButtonEliminaTabella, Qt::LeftButton);
            QCOMPARE(s.messaggi.texts(), QStringList({"Cancellazione Impossibile: la tabella da eliminare\r"
                                                      "ha un collegamento con una tabella presente nella query!"}));
            QCOMPARE(righeDi(f), conDue);
            // Removing UNITA after the confirmation (Cancel first changes nothing).
            s.dialoghi[QStringLiteral("EliminaTabellaForm")] = [](QDialog& d) {
                auto& e = static_cast<TEliminaTabellaForm&>(d);
                e.ComboTabella->setCurrentIndex(1);
                QTest::mouseClick(e.ButtonOK, Qt::LeftButton);
                return e.result();
            };
            s.messaggi.clear();
            // The queued Cancel serves one question only. The second click finds nothing queued
            // and the removal goes ahead, so confirming must be the answer given by default.
            s.messaggi.queue(lp::Answer::Cancel);
            QTest::mouseClick(f.ButtonEliminaTabella, Qt::LeftButton);
            QCOMPARE(s.messaggi.texts(), QStringList({"Elimino la tabella e gli elementi ad essa collegata?"}));
            QCOMPARE(righeDi(f), conDue);
            QTest::mouseClick(f.ButtonEliminaTabella, Qt::LeftButton);
            QCOMPARE(righeDi(f), prima);
            // Then ANAMAG: only the main table's rows, with their numbers.
            s.dialoghi[QStringLiteral("EliminaTabellaForm")] = [](QDialog& d) {
                auto& e = static_cast<TEliminaTabellaForm&>(d);
                e.ComboTabella->setCurrentIndex(0);
                QTest::mouseClick(e.ButtonOK, Qt::LeftButton);
                return e.result();
            };
            QTest::mouseClick(f.ButtonEliminaTabella, Qt::LeftButton);
            // Header, link and two fields are gone. With 24 rows after the first join, 20 remain,
            // and the last one, at index 19, must carry number 20.
            QCOMPARE(SessioneQuery::righe(f), n - 4);
            QCOMPARE(f.TabIntTmp.ValoreA(n - 5, f.TabIntTmp.Numero()).toInt(), n - 4);
        }));
    }
    void lockAndItsRefusals()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("LOTTIPEL"));
        // Opens the lock dialog, runs the given checks and presses OK unless the script has
        // already closed it. The scripts return nothing, so QVERIFY and QCOMPARE can be used in
        // them directly.
        auto conBlocco = [&](TIBLQueryForm& f, std::function<void(TBloccaQForm&)> script) {
            apriBlocco(s, f, [script](QDialog& d) {
                auto& b = static_cast<TBloccaQForm&>(d);
                script(b);
                if (d.result() != QDialog::Accepted && !b.isHidden())
                    QTest::mouseClick(b.ButtonOK, Qt::LeftButton);
                return d.result();
            });
        };
        // Six numbers of one to three digits separated by single spaces, one for each character of
        // the key.
        const QRegularExpression criptata(QStringLiteral("^\\d{1,3}( \\d{1,3}){5}$"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            const int n = SessioneQuery::righe(f);
            const QString libera = righeDi(f);
            // Not locked: OK without a change changes nothing.
            conBlocco(f, [&](TBloccaQForm& b) {
                QVERIFY(b.windowTitle() == QStringLiteral("Elaborazione Blocco/Sblocco query - Ditta: ALFA"));
                QVERIFY(!b.CheckQueryBloccata->isChecked());
                QVERIFY(b.CheckBloccoConChiave->isHidden());
                QVERIFY(b.PanelChiave->isHidden());
                // The flag is up while the dialog is open and must be down again once it has
                // closed.
                QVERIFY(f.ModificaInterna());
            });
            QVERIFY(!f.ModificaInterna());
            QCOMPARE(righeDi(f), libera);
            QVERIFY(!f.Bloccata);
            // Six equal characters: refused on "&Accetta chiave" and on OK.
            s.messaggi.clear();
            conBlocco(f, [&](TBloccaQForm& b) {
                spunta(b.CheckQueryBloccata);
                // The dialog unfolds in steps: ticking the lock shows the key box, ticking the key
                // box shows the key panel and disables the lock box.
                QVERIFY(!b.CheckBloccoConChiave->isHidden());
                spunta(b.CheckBloccoConChiave);
                QVERIFY(!b.PanelChiave->isHidden());
                QVERIFY(!b.CheckQueryBloccata->isEnabled());
                QTest::mouseClick(b.ButtonAccettaChiave, Qt::LeftButton);
                // Seven characters are typed and six must remain, which shows the limit applies to
                // the typing itself.
                QTest::keyClicks(b.EditChiave, QStringLiteral("abcdefg"));
                QCOMPARE(b.EditChiave->text(), QStringLiteral("abcdef"));
                b.EditChiave->setText(QStringLiteral("abc"));
                QTest::mouseClick(b.ButtonAccettaChiave, Qt::LeftButton);
                b.EditChiave->setText(QString::fromUtf8("Привет"));
                QTest::mouseClick(b.ButtonAccettaChiave, Qt::LeftButton);
                b.EditChiave->setText(QStringLiteral("aaaaaa"));
                QTest::mouseClick(b.ButtonAccettaChiave, Qt::LeftButton);
            });
            // Four clicks on "&Accetta chiave", with an empty, a short, a Cyrillic and a uniform
            // key, then the OK pressed by conBlocco. The text for the Cyrillic key, at index 2, is
            // counted but not compared.
            QCOMPARE(s.messaggi.texts().size(), 5);
            QCOMPARE(s.messaggi.texts().at(0), QStringLiteral("Inserire una chiave"));
            QCOMPARE(s.messaggi.texts().at(1), QStringLiteral("La chiave inserita deve essere composta da sei caratteri!"));
            QCOMPARE(s.messaggi.texts().at(3), QStringLiteral("Impossibile inserire una chiave con tutti i caratteri uguali!"));
            QCOMPARE(s.messaggi.texts().at(4), QStringLiteral("Impossibile proseguire: Chiave non valida"));
            QCOMPARE(righeDi(f), libera);
            QVERIFY(!f.Bloccata);
            // A simple lock: the lock row last, the cursor on it.
            conBlocco(f, [&](TBloccaQForm& b) { spunta(b.CheckQueryBloccata); });
            QVERIFY(f.Bloccata);
            QCOMPARE(SessioneQuery::righe(f), n + 1);
            QCOMPARE(righeDi(f, n), QStringLiteral("%1|QUERY BLOCCATA|7|").arg(n + 1));
            // recNo counts from 1, so n + 1 is the row at index n, the lock row just added.
            QCOMPARE(f.TabIntTmp.recNo(), n + 1);
            // While locked: F3, F7, F8, F9 and the double click change nothing, the four buttons refuse.
            const QString bloccata = righeDi(f);
            SessioneQuery::vaiARiga(f, 0);
            // Comparing the number of dialogs seen before and after proves that no key and no
            // double click opened one; the snapshot further down proves the rows did not change.
            const int dialoghi = s.dialoghiVisti.size();
            for (Qt::Key k : {Qt::Key_F3, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9}) {
                // The cursor is put back before each key, so that all four are tried on the same
                // ordinary row and not on the lock row.
                SessioneQuery::vaiARiga(f, 0);
                SessioneQuery::tasto(f, k);
            }
            const QModelIndex cella = f.DBGrid1->model()->index(0, 2);
            QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, f.DBGrid1->visualRect(cella).center());
            QCOMPARE(s.dialoghiVisti.size(), dialoghi);
            s.messaggi.clear();
            for (QPushButton* b : {f.ButtonSelezionaTutto, f.ButtonDeselezTutto, f.ButtonAggiungiTabella, f.ButtonEliminaTabella})
                QTest::mouseClick(b, Qt::LeftButton);
            QCOMPARE(s.messaggi.texts(), QStringList(4, kBloccata));
            // "&Campi visibili" is refused too, and the advanced dialog stays open.
            s.messaggi.clear();
            s.dialoghi[QStringLiteral("ElabAvanzateForm")] = [&](QDialog& d) {
                auto& e = static_cast<TElabAvanzateForm&>(d);
                QTest::mouseClick(e.ButtonCampiVisibili, Qt::LeftButton);
                [&] { QVERIFY(e.isVisible()); }();
                QTest::mouseClick(e.ButtonChiudi, Qt::LeftButton);
                return d.result();
            };
            QTest::mouseClick(f.ButtonElabAvanzate, Qt::LeftButton);
            QCOMPARE(s.messaggi.texts(), QStringList({kBloccata}));
            QCOMPARE(righeDi(f), bloccata);
            // A five-character key does not turn the simple lock into a key lock.
            s.messaggi.clear();
            conBlocco(f, [&](TBloccaQForm& b) {
                spunta(b.CheckBloccoConChiave);
                // The key is typed but not offered for acceptance, so it is the OK pressed by
                // conBlocco that has to refuse it.
                QTest::keyClicks(b.EditChiave, QStringLiteral("abcde"));
            });
            QCOMPARE(s.messaggi.texts(), QStringList({"Impossibile proseguire: Chiave non valida"}));
            QCOMPARE(righeDi(f), bloccata);
            // Six characters do; the stored text is six numbers.
            conBlocco(f, [&](TBloccaQForm& b) {
                spunta(b.CheckBloccoConChiave);
                // The sixth character lies outside ASCII but inside Latin-1, so it still fits in
                // one byte, unlike the Cyrillic letters tried above.
                QTest::keyClicks(b.EditChiave, QString::fromUtf8("pelli§"));
                QTest::mouseClick(b.ButtonAccettaChiave, Qt::LeftButton);
            });
            QCOMPARE(s.messaggi.texts().last(), QStringLiteral("Nuova chiave corretta"));
            // The count is unchanged because the key goes into the condition of the existing lock
            // row; no second row is added.
            QCOMPARE(SessioneQuery::righe(f), n + 1);
            const QString chiave = SessioneQuery::condizione(f, n);
            QVERIFY2(criptata.match(chiave).hasMatch(), qPrintable(chiave));
            // The pattern alone would let 999 through; each number must also fit in a byte.
            for (const QString& x : chiave.split(' '))
                QVERIFY(x.toInt() >= 0 && x.toInt() <= 255);
            QVERIFY(f.Bloccata);
            // A key lock opens with everything disabled; a wrong key is refused and nothing changes.
            s.messaggi.clear();
            conBlocco(f, [&](TBloccaQForm& b) {
                QVERIFY(b.CheckQueryBloccata->isChecked() && !b.CheckQueryBloccata->isEnabled());
                QVERIFY(b.CheckBloccoConChiave->isChecked() && !b.CheckBloccoConChiave->isEnabled());
                QVERIFY(!b.PanelChiave->isHidden());
                QTest::keyClicks(b.EditChiave, QStringLiteral("pelli1"));
                QTest::mouseClick(b.ButtonAccettaChiave, Qt::LeftButton);
                // After a wrong key the box stays editable for another try; after the right one,
                // below, it becomes read-only and the accept button is disabled.
                QVERIFY(!b.EditChiave->isReadOnly());
            });
            QCOMPARE(s.messaggi.texts(), QStringList({"Chiave Errata"}));
            QCOMPARE(SessioneQuery::condizione(f, n), chiave);
            // The same key accepted: the key lock is removed.
            conBlocco(f, [&](TBloccaQForm& b) {
                QTest::keyClicks(b.EditChiave, QString::fromUtf8("pelli§"));
                QTest::mouseClick(b.ButtonAccettaChiave, Qt::LeftButton);
                QVERIFY(b.CheckBloccoConChiave->isEnabled());
                QVERIFY(b.EditChiave->isReadOnly());
                QVERIFY(!b.ButtonAccettaChiave->isEnabled());
                // The key box has to be cleared first, since that is what enables the lock box
                // again. Clearing both removes the lock row, and the table must be equal to the
                // one at the start.
                spunta(b.CheckBloccoConChiave);
                QVERIFY(b.CheckQueryBloccata->isEnabled());
                spunta(b.CheckQueryBloccata);
            });
            QCOMPARE(righeDi(f), libera);
            QVERIFY(!f.Bloccata);
        }));
    }

    void visibleFields()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("ABC"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            // A join whose link the server rejects at the run: the run's message.
            Join j;
            // A is an integer and CODICE holds texts such as 'ART1', which cannot be converted to
            // a number, so the server fails the statement although it is well formed.
            j.collegamenti = {{QStringLiteral("A"), QStringLiteral("CODICE")}};
            j.campi = {QStringLiteral("DESCRIZIONE1")};
            s.dialoghi[QStringLiteral("IBAggForm")] = aggiungi(s, j);
            QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton);
            // The four fields of ABC plus header, link and one field.
            QCOMPARE(SessioneQuery::righe(f), 7);
            s.messaggi.clear();
            SessioneQuery::tasto(f, Qt::Key_F12);
            QCOMPARE(s.messaggi.texts(), QStringList({kSintassi}));
            QVERIFY(f.Panel4->isVisible());
            // B with a condition and not shown, C and D listed and not shown.
            for (int r : {1, 2, 3}) {
                // Rows 1 to 3 are B, C and D; F3 turns them from shown to not shown, while A stays
                // shown.
                SessioneQuery::vaiARiga(f, r);
                SessioneQuery::tasto(f, Qt::Key_F3);
            }
            SessioneQuery::scrivi(f, 1, QStringLiteral("(B>1)"));
            // The tool: ABC chosen, D dropped first.
            auto strumento = [&](std::function<void(TIBCamVisForm&)> script) {
                // Registers the scripts for both dialogs before the click, as the advanced dialog
                // opens the visible fields one. The latter closes through the buttons pressed in
                // the script.
                s.dialoghi[QStringLiteral("ElabAvanzateForm")] = avanzate(&TElabAvanzateForm::ButtonCampiVisibili);
                s.dialoghi[QStringLiteral("IBCamVisForm")] = [script](QDialog& d) {
                    script(static_cast<TIBCamVisForm&>(d));
                    return d.result();
                };
                QTest::mouseClick(f.ButtonElabAvanzate, Qt::LeftButton);
            };
            strumento([&](TIBCamVisForm& c) {
                QCOMPARE(c.size(), QSize(250, 300));
                // The main table and the joined one.
                QCOMPARE(c.ListaTabelle->Tabella.recordCount(), 2);
                s.messaggi.clear();
                QTest::mouseClick(c.ButtonMostraCampi, Qt::LeftButton);
                QCOMPARE(s.messaggi.texts(), QStringList({"Selezionare almeno una tabella per proseguire"}));
                commutaRiga(c.ListaTabelle, QStringLiteral("ABC"), false);
                QTest::mouseClick(c.ButtonMostraCampi, Qt::LeftButton);
                // Showing the fields moves the dialog to its second state: larger, with the table
                // list frozen so that the choice cannot change under the fields on display.
                QCOMPARE(c.size(), QSize(640, 480));
                QVERIFY(c.ButtonMostraCampi->isHidden());
                QVERIFY(!c.ListaTabelle->isEnabled());
                commutaRiga(c.ListaCampi, QStringLiteral("D"), true);
                QTest::mouseClick(c.ButtonAggiorna, Qt::LeftButton);
            });
            // D's row is gone and the rows of the join move up, so the ANAMAG header goes from
            // number 5 to 4. B keeps both its condition and its hidden state.
            QCOMPARE(righeDi(f), QStringLiteral("1|A|1|\n2|B|0|(B>1)\n3|C|0|\n4|ANAMAG = A|9|\n5|A.CODICE|8|A\n6|A.DESCRIZIONE1|1|"));
            // Second pass: A and B fixed, C listed, D not listed; C dropped, D back not shown.
            strumento([&](TIBCamVisForm& c) {
                commutaRiga(c.ListaTabelle, QStringLiteral("ABC"), true);
                QTest::mouseClick(c.ButtonMostraCampi, Qt::LeftButton);
                QStringList codici;
                for (int i = 0; i < c.ListaCampi->Tabella.recordCount(); ++i)
                    codici << c.ListaCampi->Tabella.valueAt(i, 0).toString() + '=' + c.ListaCampi->Tabella.valueAt(i, 1).toString();
                // The chosen table comes first with 9, then its fields: 2 cannot be toggled (A
                // because it is shown, B because it has a condition), 1 is in the query but free
                // to go, 0 is not in it.
                QCOMPARE(codici, QStringList({"ABC=9", "A=2", "B=2", "C=1", "D=0"}));
                commutaRiga(c.ListaCampi, QStringLiteral("A"), false);   // fixed: stays 2
                commutaRiga(c.ListaCampi, QStringLiteral("C"), false);
                commutaRiga(c.ListaCampi, QStringLiteral("D"), false);
                QTest::mouseClick(c.ButtonAggiorna, Qt::LeftButton);
            });
            // C goes from 1 to 0 and leaves, D goes from 0 to 1 and comes back with show code 0,
            // since being listed does not mean being shown. A keeps its row despite the toggle.
            QCOMPARE(righeDi(f), QStringLiteral("1|A|1|\n2|B|0|(B>1)\n3|D|0|\n4|ANAMAG = A|9|\n5|A.CODICE|8|A\n6|A.DESCRIZIONE1|1|"));
            // "Rendi tutto vis." then "Annulla e chiudi": nothing changes.
            const QString prima = righeDi(f);
            strumento([&](TIBCamVisForm& c) {
                commutaRiga(c.ListaTabelle, QStringLiteral("ANAMAG"), false);
                QTest::mouseClick(c.ButtonMostraCampi, Qt::LeftButton);
                QTest::mouseClick(c.ButtonRendiVisibili, Qt::LeftButton);
                QTest::mouseClick(c.ButtonAnnulla, Qt::LeftButton);
            });
            QCOMPARE(righeDi(f), prima);
            // The joined table chosen, every field listed: the main table's rows untouched.
            strumento([&](TIBCamVisForm& c) {
                commutaRiga(c.ListaTabelle, QStringLiteral("ANAMAG"), false);
                QTest::mouseClick(c.ButtonMostraCampi, Qt::LeftButton);
                QTest::mouseClick(c.ButtonRendiVisibili, Qt::LeftButton);
                QTest::mouseClick(c.ButtonAggiorna, Qt::LeftButton);
            });
            // A.CODICE was present only as a link, so it is added again as a field of its own.
            // DESCRIZIONE1 keeps its show code 1 and the newly listed fields get 0.
            QCOMPARE(righeDi(f), QStringLiteral("1|A|1|\n2|B|0|(B>1)\n3|D|0|\n4|ANAMAG = A|9|\n5|A.CODICE|8|A\n6|A.CODICE|0|\n"
                                                "7|A.DESCRIZIONE1|1|\n8|A.DESCRIZIONE2|0|\n9|A.UNITAMISURA|0|"));
        }));
    }

    void sideBySide()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("LOTTIPEL"));
        auto comando = [&](TIBLQueryForm& f, QPushButton* TElabAvanzateForm::*bottone) {
            s.dialoghi[QStringLiteral("ElabAvanzateForm")] = avanzate(bottone);
            QTest::mouseClick(f.ButtonElabAvanzate, Qt::LeftButton);
        };
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            s.messaggi.clear();
            // On a free query without copies both commands are refused; the common script then
            // closes the advanced dialog, so the two messages add up in order.
            comando(f, &TElabAvanzateForm::ButtonQueryAffiancata);
            comando(f, &TElabAvanzateForm::ButtonTogliQueryAffiancata);
            QCOMPARE(s.messaggi.texts(), QStringList({"Attenzione: operazione non possibile, la Query deve essere bloccata!",
                                                      "Attenzione: operazione non possibile, la Query deve avere almeno un affiancamento!"}));
            // ID alone shown, ID <= 3; locked; one copy.
            QTest::mouseClick(f.ButtonDeselezTutto, Qt::LeftButton);
            const int id = SessioneQuery::rigaDi(f, QStringLiteral("ID"));
            SessioneQuery::vaiARiga(f, id);
            // After everything has been deselected, F3 turns ID alone back on, so the result has a
            // single column.
            SessioneQuery::tasto(f, Qt::Key_F3);
            SessioneQuery::scrivi(f, id, QStringLiteral("(ID <= 3)"));
            // Counted before locking, so one full block of the query is n + 1 rows with its lock
            // row.
            const int n = SessioneQuery::righe(f);
            apriBlocco(s, f, blocca(true, false, QString(), false));
            QVERIFY(f.Bloccata);
            const QString bloccata = righeDi(f);
            comando(f, &TElabAvanzateForm::ButtonQueryAffiancata);
            QVERIFY(f.Affiancata);
            // Two blocks plus one header for the copy. With n = 20: rows 0 to 19 and the lock at
            // 20, the header at 21, the copied rows from 22 to 41 and its lock at 42, 43 rows in
            // all.
            QCOMPARE(SessioneQuery::righe(f), 2 * (n + 1) + 1);
            // While a copy exists the shown field of the original has code 6, and the copied row
            // keeps 1. The copy of row id sits at n + 2 + id: past the original block and the
            // header.
            QCOMPARE(SessioneQuery::mostra(f, id), 6);
            QCOMPARE(righeDi(f, n + 1).section('\n', 0, 0), QStringLiteral("%1|LOTTIPEL|9|UNION").arg(n + 2));
            QCOMPARE(righeDi(f, 2 * n + 2), QStringLiteral("%1|QUERY BLOCCATA|7|UNION").arg(2 * n + 3));
            QCOMPARE(SessioneQuery::mostra(f, n + 2 + id), 1);
            // The lock cannot be changed while a copy exists.
            s.messaggi.clear();
            comando(f, &TElabAvanzateForm::ButtonBloccaQuery);
            QCOMPARE(s.messaggi.texts(), QStringList({"Attenzione: operazione non possibile, la Query è affiancata!"}));
            // The copy's condition differs: the rows of both, once.
            SessioneQuery::scrivi(f, n + 2 + id, QStringLiteral("(ID >= 10 OR ID = 2)"));
            // The lock does not stop conditions from being written in the copy, which is the point
            // of placing two queries side by side.
            QCOMPARE(SessioneQuery::condizione(f, n + 2 + id), QStringLiteral("(ID >= 10 OR ID = 2)"));
            SessioneQuery::tasto(f, Qt::Key_F12);
            // The one message allowed is the refusal of the lock command just above, which has not
            // been cleared; the run itself must add none.
            QVERIFY2(s.messaggi.texts().size() == 1, qPrintable(s.messaggi.texts().join('\n')));
            QVERIFY(f.TabRispTmp.sql.contains(QStringLiteral("UNION")));
            QStringList ottenuti;
            for (const QString& v : SessioneQuery::primaColonna(f))
                ottenuti << v + '|';
            ottenuti.sort();
            // ID 2 satisfies both halves and must come out once, because UNION removes duplicates.
            const QStringList attesi = isql(m_ditta->db.databaseName,
                                            "SELECT CAST(ID AS VARCHAR(10)) || '|' FROM LOTTIPEL WHERE ID <= 3 UNION "
                                            "SELECT CAST(ID AS VARCHAR(10)) || '|' FROM LOTTIPEL WHERE ID >= 10 OR ID = 2");
            // The first half yields three rows, so at least five means that the second half has
            // contributed too.
            QVERIFY(attesi.size() >= 5);
            QCOMPARE(ottenuti, attesi);
            QTest::mouseClick(f.ButtonRitornaQuery, Qt::LeftButton);
            // The clipboard gets the union with apostrophes doubled.
            s.dialoghi[QStringLiteral("IBFQuerForm")] = [](QDialog& d) {
                QTest::mouseClick(static_cast<TIBFQuerForm&>(d).ButtonOk, Qt::LeftButton);
                return d.result();
            };
            f.MenuCopiaSql->trigger();
            QCOMPARE(f.Motore()->Motore.MemoPerClipboard.count(QStringLiteral("\r\nUNION\r\n")), 1);
            // Two copies, remove one: the first copy stays.
            const QString unaCopia = righeDi(f);
            comando(f, &TElabAvanzateForm::ButtonQueryAffiancata);
            // Three blocks and two headers: with n = 20 that is 63 + 2 = 65 rows.
            QCOMPARE(SessioneQuery::righe(f), 3 * (n + 1) + 2);
            s.messaggi.clear();
            s.messaggi.queue(lp::Answer::Cancel);
            comando(f, &TElabAvanzateForm::ButtonTogliQueryAffiancata);
            QCOMPARE(s.messaggi.texts(), QStringList({"Elimino l'ultima query affiancata?"}));
            QCOMPARE(SessioneQuery::righe(f), 3 * (n + 1) + 2);
            comando(f, &TElabAvanzateForm::ButtonTogliQueryAffiancata);
            // Removal takes the last copy and leaves the first with its own condition, so the
            // snapshot taken with one copy must come back exactly.
            QCOMPARE(righeDi(f), unaCopia);
            QVERIFY(f.Affiancata);
            comando(f, &TElabAvanzateForm::ButtonTogliQueryAffiancata);
            // With the last copy gone the original is restored in full, including the code of ID,
            // which was 6 while copies existed.
            QCOMPARE(righeDi(f), bloccata);
            QVERIFY(!f.Affiancata);
            // Without copies the run is the locked query's own.
            s.messaggi.clear();
            SessioneQuery::tasto(f, Qt::Key_F12);
            QVERIFY(!f.TabRispTmp.sql.contains(QStringLiteral("UNION")));
            // A locked query can still be run, and its condition ID <= 3 gives three rows.
            QCOMPARE(f.TabRispTmp.recordCount(), 3);
        }));
    }

    // A copy of a query with a joined table holds the join header and its links, and runs.
    void sideBySideWithJoin()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("LOTTIPEL"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            s.dialoghi[QStringLiteral("IBAggForm")] = aggiungi(s, Join{});
            QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton);
            // The lock is a precondition: without it the side-by-side command is refused.
            apriBlocco(s, f, blocca(true, false, QString(), false));
            s.dialoghi[QStringLiteral("ElabAvanzateForm")] = avanzate(&TElabAvanzateForm::ButtonQueryAffiancata);
            QTest::mouseClick(f.ButtonElabAvanzate, Qt::LeftButton);
            QVERIFY(f.Affiancata);
            s.messaggi.clear();
            SessioneQuery::tasto(f, Qt::Key_F12);
            QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
            // count looks for whole lines of the statement, so the join line must be identical in
            // the original and in the copy, with the same letter A in both.
            QCOMPARE(f.TabRispTmp.sql.count(QStringLiteral("LEFT JOIN \"ANAMAG\"  A")), 2);
            // The two halves are identical and UNION removes duplicates, so the expected rows are
            // those of the join run once. ID needs no COALESCE here, since a left join keeps each
            // lot.
            const QStringList attesi = isql(m_ditta->db.databaseName,
                                            "SELECT CAST(L.ID AS VARCHAR(10)) || '|' || COALESCE(A.DESCRIZIONE1, '<null>') "
                                            "FROM LOTTIPEL L LEFT JOIN ANAMAG A ON (A.CODICE = L.CODICEARTICOLO)");
            QCOMPARE(coppieRisultato(f, QStringLiteral("ID"), QStringLiteral("DESCRIZIONE1")), attesi);
        }));
    }
};

// Creates the application object that the windows and dialogs need, then runs the private slots in
// the order they are declared.
QTEST_MAIN(TestQueryAdvanced)
#include "tst_queryadvanced.moc"
