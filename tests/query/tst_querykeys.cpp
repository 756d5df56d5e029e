// The definition view's keys F3 to F10, the double click and the select/deselect buttons, with
// the dialogs they open, on a company database with tables of every value class.

#include "tests/grid/CompanyFixture.h"
#include "tests/query/SessioneQuery.h"

#include "controls/IxoInputForm.h"
#include "platform/DBGrid.h"
#include "platform/Error.h"
#include "query/ui/TIBFQuerForm.h"
#include "query/ui/TIBLQueryForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using querytest::SessioneQuery;
using query::TIBLQueryForm;

namespace {

// Fills named line edits of a dialog and presses its OK button.
std::function<int(QDialog&)> compila(std::map<QString, QString> caselle, const char* bottone = "ButtonOK")
{
    // The boxes are captured by copy because the handler runs long after compila has returned. The
    // button name is kept as a bare pointer, so it must be a string literal or something that
    // lives as long.
    return [caselle, bottone](QDialog& d) {
        for (const auto& [nome, testo] : caselle) {
            auto* e = d.findChild<QLineEdit*>(nome);
            // A missing box is only reported: the others are still filled and the button is still
            // pressed, so the failure shows up in the caller's comparison.
            if (!e) {
                qWarning() << "no box" << nome;
                continue;
            }
            e->setFocus();
            e->clear();
            QTest::keyClicks(e, testo);
        }
        // With no boxes given, as in compila({}), this click is all that happens: the dialog is
        // confirmed as it opened.
        QTest::mouseClick(d.findChild<QPushButton*>(QLatin1String(bottone)), Qt::LeftButton);
        return d.result();
    };
}

} // namespace

// Each test opens its own SessioneQuery on the one company database built in initTestCase, and
// checks inside the script, while the window is shown. What a dialog handler collects in local
// variables is compared after the window has closed.
class TestQueryKeys : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;

    // Opens the window on table, selects the row of field and runs the script.
    void suRiga(const QString& tabella, const QString& campo, SessioneQuery& s,
                const std::function<void(TIBLQueryForm&, int)>& script)
    {
        // The QVERIFY lines in the lambda return from the lambda only. A failure there reaches the
        // test through apri, which then returns false.
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            const int riga = SessioneQuery::rigaDi(f, campo);
            QVERIFY(riga >= 0);
            SessioneQuery::vaiARiga(f, riga);
            script(f, riga);
        }));
        (void)tabella;
    }

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<gridtest::CompanyFixture>(0);
        // PROVA has a column for each kind of value the dialogs treat differently: text, integer,
        // float, date and time.
        m_ditta->exec("CREATE TABLE PROVA (CODICE VARCHAR(10), DESCR VARCHAR(20), QTA INTEGER, PREZZO DOUBLE PRECISION,"
                      " DATA DATE, ORA TIME)");
        // QTA is text here and an integer in PROVA, so the same field name shows whether quoting
        // and field kinds follow the table's real column type.
        m_ditta->exec("CREATE TABLE TESTI (CODICE VARCHAR(10), QTA VARCHAR(10), DESCR VARCHAR(20))");
        // Later tests count on these values: QTA adds up to 2 + 3 = 5 for rosso and 10 for blu,
        // and only one record has the code B.
        m_ditta->exec("INSERT INTO PROVA VALUES ('A', 'rosso', 2, 1.5, '2006-03-07', '08:00')");
        m_ditta->exec("INSERT INTO PROVA VALUES ('B', 'rosso', 3, 2.5, '2006-12-31', '09:00')");
        m_ditta->exec("INSERT INTO PROVA VALUES ('C', 'blu', 10, 4, '2007-01-01', '10:00')");
    }

    void cleanupTestCase() { m_ditta.reset(); }

    void f3AndTheDoubleClickToggleShown()
    {
        SessioneQuery s(m_ditta->db, "PROVA");
        suRiga("PROVA", "QTA", s, [&](TIBLQueryForm& f, int riga) {
            // The field starts as shown (1), so the first F3 gives 0, the second gives 1 again,
            // and the double click below brings it back to 0.
            SessioneQuery::tasto(f, Qt::Key_F3);
            QCOMPARE(SessioneQuery::mostra(f, riga), 0);
            SessioneQuery::tasto(f, Qt::Key_F3);
            QCOMPARE(SessioneQuery::mostra(f, riga), 1);
            const QRect cella = f.DBGrid1->visualRect(f.DBGrid1->currentIndex());
            // visualRect answers in viewport coordinates, so the click is sent to the viewport and
            // not to the grid.
            QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, cella.center());
            QCOMPARE(SessioneQuery::mostra(f, riga), 0);
            // Locked: F3 and the double click do nothing, the buttons are refused.
            f.Bloccata = true;
            SessioneQuery::tasto(f, Qt::Key_F3);
            QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {}, cella.center());
            QCOMPARE(SessioneQuery::mostra(f, riga), 0);
            QTest::mouseClick(f.ButtonSelezionaTutto, Qt::LeftButton);
            QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton);
            // One message for each of the two refused buttons; the key and the double click before
            // them added none.
            QCOMPARE(s.messaggi.texts(), QStringList(2, "Attenzione: operazione non possibile, la Query è bloccata!"));
            QCOMPARE(SessioneQuery::mostra(f, riga), 0);
            f.Bloccata = false;
            QTest::mouseClick(f.ButtonSelezionaTutto, Qt::LeftButton);
            for (int i = 0; i < SessioneQuery::righe(f); ++i)
                QCOMPARE(SessioneQuery::mostra(f, i), 1);
            QTest::mouseClick(f.ButtonDeselezTutto, Qt::LeftButton);
            for (int i = 0; i < SessioneQuery::righe(f); ++i)
                QCOMPARE(SessioneQuery::mostra(f, i), 0);
            // Setting every row leaves the cursor on the first record. recNo counts from 1, while
            // the row numbers of SessioneQuery count from 0.
            QCOMPARE(f.TabIntTmp.recNo(), 1);
        });
    }

    void protectedRowsAndShownCopies()
    {
        SessioneQuery s(m_ditta->db, "PROVA");
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            // Rows can be added only while this flag is set; the append further down, made with
            // the flag off, throws. The three rows added here end up at n - 3 (join header), n - 2
            // (link) and n - 1 (field shown side by side).
            f.setModificaInterna(true);
            f.TabIntTmp.AggiungiRiga("TESTI = A", query::LeftJoin, QString());
            f.TabIntTmp.AggiungiRiga("A.CODICE", query::Collegamento, "CODICE");
            f.TabIntTmp.AggiungiRiga("A.QTA", query::MostratoAffiancato, QString());
            f.setModificaInterna(false);
            const int n = SessioneQuery::righe(f);
            SessioneQuery::vaiARiga(f, n - 2);
            QVERIFY(!(f.DBGrid1->model()->flags(f.DBGrid1->model()->index(n - 2, 4)) & Qt::ItemIsEditable));
            // F3 on a shown field of a side-by-side query, a double click on a join header: no change.
            SessioneQuery::vaiARiga(f, n - 1);
            SessioneQuery::tasto(f, Qt::Key_F3);
            // 6 is the value the row got from MostratoAffiancato, and 9 below is the one from
            // LeftJoin: neither turns into 0 or 1.
            QCOMPARE(SessioneQuery::mostra(f, n - 1), 6);
            SessioneQuery::vaiARiga(f, n - 3);
            QTest::mouseDClick(f.DBGrid1->viewport(), Qt::LeftButton, {},
                               f.DBGrid1->visualRect(f.DBGrid1->currentIndex()).center());
            QCOMPARE(SessioneQuery::mostra(f, n - 3), 9);
            // The guarded rows take no typing, and the editor's text is not written.
            QVERIFY(!(f.DBGrid1->model()->flags(f.DBGrid1->currentIndex()) & Qt::ItemIsEditable));
            // The handler would put "P" into the condition if F9 let it through, so the empty
            // condition checked afterwards proves that nothing was written.
            s.dialoghi["EditorCondizioneForm"] = [](QDialog& d) {
                d.findChild<QPlainTextEdit*>("MemoCondizione")->setPlainText("P");
                QTest::mouseClick(d.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
                return d.result();
            };
            SessioneQuery::tasto(f, Qt::Key_F9);
            QCOMPARE(SessioneQuery::condizione(f, n - 3), QString());
            // A row added by moving past the last one: refused.
            bool rifiutata = false;
            // The exception is caught here because the test goes on: the row count must be
            // unchanged, and the window is still needed.
            try {
                f.TabIntTmp.append();
            } catch (const lp::Error&) {
                rifiutata = true;
            }
            QVERIFY(rifiutata);
            QCOMPARE(SessioneQuery::righe(f), n);
            // The join header's field kind: the joined table's column.
            QCOMPARE(f.Motore()->Motore.DeterminaTipoCampo("A.QTA"), lp::FieldKind::String);
            // A lock row just added is the current row: its guard holds at once.
            f.setModificaInterna(true);
            f.TabIntTmp.AggiungiRiga("QUERY BLOCCATA", query::Blocco, QString());
            f.setModificaInterna(false);
            // The new row has index n, counted from 0, and is therefore record n + 1. The guard is
            // checked without moving to the row first.
            QCOMPARE(f.TabIntTmp.recNo(), n + 1);
            QVERIFY(!(f.DBGrid1->model()->flags(f.DBGrid1->model()->index(n, 4)) & Qt::ItemIsEditable));
        }));
    }

    void f4ThreeTimesOnAnEmptyCondition()
    {
        SessioneQuery s(m_ditta->db, "PROVA");
        suRiga("PROVA", "DESCR", s, [&](TIBLQueryForm& f, int riga) {
            QStringList viste;
            // The key completes the text step by step: "(" on an empty condition, then "()", then
            // "())". The field is read from the record being edited, since nothing has been posted
            // yet.
            for (int i = 0; i < 3; ++i) {
                SessioneQuery::tasto(f, Qt::Key_F4);
                viste << f.TabIntTmp.Condizione()->asString();
            }
            QCOMPARE(viste, (QStringList{"(", "()", "())"}));
            // The text stays in edit state until the row is left.
            QCOMPARE(f.TabIntTmp.state(), lp::DataSetState::Edit);
            // Moving to another row posts the edit, which is why the state goes back to Browse and
            // the stored row can be read.
            SessioneQuery::vaiARiga(f, riga + 1);
            QCOMPARE(f.TabIntTmp.state(), lp::DataSetState::Browse);
            QCOMPARE(SessioneQuery::condizione(f, riga), QStringLiteral("())"));
            // "(" in front of a text, and the editor opens after it.
            SessioneQuery::scrivi(f, riga + 1, "QTA>1");
            SessioneQuery::tasto(f, Qt::Key_F4);
            QCOMPARE(f.TabIntTmp.Condizione()->asString(), QStringLiteral("(QTA>1"));
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            QCOMPARE(editor->text(), QStringLiteral("(QTA>1"));
            // "(QTA>1" has six characters, so position 6 is the end of the text with nothing left
            // after it, and the ")" typed next closes the condition.
            QCOMPARE(editor->cursorPosition(), 6);
            QTest::keyClicks(editor, ")");
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            QCOMPARE(f.TabIntTmp.Condizione()->asString(), QStringLiteral("(QTA>1)"));
        });
    }

    void f5AppendsTheName()
    {
        SessioneQuery s(m_ditta->db, "PROVA");
        suRiga("PROVA", "QTA", s, [&](TIBLQueryForm& f, int) {
            // The bracket is confirmed first, so F5 finds "(" already in the field and adds the
            // name of the row's field behind it.
            SessioneQuery::scrivi(f, SessioneQuery::rigaDi(f, "QTA"), "(");
            SessioneQuery::tasto(f, Qt::Key_F5);
            QCOMPARE(f.TabIntTmp.Condizione()->asString(), QStringLiteral("(QTA"));
        });
    }

    // An empty attesa means that the condition stays empty, and an empty messaggio that no message
    // box appears. The values a and b are typed into the first and the second box.
    void f6Range_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("attesa");
        QTest::addColumn<QString>("messaggio");
        // A single bound gives a single comparison. The same 100 is written bare for the integer
        // column and in quotes for the text column of the next row.
        QTest::newRow("integer, second box") << "PROVA" << "QTA" << "" << "100" << "(QTA<=100)" << "";
        QTest::newRow("text, second box") << "TESTI" << "QTA" << "" << "100" << "(QTA<='100')" << "";
        // This row and the next pin an order by characters, not by number: "9" sorts after "10",
        // so 9 to 10 is refused, while 10 to 9 passes and gives a condition with both bounds.
        QTest::newRow("9 to 10 refused") << "PROVA" << "QTA" << "9" << "10" << "" << "Impostare correttamente i valori del range";
        QTest::newRow("10 to 9 accepted") << "PROVA" << "QTA" << "10" << "9" << "(QTA>=10)AND(QTA<=9)" << "";
        QTest::newRow("equal bounds accepted") << "PROVA" << "QTA" << "5" << "5" << "(QTA>=5)AND(QTA<=5)" << "";
        QTest::newRow("equal bounds, text") << "TESTI" << "QTA" << "5" << "5" << "(QTA>='5')AND(QTA<='5')" << "";
        // Dates are read day first and written with two digits for day and month: 1/2/2006 becomes
        // '01/02/2006'. The next row is refused because February has no 31st.
        QTest::newRow("date boxes") << "PROVA" << "DATA" << "1/2/2006" << "" << "(DATA>='01/02/2006')" << "";
        QTest::newRow("wrong date") << "PROVA" << "DATA" << "31/02/2006" << "" << "" << "Impostare correttamente i valori del range";
        QTest::newRow("time: text boxes") << "PROVA" << "ORA" << "08:00" << "09:00" << "(ORA>='08:00')AND(ORA<='09:00')" << "";
        QTest::newRow("nothing typed") << "PROVA" << "QTA" << "" << "" << "" << "";
    }

    void f6Range()
    {
        QFETCH(QString, tabella);
        QFETCH(QString, campo);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, attesa);
        QFETCH(QString, messaggio);
        SessioneQuery s(m_ditta->db, tabella);
        bool caselleData = false;
        s.dialoghi["RangeValoriForm"] = [&](QDialog& d) {
            // Both kinds of box are found as QLineEdit, so the exact class name is what tells the
            // date box from the plain one.
            caselleData = QString(d.findChild<QLineEdit*>("Edit1")->metaObject()->className()) == "lp::TEditData";
            // compila builds a handler that is run at once on this dialog, after the class of the
            // box has been noted.
            return compila({{"Edit1", a}, {"Edit2", b}})(d);
        };
        suRiga(tabella, campo, s, [&](TIBLQueryForm& f, int riga) {
            SessioneQuery::tasto(f, Qt::Key_F6);
            QCOMPARE(f.TabIntTmp.Condizione()->asString(), attesa);
            QCOMPARE(s.messaggi.texts(), messaggio.isEmpty() ? QStringList() : QStringList{messaggio});
            (void)riga;
        });
        QCOMPARE(s.dialoghiVisti.last(), QStringLiteral("RangeValoriForm"));
        // Only the DATE column gets date boxes; the TIME column is filled through plain text boxes
        // like the others.
        QCOMPARE(caselleData, campo == QLatin1String("DATA"));
    }

    void f7Formula()
    {
        SessioneQuery s(m_ditta->db, "PROVA");
        QString preimpostato;
        s.dialoghi["FormuleForm"] = [&](QDialog& d) {
            auto* combo = d.findChild<QComboBox*>("ComboCampi");
            // Read before anything is pressed: the dialog must open on the field of the current
            // row, which is compared after the window has closed.
            preimpostato = combo->currentText();
            QTest::mouseClick(d.findChild<QPushButton*>("ButtonAggiungiCampo"), Qt::LeftButton);
            auto* formula = d.findChild<QLineEdit*>("EditFormula");
            formula->setFocus();
            // The cursor is put at the end without selecting, so "*2" lands behind the inserted
            // field name and gives PREZZO*2.
            formula->end(false);
            QTest::keyClicks(formula, "*2");
            return compila({{"EditNomeRisposta", "DOPPIO"}})(d);
        };
        suRiga("PROVA", "PREZZO", s, [&](TIBLQueryForm& f, int) {
            SessioneQuery::tasto(f, Qt::Key_F7);
            QCOMPARE(f.TabIntTmp.Condizione()->asString(), QStringLiteral("(CALC (PREZZO*2) AS DOPPIO)"));
            // The handler is replaced while the window is open, and the next F7 uses the new one.
            // It confirms without a formula: a message appears and the earlier condition stays.
            s.dialoghi["FormuleForm"] = compila({});
            SessioneQuery::tasto(f, Qt::Key_F7);
            QCOMPARE(s.messaggi.texts(), QStringList{"Formula non impostata!"});
            QCOMPARE(f.TabIntTmp.Condizione()->asString(), QStringLiteral("(CALC (PREZZO*2) AS DOPPIO)"));
            f.Bloccata = true;
            // The list is emptied so that its still being empty after F7 shows that the locked
            // window opened no dialog.
            s.dialoghiVisti.clear();
            SessioneQuery::tasto(f, Qt::Key_F7);
            QCOMPARE(s.dialoghiVisti, QStringList());
        });
        QCOMPARE(preimpostato, QStringLiteral("PREZZO"));
    }

    void aGroupedSumRunsOnTheServer()
    {
        SessioneQuery s(m_ditta->db, "PROVA");
        s.dialoghi["FormuleForm"] = compila({{"EditFormula", "SUM(QTA)"}, {"EditNomeRisposta", "TOT"}});
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            // With every field deselected and DESCR alone shown again, DESCR is the only plain
            // column beside the sum, and so the only one in GROUP BY.
            QTest::mouseClick(f.ButtonDeselezTutto, Qt::LeftButton);
            SessioneQuery::vaiARiga(f, SessioneQuery::rigaDi(f, "DESCR"));
            SessioneQuery::tasto(f, Qt::Key_F3);
            SessioneQuery::vaiARiga(f, SessioneQuery::rigaDi(f, "QTA"));
            SessioneQuery::tasto(f, Qt::Key_F7);
            SessioneQuery::tasto(f, Qt::Key_F12);
            QCOMPARE(s.messaggi.texts(), QStringList());
            // The last two lines of the statement are compared, whatever comes before them.
            QCOMPARE(f.TabRispTmp.sql.mid(f.TabRispTmp.sql.size() - 2), (QStringList{"GROUP BY", "XX.DESCR"}));
            QStringList righe;
            for (int i = 0; i < f.TabRispTmp.recordCount(); ++i)
                righe << f.TabRispTmp.displayTextAt(i, 0) + "=" + f.TabRispTmp.displayTextAt(i, 1);
            // The statement ends with GROUP BY and sets no order, so the lines are sorted before
            // the comparison.
            righe.sort();
            QCOMPARE(righe, (QStringList{"blu=10", "rosso=5"}));
        }));
    }

    void f8YearsAndMonths()
    {
        SessioneQuery s(m_ditta->db, "PROVA");
        QStringList offerti, nomi;
        s.dialoghi["EstrazioneForm"] = [&](QDialog& d) {
            auto* combo = d.findChild<QComboBox*>("ComboCampoData");
            for (int i = 0; i < combo->count(); ++i)
                offerti << combo->itemText(i);
            d.findChild<QRadioButton*>("RadioAnno")->click();
            nomi << d.findChild<QLineEdit*>("EditNomeRisposta")->text();
            // Switching from year to month leaves the proposed name alone, so "Anno" is collected
            // twice. The choice itself shows in the condition, which extracts MONTH.
            d.findChild<QRadioButton*>("RadioMese")->click();
            nomi << d.findChild<QLineEdit*>("EditNomeRisposta")->text();
            return compila({{"EditNomeRisposta", "M"}})(d);
        };
        suRiga("PROVA", "CODICE", s, [&](TIBLQueryForm& f, int) {
            SessioneQuery::tasto(f, Qt::Key_F8);
            // The extraction is written on the row of CODICE but names DATA, the field chosen in
            // the dialog, and M is the name typed over the proposed one.
            QCOMPARE(f.TabIntTmp.Condizione()->asString(), QStringLiteral("(EXTRACT (MONTH from DATA)) AS M"));
            SessioneQuery::tasto(f, Qt::Key_F12);
            QCOMPARE(s.messaggi.texts(), QStringList());
            QCOMPARE(f.TabRispTmp.field(1)->fieldName(), QStringLiteral("M"));
        });
        // The TIME column ORA is not offered, only the DATE one.
        QCOMPARE(offerti, QStringList{"DATA"});
        QCOMPARE(nomi, (QStringList{"Anno", "Anno"}));
    }

    void f8WithNoDateField()
    {
        SessioneQuery s(m_ditta->db, "TESTI");
        // -1 cannot be a count, so the 0 expected at the end proves that the dialog opened and
        // that its list was empty.
        int voci = -1;
        s.dialoghi["EstrazioneForm"] = [&](QDialog& d) {
            voci = d.findChild<QComboBox*>("ComboCampoData")->count();
            return compila({})(d);
        };
        suRiga("TESTI", "QTA", s, [&](TIBLQueryForm& f, int riga) {
            SessioneQuery::tasto(f, Qt::Key_F8);
            QCOMPARE(s.messaggi.texts(), QStringList{"Selezionare un campo data!"});
            // The condition is checked twice, in the stored row and in the current record, so a
            // text left in an unposted edit would be noticed too.
            QCOMPARE(SessioneQuery::condizione(f, riga), QString());
            QCOMPARE(f.TabIntTmp.Condizione()->asString(), QString());
        });
        QCOMPARE(voci, 0);
    }

    void f9JoinsThreeLines()
    {
        SessioneQuery s(m_ditta->db, "PROVA");
        QString iniziale;
        s.dialoghi["EditorCondizioneForm"] = [&](QDialog& d) {
            auto* memo = d.findChild<QPlainTextEdit*>("MemoCondizione");
            iniziale = memo->toPlainText();
            memo->clear();
            memo->setFocus();
            // The condition is typed on three lines; on OK the line breaks are dropped and the
            // parts are joined with nothing between them.
            QTest::keyClicks(memo, "(QTA>1)");
            QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, "AND");
            QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, "(QTA<5)");
            QTest::mouseClick(d.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
            return d.result();
        };
        suRiga("PROVA", "QTA", s, [&](TIBLQueryForm& f, int riga) {
            // Gives the row a condition beforehand, to see that the editor opens with the existing
            // text.
            SessioneQuery::scrivi(f, riga, "vecchia");
            SessioneQuery::tasto(f, Qt::Key_F9);
            // Posted at once.
            QCOMPARE(f.TabIntTmp.state(), lp::DataSetState::Browse);
            // Read from the stored row without leaving it, unlike after F4, whose text waits for
            // the row to change.
            QCOMPARE(SessioneQuery::condizione(f, riga), QStringLiteral("(QTA>1)AND(QTA<5)"));
        });
        QCOMPARE(iniziale, QStringLiteral("vecchia"));
    }

    // The user may move the definition grid's columns: the rows still read by field name.
    void movedColumnsKeepTheQuery()
    {
        SessioneQuery s(m_ditta->db, "PROVA");
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            // Condizione and Mostra become the first two columns. The helpers look the column up
            // through the field, so they still type into the right cell.
            f.TabIntTmp.Condizione()->setIndex(0);
            f.TabIntTmp.Mostra()->setIndex(1);
            SessioneQuery::scrivi(f, SessioneQuery::rigaDi(f, "CODICE"), "b");
            SessioneQuery::vaiARiga(f, SessioneQuery::rigaDi(f, "DESCR"));
            SessioneQuery::tasto(f, Qt::Key_F3);
            QCOMPARE(SessioneQuery::mostra(f, SessioneQuery::rigaDi(f, "DESCR")), 0);
            SessioneQuery::tasto(f, Qt::Key_F12);
            QCOMPARE(s.messaggi.texts(), QStringList());
            // PROVA has six columns and F3 hid DESCR, which leaves five. The lower-case "b" typed
            // as condition finds the record with code B.
            QCOMPARE(f.TabRispTmp.fieldCount(), 5);
            QCOMPARE(SessioneQuery::primaColonna(f), QStringList{"B"});
        }));
    }

    // dialogo and casella name the dialog expected for the type of the field and the box to fill
    // in it.
    void f10Value_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("dialogo");
        QTest::addColumn<QString>("casella");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("attesa");
        // The decimal comma goes into the condition as it was typed, without quotes and without
        // becoming a point.
        QTest::newRow("float kept as typed") << "PREZZO" << "IxoIn1Form" << "Edit1" << "2,5" << "(PREZZO=2,5)";
        QTest::newRow("text quoted") << "DESCR" << "IxoIn1Form" << "Edit1" << "rosso" << "(DESCR='rosso')";
        // An empty box is not refused: the condition is written with nothing after the equals
        // sign.
        QTest::newRow("empty value") << "QTA" << "IxoIn1Form" << "Edit1" << "" << "(QTA=)";
        QTest::newRow("date dialog") << "DATA" << "IxoDataForm" << "EditData1" << "7/3/2006" << "(DATA='07/03/2006')";
    }

    void f10Value()
    {
        QFETCH(QString, campo);
        QFETCH(QString, dialogo);
        QFETCH(QString, casella);
        QFETCH(QString, valore);
        QFETCH(QString, attesa);
        SessioneQuery s(m_ditta->db, "PROVA");
        // Only the expected dialog has a handler. If another one opened it would be cancelled, and
        // both the condition and the dialog name below would differ.
        s.dialoghi[dialogo] = compila({{casella, valore}});
        suRiga("PROVA", campo, s, [&](TIBLQueryForm& f, int) {
            SessioneQuery::tasto(f, Qt::Key_F10);
            QCOMPARE(f.TabIntTmp.Condizione()->asString(), attesa);
        });
        QCOMPARE(s.dialoghiVisti.last(), dialogo);
    }
};

// The tests use widgets, focus and mouse clicks, so they need the full QApplication that this
// macro creates.
QTEST_MAIN(TestQueryKeys)
#include "tst_querykeys.moc"
