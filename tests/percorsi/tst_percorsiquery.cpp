// The query window's journeys from F8 on the lot list, once on the company database opened by
// the embedded engine and once behind the Firebird server: conditions run with F12, a table
// joined with "&Aggiungi tabella", a locked query run side by side with a copy (UNION), the
// procedural columns SOMMAPROG and INTEROKBX. Each result is compared, row by row, with what
// isql-fb reads from the database.

#include "tests/percorsi/Comandi.h"
#include "tests/percorsi/DittaPercorsi.h"
#include "tests/percorsi/FinestraQuery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QtTest>
#include <cmath>

using lptest::FinestraLotti;
using lptest::ModalScript;
using percorsi::clic;
using percorsi::FinestraQuery;

namespace {

// Name of the dialog that avanzate() answers. The handler is registered under it, so it must match
// the name the dialog runs under.
const QString kAvanzate = QStringLiteral("ElabAvanzateForm");

// Takes the list by value and sorts that copy. Both sides of a comparison go through it, because
// the statements compared this way fix no row order. Duplicates stay in the list, so a row
// returned twice still makes the comparison fail.
QStringList ordinate(QStringList righe)
{
    righe.sort();
    return righe;
}

// "Elab. a&vanzate" answered with one of its buttons.
void avanzate(ModalScript& m, const FinestraQuery& q, const char* bottone)
{
    // The handler is registered before the click at the end, because the dialog opens during that
    // click and is answered from inside it.
    m.on(kAvanzate, [&m, bottone](QDialog& d) {
        clic(m, d.findChild<QAbstractButton*>(QLatin1String(bottone)));
        // Some buttons close the dialog themselves, others leave it open. In the second case it is
        // closed here, so that the outer click can return.
        if (d.isVisible())
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("ButtonChiudi")));
    });
    clic(m, q.bottone("ButtonElabAvanzate"));
}

} // namespace

// QtTest calls each "_data" slot first and then runs the test of the same name once for each row
// it made. Each test reads its expected rows with its own SQL before the query window opens, and
// after its own UPDATE where it makes one.
class TestPercorsiQuery : public QObject {
    Q_OBJECT

private slots:
    // A plain text (contains, ignoring case) and a condition in parentheses, the shown fields
    // chosen with F3, run with F12.
    void condizioniEF12_data() { percorsi::righeModi(); }
    void condizioniEF12()
    {
        PERCORSI_DITTA(ditta);
        ModalScript m(ModalScript::Watching);
        FinestraLotti lotti = ditta.apri(1, 301);
        QVERIFY(lotti.finestra);
        // The most frequent status is taken, so the condition has rows to find whatever the test
        // data holds.
        const QString stato = ditta.valore(QStringLiteral(
            "SELECT FIRST 1 STATUS FROM LOTTIPEL WHERE STATUS IS NOT NULL GROUP BY STATUS ORDER BY COUNT(*) DESC"));
        // Up to five characters from the second one on, in lower case: "LAVORATO" would give
        // "avora". Skipping the first letter shows that the search is "contains" and not "begins
        // with"; the lower case shows that case is ignored.
        const QString parte = stato.mid(1, 5).toLower();
        // In '%%1%' only %1 is replaced, and the outer percent signs stay as LIKE wildcards:
        // '%AVORA%'. COALESCE is needed because one NULL would turn the whole concatenated row
        // into NULL.
        const QStringList attesi = ditta.righe(QStringLiteral(
            "SELECT ID || '|' || COALESCE(NUMEROLOTTO, '') || '|' || NUMEROPELLI || '|' || STATUS FROM LOTTIPEL "
            "WHERE UPPER(STATUS) LIKE '%%1%' AND NUMEROPELLI >= 1000").arg(parte.toUpper()));
        // With no expected rows, a query that wrongly finds nothing would pass.
        QVERIFY2(!attesi.isEmpty(), qPrintable(stato));
        // A failed check inside this lambda returns from the lambda only, so the lines after
        // conQuery still run.
        QVERIFY(percorsi::conQuery(m, lotti, [&](FinestraQuery& q) {
            QCOMPARE(q.finestra->windowTitle(), QStringLiteral("Query - Ditta: ALFA"));
            // The definition grid has one row for each column of the table, as counted in the
            // system catalogue.
            QCOMPARE(q.righe(), ditta.righe(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                                           "WHERE RDB$RELATION_NAME = 'LOTTIPEL'")).value(0).toInt());
            q.mostraSolo(m, {"ID", "NUMEROLOTTO", "NUMEROPELLI", "STATUS"});
            QCOMPARE(q.mostra(q.riga("ID")), QStringLiteral("1"));
            QCOMPARE(q.mostra(q.riga("NOTE")), QStringLiteral("0"));
            q.scrivi(QStringLiteral("STATUS"), parte);
            q.scrivi(QStringLiteral("NUMEROPELLI"), QStringLiteral("(NUMEROPELLI >= 1000)"));
            QCOMPARE(q.condizione(q.riga("NUMEROPELLI")), QStringLiteral("(NUMEROPELLI >= 1000)"));
            QVERIFY2(q.esegui(m), qPrintable(m.boxes().join(u'\n')));
            QCOMPARE(ordinate(q.righeRisultato({"ID", "NUMEROLOTTO", "NUMEROPELLI", "STATUS"})), ordinate(attesi));
            // F11 and F12 do nothing in the result view; back to the definition, F11 closes.
            percorsi::tasto(m, q.risultato(), Qt::Key_F12);
            QVERIFY(q.vistaRisultato());
            clic(m, q.bottone("ButtonRitornaQuery"));
            q.tasto(m, 0, Qt::Key_F11);
            QVERIFY(!q.finestra->isVisible());
        }));
        QCOMPARE(m.boxes(), QStringList());
        QVERIFY(lotti.finestra->close());
    }

    // ANAMAG joined on the lot's article, its description brought into the result.
    void unaTabellaAggiunta_data() { percorsi::righeModi(); }
    void unaTabellaAggiunta()
    {
        PERCORSI_DITTA(ditta);
        ModalScript m(ModalScript::Watching);
        FinestraLotti lotti = ditta.apri(1, 311);
        QVERIFY(lotti.finestra);
        // If ANAMAG has no article 'NESSUNO', the first lot has no match: a LEFT JOIN keeps it
        // with an empty description, while an inner join would drop it.
        ditta.esegui(QStringLiteral("UPDATE LOTTIPEL SET CODICEARTICOLO = 'NESSUNO' WHERE ID = (SELECT MIN(ID) FROM LOTTIPEL);"));
        const QStringList attesi = ditta.righe(QStringLiteral(
            "SELECT L.ID || '|' || COALESCE(A.DESCRIZIONE1, '') FROM LOTTIPEL L LEFT JOIN ANAMAG A ON (A.CODICE = L.CODICEARTICOLO)"));
        QVERIFY(attesi.size() > 10);
        // This dialog opens from within the next one, when its handler clicks
        // ButtonTabellaDaAggiungere. Both handlers must therefore be in place before
        // "ButtonAggiungiTabella" is clicked.
        m.on(QStringLiteral("ListTabForm"), [&](QDialog& d) {
            auto* elenco = d.findChild<QListWidget*>(QStringLiteral("ListBox1"));
            const auto voci = elenco->findItems(QStringLiteral("ANAMAG"), Qt::MatchExactly);
            QCOMPARE(voci.size(), 1);
            elenco->setCurrentItem(voci.first());
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("ButtonApri")));
        });
        m.on(QStringLiteral("IBAggForm"), [&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Aggiungi tabella - Ditta: ALFA"));
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("ButtonTabellaDaAggiungere")));
            QVERIFY(d.findChild<QWidget*>(QStringLiteral("PanelJoin"))->isVisible());
            // The two fields form the same join as the ON clause of the expected query. findText
            // gives -1 for a missing name, and setting that index would clear the choice, hence
            // the check first.
            for (const auto& [combo, campo] : {std::pair{"ComboCampiPrincipale", "CODICEARTICOLO"}, std::pair{"ComboCampiCollegata", "CODICE"}}) {
                auto* c = d.findChild<QComboBox*>(QLatin1String(combo));
                QVERIFY(c->findText(QLatin1String(campo)) >= 0);
                c->setCurrentIndex(c->findText(QLatin1String(campo)));
            }
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("ButtonAggiungiAllaTabella")));
            auto* campi = d.findChild<QTableView*>(QStringLiteral("ListaCampiGrid"));
            const int riga = percorsi::colonna(campi, percorsi::colonnaDi(campi, QStringLiteral("NomeCampo"))).indexOf(QStringLiteral("DESCRIZIONE1"));
            QVERIFY(riga >= 0);
            // F3 acts on the current cell, so the row of DESCRIZIONE1 is made current before the
            // key is sent.
            percorsi::vaiA(campi, riga, 1);
            percorsi::tasto(m, campi, Qt::Key_F3);
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("RadioLeft")));
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("ButtonRiporta")));
        });
        QVERIFY(percorsi::conQuery(m, lotti, [&](FinestraQuery& q) {
            q.mostraSolo(m, {"ID"});
            // The row count before the join is also the index of the first row the joined table
            // adds, which is checked below to carry no condition.
            const int prima = q.righe();
            clic(m, q.bottone("ButtonAggiungiTabella"));
            QCOMPARE(m.dialogs(), QStringList({"IBLQueryForm", "IBAggForm", "ListTabForm"}));
            QVERIFY(q.righe() > prima);
            QCOMPARE(q.condizione(prima), QString());
            QVERIFY2(q.esegui(m), qPrintable(m.boxes().join(u'\n')));
            QCOMPARE(ordinate(q.righeRisultato({"ID", "DESCRIZIONE1"})), ordinate(attesi));
        }));
        QCOMPARE(m.boxes(), QStringList());
        QVERIFY(lotti.finestra->close());
    }

    // A locked query with a copy whose condition differs: the rows of both, once each.
    void dueQueryAffiancate_data() { percorsi::righeModi(); }
    void dueQueryAffiancate()
    {
        PERCORSI_DITTA(ditta);
        ModalScript m(ModalScript::Watching);
        FinestraLotti lotti = ditta.apri(1, 321);
        QVERIFY(lotti.finestra);
        // Lot 2 meets both conditions. UNION returns it once, while a UNION ALL would return it
        // twice and the sorted lists would differ.
        const QStringList attesi = ditta.righe(QStringLiteral(
            "SELECT ID || '|' || COALESCE(NUMEROLOTTO, '') FROM LOTTIPEL WHERE ID <= 3 UNION "
            "SELECT ID || '|' || COALESCE(NUMEROLOTTO, '') FROM LOTTIPEL WHERE ID >= 25 OR ID = 2"));
        QVERIFY(attesi.size() >= 5);
        QVERIFY(percorsi::conQuery(m, lotti, [&](FinestraQuery& q) {
            q.mostraSolo(m, {"ID", "NUMEROLOTTO"});
            q.scrivi(QStringLiteral("ID"), QStringLiteral("(ID <= 3)"));
            const int n = q.righe();
            m.on(QStringLiteral("BloccaQForm"), [&](QDialog& d) {
                clic(m, d.findChild<QAbstractButton*>(QStringLiteral("CheckQueryBloccata")));
                clic(m, d.findChild<QAbstractButton*>(QStringLiteral("ButtonOK")));
            });
            avanzate(m, q, "ButtonBloccaQuery");
            QCOMPARE(q.righe(), n + 1);
            avanzate(m, q, "ButtonQueryAffiancata");
            // Locking added one row to the n fields; the copy doubles those n + 1 rows and UNION
            // takes one more, the last. With n = 20 the counts are 21 and then 43, with UNION at
            // index 42.
            QCOMPARE(q.righe(), 2 * (n + 1) + 1);
            QCOMPARE(q.condizione(q.righe() - 1), QStringLiteral("UNION"));
            // A field's row in the copy lies n + 2 below the original: with n = 20 and ID at row
            // 0, the copy's ID is row 22. The condition is written by row number because the name
            // ID now occurs twice.
            const int copiaId = n + 2 + q.riga(QStringLiteral("ID"));
            q.scrivi(copiaId, QStringLiteral("(ID >= 25 OR ID = 2)"));
            QCOMPARE(q.condizione(copiaId), QStringLiteral("(ID >= 25 OR ID = 2)"));
            QVERIFY2(q.esegui(m), qPrintable(m.boxes().join(u'\n')));
            QCOMPARE(ordinate(q.righeRisultato({"ID", "NUMEROLOTTO"})), ordinate(attesi));
        }));
        QCOMPARE(m.boxes(), QStringList());
        QVERIFY(lotti.finestra->close());
    }

    // SOMMAPROG (a running total ordered by id) and INTEROKBX (the whole part) computed by the
    // window itself after the statement has run, in its local work tables.
    void sommaProgressivaEParteIntera_data() { percorsi::righeModi(); }
    void sommaProgressivaEParteIntera()
    {
        PERCORSI_DITTA(ditta);
        ModalScript m(ModalScript::Watching);
        FinestraLotti lotti = ditta.apri(1, 331);
        QVERIFY(lotti.finestra);
        // Negative prices tell truncation from rounding down: -12.5 has the whole part -12, where
        // a floor would give -13. They also make the running total fall at times.
        ditta.esegui(QStringLiteral("UPDATE LOTTIPEL SET PREZZOACQUISTO = -PREZZOACQUISTO WHERE MOD(ID, 4) = 0;"));
        // Amounts are compared as whole hundredths, 12.5 as 1250, so decimal signs and trailing
        // zeros don't matter. The WHERE applies before the window sum, so the total covers only
        // the lots the query keeps.
        const QStringList attesi = ditta.righe(QStringLiteral(
            "SELECT ID || '|' || CAST(PREZZOACQUISTO * 100 AS INTEGER) || '|' || "
            "CAST(SUM(PREZZOACQUISTO) OVER (ORDER BY ID) * 100 AS INTEGER) || '|' || CAST(TRUNC(PREZZOACQUISTO) AS INTEGER) "
            "FROM LOTTIPEL WHERE ID <= 12 AND PREZZOACQUISTO IS NOT NULL ORDER BY ID"));
        QVERIFY(attesi.size() >= 8);
        QStringList ottenuti;
        QVERIFY(percorsi::conQuery(m, lotti, [&](FinestraQuery& q) {
            q.mostraSolo(m, {"ID", "PREZZOACQUISTO"});
            q.scrivi(QStringLiteral("ID"), QStringLiteral("(ID <= 12)"));
            q.scrivi(QStringLiteral("PREZZOACQUISTO"), QStringLiteral("(PREZZOACQUISTO IS NOT NULL)"));
            // The two computed columns are typed as conditions on fields otherwise left out of the
            // result. Their AS names, PROGR and INTERO, are the ones used to read the result
            // below.
            q.scrivi(QStringLiteral("NUMEROPELLI"), QStringLiteral("(CALC (SOMMAPROG(PREZZOACQUISTO,ID)) AS PROGR)"));
            q.scrivi(QStringLiteral("TASSODICAMBIO"), QStringLiteral("(CALC (INTEROKBX(PREZZOACQUISTO)) AS INTERO)"));
            QVERIFY2(q.esegui(m), qPrintable(m.boxes().join(u'\n')));
            // These rows are not sorted, unlike in the other tests: a running total has meaning
            // only in ID order, so the order is checked too.
            for (const QString& r : q.righeRisultato({"ID", "PREZZOACQUISTO", "PROGR", "INTERO"})) {
                const QStringList c = r.split(u'|');
                QCOMPARE(c.size(), 4);
                // Rounding absorbs the binary error of the product: 1254.9999999 becomes 1255,
                // where a plain cast would give 1254. The whole part is not multiplied by 100, as
                // in the expected query.
                ottenuti << QStringLiteral("%1|%2|%3|%4")
                                .arg(c[0])
                                .arg(qRound64(percorsi::numero(c[1]) * 100))
                                .arg(qRound64(percorsi::numero(c[2]) * 100))
                                .arg(qRound64(percorsi::numero(c[3])));
            }
        }));
        QCOMPARE(m.boxes(), QStringList());
        // Compared outside the lambda, so a check that failed halfway through the rows also shows
        // here as a shorter list.
        QCOMPARE(ottenuti, attesi);
        // The work tables are in the company's working folder.
        QVERIFY(QFile::exists(ditta.lavoro() + QStringLiteral("QUERY/RISPTMP/SUMPROG/SUMPROG.DB")));
        QVERIFY(QFile::exists(ditta.lavoro() + QStringLiteral("QUERY/RISPTMP/INTERO/INTERO.DB")));
        QVERIFY(lotti.finestra->close());
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc include that follows is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestPercorsiQuery)
#include "tst_percorsiquery.moc"
