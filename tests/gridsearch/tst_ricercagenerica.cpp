// The search in all fields: the "Generica" switch of the dialog, the lines "Esegui" adds to the
// base statement, what it finds on the lot list, and how a refresh ends it.

#include "grid/model/KBXGridTesti.h"
#include "grid/model/RicercaSql.h"
#include "tests/gridsearch/DialogoRicerca.h"
#include "tests/gridsearch/DittaRicerca.h"

#include <QtTest>

using gridtest::ListaLotti;
using namespace ricercatest;

namespace {

// The columns the expected result is computed from. The search itself also covers the other
// columns, so a text used in the tests must not occur in an ID, number or date of a lot, or the
// two results would differ.
const QStringList kColonneDiTesto{"NUMEROCONTRATTO", "SIGLACONTAINER", "NUMEROLOTTO", "SCACCOPESO",   "CARICATORE",
                                  "TIPOLOGIA",       "SELEZIONE",      "STATUS",      "CODICEARTICOLO", "CODICEFORNITORE",
                                  "NOTE"};

// Leaves the dataset at its end; a caller that needs a current record must move the cursor itself.
QStringList valoriMostrati(lp::DataSet& ds, const QString& campo)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldByName(campo)->asString();
    return out;
}

// Needs the "Generica" switch on, because ButtonEsegui is disabled otherwise and the click would
// do nothing. The box is cleared first so that a second call searches for its own text and not for
// both joined together.
void esegui(TRKBXGridForm& form, const QString& testo)
{
    form.EditStringa->clear();
    QTest::keyClicks(form.EditStringa, testo);
    QTest::mouseClick(form.ButtonEsegui, Qt::LeftButton);
}

} // namespace

class TestRicercaGenerica : public QObject {
    Q_OBJECT

    DittaRicerca m_ditta;

private slots:
    // Runs once, before the first init(). The rows separate the two columns: "x" occurs only in A,
    // in both cases, while "3" occurs only as the number in B, on the row 'zz'.
    void initTestCase()
    {
        m_ditta.exec("CREATE TABLE PROVAAB (A VARCHAR(10), B INTEGER)");
        m_ditta.exec("INSERT INTO PROVAAB VALUES ('x1', 1)");
        m_ditta.exec("INSERT INTO PROVAAB VALUES ('ax', 2)");
        m_ditta.exec("INSERT INTO PROVAAB VALUES ('zz', 3)");
        m_ditta.exec("INSERT INTO PROVAAB VALUES ('XX', 4)");
    }

    void init()
    {
        m_ditta.pulisci();
        m_ditta.impostazioni(false);
    }

    void theLinesOnABaseStatementWithoutWhere()
    {
        ListaLotti::Opzioni opzioni;
        // No WHERE in this statement, so the search has to open one; on the lot list the same
        // block is joined with AND instead.
        opzioni.sqlBase = QStringList{"SELECT", "  A, B", "FROM", "  PROVAAB"};
        opzioni.tabellaPrincipale.clear();
        ListaLotti lista(m_ditta, opzioni);
        lista.mostra();
        lista.apri();
        QStringList perX, perTre, valoriX, valoriTre;
        f5(*lista.GridLottiPel, "A", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            clic(form.EditGenerica);
            esegui(form, "x");
            // Copied while the dialog is open, because the next search replaces these lines. The
            // comparisons below also prove that the second search starts from the base statement
            // and does not pile up on the first.
            perX = lista.QueryLottiPel.sql;
            valoriX = valoriMostrati(lista.QueryLottiPel, "A");
            esegui(form, "3");   // the dialog stays open for the next one
            perTre = lista.QueryLottiPel.sql;
            valoriTre = valoriMostrati(lista.QueryLottiPel, "A");
            d.close();
            return 0;
        });
        // The text column is compared directly, the integer one through a cast to text. CONTAINING
        // ignores case, so 'X' finds "x1" and "ax" as well as "XX".
        QCOMPARE(righeDopo(perX, opzioni.sqlBase),
                 (QStringList{"WHERE(", "(A CONTAINING 'X')", "OR(CAST(B AS VARCHAR(32) CHARACTER SET NONE) CONTAINING 'X')", ")"}));
        QCOMPARE(valoriX, (QStringList{"x1", "ax", "XX"}));
        QCOMPARE(righeDopo(perTre, opzioni.sqlBase),
                 (QStringList{"WHERE(", "(A CONTAINING '3')", "OR(CAST(B AS VARCHAR(32) CHARACTER SET NONE) CONTAINING '3')", ")"}));
        QCOMPARE(valoriTre, QStringList{"zz"});
    }

    void onTheLotListItFindsTheTextInAnyColumn_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::newRow("a contract") << "ctr-10";
        QTest::newRow("a note") << "sso 15";
        QTest::newRow("a status") << "chiuso";
        QTest::newRow("a note in another column's lots") << "rosmarino";
    }

    void onTheLotListItFindsTheTextInAnyColumn()
    {
        QFETCH(QString, testo);
        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        QStringList sql;
        QList<int> mostrati;
        // The column the dialog is opened on has no part in the result: the search covers every
        // column of the list, not just NOTE.
        f5(*lista.GridLottiPel, "NOTE", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            clic(form.EditGenerica);
            esegui(form, testo);
            sql = lista.QueryLottiPel.sql;
            mostrati = idMostrati(lista.QueryLottiPel);
            d.close();
            return 0;
        });
        const QString valore = kbx::maiuscoleAZ(testo);
        const QStringList righe = righeDopo(sql, ListaLotti::kSqlLotti);
        // One condition for each of the 24 columns, plus the opening "AND(" and the closing ")". A
        // column added to the lot statement changes this number.
        QCOMPARE(righe.size(), 24 + 2);
        QCOMPARE(righe.first(), QStringLiteral("AND("));
        // The first condition stands alone and the later ones start with OR, so the column order
        // of the list decides which line has no OR.
        QCOMPARE(righe[1], "(CAST(ID AS VARCHAR(32) CHARACTER SET NONE) CONTAINING '" + valore + "')");
        QCOMPARE(righe[2], "OR(NUMEROCONTRATTO CONTAINING '" + valore + "')");
        QCOMPARE(righe.last(), QStringLiteral(")"));

        const QList<int> attesi = m_ditta.idDove(
            [&](const QVariantList& r) {
                // r[0] is the ID and is left out; the columns of kColonneDiTesto follow from index
                // 1. One match is enough, as with the OR lines of the statement.
                for (int i = 1; i < r.size(); ++i)
                    if (kbx::maiuscoleAZ(r[i].toString()).contains(valore))
                        return true;
                return false;
            },
            kColonneDiTesto.join(','));
        // Guards against a text that no lot contains, where two empty lists would compare as
        // equal.
        QVERIFY(!attesi.isEmpty());
        std::sort(mostrati.begin(), mostrati.end());
        QCOMPARE(mostrati, attesi);
    }

    void theSwitchAndBack()
    {
        ListaLotti lista(m_ditta);
        lista.mostra();
        lista.apri();
        f5(*lista.GridLottiPel, "NOTE", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            // The count of openings before the switch is touched; the checks below measure from
            // it, so searches made earlier do not matter.
            const int prima = lista.aperture;
            clic(form.EditGenerica);
            [&] {
                QCOMPARE(form.windowTitle(), QStringLiteral("Ricerca su TUTTI i campi"));
                // These controls shape a search on one column, so they are off while all fields
                // are searched and come back with the switch.
                for (QWidget* w : QList<QWidget*>{form.EditTipoRicerca, form.EditUpper, form.ButtonAggRete, form.EditOrdinamento})
                    QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
                QVERIFY(form.ButtonEsegui->isEnabled());
                // The text box no longer searches, nor takes Enter, Esc or the apostrophe.
                QTest::keyClicks(form.EditStringa, "l'o");
                // In this mode the apostrophe stays as typed; back in the column search, the same
                // key gives an acute accent (checked further down).
                QCOMPARE(form.EditStringa->text(), QStringLiteral("l'o"));
                QTest::keyClick(form.EditStringa, Qt::Key_Return);
                QTest::keyClick(form.EditStringa, Qt::Key_Escape);
                QVERIFY(d.isVisible());
                // Neither the typing nor Enter and Esc reopened the query: in this mode only the
                // button searches.
                QCOMPARE(lista.aperture, prima);
            }();
            clic(form.EditGenerica);
            [&] {
                QCOMPARE(form.windowTitle(), QStringLiteral("Ricerca su NOTE"));
                for (QWidget* w : QList<QWidget*>{form.EditTipoRicerca, form.EditUpper, form.ButtonAggRete, form.EditOrdinamento})
                    QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
                QVERIFY(!form.ButtonEsegui->isEnabled());
                form.EditStringa->clear();
                // Clearing "l'o" is a change of text and counts as one search. The total is
                // exactly prima + 1, so switching back did not search by itself.
                QCOMPARE(lista.aperture, prima + 1);   // the change searches again
                QTest::keyClicks(form.EditStringa, "'");
                QCOMPARE(form.EditStringa->text(), QString::fromUtf8("\u00B4"));
            }();
            d.close();
            return 0;
        });

        // On a date column the switch also swaps the boxes: the text box replaces the date box for
        // the search in all fields, and the date box returns with the column search.
        f5(*lista.GridLottiPel, "DATAARRIVO", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            clic(form.EditGenerica);
            [&] {
                QVERIFY(form.EditStringa->isVisible());
                QVERIFY(!form.EditData1->isVisible());
            }();
            clic(form.EditGenerica);
            [&] {
                QVERIFY(!form.EditStringa->isVisible());
                QVERIFY(form.EditData1->isVisible());
            }();
            d.close();
            return 0;
        });
    }

    void aRefreshEndsASearchInAllFields()
    {
        ListaLotti lista(m_ditta);
        TKBXGrid& grid = *lista.GridLottiPel;
        lista.mostra();
        lista.apri();
        f5(grid, "NOTE", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            tipoRicerca(form, 2);
            // Leaves a column condition behind on purpose, so that the test shows the search in
            // all fields replacing it and not merely finding nothing to replace.
            QTest::keyClicks(form.EditStringa, "ros");   // a search on the column first
            clic(form.EditGenerica);
            esegui(form, "chiuso");
            d.close();
            return 0;
        });
        // The search in all fields is not kept as the last condition, so the reopening below has
        // nothing to apply again.
        QVERIFY(grid.UltimaCondizione.isEmpty());
        // Half of the base lots contain "chiuso" in some column; the count depends on the data
        // DittaRicerca sets up.
        QCOMPARE(lista.QueryLottiPel.recordCount(), DittaRicerca::kLottiBase / 2);
        lista.chiudi();
        lista.apri();
        // The lines are taken from the statement as it stood at opening: no condition is left,
        // only an empty line and the ordering by ID.
        QCOMPARE(righeDopo(lista.sqlAllApertura, ListaLotti::kSqlLotti), (QStringList{"", "ORDER BY LOTTIPEL.ID"}));
        QCOMPARE(lista.QueryLottiPel.recordCount(), DittaRicerca::kLottiBase);
    }
};

QTEST_MAIN(TestRicercaGenerica)
#include "tst_ricercagenerica.moc"
