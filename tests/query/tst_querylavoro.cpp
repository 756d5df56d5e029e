// The query window keeps the user's work: Esc in both views and in every dialog of the window
// leaves the window and its definition as they were; a plain text is found as typed, apostrophes
// and SQL-looking text included, with the rows compared to isql-fb running the intended
// statement; a side-by-side copy of a query without shown fields is refused with its warning.

#include "tests/grid/CompanyFixture.h"
#include "tests/query/SessioneQuery.h"
#include "tests/support/TempDatabase.h"

#include "platform/DBGrid.h"
#include "platform/db/Query.h"
#include "query/model/RigaInterrogazione.h"
#include "query/ui/TBloccaQForm.h"
#include "query/ui/TElabAvanzateForm.h"
#include "query/ui/TIBAggForm.h"
#include "query/ui/TIBLQueryForm.h"
#include "query/ui/TListTabForm.h"
#include "query/ui/ListaLavoro.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using querytest::SessioneQuery;
using query::TIBLQueryForm;

namespace {

// U+00B4 is 180 in decimal, the code the expected statements hand to isql-fb as ASCII_CHAR(180),
// so the stored rows and the reference search speak of the same character.
const QChar acuto(0x00B4);

// The first column of every row isql-fb gives for a statement, trimmed and sorted.
QStringList isql(const QString& database, const QString& select)
{
    QProcess p;
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral("-password"), lptest::testPassword(), database});
    // Heading is switched off so that column names do not come back as rows. The input goes out as
    // Latin-1, where a character outside that set would be replaced, so statements should stay
    // within it.
    p.write(("SET HEADING OFF;\n" + select + ";\n").toLatin1());
    // Closing the input gives isql-fb its end of file, on which it exits. Without it the wait
    // below would run its full 60 seconds.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const QByteArray errori = p.readAllStandardError();
    // Error output is only logged: the caller still gets whatever lines were printed, and its own
    // comparison decides the test.
    if (!errori.isEmpty())
        qWarning("isql: %s", errori.constData());
    // Each non-blank output line is kept whole, so a statement should select a single column, as
    // the ID query in plainTextIsFoundAsTyped does.
    QStringList righe;
    for (const QString& r : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!r.trimmed().isEmpty())
            righe << r.trimmed();
    // The sort is by text, as in valori(), so both lists can be compared whatever order the rows
    // came in.
    righe.sort();
    return righe;
}

// The interrogation table as text, one row a line: Numero|Nome|Mostra|Condizione.
QString definizione(TIBLQueryForm& f)
{
    // A RAGSOC row holding TRASPORTI ends in "|RAGSOC|1|TRASPORTI". The "sospesa" case of
    // escLeavesTheWindowAsItWas edits that very piece of text, so the column order and separators
    // here must change together with it.
    QStringList t;
    for (int i = 0; i < SessioneQuery::righe(f); ++i)
        t << QStringLiteral("%1|%2|%3|%4")
                 .arg(f.TabIntTmp.ValoreA(i, f.TabIntTmp.Numero()).toInt())
                 .arg(f.TabIntTmp.ValoreA(i, f.TabIntTmp.Nome()).toString())
                 .arg(SessioneQuery::mostra(f, i))
                 .arg(SessioneQuery::condizione(f, i));
    return t.join(QLatin1Char('\n'));
}

// The values of a result field, trimmed and sorted.
QStringList valori(TIBLQueryForm& f, const QString& campo)
{
    QStringList v;
    lp::Query& r = f.TabRispTmp;
    // The column index is looked up once for all the rows; campo must name a field of the result.
    const int k = r.fieldByName(campo)->index();
    for (int i = 0; i < r.recordCount(); ++i)
        v << r.displayTextAt(i, k).trimmed();
    v.sort();
    return v;
}

// Esc as the user presses it: to the widget that has the focus in that window.
void esc(QWidget& finestra)
{
    // A window can have no focus widget, in which case the key goes to the window itself. Callers
    // choose what gets Esc by setting the focus beforehand.
    QWidget* w = finestra.focusWidget();
    QTest::keyClick(w ? w : &finestra, Qt::Key_Escape);
    // Pending events are run so that a close or focus change posted by the key has happened before
    // the caller looks.
    QCoreApplication::processEvents();
}

// The click lands near the left edge, on the box itself. A check box reacts only on its indicator
// and label, so the centre of a wide one with a short label would miss.
void spunta(QCheckBox* c) { QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2)); }

// The advanced dialog answered with one of its buttons (closed when the button was refused).
std::function<int(QDialog&)> avanzate(QPushButton* query::TElabAvanzateForm::*bottone)
{
    // The member pointer is captured by value, so the handler outlives this call. The cast is
    // unchecked: register the handler only under "ElabAvanzateForm".
    return [bottone](QDialog& d) {
        auto& e = static_cast<query::TElabAvanzateForm&>(d);
        QTest::mouseClick(e.*bottone, Qt::LeftButton);
        // A button that was refused leaves the dialog open without a result, and it must then be
        // closed here for control to return to the window.
        if (d.isVisible() && d.result() != QDialog::Accepted)
            QTest::mouseClick(e.ButtonChiudi, Qt::LeftButton);
        return d.result();
    };
}

} // namespace

// Qt Test runs initTestCase first and cleanupTestCase last, so the tests share one database with
// the table CLIENTI. They open their own SessioneQuery on it and do not write to CLIENTI, which
// lets the expected IDs be fixed. A method ending in _data supplies the rows for the test of the
// same name.
class TestQueryLavoro : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<gridtest::CompanyFixture>(0);
        // The column types serve different cases: RAGSOC and NOTE are searched as text and memo,
        // DATA makes F10 open the date dialog, and QTA takes a numeric condition.
        m_ditta->exec("CREATE TABLE CLIENTI (ID INTEGER, RAGSOC VARCHAR(40), DATA DATE, QTA INTEGER, NOTE BLOB SUB_TYPE 1)");
        // Apostrophes as typed and as the suite stores them ("´"), in capitals and in lower case.
        const QStringList righe{
            "1, 'D''AMICO TRASPORTI', '2006-01-05', 5, 'ritiro da D''AMICO'",
            "2, 'TRASPORTI D" + QString(acuto) + "AMICO', '2006-02-05', 7, NULL",
            "3, 'DAMICO SRL', '2006-03-05', 5, 'senza apostrofo'",
            "4, 'd''amico & figli', '2006-04-05', 9, 'd" + QString(acuto) + "amico'",
            "5, 'ROSSI PELLI', '2006-05-05', 5, 'zzz%'') OR (1=1'",
        };
        // The doubled apostrophes are SQL escapes, so row 1 stores D'AMICO. Row 3 has no
        // apostrophe and must stay out of every apostrophe search, row 4 needs case to be ignored,
        // and the memo of row 5 holds text that looks like the end of a condition.
        for (const QString& r : righe)
            m_ditta->exec("INSERT INTO CLIENTI (ID, RAGSOC, DATA, QTA, NOTE) VALUES (" + r + ")");
    }

    void cleanupTestCase() { m_ditta.reset(); }

    // Esc in either view leaves the window open, in its view, with its definition and result.
    void escLeavesTheWindowAsItWas_data()
    {
        // The value picks the branches of the test by exact string. One that no branch knows would
        // run silently as the plain definition view.
        QTest::addColumn<QString>("dove");
        QTest::newRow("definition view") << "definizione";
        QTest::newRow("a cell being edited") << "editor";
        QTest::newRow("a condition left in edit") << "sospesa";
        QTest::newRow("a button with the focus") << "bottone";
        QTest::newRow("result view") << "risultato";
        QTest::newRow("one-record view") << "record";
    }

    // A condition on RAGSOC and F3 on QTA first move the definition away from its starting state,
    // so that an Esc which reset the window would show up in the comparison.
    void escLeavesTheWindowAsItWas()
    {
        QFETCH(QString, dove);
        SessioneQuery s(m_ditta->db, QStringLiteral("CLIENTI"));
        // A failed QVERIFY inside the lambda returns from the lambda only, and the test then goes
        // on after apri(). The failure is recorded all the same.
        bool aperta = false;
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            const int ragsoc = SessioneQuery::rigaDi(f, QStringLiteral("RAGSOC"));
            const int qta = SessioneQuery::rigaDi(f, QStringLiteral("QTA"));
            SessioneQuery::scrivi(f, ragsoc, QStringLiteral("TRASPORTI"));
            SessioneQuery::vaiARiga(f, qta);
            SessioneQuery::tasto(f, Qt::Key_F3);
            // The one-record view is reached through the result view, so both cases run the query
            // and expect Panel2 rather than Panel4.
            const bool risultato = dove == QLatin1String("risultato") || dove == QLatin1String("record");
            if (risultato) {
                QTest::mouseClick(f.ButtonEseguiQuery, Qt::LeftButton);
                QVERIFY(f.Panel2->isVisible());
                if (dove == QLatin1String("record"))
                    QTest::mouseClick(f.ButtonCappotta, Qt::LeftButton);
            }
            // Taken before any text is left in an editor. It is not const because the "sospesa"
            // case expects a different definition.
            QString attesa = definizione(f);
            const QStringList sql = f.TabRispTmp.sql;
            if (dove == QLatin1String("editor")) {
                // The text typed into the open editor is cancelled; the rest stays.
                SessioneQuery::vaiARiga(f, ragsoc);
                f.DBGrid1->edit(f.DBGrid1->currentIndex());
                QWidget* editor = QApplication::focusWidget();
                // Without an open editor the keys below would go to the grid or to a null widget,
                // and the case would no longer test a cancelled edit. The expected condition stays
                // TRASPORTI, not TRASPORTI E FIGLI.
                QVERIFY(editor && editor != f.DBGrid1);
                QTest::keyClicks(editor, QStringLiteral(" E FIGLI"));
            } else if (dove == QLatin1String("sospesa")) {
                // F5 leaves its text in edit: Esc neither closes the window nor throws it away.
                SessioneQuery::vaiARiga(f, ragsoc);
                SessioneQuery::tasto(f, Qt::Key_F5);
                // F5 appends the field name to the condition, so TRASPORTI becomes
                // TRASPORTIRAGSOC. That text must survive Esc, hence the change to the expected
                // definition.
                attesa.replace(QStringLiteral("|RAGSOC|1|TRASPORTI"), QStringLiteral("|RAGSOC|1|TRASPORTIRAGSOC"));
            } else if (dove == QLatin1String("bottone")) {
                // esc() sends the key to the focus widget, so this makes the button receive it
                // instead of the grid.
                f.ButtonSelezionaTutto->setFocus();
            }
            esc(f);
            QVERIFY(f.isVisible());
            QCOMPARE(f.Panel4->isVisible(), !risultato);
            QCOMPARE(f.Panel2->isVisible(), risultato);
            QCOMPARE(f.VistaRecord, dove == QLatin1String("record"));
            // Cancelling the cell editor must hand the focus back to the grid, or the user could
            // not go on with the keyboard.
            if (dove == QLatin1String("editor"))
                QCOMPARE(QApplication::focusWidget(), f.DBGrid1);
            // Settles a row still in edit, as the "sospesa" case leaves one, before the definition
            // is read.
            f.TabIntTmp.checkBrowseMode();
            QCOMPARE(definizione(f), attesa);
            QCOMPARE(f.TabRispTmp.sql, sql);
            // The result is open only in the cases that ran the query: Esc must neither close it
            // nor open one.
            QCOMPARE(f.TabRispTmp.active(), risultato);
            // A second Esc changes nothing either; F11 (in the definition view) still closes.
            esc(f);
            QVERIFY(f.isVisible());
            if (risultato) {
                // The way back goes one view at a time, from one record to the result and then to
                // the definition, because F11 is to be pressed in the definition view.
                if (f.VistaRecord)
                    QTest::mouseClick(f.ButtonCappotta, Qt::LeftButton);
                QTest::mouseClick(f.ButtonRitornaQuery, Qt::LeftButton);
            }
            SessioneQuery::tasto(f, Qt::Key_F11);
            aperta = f.isVisible();
        }));
        QVERIFY(!aperta);
        // No message may have appeared, so neither Esc nor the F11 close asked or warned about
        // anything.
        QVERIFY(s.messaggi.texts().isEmpty());
    }

    // Esc in a dialog of the window cancels that dialog, as its cancel button would, and never
    // the window behind it.
    void escCancelsOnlyItsDialog_data()
    {
        // "apertura" is a key of the map of opening actions further down, and "dialogo" is the
        // name under which the dialog's handler is registered. A new row needs both to match.
        QTest::addColumn<QString>("apertura");
        QTest::addColumn<QString>("dialogo");
        QTest::newRow("F6 range") << "F6" << "RangeValoriForm";
        QTest::newRow("F7 formulas") << "F7" << "FormuleForm";
        QTest::newRow("F8 years and months") << "F8" << "EstrazioneForm";
        QTest::newRow("F9 condition editor") << "F9" << "EditorCondizioneForm";
        QTest::newRow("F10 value") << "F10" << "IxoIn1Form";
        QTest::newRow("F10 date") << "F10 data" << "IxoDataForm";
        QTest::newRow("add table") << "aggiungi" << "IBAggForm";
        QTest::newRow("add table, table chooser") << "scegli" << "ListTabForm";
        QTest::newRow("add table, join panel") << "join" << "IBAggForm";
        QTest::newRow("remove table") << "elimina" << "EliminaTabellaForm";
        QTest::newRow("advanced processing") << "avanzate" << "ElabAvanzateForm";
        QTest::newRow("lock") << "blocca" << "BloccaQForm";
        QTest::newRow("visible fields") << "campi visibili" << "IBCamVisForm";
        QTest::newRow("grouped sum") << "somma raggruppata" << "InsSommaForm";
        QTest::newRow("statement for the clipboard") << "clipboard" << "IBFQuerForm";
        QTest::newRow("sum") << "somma" << "SommaForm";
        QTest::newRow("ordering and totals") << "ordinamento" << "OrdTotForm";
        QTest::newRow("font") << "font" << "FontDialog1";
    }

    // Handlers are registered by dialog name before the window opens. The opening action then
    // triggers them, and the last dialog reached gets Esc. Afterwards the window must show the
    // same view and definition as before.
    void escCancelsOnlyItsDialog()
    {
        QFETCH(QString, apertura);
        QFETCH(QString, dialogo);
        SessioneQuery s(m_ditta->db, QStringLiteral("CLIENTI"));
        // The handlers return an int, so QVERIFY, whose bare return needs a void function, cannot
        // be used in them. They note what they saw in these variables, checked later. The -1
        // differs from QDialog::Rejected, which is 0, so a handler that never ran cannot pass for
        // a cancelled dialog.
        bool annullato = false;
        int esito = -1;
        auto premiEsc = [&](QDialog& d) {
            esc(d);
            annullato = !d.isVisible();
            esito = d.result();
            return d.result();
        };
        // The default for the dialog under test. The "join" case replaces it below with a handler
        // that first fills the dialog.
        s.dialoghi[dialogo] = premiEsc;
        // Starts true because only the "scegli" case measures it; the others must pass the shared
        // check.
        bool aggiuntaInAttesa = true;
        if (apertura == QLatin1String("scegli")) {
            s.dialoghi[QStringLiteral("IBAggForm")] = [&](QDialog& d) {
                auto& a = static_cast<query::TIBAggForm&>(d);
                // The table chooser opens and receives Esc during this click, so the next
                // statement already sees the dialog as the cancelled chooser left it.
                QTest::mouseClick(a.ButtonTabellaDaAggiungere, Qt::LeftButton);
                // The dialog behind stays as it was: open, still choosing the table.
                aggiuntaInAttesa = a.isVisible() && a.PanelJoin->isHidden() && a.EditNomeTabella->text().isEmpty();
                // Only the chooser is under test here, so the dialog behind it is closed with its
                // own button.
                QTest::mouseClick(a.ButtonChiudi, Qt::LeftButton);
                return d.result();
            };
            s.dialoghi[QStringLiteral("ListTabForm")] = premiEsc;
        } else if (apertura == QLatin1String("join")) {
            s.dialoghi[QStringLiteral("IBAggForm")] = [&](QDialog& d) {
                auto& a = static_cast<query::TIBAggForm&>(d);
                s.dialoghi[QStringLiteral("ListTabForm")] = [](QDialog& l) {
                    auto& t = static_cast<query::TListTabForm&>(l);
                    // The match is exact, and value(0) gives a null item when ANAMAG is not
                    // listed, so the table has to exist in the fixture's database.
                    t.ListBox1->setCurrentItem(t.ListBox1->findItems(QStringLiteral("ANAMAG"), Qt::MatchExactly).value(0));
                    QTest::mouseClick(t.ButtonApri, Qt::LeftButton);
                    return l.result();
                };
                QTest::mouseClick(a.ButtonTabellaDaAggiungere, Qt::LeftButton);
                // The join panel shows only once a table has been chosen. Leaving early keeps
                // annullato false, so the test fails there instead of pressing Esc in the wrong
                // state.
                if (a.PanelJoin->isHidden())
                    return -3;
                a.ComboCampiPrincipale->setCurrentIndex(a.ComboCampiPrincipale->findText(QStringLiteral("RAGSOC")));
                a.ComboCampiCollegata->setCurrentIndex(a.ComboCampiCollegata->findText(QStringLiteral("CODICE")));
                // The dialog is taken as far as a filled join with all its fields selected, so Esc
                // has real work to discard, and the definition must still come out unchanged.
                QTest::mouseClick(a.ButtonAggiungiAllaTabella, Qt::LeftButton);
                QTest::mouseClick(a.ButtonSelezionaTutto, Qt::LeftButton);
                a.ListaCampi->Griglia->setFocus();
                return premiEsc(d);
            };
        } else if (apertura == QLatin1String("blocca")) {
            // The lock dialog is reached only through the advanced one, so this handler clicks
            // through, and premiEsc, registered above, answers the second dialog.
            s.dialoghi[QStringLiteral("ElabAvanzateForm")] = avanzate(&query::TElabAvanzateForm::ButtonBloccaQuery);
        } else if (apertura == QLatin1String("campi visibili")) {
            s.dialoghi[QStringLiteral("ElabAvanzateForm")] = avanzate(&query::TElabAvanzateForm::ButtonCampiVisibili);
        }
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            SessioneQuery::scrivi(f, SessioneQuery::rigaDi(f, QStringLiteral("QTA")), QStringLiteral("(QTA>1)"));
            if (apertura == QLatin1String("elimina")) {
                // A joined table to offer: the rows a join writes.
                f.setModificaInterna(true);
                // The two rows stand for ANAMAG under the alias A, joined on A.CODICE = RAGSOC.
                // They are written directly, between setModificaInterna(true) and its matching
                // false.
                f.TabIntTmp.AggiungiRiga(QStringLiteral("ANAMAG = A"), query::LeftJoin, QString());
                f.TabIntTmp.AggiungiRiga(QStringLiteral("A.CODICE"), query::Collegamento, QStringLiteral("RAGSOC"));
                f.setModificaInterna(false);
            }
            // These three dialogs open from buttons used in the result view, so the query must
            // have run first.
            const bool risultato = apertura == QLatin1String("somma") || apertura == QLatin1String("ordinamento")
                                || apertura == QLatin1String("font");
            if (risultato) {
                QTest::mouseClick(f.ButtonEseguiQuery, Qt::LeftButton);
                QVERIFY(f.Panel2->isVisible());
            }
            // Taken after all the preparation, so the condition and any joined rows count as the
            // state to be kept.
            const QString prima = definizione(f);
            // F10 opens a different dialog by field: IxoDataForm on DATA, IxoIn1Form on RAGSOC.
            const int riga = SessioneQuery::rigaDi(f, apertura == QLatin1String("F10 data") ? QStringLiteral("DATA")
                                                                                              : QStringLiteral("RAGSOC"));
            if (!risultato)
                SessioneQuery::vaiARiga(f, riga);
            // Several keys share an action, such as "aggiungi", "scegli" and "join": what sets
            // them apart is the handlers registered above. An unknown key makes at() throw.
            const std::map<QString, std::function<void()>> apri{
                {"F6", [&] { SessioneQuery::tasto(f, Qt::Key_F6); }},
                {"F7", [&] { SessioneQuery::tasto(f, Qt::Key_F7); }},
                {"F8", [&] { SessioneQuery::tasto(f, Qt::Key_F8); }},
                {"F9", [&] { SessioneQuery::tasto(f, Qt::Key_F9); }},
                {"F10", [&] { SessioneQuery::tasto(f, Qt::Key_F10); }},
                {"F10 data", [&] { SessioneQuery::tasto(f, Qt::Key_F10); }},
                {"aggiungi", [&] { QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton); }},
                {"scegli", [&] { QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton); }},
                {"join", [&] { QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton); }},
                {"elimina", [&] { QTest::mouseClick(f.ButtonEliminaTabella, Qt::LeftButton); }},
                {"avanzate", [&] { QTest::mouseClick(f.ButtonElabAvanzate, Qt::LeftButton); }},
                {"blocca", [&] { QTest::mouseClick(f.ButtonElabAvanzate, Qt::LeftButton); }},
                {"campi visibili", [&] { QTest::mouseClick(f.ButtonElabAvanzate, Qt::LeftButton); }},
                {"somma raggruppata", [&] { f.MenuInserisciSomma->trigger(); }},
                {"clipboard", [&] { f.MenuCopiaSql->trigger(); }},
                {"somma", [&] { QTest::mouseClick(f.ButtonSomma, Qt::LeftButton); }},
                {"ordinamento", [&] { QTest::mouseClick(f.ButtonOrdTot, Qt::LeftButton); }},
                {"font", [&] { QTest::mouseClick(f.ButtonFont, Qt::LeftButton); }},
            };
            apri.at(apertura)();
            // Checked first, to tell a dialog that never opened from one that Esc did not cancel;
            // on failure it prints the dialogs seen.
            QVERIFY2(s.dialoghiVisti.contains(dialogo), qPrintable(s.dialoghiVisti.join(' ')));
            QVERIFY(annullato);
            QCOMPARE(esito, int(QDialog::Rejected));
            QVERIFY(aggiuntaInAttesa);
            QVERIFY(f.isVisible());
            QCOMPARE(f.Panel2->isVisible(), risultato);
            f.TabIntTmp.checkBrowseMode();
            QCOMPARE(definizione(f), prima);
            // Matters most for the "blocca" case: a cancelled lock dialog must not lock the query.
            QVERIFY(!f.Bloccata);
            QCOMPARE(f.TabRispTmp.active(), risultato);
        }));
        QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
    }

    // A plain text means "contains this text, ignoring case", whatever it holds: an apostrophe
    // (also found as the suite's "´"), or text that reads as SQL. The rows are those isql-fb
    // finds with the intended statement.
    void plainTextIsFoundAsTyped_data()
    {
        // "testo" is what the user types, "intesa" the condition it should amount to, written by
        // hand for isql-fb.
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("intesa");
        // isql gets the suite's "´" as its code, 180 in the Windows code page.
        const QString a = QStringLiteral("' || ASCII_CHAR(180) || '");
        // The second alternative closes the literal around the code and opens it again: '%D' ||
        // ASCII_CHAR(180) || 'AMICO%'.
        QTest::newRow("apostrophe, text field") << "RAGSOC" << "D'AMICO"
            << "UPPER(RAGSOC) LIKE '%D''AMICO%' OR UPPER(RAGSOC) LIKE '%D" + a + "AMICO%'";
        QTest::newRow("apostrophe in lower case") << "RAGSOC" << "d'amico &"
            << "UPPER(RAGSOC) LIKE '%D''AMICO &%' OR UPPER(RAGSOC) LIKE '%D" + a + "AMICO &%'";
        QTest::newRow("apostrophe, memo") << "NOTE" << "d'amico"
            << "UPPER(NOTE) LIKE '%D''AMICO%' OR UPPER(NOTE) LIKE '%D" + a + "AMICO%'";
        // With its apostrophes doubled the whole text is one literal that no RAGSOC contains.
        // Taken as SQL, its OR (1=1) would find every row.
        QTest::newRow("text that reads as SQL") << "RAGSOC" << "zzz%') OR (1=1) OR ('a' like 'a"
            << "RAGSOC LIKE '%zzz%'') OR (1=1) OR (''a'' like ''a%'";
        // Row 5 holds exactly this text in NOTE. The % after ZZZ acts as a wildcard in LIKE and so
        // also matches the % stored there.
        QTest::newRow("the same on a memo holding it") << "NOTE" << "zzz%') OR (1=1"
            << "UPPER(NOTE) LIKE '%ZZZ%'') OR (1=1%'";
    }

    void plainTextIsFoundAsTyped()
    {
        QFETCH(QString, campo);
        QFETCH(QString, testo);
        QFETCH(QString, intesa);
        // isql-fb connects on its own, so it sees only committed rows.
        const QStringList attesi = isql(m_ditta->db.databaseName, "SELECT ID FROM CLIENTI WHERE " + intesa);
        SessioneQuery s(m_ditta->db, QStringLiteral("CLIENTI"));
        QStringList trovati;
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            const int riga = SessioneQuery::rigaDi(f, campo);
            SessioneQuery::scrivi(f, riga, testo);
            // The grid must keep the text as typed before it runs, so a later difference can only
            // come from running the query.
            QCOMPARE(SessioneQuery::condizione(f, riga), testo);
            QTest::mouseClick(f.ButtonEseguiQuery, Qt::LeftButton);
            QVERIFY2(f.Panel2->isVisible(), qPrintable(s.messaggi.texts().join('\n')));
            // Read while the result is on show, before going back to the definition.
            trovati = valori(f, QStringLiteral("ID"));
            // The statement holds the text as one literal: back in the definition, as typed.
            QTest::mouseClick(f.ButtonRitornaQuery, Qt::LeftButton);
            QCOMPARE(SessioneQuery::condizione(f, riga), testo);
        }));
        QVERIFY(s.messaggi.texts().isEmpty());
        QCOMPARE(trovati, attesi);
        // The rows a text finds are known, so that a statement finding every row is caught.
        const std::map<QString, QStringList> righe{{"D'AMICO", {"1", "2", "4"}},
                                                   {"d'amico &", {"4"}},
                                                   {"d'amico", {"1", "4"}},
                                                   {"zzz%') OR (1=1) OR ('a' like 'a", {}},
                                                   {"zzz%') OR (1=1", {"5"}}};
        // For D'AMICO the rows are 1 (apostrophe), 2 (acute accent) and 4 (lower case), but not 3.
        // A new data row needs its entry in this map too, since at() throws on a text it does not
        // hold.
        QCOMPARE(trovati, righe.at(testo));
    }

    // Adding a side-by-side copy to a locked query that shows no field is refused with its
    // warning; nothing changes and the query has no copy.
    void sideBySideNeedsAShownField()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("CLIENTI"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            // No field is shown from here on, the condition that must make the side-by-side copy
            // be refused.
            QTest::mouseClick(f.ButtonDeselezTutto, Qt::LeftButton);
            s.dialoghi[QStringLiteral("ElabAvanzateForm")] = avanzate(&query::TElabAvanzateForm::ButtonBloccaQuery);
            s.dialoghi[QStringLiteral("BloccaQForm")] = [](QDialog& d) {
                auto& b = static_cast<query::TBloccaQForm&>(d);
                spunta(b.CheckQueryBloccata);
                QTest::mouseClick(b.ButtonOK, Qt::LeftButton);
                return d.result();
            };
            QTest::mouseClick(f.ButtonElabAvanzate, Qt::LeftButton);
            QVERIFY(f.Bloccata);
            // Taken after locking, so it holds whatever the lock itself did to the definition.
            const QString bloccata = definizione(f);
            // Drops any message from the locking step, so that the count of one below concerns the
            // refusal alone.
            s.messaggi.clear();
            // Replaces the handler that clicked the lock button; the next click on
            // ButtonElabAvanzate asks for the copy instead.
            s.dialoghi[QStringLiteral("ElabAvanzateForm")] = avanzate(&query::TElabAvanzateForm::ButtonQueryAffiancata);
            QTest::mouseClick(f.ButtonElabAvanzate, Qt::LeftButton);
            QCOMPARE(s.messaggi.records().size(), 1);
            const lp::MessageRecord& m = s.messaggi.records().first();
            QCOMPARE(m.text, QStringLiteral("Selezionare almeno un campo da visualizzare!"));
            QCOMPARE(m.kind, lp::MessageKind::Warning);
            QCOMPARE(m.buttons, lp::Buttons::Ok);
            QCOMPARE(definizione(f), bloccata);
            QVERIFY(!f.Affiancata);
        }));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestQueryLavoro)
#include "tst_querylavoro.moc"
