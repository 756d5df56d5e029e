// The search dialog on the lot list: its controls for each class of field, the keys of its boxes
// (Enter, Esc, the apostrophe), how the way it is closed leaves the list, the search timer, the
// start and end events heard by the host, the large-table rule, and the dialog's memory in the
// window position table.

#include "platform/db/DatabaseError.h"
#include "tests/gridsearch/DialogoRicerca.h"
#include "tests/gridsearch/DittaRicerca.h"
#include "tests/support/MessageRecorder.h"

#include <QScreen>
#include <QtTest>

using gridtest::ListaLotti;
using namespace ricercatest;

namespace {

// The condition expected after typing "ros" with the third search type and "Upper" ticked. Both
// sides are in capitals, so "Rosa chiara", "ROSMARINO" and "rOSa" match, while "prosa" and " rosa"
// do not, as the text must stand at the start.
const QString kRos = QStringLiteral("AND(UPPER(LOTTIPEL.NOTE) LIKE 'ROS%')");
const QString kNonIndicizzato = QStringLiteral(
    "Attenzione: Non è possibile eseguire la ricerca su un campo non indicizzato di una tabella di grandi dimensioni");

// The lot list with two more columns: a binary blob and a date and time, the latter searched
// through its expression.
const QStringList kSqlConAltriTipi{"SELECT", "  LOTTIPEL.*, CAST(LOTTIPEL.NOTE AS BLOB SUB_TYPE 0) AS DATI,",
                                   "  CAST(LOTTIPEL.DATAARRIVO AS TIMESTAMP) AS ARRIVO", "FROM", "  LOTTIPEL", "WHERE",
                                   "  ID IS NOT NULL"};

// The two lists go together by position: ARRIVO is searched through the CAST. A WHERE clause
// cannot use the alias of a selected column, so the expression itself has to go into the
// condition.
ListaLotti::Opzioni conAltriTipi()
{
    ListaLotti::Opzioni o;
    o.sqlBase = kSqlConAltriTipi;
    o.primaDelLegame = [](TKBXGrid& g) {
        g.CampiPersonalizzati = QStringList{"ARRIVO"};
        g.CampiPersonalizzatiDecodifica = QStringList{"CAST(LOTTIPEL.DATAARRIVO AS TIMESTAMP)"};
    };
    return o;
}

// Records the search events as the host hears them, and keeps the host's own state as it is.
struct EventiRicerca {
    QStringList eventi;
    // The handlers hold the address of this object, so it must stay where it is for as long as the
    // grid can raise the events.
    explicit EventiRicerca(TKBXGrid& grid)
    {
        grid.OnInizioRicerca = [this](TKBXGrid& g) {
            eventi << QStringLiteral("inizio");
            // The tag shows which event came last: 1 while a search is on, 0 once an end was
            // heard.
            g.tag = 1;
        };
        grid.OnFineRicerca = [this](TKBXGrid& g) {
            eventi << QStringLiteral("fine");
            g.tag = 0;
        };
    }
};

} // namespace

// Each test builds its own list over the one database in m_ditta, opens the dialog with f5 and
// checks the statement, the records or the tables afterwards. The database outlives the single
// test, so whatever a test writes to the settings or memory tables has to be cleared in init.
// Checks on the dialog itself are made inside the step, while it is still open.
class TestRicercaDialogo : public QObject {
    Q_OBJECT

    DittaRicerca m_ditta;

    // Returns the remembered values in the order left, top, search type, "Upper", ordering, and
    // DIMX, which the dialog leaves null. The list is empty when there is no row and also when
    // there is more than one, so a duplicate row fails the comparison too.
    QVariantList rigaMemoria(int situazione = 2)
    {
        const auto righe = m_ditta.rows("SELECT POSX, POSY, INFO3, INFO4, INFO1, DIMX FROM STOPOS1 WHERE CODICEPROGETTO=527"
                                        " AND CODICEUTENTE=1 AND CODICESITUAZIONE=" + QString::number(situazione));
        return righe.size() == 1 ? righe.first() : QVariantList{};
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row
    // starts with a position or choice stored by the one before.
    void init()
    {
        m_ditta.pulisci();
        m_ditta.exec("DELETE FROM TABX");
        // Has to follow pulisci, which empties SETGRID. With the timer off a search runs as the
        // keys are typed, which most tests here count on.
        m_ditta.impostazioni(false);
    }

    void theControlsOfTheDialog()
    {
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        QFont carattere = grid.font();
        carattere.setPointSize(11);
        // The font is set before F5, since the dialog is expected to show the grid's font.
        grid.setFont(carattere);
        lista.mostra();
        lista.apri();
        // The caption is expected to use the column's title, not the field name, so the title is
        // made different from "NOTE".
        grid.column(gridtest::colonnaDi(grid, "NOTE")).setTitle(QStringLiteral("Note del lotto"));
        f5(grid, "NOTE", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            // QCOMPARE and QVERIFY leave the enclosing function with a bare return on failure,
            // which a step returning int does not allow. The inner lambda returns nothing, so a
            // failed check ends only the lambda and the step still returns its value.
            [&] {
                QCOMPARE(form.windowTitle(), QStringLiteral("Ricerca su Note del lotto"));
                QCOMPARE(form.font(), carattere);
                // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
                QCOMPARE(form.minimumSize(), form.maximumSize());
                QCOMPARE(form.findChild<QLabel*>("Label1")->text(), QStringLiteral("Stringa di ricerca"));
                QVERIFY(form.findChild<QLineEdit*>("EditStringa")->text().isEmpty());
                auto* tipo = form.findChild<TRadioGroup*>("EditTipoRicerca");
                QCOMPARE(tipo->title(), QStringLiteral(" Tipo ricerca "));
                QCOMPARE(tipo->Items(), (QStringList{">=", "LIKE %%", "LIKE %"}));
                QCOMPARE(tipo->Columns(), 3);
                // The defaults with nothing remembered are index 0 (">="), "Upper" ticked and
                // ordering 1 ("Cresc.").
                QCOMPARE(tipo->ItemIndex(), 0);
                auto* maiuscole = form.findChild<QCheckBox*>("EditUpper");
                QCOMPARE(maiuscole->text(), QStringLiteral("Upper"));
                QVERIFY(maiuscole->isChecked());
                QVERIFY(maiuscole->isEnabled());
                auto* ordinamento = form.findChild<TRadioGroup*>("EditOrdinamento");
                QCOMPARE(ordinamento->title(), QStringLiteral(" Tipo ordinamento "));
                QCOMPARE(ordinamento->Items(), (QStringList{"No", "Cresc.", "Decres."}));
                QCOMPARE(ordinamento->Columns(), 3);
                QCOMPARE(ordinamento->ItemIndex(), 1);
                QVERIFY(!form.findChild<QLineEdit*>("EditData1")->isVisible());
                QVERIFY(!form.findChild<QLineEdit*>("EditData2")->isVisible());
                QCOMPARE(form.findChild<QLabel*>("Label2")->text(), QStringLiteral("e (facoltativo):"));
                QVERIFY(!form.findChild<QLabel*>("Label2")->isVisible());
                QCOMPARE(form.findChild<QPushButton*>("ButtonAggRete")->text(), QStringLiteral("&+"));
                QVERIFY(form.ButtonAggRete->isEnabled());
                QCOMPARE(form.findChild<QCheckBox*>("EditGenerica")->text(), QStringLiteral("Generica"));
                QVERIFY(form.EditGenerica->isEnabled());   // a list on a query
                QCOMPARE(form.findChild<QPushButton*>("ButtonEsegui")->text(), QStringLiteral("Esegui"));
                // The button starts disabled; the test of the host's events ticks "Generica"
                // before it clicks here.
                QVERIFY(!form.ButtonEsegui->isEnabled());
                // Nothing remembered yet: the middle of the screen.
                const QRect schermo = grid.screen()->geometry();
                // On a screen of 1920 by 1080 at the origin, a form of 400 by 300 would stand at
                // (760, 390). Adding the origin of the screen keeps this right on a second
                // monitor.
                QCOMPARE(form.pos(), QPoint(schermo.x() + (schermo.width() - form.width()) / 2,
                                            schermo.y() + (schermo.height() - form.height()) / 2));
                QCOMPARE(form.focusWidget(), form.EditStringa);
            }();
            return 0;
        });
    }

    // Numeric fields lose the "LIKE %" choice, the binary blob keeps all three but has "Upper"
    // disabled, and the two date classes show the date boxes in place of the text box.
    void theControlsFollowTheClassOfTheField_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QStringList>("tipi");
        QTest::addColumn<bool>("maiuscole");
        QTest::addColumn<bool>("date");
        const QStringList tre{">=", "LIKE %%", "LIKE %"}, due{">=", "LIKE %%"};
        QTest::newRow("text") << "NUMEROCONTRATTO" << tre << true << false;
        QTest::newRow("text blob") << "NOTE" << tre << true << false;
        // DATI and ARRIVO exist only in the statement of conAltriTipi, which is why all rows run
        // on that list.
        QTest::newRow("binary blob") << "DATI" << tre << false << false;
        QTest::newRow("integer") << "CAMION" << due << true << false;
        QTest::newRow("small integer") << "INUSO" << due << true << false;
        QTest::newRow("floating point") << "PREZZOACQUISTO" << due << true << false;
        QTest::newRow("date") << "DATAARRIVO" << tre << true << true;
        QTest::newRow("date and time") << "ARRIVO" << tre << true << true;
    }

    void theControlsFollowTheClassOfTheField()
    {
        QFETCH(QString, campo);
        QFETCH(QStringList, tipi);
        QFETCH(bool, maiuscole);
        QFETCH(bool, date);
        ListaLotti lista(m_ditta, conAltriTipi());
        lista.mostra();
        lista.apri();
        f5(*lista.GridLottiPel, campo, [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            [&] {
                QCOMPARE(form.EditTipoRicerca->Items(), tipi);
                QCOMPARE(form.EditUpper->isEnabled(), maiuscole);
                QCOMPARE(form.EditData1->isVisible(), date);
                QCOMPARE(form.EditData2->isVisible(), date);
                // The date boxes and the text controls exclude each other: for a date, both the
                // search box and the search type group are hidden.
                QCOMPARE(form.EditStringa->isVisible(), !date);
                QCOMPARE(form.EditTipoRicerca->isVisible(), !date);
            }();
            return 0;
        });
    }

    // An incomplete date must not start a search. The statement is copied while the date lacks its
    // last digit and compared after the dialog has closed.
    void aDateAndTimeFieldWaitsForAWholeDate()
    {
        ListaLotti lista(m_ditta, conAltriTipi());
        lista.mostra();
        lista.apri();
        const QStringList primaDellaRicerca = lista.QueryLottiPel.sql;
        QStringList dopoUnaDataIncompleta;
        f5(*lista.GridLottiPel, "ARRIVO", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            QTest::keyClicks(form.EditData1, "0102202");
            // Only digits are typed; the box puts in the slashes, so seven digits give nine
            // characters.
            [&] { QCOMPARE(form.EditData1->text(), QStringLiteral("01/02/202")); }();
            // Asks for the search explicitly, to show that even the button leaves the statement
            // alone while the year has three digits.
            QTest::mouseClick(form.ButtonAggRete, Qt::LeftButton);
            dopoUnaDataIncompleta = lista.QueryLottiPel.sql;
            QTest::keyClicks(form.EditData1, "4");
            QTest::keyClick(form.EditData1, Qt::Key_Return);
            return 0;
        });
        QCOMPARE(dopoUnaDataIncompleta, primaDellaRicerca);
        // The box takes day first and the statement gets month first: 01/02/2024, the first of
        // February, becomes '02/01/2024'. The second date was left empty, so there is no upper
        // limit.
        QCOMPARE(righeDopo(lista.QueryLottiPel.sql, kSqlConAltriTipi),
                 (QStringList{"AND(CAST(LOTTIPEL.DATAARRIVO AS TIMESTAMP) >= '02/01/2024')",
                              "ORDER BY CAST(LOTTIPEL.DATAARRIVO AS TIMESTAMP)"}));
        // 200 lots less the 30 that do not meet the condition leaves 170.
        QCOMPARE(lista.QueryLottiPel.recordCount(), DittaRicerca::kLottiBase - 30);
    }

    // A typed apostrophe turns into the acute accent (U+00B4) in the box, so it never reaches the
    // SQL literal as a quote. Lot 10 has a note written with that accent for this search to find.
    void anApostropheIsTypedAsTheAcuteAccent()
    {
        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        QString digitato;
        f5(*lista.GridLottiPel, "NOTE", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            tipoRicerca(form, 2);
            QTest::keyClicks(form.EditStringa, "l'o");
            digitato = form.EditStringa->text();
            QTest::keyClick(form.EditStringa, Qt::Key_Return);
            return 0;
        });
        QCOMPARE(digitato, QString::fromUtf8("l\u00B4o"));
        // "Upper" capitalises the letters and leaves the accent as it is: l´o becomes L´O.
        QCOMPARE(righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti),
                 (QStringList{QString::fromUtf8("AND(UPPER(LOTTIPEL.NOTE) LIKE 'L\u00B4O%')"),
                              "ORDER BY UPPER(LOTTIPEL.NOTE)"}));
        QCOMPARE(idMostrati(lista.QueryLottiPel), QList<int>{10});

        // The date boxes have the same key handling.
        f5(*lista.GridLottiPel, "DATAARRIVO", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            QTest::keyClicks(form.EditData2, "'");
            digitato = form.EditData2->text();
            return 0;
        });
        QCOMPARE(digitato, QString::fromUtf8("\u00B4"));
    }

    // Dead keys and other input methods commit their text without a key event of the character;
    // a paste puts it in at once. Each way ends with the accent, and the cursor stays in place.
    void anApostropheThatCameAnyOtherWayIsTheAcuteAccent_data()
    {
        QTest::addColumn<QString>("come");
        QTest::newRow("input method") << "im";
        QTest::newRow("paste") << "incolla";
    }

    void anApostropheThatCameAnyOtherWayIsTheAcuteAccent()
    {
        QFETCH(QString, come);
        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        QString digitato;
        int cursore = -1;
        f5(*lista.GridLottiPel, "NOTE", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            tipoRicerca(form, 2);
            QTest::keyClicks(form.EditStringa, "lo");
            // Puts the cursor between the two letters, at position 1. With the cursor at the end,
            // a replacement that moved it there would go unnoticed.
            QTest::keyClick(form.EditStringa, Qt::Key_Left);
            if (come == QLatin1String("im")) {
                // The commit string is delivered as one event with no key press, so handling that
                // looked only at keys would miss this apostrophe.
                QInputMethodEvent composto;
                composto.setCommitString(QStringLiteral("'"));
                QCoreApplication::sendEvent(form.EditStringa, &composto);
            } else {
                incolla(form.EditStringa, QStringLiteral("'"));
            }
            digitato = form.EditStringa->text();
            cursore = form.EditStringa->cursorPosition();
            QTest::keyClick(form.EditStringa, Qt::Key_Return);
            return 0;
        });
        QCOMPARE(digitato, QString::fromUtf8("l\u00B4o"));
        // Position 1 plus the one character put in; a cursor thrown to the end would be at 3.
        QCOMPARE(cursore, 2);
        QCOMPARE(righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti).value(0),
                 QString::fromUtf8("AND(UPPER(LOTTIPEL.NOTE) LIKE 'L\u00B4O%')"));
        QCOMPARE(idMostrati(lista.QueryLottiPel), QList<int>{10});
    }

    // Enter and the close box keep the search; Esc and an emptied box drop it, so no condition is
    // expected for them.
    void howTheDialogIsLeft_data()
    {
        QTest::addColumn<QString>("come");
        QTest::addColumn<QString>("condizione");   // what stays of the search
        QTest::newRow("Enter") << "invio" << kRos;
        QTest::newRow("close box") << "chiusura" << kRos;
        QTest::newRow("Esc") << "esc" << "";
        QTest::newRow("box emptied, then Enter") << "svuota" << "";
    }

    // Checks the state twice: just after the dialog has closed, and after the host has closed and
    // opened the list again. The grid keeps the condition in UltimaCondizione between the two,
    // while CampoRicerca must be empty as soon as the search is over.
    void howTheDialogIsLeft()
    {
        QFETCH(QString, come);
        QFETCH(QString, condizione);
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        bool chiusoDaEsc = false;
        f5(grid, "NOTE", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            tipoRicerca(form, 2);
            QTest::keyClicks(form.EditStringa, "ros");
            if (come == QLatin1String("invio")) {
                QTest::keyClick(form.EditStringa, Qt::Key_Return);
            } else if (come == QLatin1String("chiusura")) {
                d.close();
            } else if (come == QLatin1String("esc")) {
                QTest::keyClick(form.EditStringa, Qt::Key_Escape);
                // Read inside the step, straight after the key, so that the closing can be put
                // down to Esc and not to the end of the script.
                chiusoDaEsc = !d.isVisible();
            } else {
                // One Backspace for each letter of "ros".
                for (int i = 0; i < 3; ++i)
                    QTest::keyClick(form.EditStringa, Qt::Key_Backspace);
                QTest::keyClick(form.EditStringa, Qt::Key_Return);
            }
            return 0;
        });
        QCOMPARE(chiusoDaEsc, come == QLatin1String("esc"));
        QCOMPARE(grid.UltimaCondizione, condizione);
        QVERIFY(grid.CampoRicerca.isEmpty());
        // The number of records shown in this row, whatever the way out: all 200 when the search
        // was dropped, fewer when it was kept.
        const int rosa = int(idMostrati(lista.QueryLottiPel).size());
        if (condizione.isEmpty()) {
            QCOMPARE(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti);
            QCOMPARE(rosa, DittaRicerca::kLottiBase);
        } else {
            QCOMPARE(righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti),
                     (QStringList{condizione, "ORDER BY UPPER(LOTTIPEL.NOTE)"}));
            QVERIFY(rosa < DittaRicerca::kLottiBase);
        }

        // The host refreshes the list: what stays of the search comes back, and only that.
        lista.chiudi();
        lista.apri();
        // The reopened list goes back to its own order by ID; only the condition is carried over
        // from the search. With no condition, an empty line still stands in its place, so the
        // expected list has two entries in every row.
        QCOMPARE(righeDopo(lista.sqlAllApertura, ListaLotti::kSqlLotti),
                 (QStringList{condizione, "ORDER BY LOTTIPEL.ID"}));
        QCOMPARE(int(idMostrati(lista.QueryLottiPel).size()), rosa);
    }

    // The word typed has four letters. Without the timer each key reopens the list, giving 4 at
    // once and no more later; with it nothing happens during the typing and a single reopening
    // follows.
    void theSearchTimer_data()
    {
        QTest::addColumn<bool>("timer");
        QTest::addColumn<int>("subito");     // reopenings as the keys are typed
        QTest::addColumn<int>("poi");        // reopenings once the timer has had its time
        QTest::newRow("timer on") << true << 0 << 1;
        QTest::newRow("timer off") << false << 4 << 4;
    }

    void theSearchTimer()
    {
        QFETCH(bool, timer);
        QFETCH(int, subito);
        QFETCH(int, poi);
        // The settings row must be written before the list is built, as the grid already has its
        // timer flag right after construction.
        m_ditta.impostazioni(timer);
        ListaLotti lista(m_ditta);
        QCOMPARE(lista.GridLottiPel->AbilitaTimerRic, timer);
        lista.mostra();
        lista.apri();
        // Taken after the list's own opening, so that the differences count only what the search
        // causes.
        const int prima = lista.aperture;
        f5(*lista.GridLottiPel, "NOTE", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            tipoRicerca(form, 2);
            // The short delay between keys has to keep the whole word within the timer's wait, or
            // the count would not still be 0 on the next check.
            QTest::keyClicks(form.EditStringa, "rosa", Qt::NoModifier, 20);
            [&] {
                QCOMPARE(lista.aperture - prima, subito);
                QTRY_COMPARE(lista.aperture - prima, poi);
                // QTRY_COMPARE stops at the first match; the further wait would catch a reopening
                // that came too many.
                QTest::qWait(1500);
                QCOMPARE(lista.aperture - prima, poi);
            }();
            // Stands outside the inner lambda, so the dialog is closed even when a check in there
            // has failed.
            d.close();
            return 0;
        });
        QCOMPARE(righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti),
                 (QStringList{"AND(UPPER(LOTTIPEL.NOTE) LIKE 'ROSA%')", "ORDER BY UPPER(LOTTIPEL.NOTE)"}));
    }

    // The dialog is closed right after the last key, while the timer still holds the search. That
    // search has to be dropped: no reopening, the same statement and no condition kept.
    void aSearchTheTimerHoldsWhenTheDialogClosesNeverRuns()
    {
        m_ditta.impostazioni(true);
        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        const QStringList primaDellaRicerca = lista.QueryLottiPel.sql;
        const int prima = lista.aperture;
        f5(*lista.GridLottiPel, "NOTE", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            QTest::keyClicks(form.EditStringa, "ros");
            d.close();
            // Waits here with the step still running and once more after f5 has returned, so a
            // late search would show up in either phase.
            QTest::qWait(1500);
            return 0;
        });
        QTest::qWait(500);
        QCOMPARE(lista.aperture, prima);
        QCOMPARE(lista.QueryLottiPel.sql, primaDellaRicerca);
        QVERIFY(lista.GridLottiPel->UltimaCondizione.isEmpty());
    }

    // F5 gives the first "inizio", and typing adds none. Enter is heard as two ends, one more than
    // the close box or Esc, and "Esegui" as a second start. A host must therefore set its state on
    // each event and not count starts against ends.
    void theEventsTheHostHears_data()
    {
        QTest::addColumn<QString>("azione");
        QTest::addColumn<QStringList>("eventi");
        QTest::newRow("Enter") << "invio" << QStringList{"inizio", "fine", "fine"};
        QTest::newRow("close box") << "chiusura" << QStringList{"inizio", "fine"};
        QTest::newRow("Esc") << "esc" << QStringList{"inizio", "fine"};
        QTest::newRow("Esegui, then close box") << "esegui" << QStringList{"inizio", "inizio", "fine"};
        QTest::newRow("F6") << "f6" << QStringList{"inizio", "fine"};
    }

    void theEventsTheHostHears()
    {
        QFETCH(QString, azione);
        QFETCH(QStringList, eventi);
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        // Attached before the list is shown and opened, so the exact comparison at the end also
        // proves that opening the list raises neither event.
        EventiRicerca ascolto(grid);
        lista.mostra();
        lista.apri();
        QStringList duranteLaRicerca;
        if (azione == QLatin1String("f6")) {
            f6(grid);
        } else {
            f5(grid, "NOTE", [&](QDialog& d) {
                TRKBXGridForm& form = formDi(d);
                if (azione == QLatin1String("esegui")) {
                    clic(form.EditGenerica);
                    QTest::keyClicks(form.EditStringa, "ros");
                    QTest::mouseClick(form.ButtonEsegui, Qt::LeftButton);
                    // Copied before the dialog closes, because closing adds the end event.
                    duranteLaRicerca = ascolto.eventi;
                    d.close();
                    return 0;
                }
                QTest::keyClicks(form.EditStringa, "ros");
                duranteLaRicerca = ascolto.eventi;
                if (azione == QLatin1String("invio"))
                    QTest::keyClick(form.EditStringa, Qt::Key_Return);
                else if (azione == QLatin1String("esc"))
                    QTest::keyClick(form.EditStringa, Qt::Key_Escape);
                else
                    d.close();
                return 0;
            });
            // While the dialog was open the host heard a search going on.
            QCOMPARE(duranteLaRicerca.last(), QStringLiteral("inizio"));
        }
        QCOMPARE(ascolto.eventi, eventi);
        // Whatever the number of events, the last one must be an end, so the host's tag is back to
        // 0.
        QCOMPARE(grid.tag, 0);
    }

    // F5 is refused only when three things meet: the field is not indexed, the table is not small,
    // and F5 on every column is off. Each of the other rows changes one of them.
    void theLargeTableRule_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("piccola");
        QTest::addColumn<bool>("f5Sempre");
        QTest::addColumn<bool>("rifiutata");
        QTest::newRow("not indexed") << "NOTE" << false << false << true;
        QTest::newRow("indexed, written in another case") << "NUMEROLOTTO" << false << false << false;
        QTest::newRow("small table") << "NOTE" << true << false << false;
        QTest::newRow("F5 on every column") << "NOTE" << false << true << false;
    }

    void theLargeTableRule()
    {
        QFETCH(QString, campo);
        QFETCH(bool, piccola);
        QFETCH(bool, f5Sempre);
        QFETCH(bool, rifiutata);
        m_ditta.impostazioni(false, f5Sempre);
        ListaLotti::Opzioni opzioni;
        opzioni.tabellaPiccola = piccola;
        ListaLotti lista(m_ditta, opzioni);
        TKBXGrid& grid = *lista.GridLottiPel;
        // Written with a blank and in small letters, yet it has to match the field NUMEROLOTTO:
        // neither case nor blanks count in the comparison.
        grid.CampiIndicizzati = QStringLiteral("numero lotto; DATAARRIVO");
        EventiRicerca ascolto(grid);
        lista.mostra();
        lista.apri();
        const int prima = lista.aperture;
        // Must exist before F5, as the refusal is given as a message during the key press.
        lptest::MessageRecorder messaggi;
        const QStringList aperti = f5(grid, campo, [](QDialog& d) {
            formDi(d);
            return 0;
        });
        // The step runs only if a dialog opens, so a refusal shows as an empty list of class
        // names.
        QCOMPARE(aperti.isEmpty(), rifiutata);
        // The pair of events is expected for a refusal too, so the host is not left believing that
        // a search is going on.
        QCOMPARE(ascolto.eventi, (QStringList{"inizio", "fine"}));
        if (rifiutata) {
            QCOMPARE(messaggi.texts(), QStringList{kNonIndicizzato});
            QCOMPARE(messaggi.records().first().kind, lp::MessageKind::Information);
            QCOMPARE(lista.aperture, prima);
            QVERIFY(grid.CampoRicerca.isEmpty());
        } else {
            QVERIFY(messaggi.texts().isEmpty());
        }
    }

    // Three openings in a row: the first stores position and choices, the second must find them
    // and write nothing, the third changes a single choice. The trigger's counter tells a skipped
    // update from one that writes the same values again, which the row alone could not show.
    void theDialogReopensAsItWasLeft()
    {
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        f5(grid, "NOTE", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            d.move(140, 90);
            tipoRicerca(form, 1);
            tipoOrdinamento(form, 2);
            upper(form, false);
            d.close();
            return 0;
        });
        // Position 140, 90, then search type 1, "Upper" unticked as 0, and ordering 2.
        QCOMPARE(rigaMemoria(), (QVariantList{140, 90, 1, 0, 2, QVariant()}));

        const int aggiornamenti = m_ditta.aggiornamentiPosizioni();
        // Opened on another field than the first time: the memory belongs to the dialog, not to
        // the column. A text field also offers all the search types, so the stored index is valid
        // here.
        f5(grid, "NUMEROCONTRATTO", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            [&] {
                QCOMPARE(form.pos(), QPoint(140, 90));
                QCOMPARE(form.EditTipoRicerca->ItemIndex(), 1);
                QCOMPARE(form.EditOrdinamento->ItemIndex(), 2);
                QVERIFY(!form.EditUpper->isChecked());
            }();
            return 0;
        });
        QCOMPARE(m_ditta.aggiornamentiPosizioni(), aggiornamenti);   // nothing changed, nothing written

        // Ticking "Upper" again is the only change: it is remembered.
        f5(grid, "NOTE", [&](QDialog& d) {
            upper(formDi(d), true);
            return 0;
        });
        QCOMPARE(m_ditta.aggiornamentiPosizioni(), aggiornamenti + 1);
        QCOMPARE(rigaMemoria(), (QVariantList{140, 90, 1, 1, 2, QVariant()}));
        // The change went into the existing row; no second one was added.
        QCOMPARE(m_ditta.value("SELECT COUNT(*) FROM STOPOS1").toInt(), 1);
    }

    void withLayoutMemoryDisabledTheDialogIsRememberedUnderTheNegativeCode()
    {
        // Inserted before the list is built, so that the grid finds the setting when it starts;
        // init removes it before the next test.
        m_ditta.exec("INSERT INTO TABX (NOME, TESTO, UTENTE) VALUES ('DisabilitaMemPosGriglie', '1', 1)");
        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        f5(*lista.GridLottiPel, "NOTE", [&](QDialog& d) {
            d.move(20, 30);
            return 0;
        });
        // Only the position was changed, so the defaults follow it: search type 0, "Upper" 1 and
        // ordering 1. The row is under code -2, and the usual code 2 must have none.
        QCOMPARE(rigaMemoria(-2), (QVariantList{20, 30, 0, 1, 1, QVariant()}));
        QVERIFY(rigaMemoria(2).isEmpty());
    }

    void aWindowTableWithoutTheMemoryColumnsShowsTheErrorAndEndsTheSearch()
    {
        // A database of its own with 20 lots, because dropping the columns from the shared one
        // would break the tests that read the memory.
        gridtest::CompanyFixture senzaColonne(20);
        // A suite whose window table is older than the search dialog's memory.
        senzaColonne.exec("ALTER TABLE STOPOS1 DROP INFO1, DROP INFO2, DROP INFO3, DROP INFO4");
        ListaLotti lista(senzaColonne);
        TKBXGrid& grid = *lista.GridLottiPel;
        EventiRicerca ascolto(grid);
        lista.mostra();
        lista.apri();
        lptest::MessageRecorder messaggi;
        f5(grid, "NOTE", [&](QDialog& d) {
            QTest::keyClicks(formDi(d).EditStringa, "ros");
            d.close();
            return 0;
        });
        // Exactly one error for the whole visit to the dialog, naming the column that could not be
        // found.
        QCOMPARE(messaggi.records().size(), 1);
        QCOMPARE(messaggi.records().first().kind, lp::MessageKind::Error);
        QVERIFY2(messaggi.texts().first().contains("INFO3", Qt::CaseInsensitive), qPrintable(messaggi.texts().first()));
        // The error must not cut the search short for the host: the end event is still heard, the
        // tag returns to 0 and the list stays open.
        QCOMPARE(ascolto.eventi, (QStringList{"inizio", "fine"}));
        QCOMPARE(grid.tag, 0);
        QVERIFY(lista.QueryLottiPel.active());
    }
};

// Expands to a main that creates the application object the widgets need and runs the slots. The
// class is declared in a source file, so its moc output has to be included after it.
QTEST_MAIN(TestRicercaDialogo)
#include "tst_ricercadialogo.moc"
