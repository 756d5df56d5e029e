// The search on the lot list: the condition and ordering lines each search adds to the base
// statement, for text, date and number columns, the ordering of a search ("No", "Cresc.",
// "Decres.") in both ordering modes of the grid, and the lots the list then shows.

#include "grid/model/KBXGridTesti.h"
#include "grid/model/RicercaSql.h"
#include "grid/RadioGroup.h"
#include "tests/gridsearch/DialogoRicerca.h"
#include "tests/gridsearch/DittaRicerca.h"
#include "tests/support/MessageRecorder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using gridtest::ListaLotti;
using namespace ricercatest;

namespace {

// One double click on a column title, held with Ctrl or not. A list of them is replayed in order
// to set up the grid's own ordering.
struct Titolo {
    QString campo;
    bool ctrl = false;
};

// Whether the text of a column passes the search, as the server compares (8-bit texts).
bool passa(const QString& valore, const QString& digitato, int tipo, bool maiuscole)
{
    // Folding both sides makes "ctr-95" match "CTR-950". Without it the letters must agree in
    // case, so "ctr-1" finds nothing among contracts written "CTR-1...".
    const QString v = maiuscole ? kbx::maiuscoleAZ(valore) : valore;
    const QString d = maiuscole ? kbx::maiuscoleAZ(digitato) : digitato;
    switch (tipo) {
    case 0: return v >= d;
    case 1: return v.contains(d);
    case 2: return v.startsWith(d);
    default: return false;
    }
}

// Reads the column in the order the list shows it and puts the cursor back on the first record.
QStringList valoriMostrati(lp::DataSet& ds, const QString& campo)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldByName(campo)->asString();
    ds.first();
    return out;
}

} // namespace

// Qt Test keeps data columns in a QVariant, so QList<Titolo> must be a known metatype before
// addColumn and QFETCH use it. The macro has to stand at global scope, outside the unnamed
// namespace.
Q_DECLARE_METATYPE(QList<Titolo>)

class TestRicercaQuery : public QObject {
    Q_OBJECT

    DittaRicerca m_ditta;

private slots:
    void init()
    {
        m_ditta.pulisci();
        m_ditta.impostazioni(false);
    }

    // Each row gives the exact lines expected after the base statement. For "ros" with upper on,
    // type 2 and ordering 1, the column is wrapped in UPPER, the text becomes 'ROS%' and the ORDER
    // BY repeats the same UPPER expression; ordering 2 adds DESC.
    void aSearchOnATextColumn_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("maiuscole");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("ordinamento");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QString>("condizione");
        QTest::addColumn<QStringList>("ordine");

        QTest::newRow("notes beginning, upper, ascending")
            << "NOTE" << true << 2 << 1 << "ros" << "AND(UPPER(LOTTIPEL.NOTE) LIKE 'ROS%')"
            << QStringList{"ORDER BY UPPER(LOTTIPEL.NOTE)"};
        QTest::newRow("notes beginning, upper, descending")
            << "NOTE" << true << 2 << 2 << "ros" << "AND(UPPER(LOTTIPEL.NOTE) LIKE 'ROS%')"
            << QStringList{"ORDER BY UPPER(LOTTIPEL.NOTE) DESC"};
        QTest::newRow("notes beginning, as typed, descending")
            << "NOTE" << false << 2 << 2 << "ros" << "AND(LOTTIPEL.NOTE LIKE 'ros%')"
            << QStringList{"ORDER BY LOTTIPEL.NOTE DESC"};
        // Ordering 0 with nothing chosen on the grid gives no ORDER BY line at all, hence the
        // empty list.
        QTest::newRow("notes containing, upper, no ordering")
            << "NOTE" << true << 1 << 0 << "ros" << "AND(UPPER(LOTTIPEL.NOTE) LIKE '%ROS%')" << QStringList{};
        QTest::newRow("contracts from, upper, ascending")
            << "NUMEROCONTRATTO" << true << 0 << 1 << "ctr-95" << "AND(UPPER(LOTTIPEL.NUMEROCONTRATTO) >= 'CTR-95')"
            << QStringList{"ORDER BY UPPER(LOTTIPEL.NUMEROCONTRATTO)"};
        QTest::newRow("contracts beginning, as typed, descending")
            << "NUMEROCONTRATTO" << false << 2 << 2 << "CTR-1" << "AND(LOTTIPEL.NUMEROCONTRATTO LIKE 'CTR-1%')"
            << QStringList{"ORDER BY LOTTIPEL.NUMEROCONTRATTO DESC"};
        // The one row allowed to find no lot: lower-case letters with upper off.
        QTest::newRow("contracts beginning, as typed in lower case")
            << "NUMEROCONTRATTO" << false << 2 << 1 << "ctr-1" << "AND(LOTTIPEL.NUMEROCONTRATTO LIKE 'ctr-1%')"
            << QStringList{"ORDER BY LOTTIPEL.NUMEROCONTRATTO"};
    }

    // Checks a search in three steps: the statement text, the set of lots against a separate
    // reading of the table, and the order of the values.
    void aSearchOnATextColumn()
    {
        QFETCH(QString, campo);
        QFETCH(bool, maiuscole);
        QFETCH(int, tipo);
        QFETCH(int, ordinamento);
        QFETCH(QString, digitato);
        QFETCH(QString, condizione);
        QFETCH(QStringList, ordine);

        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        // f5 returns the class names of the dialogs that were opened; exactly one search form is
        // expected, with no message box after it.
        const QStringList aperti = f5(*lista.GridLottiPel, campo, [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            upper(form, maiuscole);
            tipoRicerca(form, tipo);
            tipoOrdinamento(form, ordinamento);
            QTest::keyClicks(form.EditStringa, digitato);
            QTest::keyClick(form.EditStringa, Qt::Key_Return);
            return 0;
        });
        QCOMPARE(aperti, QStringList{"TRKBXGridForm"});
        // The condition takes a single line and the ordering lines follow it directly. The
        // comparison is literal, so spacing counts too.
        QCOMPARE(righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti), QStringList{condizione} + ordine);

        // Nulls are left out because an SQL comparison with null is never true, so such lots
        // cannot be in the list.
        const QList<int> attesi = m_ditta.idDove(
            [&](const QVariantList& r) { return !r[1].isNull() && passa(r[1].toString(), digitato, tipo, maiuscole); },
            campo);
        // Keeps a row from passing on two empty lists; only the lower-case row may do so.
        QVERIFY(!attesi.isEmpty() || digitato == QLatin1String("ctr-1"));
        QList<int> mostrati = idMostrati(lista.QueryLottiPel);
        // Sorted by ID because this step is about which lots are shown. The order is checked
        // separately below.
        std::sort(mostrati.begin(), mostrati.end());
        QCOMPARE(mostrati, attesi);

        // The server orders blobs by their identity, not their text: the order is checked on the
        // text column.
        if (campo != QLatin1String("NOTE") && ordinamento != 0) {
            QStringList valori = valoriMostrati(lista.QueryLottiPel, campo);
            // The statement then orders by UPPER(column), so the values are folded before
            // comparing; otherwise texts differing only in case could look out of order.
            if (maiuscole)
                for (QString& v : valori)
                    v = kbx::maiuscoleAZ(v);
            QStringList ordinati = valori;
            std::sort(ordinati.begin(), ordinati.end());
            // Values that compare as equal are identical strings at this point, so reversing the
            // ascending list gives a valid descending one.
            if (ordinamento == 2)
                std::reverse(ordinati.begin(), ordinati.end());
            QCOMPARE(valori, ordinati);
        }
    }

    // A supplier's name is a text blob: the search compares its text, in every search type, and
    // orders by it.
    void aSearchOnATextBlobFindsByItsText_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("digitato");
        QTest::addColumn<QStringList>("trovati");
        // Upper is on, so "r" becomes "R": "ROSSI PELLI" and "VERDI SPA" are not below it, while
        // "CONCERIA..." starts with C and drops out.
        QTest::newRow("from") << 0 << "r" << QStringList{"F3", "F1"};
        // Found inside the word "Pelli" of F1 and F2, which shows that the text is searched past
        // its first word.
        QTest::newRow("containing") << 1 << "elli" << QStringList{"F2", "F1"};
        QTest::newRow("beginning") << 2 << "ros" << QStringList{"F1"};
    }

    void aSearchOnATextBlobFindsByItsText()
    {
        QFETCH(int, tipo);
        QFETCH(QString, digitato);
        QFETCH(QStringList, trovati);
        // The suppliers are replaced by three known ones, so that the expected codes depend on
        // these inserts alone.
        m_ditta.exec("DELETE FROM FORNITO");
        m_ditta.exec("INSERT INTO FORNITO (CODICE, RAGSOC) VALUES ('F1', 'Rossi Pelli')");
        m_ditta.exec("INSERT INTO FORNITO (CODICE, RAGSOC) VALUES ('F2', 'Conceria Bianchi e Pelli')");
        m_ditta.exec("INSERT INTO FORNITO (CODICE, RAGSOC) VALUES ('F3', 'Verdi spa')");
        if (m_ditta.tr.inTransaction())
            m_ditta.tr.commit();   // the list's snapshot sees the suppliers
        ListaLotti::Opzioni opzioni;
        opzioni.sqlBase = QStringList{"SELECT", "  *", "FROM", "  FORNITO"};
        // The main table is the prefix of the columns in the added lines, hence FORNITO.RAGSOC in
        // the ordering checked at the end.
        opzioni.tabellaPrincipale = QStringLiteral("FORNITO");
        ListaLotti lista(m_ditta, opzioni);
        lista.mostra();
        lista.apri();
        // Must exist before the search starts: it collects the messages shown, so a server error
        // reported to the user fails the test at the check on texts().
        lptest::MessageRecorder messaggi;
        f5(*lista.GridLottiPel, "RAGSOC", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            upper(form, true);
            tipoRicerca(form, tipo);
            tipoOrdinamento(form, 2);
            QTest::keyClicks(form.EditStringa, digitato);
            QTest::keyClick(form.EditStringa, Qt::Key_Return);
            return 0;
        });
        QCOMPARE(messaggi.texts(), QStringList{});
        QStringList codici;
        for (lista.QueryLottiPel.first(); !lista.QueryLottiPel.eof(); lista.QueryLottiPel.next())
            codici << lista.QueryLottiPel.fieldByName("CODICE")->asString();
        QCOMPARE(codici, trovati);
        QCOMPARE(righeDopo(lista.QueryLottiPel.sql, opzioni.sqlBase).value(1), QStringLiteral("ORDER BY UPPER(FORNITO.RAGSOC) DESC"));
    }

    void aDateRange_data()
    {
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QString>("al");
        QTest::addColumn<QString>("condizione");
        QTest::addColumn<QDate>("primo");
        QTest::addColumn<QDate>("ultimo");
        // Dates are typed as day, month, year and written to the statement as month/day/year:
        // "01022024" becomes '02/01/2024'. Both ends are included.
        QTest::newRow("February") << "01022024" << "29022024"
                                  << "AND(LOTTIPEL.DATAARRIVO >= '02/01/2024')AND(LOTTIPEL.DATAARRIVO <= '02/29/2024')"
                                  << QDate(2024, 2, 1) << QDate(2024, 2, 29);
        // An empty second date adds no upper condition. The far date in the last column only lets
        // the test use the same range check for both rows.
        QTest::newRow("from February on") << "01022024" << ""
                                          << "AND(LOTTIPEL.DATAARRIVO >= '02/01/2024')" << QDate(2024, 2, 1)
                                          << QDate(9999, 12, 31);
    }

    // Searches with the two date boxes, then compares the statement and the lots with a range
    // computed from the table itself.
    void aDateRange()
    {
        QFETCH(QString, dal);
        QFETCH(QString, al);
        QFETCH(QString, condizione);
        QFETCH(QDate, primo);
        QFETCH(QDate, ultimo);

        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        f5(*lista.GridLottiPel, "DATAARRIVO", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            [&] {
                QCOMPARE(form.Label1->text(), QStringLiteral("Inserisci una data compresa tra:"));
                QVERIFY(form.EditData1->isVisible());
                // The first date box takes the exact place of the text box, which is hidden for
                // date columns.
                QCOMPARE(form.EditData1->geometry(), form.EditStringa->geometry());
                QVERIFY(!form.EditStringa->isVisible());
                QVERIFY(form.EditData2->isVisible());
                QVERIFY(form.Label2->isVisible());
                QCOMPARE(form.Label2->text(), QStringLiteral("e (facoltativo):"));
                QVERIFY(!form.EditTipoRicerca->isVisible());
                QCOMPARE(form.focusWidget(), form.EditData1);
            }();
            QTest::keyClicks(form.EditData1, dal);
            QTest::keyClicks(form.EditData2, al);
            [&] {
                // Only digits were typed; the box supplies the slashes.
                QCOMPARE(form.EditData1->text(), QStringLiteral("01/02/2024"));
                // The single opening is the one made by apri(), so typing both dates has not
                // searched yet.
                QCOMPARE(lista.aperture, 1);   // dates are searched on Enter
            }();
            // Enter is sent to the last box filled in, so the two rows also show that either box
            // starts the search.
            QTest::keyClick(al.isEmpty() ? form.EditData1 : form.EditData2, Qt::Key_Return);
            [&] { QCOMPARE(form.EditTipoRicerca->ItemIndex(), 0); }();
            return 0;
        });
        QCOMPARE(righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti),
                 (QStringList{condizione, "ORDER BY LOTTIPEL.DATAARRIVO"}));
        // Read ordered by DATAARRIVO, as the list is, so the two can be compared in order without
        // sorting by ID. A null date becomes an invalid QDate, which lies before primo and is
        // skipped.
        QList<int> attesi;
        for (const QVariantList& r : m_ditta.rows("SELECT ID, DATAARRIVO FROM LOTTIPEL ORDER BY DATAARRIVO"))
            if (r[1].toDate() >= primo && r[1].toDate() <= ultimo)
                attesi << r[0].toInt();
        QCOMPARE(idMostrati(lista.QueryLottiPel), attesi);
        // A fixed count for the closed range, so that the test cannot pass on two empty lists.
        if (!al.isEmpty())
            QCOMPARE(attesi.size(), 29);
    }

    void aNumberColumnOffersTwoSearchTypes_data()
    {
        QTest::addColumn<int>("memorizzato");
        QTest::addColumn<int>("mostrato");
        QTest::newRow("from") << 0 << 0;
        QTest::newRow("containing") << 1 << 1;
        // Type 2 is not offered for a number column, so a stored 2 has no button to select and the
        // dialog falls back to 0.
        QTest::newRow("beginning shows as from") << 2 << 0;
    }

    // Starts from a stored search type, checks what the dialog makes of it, then runs both types
    // on CAMION in the same dialog.
    void aNumberColumnOffersTwoSearchTypes()
    {
        QFETCH(int, memorizzato);
        QFETCH(int, mostrato);
        // Inserted before the list is built, so that the dialog finds it when it opens. INFO3
        // receives the stored search type of the row; the first three values are the project,
        // situation and user it belongs to.
        m_ditta.exec(QStringLiteral("INSERT INTO STOPOS1 (CODICEPROGETTO, CODICESITUAZIONE, CODICEUTENTE, POSX, POSY,"
                                    " INFO1, INFO3, INFO4) VALUES (527, 2, 1, 30, 40, 1, %1, 1)")
                         .arg(memorizzato));
        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        QStringList primaRicerca, secondaRicerca;
        f5(*lista.GridLottiPel, "CAMION", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            [&] {
                QCOMPARE(form.EditTipoRicerca->Items(), (QStringList{">=", "LIKE %%"}));
                QCOMPARE(form.EditTipoRicerca->Columns(), 2);
                QCOMPARE(form.EditTipoRicerca->ItemIndex(), mostrato);
                QVERIFY(form.EditUpper->isChecked());
            }();
            // Set explicitly because the row "containing" opens with type 1, while the first
            // search below must be ">=".
            tipoRicerca(form, 0);
            QTest::keyClicks(form.EditStringa, "7");
            // Read straight after typing, with no Enter: a text search runs at each change of the
            // box. It is kept in a variable because the next search replaces the lines.
            primaRicerca = righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti);
            [&] {
                QList<int> mostrati = idMostrati(lista.QueryLottiPel);
                std::sort(mostrati.begin(), mostrati.end());
                // Here the values compare as numbers, so 10 passes ">= 7", although as a text "10"
                // would come before "7".
                QCOMPARE(mostrati, m_ditta.idDove([](const QVariantList& r) { return r[1].toInt() >= 7; }, "CAMION"));
            }();
            tipoRicerca(form, 1);   // a new type searches at the next change, or with "+"
            QTest::mouseClick(form.ButtonAggRete, Qt::LeftButton);
            secondaRicerca = righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti);
            [&] {
                QList<int> mostrati = idMostrati(lista.QueryLottiPel);
                std::sort(mostrati.begin(), mostrati.end());
                // Equality stands in for "contains 7". It holds as long as no lot has a CAMION
                // such as 17 or 70, which LIKE '%7%' would find as well.
                QCOMPARE(mostrati, m_ditta.idDove([](const QVariantList& r) { return r[1].toInt() == 7; }, "CAMION"));
            }();
            d.close();
            return 0;
        });
        // "Upper" does not apply to numbers; a number is compared with a text as its text.
        QCOMPARE(primaRicerca, (QStringList{"AND(LOTTIPEL.CAMION >= '7')", "ORDER BY LOTTIPEL.CAMION"}));
        // LIKE works on text, so the number is cast first; for ">=" the column is used as it is.
        // The ordering stays on the plain column in both cases.
        QCOMPARE(secondaRicerca, (QStringList{"AND(CAST(LOTTIPEL.CAMION AS VARCHAR(32) CHARACTER SET NONE) LIKE '%7%')",
                                              "ORDER BY LOTTIPEL.CAMION"}));
    }

    // Each row lists the title clicks, the grid's OrderBy mode, the state of Upper and the
    // ordering lines that must survive the search.
    void theNoOrderingKeepsTheGridsOrdering_data()
    {
        QTest::addColumn<QList<Titolo>>("titoli");
        QTest::addColumn<bool>("orderBy");
        QTest::addColumn<bool>("maiuscole");
        QTest::addColumn<QStringList>("ordine");
        // Without Ctrl a title becomes the only ordering column; with Ctrl it joins the columns
        // already chosen.
        const Titolo lotto{"NUMEROLOTTO"}, camion{"CAMION", true};

        QTest::newRow("nothing chosen") << QList<Titolo>{} << true << true << QStringList{};
        QTest::newRow("one column, upper") << QList<Titolo>{lotto} << true << true
                                           << QStringList{"ORDER BY UPPER(LOTTIPEL.NUMEROLOTTO)"};
        // A second double click on the same title turns the column to descending.
        QTest::newRow("one column descending, upper")
            << QList<Titolo>{lotto, lotto} << true << true << QStringList{"ORDER BY UPPER(LOTTIPEL.NUMEROLOTTO) DESC"};
        QTest::newRow("one column descending") << QList<Titolo>{lotto, lotto} << true << false
                                               << QStringList{"ORDER BY LOTTIPEL.NUMEROLOTTO DESC"};
        QTest::newRow("one column, OrderBy off") << QList<Titolo>{lotto} << false << false
                                                 << QStringList{"ORDER BY LOTTIPEL.NUMEROLOTTO"};
        // Each further column has a line of its own starting with the comma. With upper on, UPPER
        // wraps every column of the list, the number column included.
        QTest::newRow("column list, upper")
            << QList<Titolo>{lotto, camion} << true << true
            << QStringList{"ORDER BY UPPER(LOTTIPEL.NUMEROLOTTO)", ", UPPER(LOTTIPEL.CAMION)"};
        // With upper off the comma is followed directly by the column name, while the upper form
        // has a space after it; the literal comparison depends on this difference.
        QTest::newRow("column list with a descending column")
            << QList<Titolo>{lotto, camion, camion} << true << false
            << QStringList{"ORDER BY LOTTIPEL.NUMEROLOTTO", ",LOTTIPEL.CAMION DESC"};
        QTest::newRow("column list with a descending column, upper")
            << QList<Titolo>{lotto, camion, camion} << true << true
            << QStringList{"ORDER BY UPPER(LOTTIPEL.NUMEROLOTTO)", ", UPPER(LOTTIPEL.CAMION) DESC"};
        // With OrderBy off a list of columns adds no ordering line, whereas a single column still
        // does.
        QTest::newRow("column list, OrderBy off") << QList<Titolo>{lotto, camion} << false << true << QStringList{};
    }

    // Orders the grid by its titles first, then searches another column with ordering "No", and
    // expects the condition on NOTE together with the grid's own ordering.
    void theNoOrderingKeepsTheGridsOrdering()
    {
        QFETCH(QList<Titolo>, titoli);
        QFETCH(bool, orderBy);
        QFETCH(bool, maiuscole);
        QFETCH(QStringList, ordine);

        ListaLotti::Opzioni opzioni;
        // The mode is set through the options because the list builds its own grid; orderBy is
        // captured by value, so the callback carries its own copy.
        opzioni.primaDelLegame = [orderBy](TKBXGrid& g) { g.OrderBy = orderBy; };
        ListaLotti lista(m_ditta, opzioni);
        lista.mostra();
        lista.apri();
        // The clicks are replayed in order, since the second click on a title means something
        // different from the first.
        for (const Titolo& t : titoli)
            gridtest::doppioClicTitolo(*lista.GridLottiPel, t.campo, t.ctrl ? Qt::ControlModifier : Qt::NoModifier);
        f5(*lista.GridLottiPel, "NOTE", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            upper(form, maiuscole);
            tipoRicerca(form, 1);
            // Ordering 0 is the point of the test: 1 or 2 would order by NOTE and replace what the
            // titles chose.
            tipoOrdinamento(form, 0);
            QTest::keyClicks(form.EditStringa, "o");
            QTest::keyClick(form.EditStringa, Qt::Key_Return);
            return 0;
        });
        // The typed "o" is folded only when upper is on, giving '%O%' on UPPER(...) or '%o%' on
        // the plain column.
        const QString condizione = maiuscole ? "AND(UPPER(LOTTIPEL.NOTE) LIKE '%O%')" : "AND(LOTTIPEL.NOTE LIKE '%o%')";
        QCOMPARE(righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti), QStringList{condizione} + ordine);
        // Only the row with one descending column and upper off has this ordering, so the values
        // themselves are checked there; the other rows check the statement alone.
        if (ordine == QStringList{"ORDER BY LOTTIPEL.NUMEROLOTTO DESC"}) {
            const QStringList lotti = valoriMostrati(lista.QueryLottiPel, "NUMEROLOTTO");
            QStringList ordinati = lotti;
            std::sort(ordinati.begin(), ordinati.end(), std::greater<QString>());
            QCOMPARE(lotti, ordinati);
        }
    }
};

QTEST_MAIN(TestRicercaQuery)
#include "tst_ricercaquery.moc"
