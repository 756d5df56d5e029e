// What a search text cannot do: a text the server cannot compare with the column shows the
// server's message and leaves the list closed until the list is given back; a date that is not
// one shows the conversion message; quotes, backslashes, semicolons, statements and long texts
// stay inside their string literal and never change the statement's shape.

#include "grid/model/RicercaSql.h"
#include "tests/gridsearch/DialogoRicerca.h"
#include "tests/gridsearch/DittaRicerca.h"
#include "platform/db/SqlLiteral.h"
#include "services/ValoriSql.h"
#include "tests/support/MessageRecorder.h"

#include <QtTest>

using gridtest::ListaLotti;
using namespace ricercatest;

namespace {

// Selecting the old text first lets the first typed key replace it, so "ab" becomes "5" in one
// keystroke. The new text arrives as key events, as a user's would, not through setText.
void scriviAlPostoDi(QLineEdit* casella, const QString& testo)
{
    casella->selectAll();
    QTest::keyClicks(casella, testo);
}

} // namespace

// The tests that search build a fresh ListaLotti over the shared m_ditta, open it and drive the
// dialog from the callback given to f5. That callback must return a number, so it copies what it
// sees into local flags, and the checks follow once f5 has returned: messages first, then the
// lines the search added after kSqlLotti, then the rows shown.
class TestRicercaSicura : public QObject {
    Q_OBJECT

    DittaRicerca m_ditta;

    // Counts the table itself, not the rows of the list, so a filter on the list does not alter
    // the figure; a text whose DELETE had run would.
    int lotti() { return m_ditta.value("SELECT COUNT(*) FROM LOTTIPEL").toInt(); }

private slots:
    // QtTest calls this before each data row as well as before each plain test. The timer test
    // switches the setting to true after this has run, and the false here puts it back for
    // whatever runs next.
    void init()
    {
        m_ditta.pulisci();
        m_ditta.impostazioni(false);
    }

    // The rows differ in how the user leaves the refused search. "aggiorna" and "f6" both just
    // close the dialog; they part ways after f5 has returned, where one reopens the list and the
    // other cancels the search.
    void lettersInANumberColumn_data()
    {
        QTest::addColumn<QString>("poi");
        QTest::newRow("a good search") << "buona";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box, then a refresh") << "aggiorna";
        QTest::newRow("close box, then F6") << "f6";
    }

    void lettersInANumberColumn()
    {
        QFETCH(QString, poi);
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        lptest::MessageRecorder messaggi;
        // Both flags start at the value the checks reject, so the test fails if the callback is
        // not run.
        bool apertaDopoLErrore = true, dialogoApertoDopoInvio = false;
        f5(grid, "CAMION", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            QTest::keyClicks(form.EditStringa, "ab");
            // No events need processing before this reading: the search orders by CAMION, so the
            // server has to compare and sort the rows while the query opens, and the refusal comes
            // at once.
            apertaDopoLErrore = lista.QueryLottiPel.active();
            QTest::keyClick(form.EditStringa, Qt::Key_Return);
            dialogoApertoDopoInvio = d.isVisible();
            if (poi == QLatin1String("buona")) {
                scriviAlPostoDi(form.EditStringa, "5");
                QTest::keyClick(form.EditStringa, Qt::Key_Return);
            } else if (poi == QLatin1String("esc")) {
                QTest::keyClick(form.EditStringa, Qt::Key_Escape);
            } else {
                d.close();
            }
            return 0;
        });
        // One message per search tried: "a", "ab", and "ab" again on Enter.
        QCOMPARE(messaggi.records().size(), 3);
        for (const lp::MessageRecord& m : messaggi.records()) {
            QCOMPARE(m.kind, lp::MessageKind::Error);
            QVERIFY2(m.text.contains(QLatin1String("conversion error from string")), qPrintable(m.text));
        }
        // Index 1 is the search made by the second key. The message quotes the value the server
        // could not convert, which shows that the whole text "ab" was sent, not the last letter
        // alone.
        QVERIFY(messaggi.texts()[1].contains(QLatin1String("\"ab\"")));
        QVERIFY(!apertaDopoLErrore);
        QVERIFY(dialogoApertoDopoInvio);

        if (poi == QLatin1String("aggiorna")) {
            QVERIFY(!lista.QueryLottiPel.active());
            QVERIFY(grid.UltimaCondizione.isEmpty());   // the refused search is not tried again
            // With UltimaCondizione empty, closing and opening reads the plain list again, which
            // the count of kLottiBase below confirms.
            lista.chiudi();
            lista.apri();
        } else if (poi == QLatin1String("f6")) {
            QVERIFY(!lista.QueryLottiPel.active());
            grid.AnnullaRicerca();
        }
        // For "esc" nothing has been done since the dialog ended, so Escape itself must have given
        // the list back. The other rows come here after a good search, a reopening or
        // AnnullaRicerca.
        QVERIFY(lista.QueryLottiPel.active());
        if (poi == QLatin1String("buona")) {
            // The number is sent as a quoted literal, '5', and the server converts it. That is why
            // letters reach the server at all and are refused there.
            QCOMPARE(righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti),
                     (QStringList{"AND(LOTTIPEL.CAMION >= '5')", "ORDER BY LOTTIPEL.CAMION"}));
            QVERIFY(lista.QueryLottiPel.recordCount() < DittaRicerca::kLottiBase);
        } else {
            QCOMPARE(lista.QueryLottiPel.recordCount(), DittaRicerca::kLottiBase);
        }
        // Still three: neither the good search nor the ways of giving the list back may add a
        // message.
        QCOMPARE(messaggi.records().size(), 3);
    }

    // Searches the server refuses only when it reads the rows (no ordering to make it sort first):
    // the message, the list closed, nothing more read, until
    // the next good search or F6.
    void aSearchRefusedWhileTheRowsAreRead_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("generica");
        // The index of the search type: 0 gives the >= comparison expected further down, 1 is the
        // "containing" search of the accent test, and 2 gives LIKE 'text%' in the literal test.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("poi");
        QTest::newRow("letters in a number, no ordering, then F6") << "CAMION" << false << 0 << "ab" << "f6";
        QTest::newRow("letters in a number, no ordering, then a good search") << "CAMION" << false << 0 << "ab" << "buona";
    }

    void aSearchRefusedWhileTheRowsAreRead()
    {
        QFETCH(QString, campo);
        QFETCH(bool, generica);
        QFETCH(int, tipo);
        QFETCH(QString, testo);
        QFETCH(QString, poi);
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        lptest::MessageRecorder messaggi;
        bool chiusaDopoLErrore = false;
        f5(grid, campo, [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            // Order type 0 leaves out ORDER BY. The server can then open the query without
            // comparing a row, and the conversion fails when rows are fetched.
            tipoOrdinamento(form, 0);
            tipoRicerca(form, tipo);
            if (generica) {
                clic(form.EditGenerica);
                form.EditStringa->setText(testo);
                QTest::mouseClick(form.ButtonEsegui, Qt::LeftButton);
            } else {
                form.EditStringa->setText(testo);
                QTest::keyClick(form.EditStringa, Qt::Key_Return);
            }
            QCoreApplication::processEvents();   // the view's queued reading of its rows
            // This must follow processEvents: the refusal comes with the reading of the rows, so
            // before that the query could still count as open.
            chiusaDopoLErrore = !lista.QueryLottiPel.active();
            if (poi == QLatin1String("buona")) {
                // The good search is made in the same dialog, straight after the refused one, to
                // show that a list closed by an error can be opened again by searching.
                form.EditStringa->setText(QStringLiteral("5"));
                QTest::keyClick(form.EditStringa, Qt::Key_Return);
            }
            // A successful search on Return may already have ended the dialog, while a refused one
            // leaves it to be closed here.
            if (d.isVisible())
                d.close();
            return 0;
        });
        QCoreApplication::processEvents();
        // The server's message ("conversion error from string"), once per search tried.
        QVERIFY(!messaggi.records().isEmpty());
        for (const lp::MessageRecord& m : messaggi.records())
            QCOMPARE(m.kind, lp::MessageKind::Error);
        QVERIFY(chiusaDopoLErrore);
        if (poi == QLatin1String("f6")) {
            grid.AnnullaRicerca();
            QCOMPARE(lista.QueryLottiPel.recordCount(), DittaRicerca::kLottiBase);
        } else {
            QVERIFY(lista.QueryLottiPel.active());
            QCOMPARE(righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti),
                     (QStringList{"AND(LOTTIPEL.CAMION >= '5')"}));
        }
        QVERIFY(lista.QueryLottiPel.active());
    }

    // A letter of the code page beyond ASCII ("è", "’") is compared with the text of a number or a
    // date column, never refused: "Generica" finds the lots whose text columns hold it, a number
    // column holds none.
    void anAccentedLetterIsSearchedNotRefused_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("generica");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("ordinamento");
        QTest::newRow("all fields, e grave") << "NOTE" << true << 0 << QString::fromUtf8("\u00E8") << "No";
        QTest::newRow("all fields, right quote") << "NOTE" << true << 0 << QString::fromUtf8("\u2019") << "No";
        // Differs in case from the seeded "Società Nord". The expected ids are found by passing
        // both texts through kbx::maiuscoleAZ, so "società" must match it.
        QTest::newRow("all fields, a word with e grave") << "NUMEROLOTTO" << true << 0 << QString::fromUtf8("societ\u00E0")
                                                         << "Cresc.";
        QTest::newRow("containing, e grave, on a number") << "CAMION" << false << 1 << QString::fromUtf8("\u00E8") << "No";
        QTest::newRow("containing, right quote, on a number, ordered") << "NUMEROPELLI" << false << 1
                                                                       << QString::fromUtf8("\u2019") << "Cresc.";
        QTest::newRow("containing, e grave, on a price") << "PREZZOACQUISTO" << false << 1 << QString::fromUtf8("\u00E8")
                                                         << "No";
    }

    void anAccentedLetterIsSearchedNotRefused()
    {
        QFETCH(QString, campo);
        QFETCH(bool, generica);
        QFETCH(int, tipo);
        QFETCH(QString, testo);
        QFETCH(QString, ordinamento);
        // Each text goes to one lot, from 180 on. "è" is then in lots 180 and 183, the right quote
        // in 182 and 183, and "società" in 181, so each of the searches in all fields has
        // something to find.
        const QList<QPair<QString, QString>> seminati{
            {"SELEZIONE", QString::fromUtf8("Prima scelta \u00E8")}, {"CARICATORE", QString::fromUtf8("Societ\u00E0 Nord")},
            {"TIPOLOGIA", QString::fromUtf8("Dell\u2019Orto")},       {"NOTE", QString::fromUtf8("perch\u00E8 l\u2019ultimo")}};
        // U+2019 is not the SQL quote character, so these texts can stand between plain
        // apostrophes without doubling.
        for (int i = 0; i < seminati.size(); ++i)
            m_ditta.exec(QStringLiteral("UPDATE LOTTIPEL SET %1 = '%2' WHERE ID = %3")
                             .arg(seminati[i].first, seminati[i].second)
                             .arg(180 + i));
        if (m_ditta.tr.inTransaction())
            m_ditta.tr.commit();   // the list's snapshot sees the seeded lots
        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        lptest::MessageRecorder messaggi;
        bool aperta = false;
        QList<int> mostrati;
        f5(*lista.GridLottiPel, campo, [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            tipoOrdinamento(form, ordinamento == QLatin1String("No") ? 0 : 1);
            if (generica) {
                clic(form.EditGenerica);
                form.EditStringa->setText(testo);
                QTest::mouseClick(form.ButtonEsegui, Qt::LeftButton);
            } else {
                tipoRicerca(form, tipo);
                form.EditStringa->setText(testo);
                QTest::keyClick(form.EditStringa, Qt::Key_Return);
            }
            QCoreApplication::processEvents();   // the view's queued reading of its rows
            // Read before d.close(), so that the state and the ids are those left by the search,
            // not by the closing of the dialog.
            aperta = lista.QueryLottiPel.active();
            mostrati = idMostrati(lista.QueryLottiPel);
            d.close();
            return 0;
        });
        QCoreApplication::processEvents();
        QVERIFY2(messaggi.records().isEmpty(), qPrintable(messaggi.texts().join('\n')));
        QVERIFY(aperta);
        // The lists are compared element by element, and the rows come back either in no promised
        // order or ordered by the searched column, so the ids are sorted first.
        std::sort(mostrati.begin(), mostrati.end());
        // The rows that search one field all use number columns. There the list must be open, as
        // checked above, and empty.
        if (!generica) {
            QCOMPARE(mostrati, QList<int>{});
            return;
        }
        const QString valore = kbx::maiuscoleAZ(testo);
        // The expected ids are worked out here in C++, apart from the server's own comparison.
        // r[0] is left out of the match. A text column that could hold one of these letters has to
        // be in the list of names below, or the search in all fields would find lots missing from
        // here.
        const QList<int> attesi = m_ditta.idDove(
            [&](const QVariantList& r) {
                for (int i = 1; i < r.size(); ++i)
                    if (kbx::maiuscoleAZ(r[i].toString()).contains(valore))
                        return true;
                return false;
            },
            "SELEZIONE,CARICATORE,TIPOLOGIA,NOTE,NUMEROCONTRATTO,STATUS");
        // Without this, a search that found nothing would agree with an expectation that found
        // nothing.
        QVERIFY(!attesi.isEmpty());
        QCOMPARE(mostrati, attesi);
    }

    // The widest text the server writes for each kind of number, date and time the grid compares
    // as text fits the width of that comparison, whole.
    void theTextOfEveryNumberAndDateFitsItsComparison_data()
    {
        // The values are SQL expressions, pasted as they are into the SELECT of the test. They are
        // chosen for length: the smallest BIGINT takes 20 characters with its sign, the smallest
        // NUMERIC(18,4) 21, the last TIMESTAMP 24.
        QTest::addColumn<QString>("valore");
        QTest::newRow("smallest BIGINT") << "CAST(-9223372036854775808 AS BIGINT)";
        QTest::newRow("smallest NUMERIC(18,4)") << "CAST(-922337203685477.5808 AS NUMERIC(18,4))";
        QTest::newRow("smallest NUMERIC(18,18)") << "CAST(-9.223372036854775808 AS NUMERIC(18,18))";
        QTest::newRow("smallest INTEGER") << "CAST(-2147483648 AS INTEGER)";
        QTest::newRow("largest DOUBLE, negative") << "CAST(-1.7976931348623157e308 AS DOUBLE PRECISION)";
        // The division gives a value near -1.23e-300, whose text carries a sign on the number, a
        // sign on the exponent and a three-digit exponent.
        QTest::newRow("tiny DOUBLE, negative") << "(-1.2345678901234567e0 / 1e300)";
        QTest::newRow("FLOAT") << "CAST(-3.4028234e38 AS FLOAT)";
        QTest::newRow("last TIMESTAMP") << "CAST('9999-12-31 23:59:59.9999' AS TIMESTAMP)";
        QTest::newRow("TIME") << "CAST('23:59:59.9999' AS TIME)";
        QTest::newRow("DATE") << "CAST('9999-12-31' AS DATE)";
        // FALSE is the longer of the two boolean texts, five characters against four.
        QTest::newRow("BOOLEAN") << "FALSE";
    }
    void theTextOfEveryNumberAndDateFitsItsComparison()
    {
        QFETCH(QString, valore);
        // The same value is written twice, once through asText and once with 100 characters of
        // room, so the second serves as the reference. RDB$DATABASE is Firebird's system table of
        // one row, hence a single result.
        const QList<QVariantList> righe = m_ditta.rows("SELECT " + lp::sql::asText(valore) + ", CAST(" + valore +
                                                       " AS VARCHAR(100) CHARACTER SET NONE) FROM RDB$DATABASE");
        QCOMPARE(righe.size(), 1);
        QCOMPARE(righe[0][0].toString(), righe[0][1].toString());
        // Two empty texts would be equal. The shortest one expected is FALSE, with five
        // characters, so more than four proves that something was written.
        QVERIFY(righe[0][0].toString().size() > 4);
    }

    // The same refusal when the search timer runs the search a second after the last key.
    void aSearchRefusedWhenTheTimerRunsIt()
    {
        // Set before the list and its dialog are built, and after init() has chosen false.
        m_ditta.impostazioni(true);
        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        lptest::MessageRecorder messaggi;
        bool chiusa = false;
        f5(*lista.GridLottiPel, "CAMION", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            tipoOrdinamento(form, 0);
            QTest::keyClicks(form.EditStringa, "ab");
            // Longer than the timer's second, and qWait keeps the event loop running, without
            // which the timer could not fire.
            QTest::qWait(1300);
            chiusa = !lista.QueryLottiPel.active();
            d.close();
            return 0;
        });
        QCoreApplication::processEvents();
        // One message for two keys: the search waits for the pause after "b", so "a" alone is not
        // tried. Without the timer, the same keys give one message each.
        QCOMPARE(messaggi.records().size(), 1);
        QVERIFY2(messaggi.texts().first().contains(QLatin1String("conversion error from string")),
                 qPrintable(messaggi.texts().first()));
        QVERIFY(chiusa);
        lista.GridLottiPel->AnnullaRicerca();
        QCOMPARE(lista.QueryLottiPel.recordCount(), DittaRicerca::kLottiBase);
    }

    void aDateThatIsNotOne_data()
    {
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QString>("al");
        QTest::addColumn<QString>("messaggio");
        // The boxes take day, month and year as bare digits: 31022024 is 31 February. In the
        // second row, 1 February is a real date and 30 February is not, so the error must come
        // from the second box.
        QTest::newRow("first box") << "31022024" << "" << "Specificare una data valida";
        QTest::newRow("second box") << "01022024" << "30022024" << "Specificare una data valida";
    }

    void aDateThatIsNotOne()
    {
        QFETCH(QString, dal);
        QFETCH(QString, al);
        QFETCH(QString, messaggio);
        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        lptest::MessageRecorder messaggi;
        bool apertoDopoLErrore = false;
        f5(*lista.GridLottiPel, "DATAARRIVO", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            QTest::keyClicks(form.EditData1, dal);
            QTest::keyClicks(form.EditData2, al);
            QTest::keyClick(form.EditData1, Qt::Key_Return);
            apertoDopoLErrore = d.isVisible();
            // The second box is emptied so that the search that follows has a lower bound and no
            // upper one, which gives the single >= condition expected below.
            form.EditData2->clear();
            scriviAlPostoDi(form.EditData1, "28022024");
            QTest::keyClick(form.EditData1, Qt::Key_Return);
            return 0;
        });
        QCOMPARE(messaggi.texts(), QStringList{messaggio});
        QCOMPARE(messaggi.records().first().kind, lp::MessageKind::Error);
        QVERIFY(apertoDopoLErrore);
        // The day typed first, 28022024, is written month first in the literal, '02/28/2024'.
        QCOMPARE(righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti),
                 (QStringList{"AND(LOTTIPEL.DATAARRIVO >= '02/28/2024')", "ORDER BY LOTTIPEL.DATAARRIVO"}));
        // The condition leaves out 57 of the base lots; a change to the arrival dates in the base
        // data changes this number.
        QCOMPARE(lista.QueryLottiPel.recordCount(), DittaRicerca::kLottiBase - 57);
    }

    void aSearchTextStaysInsideItsLiteral_data()
    {
        QTest::addColumn<bool>("incollato");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("letterale");
        QTest::addColumn<QList<int>>("trovati");
        // Five characters repeated 200 times make 1000. The accent replaces the apostrophe one for
        // one, so the expected literal is just as long.
        const QString lungo = QString(QStringLiteral("ab'\\;")).repeated(200);
        QString lungoNelLetterale = lungo;
        lungoNelLetterale.replace("'", QString::fromUtf8("\u00B4"));

        // A pasted apostrophe becomes the accent too, as a typed one does.
        QTest::newRow("an apostrophe pasted") << true << "O'B" << QString::fromUtf8("O\u00B4B") << QList<int>{};
        QTest::newRow("an apostrophe typed") << false << "O'B" << QString::fromUtf8("O\u00B4B") << QList<int>{};
        // LIKE has no escape character unless the statement names one, so in LIKE 'C:\dati\%' the
        // last backslash is plain text and the % after it is still the wildcard.
        QTest::newRow("backslashes") << true << "C:\\dati\\" << "C:\\dati\\" << QList<int>{11};
        QTest::newRow("semicolons") << false << "a;b;c" << "a;b;c" << QList<int>{13};
        QTest::newRow("a statement after a quote")
            << true << "x'); DELETE FROM LOTTIPEL; --" << QString::fromUtf8("x\u00B4); DELETE FROM LOTTIPEL; --") << QList<int>{};
        QTest::newRow("quotes only") << true << "''''" << QString::fromUtf8("\u00B4\u00B4\u00B4\u00B4") << QList<int>{};
        // The typed % is not escaped. The condition becomes LIKE '100%%', which matches the same
        // texts as '100%', those that begin with 100.
        QTest::newRow("a wildcard") << false << "100%" << "100%" << QList<int>{14};
        // The length 10 is needed, since fromUtf8 would otherwise stop at the NUL and give "ROS".
        // The NUL is dropped from the literal, so the search finds ROSMARINO.
        QTest::newRow("a NUL character") << true << QString::fromUtf8("ROS\0MARINO", 10) << "ROSMARINO" << QList<int>{2};
        QTest::newRow("1000 characters") << true << lungo << lungoNelLetterale << QList<int>{};
    }

    void aSearchTextStaysInsideItsLiteral()
    {
        QFETCH(bool, incollato);
        QFETCH(QString, testo);
        QFETCH(QString, letterale);
        QFETCH(QList<int>, trovati);
        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        lptest::MessageRecorder messaggi;
        f5(*lista.GridLottiPel, "NOTE", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            // Keeps the letters as typed; the expected literals are written in the case of the
            // text.
            upper(form, false);
            tipoRicerca(form, 2);
            tipoOrdinamento(form, 0);
            if (incollato) {
                incolla(form.EditStringa, testo);
                // On failure QCOMPARE leaves the function with a bare return, which the callback
                // cannot do because it returns a number. The small void lambda takes that return,
                // and the callback then goes on.
                [&] { QCOMPARE(form.EditStringa->text(), lp::AccentoAlPostoDellApostrofo(testo)); }();
            } else {
                QTest::keyClicks(form.EditStringa, testo);
            }
            QTest::keyClick(form.EditStringa, Qt::Key_Return);
            return 0;
        });
        QCOMPARE(messaggi.texts(), QStringList{});
        QCOMPARE(righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti),
                 QStringList{"AND(LOTTIPEL.NOTE LIKE '" + letterale + "%')"});
        // Compared without sorting, which works because each data row expects one id at most.
        QCOMPARE(idMostrati(lista.QueryLottiPel), trovati);
        QCOMPARE(lotti(), DittaRicerca::kLottiBase);
    }

    // The refused number search leaves the list closed; the search in all fields still knows the
    // fields of the list.
    void aStatementInANumberSearchOrInAllFieldsRunsNothing()
    {
        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        lptest::MessageRecorder messaggi;
        QStringList tuttiICampi;
        f5(*lista.GridLottiPel, "CAMION", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            incolla(form.EditStringa, "1'); DELETE FROM LOTTIPEL; --");
            clic(form.EditGenerica);
            // The first paste is still in the box after the change to all fields, and the second
            // would be added to it.
            form.EditStringa->clear();
            incolla(form.EditStringa, "x'); DELETE FROM LOTTIPEL; --");
            QTest::mouseClick(form.ButtonEsegui, Qt::LeftButton);
            // Taken while the dialog is open, so it is the statement of the search in all fields
            // itself.
            tuttiICampi = righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti);
            d.close();
            return 0;
        });
        // The one message belongs to the first paste, tried on the number column. The search in
        // all fields compares texts, so it has nothing to convert and adds none.
        QCOMPARE(messaggi.records().size(), 1);
        QVERIFY2(messaggi.texts().first().contains(QLatin1String("conversion error from string")),
                 qPrintable(messaggi.texts().first()));
        // One condition for each of the 24 fields, plus the opening line and the closing
        // parenthesis. Index 1 is therefore the first condition, the one on ID.
        QCOMPARE(tuttiICampi.size(), 24 + 2);
        QCOMPARE(tuttiICampi[1],
                 QStringLiteral("(CAST(ID AS VARCHAR(32) CHARACTER SET NONE) CONTAINING 'X''); DELETE FROM LOTTIPEL; --')"));
        QCOMPARE(tuttiICampi.last(), QStringLiteral(")"));
        QVERIFY(lista.QueryLottiPel.active());
        // The list is open but empty: the search ran as a search, and no field contains that text.
        QCOMPARE(lista.QueryLottiPel.recordCount(), 0);
        QCOMPARE(lotti(), DittaRicerca::kLottiBase);
    }
};

// Supplies main() with the application object the widgets need, and runs the private slots as
// tests, taking rows from the slot of the same name ending in _data.
QTEST_MAIN(TestRicercaSicura)
#include "tst_ricercasicura.moc"
