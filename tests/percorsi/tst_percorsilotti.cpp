// The lot window's journeys, once on the company database opened by the embedded engine and once
// on the same database behind the Firebird server: a lot inserted, edited, put in use and
// deleted; two users on the same lot (another client's uncommitted change, a save that comes
// after another user's); the grid's keyboard search and its ordering by title. Every value is
// read back with isql-fb.

#include "tests/percorsi/Comandi.h"
#include "tests/percorsi/DittaPercorsi.h"

#include "platform/db/Database.h"
#include "platform/db/SqlStatement.h"
#include "tests/support/TempDatabase.h"

#include <QCheckBox>
#include <QDate>
#include <QPlainTextEdit>
#include <QtTest>

using lptest::FinestraLotti;
using lptest::ModalScript;
using percorsi::clic;
using percorsi::digita;
using percorsi::figlio;

namespace {

const QString kInUsoAltrui = QStringLiteral(
    "Warning: Attenzione: il lotto selezionato \u00E8 in uso da parte di un altro utente o \u00E8 gi\u00E0 stato eliminato");

// The row of the lot as isql-fb reads it.
QString lotto(const percorsi::Ditta& d, const QString& id, const QString& colonne)
{
    return d.valore(QStringLiteral("SELECT %1 FROM LOTTIPEL WHERE ID = %2").arg(colonne, id));
}

// Selects the grid's row of the lot.
bool scegliLotto(const FinestraLotti& f, const QString& id)
{
    const QStringList ids = percorsi::colonna(f.griglia(), percorsi::colonnaDi(f.griglia(), QStringLiteral("ID")));
    const int riga = ids.indexOf(id);
    if (riga < 0)
        return false;
    f.scegliRiga(riga);
    return f.idCorrente() == id;
}

} // namespace

class TestPercorsiLotti : public QObject {
    Q_OBJECT

private slots:
    void unLottoDallInserimentoAllUso_data() { percorsi::righeModi(); }
    void unLottoDallInserimentoAllUso()
    {
        PERCORSI_DITTA(ditta);
        ModalScript m(ModalScript::Watching);
        FinestraLotti f = ditta.apri(1, 201);
        QVERIFY(f.finestra);
        QCOMPARE(m.boxes(), QStringList());
        QCOMPARE(f.finestra->windowTitle(), QStringLiteral("Lotti - Utente: ROSSI - Ditta: ALFA"));
        QCOMPARE(percorsi::colonna(f.griglia(), 1), ditta.righe(QStringLiteral("SELECT ID FROM LOTTIPEL ORDER BY ID")));

        // Nuovo: the new lot has the generator's next id and the article and supplier of the last lot.
        const QString ultimo = ditta.valore(QStringLiteral("SELECT CODICEARTICOLO || '|' || CODICEFORNITORE FROM LOTTIPEL "
                                                           "WHERE ID = (SELECT MAX(ID) FROM LOTTIPEL)"));
        const int generatore = ditta.valore(QStringLiteral("SELECT GEN_ID(IDLOTTICOUNTER, 0) FROM RDB$DATABASE")).toInt();
        QCOMPARE(clic(m, f.bottone(0, "ButtonNuovo")), QStringList());
        QCOMPARE(f.paginaCorrente(), 1);
        const QString id = f.casella("EditID")->text();
        QCOMPARE(id, QString::number(generatore + 1));
        QCOMPARE(f.casella("EditArticolo")->text() + u'|' + f.casella("EditFornitore")->text(), ultimo);
        digita(f.casella("EditNumeroContratto"), QStringLiteral("C'E2E"));
        digita(f.casella("EditNumeroLotto"), QStringLiteral("E2E01"));
        digita(f.casella("EditCamion"), QStringLiteral("12"));
        digita(f.casella("EditDataArrivo"), QStringLiteral("03042024"));
        QCOMPARE(f.casella("EditDataArrivo")->text(), QStringLiteral("03/04/2024"));
        digita(f.casella("EditNPelli"), QStringLiteral("1500"));
        digita(f.casella("EditPrezzoAcquisto"), QStringLiteral("12.5"));
        QCOMPARE(f.casella("EditPrezzoAcquisto")->text(), QStringLiteral("12,5"));
        f.in<QPlainTextEdit>(1, "MemoNote")->setPlainText(QStringLiteral("arrivato l'altro ieri\nda controllare"));
        QCOMPARE(clic(m, f.bottone(1, "ButtonMemorizza")), QStringList());
        QCOMPARE(f.paginaCorrente(), 0);
        QCOMPARE(f.idCorrente(), id);
        QCOMPARE(lotto(ditta, id,
                       "NUMEROCONTRATTO || '|' || NUMEROLOTTO || '|' || CAMION || '|' || DATAARRIVO || '|' || NUMEROPELLI "
                       "|| '|' || CAST(PREZZOACQUISTO * 100 AS INTEGER) || '|' || COALESCE(SIGLACONTAINER, '<null>') || '|' || INUSO"),
                 QString::fromUtf8("C\u00B4E2E|E2E01|12|2024-04-03|1500|1250|<null>|0"));
        QCOMPARE(lotto(ditta, id, "REPLACE(CAST(NOTE AS VARCHAR(100)), ASCII_CHAR(13) || ASCII_CHAR(10), '#')"),
                 QString::fromUtf8("arrivato l\u00B4altro ieri#da controllare"));
        QCOMPARE(ditta.valore(QStringLiteral("SELECT GEN_ID(IDLOTTICOUNTER, 0) FROM RDB$DATABASE")), id);

        // Edit X: another truck; the rest stays as saved.
        QVERIFY(scegliLotto(f, id));
        QCOMPARE(clic(m, f.bottone(0, "ButtonEdit")), QStringList());
        QCOMPARE(f.casella("EditCamion")->text(), QStringLiteral("12"));
        QCOMPARE(f.casella("EditPrezzoAcquisto")->text(), QStringLiteral("12,5"));
        digita(f.casella("EditCamion"), QStringLiteral("13"));
        QCOMPARE(clic(m, f.bottone(1, "ButtonMemorizza")), QStringList());
        QCOMPARE(lotto(ditta, id, "CAMION || '|' || NUMEROLOTTO || '|' || DATAARRIVO"), QStringLiteral("13|E2E01|2024-04-03"));
        QCOMPARE(f.in<QLineEdit>(0, "EditCamion")->text(), QStringLiteral("13"));

        // Metti in uso: the row of LOTTI and the lot's mark, both.
        ditta.esegui(QStringLiteral("DELETE FROM LOTTI WHERE ID = %1;").arg(id));
        QCOMPARE(clic(m, f.bottone(0, "ButtonMettiInUso"), {"Yes"}),
                 QStringList{QStringLiteral("Confirmation: Mettere in uso il lotto selezionato?")});
        QCOMPARE(ditta.valore(QStringLiteral("SELECT ID || '|' || CODICELOTTO || '|' || CODICEARTICOLO || '|' || "
                                             "CODICEFORNITORE || '|' || IIF(ANNOCREAZIONE = EXTRACT(YEAR FROM "
                                             "CURRENT_DATE), 'anno corrente', ANNOCREAZIONE) FROM LOTTI WHERE ID = %1")
                                  .arg(id)),
                 QStringLiteral("%1|E2E01|%2|anno corrente").arg(id, ultimo));
        QCOMPARE(lotto(ditta, id, "INUSO"), QStringLiteral("1"));
        QVERIFY(f.in<QCheckBox>(0, "CheckInUso")->isChecked());
        QCOMPARE(clic(m, f.bottone(0, "ButtonMettiInUso"), {"Yes"}),
                 QStringList{QStringLiteral("Warning: Il lotto selezionato \u00E8 gi\u00E0 in uso")});

        // Elimina another lot: gone from the table and from the list.
        const QString altro = ditta.valore(QStringLiteral("SELECT MIN(ID) + 2 FROM LOTTIPEL"));
        QVERIFY(scegliLotto(f, altro));
        QCOMPARE(clic(m, f.bottone(0, "ButtonElimina"), {"Yes"}),
                 QStringList{QStringLiteral("Confirmation: Confermare l'eliminazione del lotto?")});
        QCOMPARE(lotto(ditta, altro, "COUNT(*)"), QStringLiteral("0"));
        QCOMPARE(percorsi::colonna(f.griglia(), 1), ditta.righe(QStringLiteral("SELECT ID FROM LOTTIPEL ORDER BY ID")));

        // Nuovo then Annulla leaves the table as it was.
        const QString conteggio = ditta.valore(QStringLiteral("SELECT COUNT(*) FROM LOTTIPEL"));
        QCOMPARE(clic(m, f.bottone(0, "ButtonNuovo")), QStringList());
        QCOMPARE(clic(m, f.bottone(1, "ButtonAnnulla")), QStringList());
        QCOMPARE(ditta.valore(QStringLiteral("SELECT COUNT(*) FROM LOTTIPEL")), conteggio);
        QCOMPARE(f.paginaCorrente(), 0);
        QVERIFY(f.finestra->close());
    }

    // Another client's uncommitted change stops Edit, Elimina and Metti in uso at once; two users
    // saving the same lot: the later save is refused with the server's message and overwrites
    // nothing, and each sees the other's saved changes after the refresh button.
    void dueUtentiSulloStessoLotto_data() { percorsi::righeModi(); }
    void dueUtentiSulloStessoLotto()
    {
        PERCORSI_DITTA(ditta);
        ModalScript m(ModalScript::Watching);
        FinestraLotti rossi = ditta.apri(1, 211);
        FinestraLotti bianchi = ditta.apri(2, 212);
        QVERIFY(rossi.finestra && bianchi.finestra);
        QCOMPARE(bianchi.finestra->windowTitle(), QStringLiteral("Lotti - Utente: BIANCHI - Ditta: ALFA"));
        const QString id = ditta.valore(QStringLiteral("SELECT MIN(ID) + 4 FROM LOTTIPEL"));

        {
            // Another client holds a change of the lot, not committed.
            lp::Database altro;
            altro.databaseName = ditta.database();
            altro.params = lptest::connectionParams();
            altro.open();
            lp::Transaction tr(&altro);
            tr.params = {QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
            tr.start();
            lp::SqlStatement st(&altro, &tr);
            st.sql = {QStringLiteral("UPDATE LOTTIPEL SET NOTE = 'in lavorazione' WHERE ID = ") + id};
            st.execQuery();
            QVERIFY(scegliLotto(rossi, id));
            for (const char* comando : {"ButtonEdit", "ButtonElimina", "ButtonMettiInUso"}) {
                QCOMPARE(clic(m, rossi.bottone(0, comando), {"Yes"}), QStringList{kInUsoAltrui});
                QCOMPARE(rossi.paginaCorrente(), 0);
            }
            tr.rollback();
        }
        QCOMPARE(lotto(ditta, id, "COUNT(*)"), QStringLiteral("1"));

        // Both edit the lot; Bianchi saves first.
        QVERIFY(scegliLotto(rossi, id));
        QVERIFY(scegliLotto(bianchi, id));
        QCOMPARE(clic(m, rossi.bottone(0, "ButtonEdit")), QStringList());
        QCOMPARE(clic(m, bianchi.bottone(0, "ButtonEdit")), QStringList());
        digita(bianchi.casella("EditNumeroLotto"), QStringLiteral("BIA01"));
        QCOMPARE(clic(m, bianchi.bottone(1, "ButtonMemorizza")), QStringList());
        QCOMPARE(lotto(ditta, id, "NUMEROLOTTO"), QStringLiteral("BIA01"));
        digita(rossi.casella("EditNumeroLotto"), QStringLiteral("ROS01"));
        digita(rossi.casella("EditCamion"), QStringLiteral("7"));
        const QStringList rifiuto = clic(m, rossi.bottone(1, "ButtonMemorizza"));
        QCOMPARE(rifiuto.size(), 1);
        QVERIFY2(rifiuto.first().startsWith(QStringLiteral("Error: Errore interno durante il salvataggio dei dati:"))
                     && rifiuto.first().contains(QStringLiteral("update conflicts with concurrent update")),
                 qPrintable(rifiuto.first()));
        QCOMPARE(lotto(ditta, id, "NUMEROLOTTO"), QStringLiteral("BIA01"));
        QCOMPARE(rossi.paginaCorrente(), 1);
        QCOMPARE(rossi.casella("EditNumeroLotto")->text(), QStringLiteral("ROS01"));

        // Rossi gives up, refreshes, sees Bianchi's lot and saves his truck over it.
        QCOMPARE(clic(m, rossi.bottone(1, "ButtonAnnulla")), QStringList());
        QCOMPARE(clic(m, rossi.bottone(0, "ButtonAggiorna")), QStringList());
        QCOMPARE(rossi.idCorrente(), id);
        QCOMPARE(rossi.in<QLineEdit>(0, "EditNumeroLotto")->text(), QStringLiteral("BIA01"));
        QCOMPARE(clic(m, rossi.bottone(0, "ButtonEdit")), QStringList());
        digita(rossi.casella("EditCamion"), QStringLiteral("7"));
        QCOMPARE(clic(m, rossi.bottone(1, "ButtonMemorizza")), QStringList());
        QCOMPARE(lotto(ditta, id, "NUMEROLOTTO || '|' || CAMION"), QStringLiteral("BIA01|7"));

        // Bianchi's list still shows what it read; the refresh brings Rossi's truck.
        QCOMPARE(clic(m, bianchi.bottone(0, "ButtonAggiorna")), QStringList());
        QCOMPARE(bianchi.idCorrente(), id);
        QCOMPARE(bianchi.in<QLineEdit>(0, "EditCamion")->text(), QStringLiteral("7"));
        QVERIFY(rossi.finestra->close());
        QVERIFY(bianchi.finestra->close());
    }

    // F5 on the lot number: the search dialog's text narrows the list to the lots the database
    // finds; F6 gives the whole list back. A double click on the title orders the list, a second
    // one the other way round.
    void laGrigliaCercaEOrdina_data() { percorsi::righeModi(); }
    void laGrigliaCercaEOrdina()
    {
        PERCORSI_DITTA(ditta);
        ModalScript m(ModalScript::Watching);
        FinestraLotti f = ditta.apri(1, 221);
        QVERIFY(f.finestra);
        QTableView* g = f.griglia();
        const int colId = percorsi::colonnaDi(g, QStringLiteral("ID"));
        const int colLotto = percorsi::colonnaDi(g, QStringLiteral("NUMEROLOTTO"));
        QVERIFY(colId >= 0 && colLotto >= 0);
        const QString prefisso = ditta.valore(QStringLiteral("SELECT LEFT(NUMEROLOTTO, 4) FROM LOTTIPEL WHERE ID = "
                                                             "(SELECT MIN(ID) + 11 FROM LOTTIPEL)"));
        QCOMPARE(prefisso.size(), 4);
        const QStringList attesi = ditta.righe(
            QStringLiteral("SELECT NUMEROLOTTO FROM LOTTIPEL WHERE UPPER(NUMEROLOTTO) LIKE '%1%' ORDER BY UPPER(NUMEROLOTTO)")
                .arg(prefisso));
        QVERIFY(attesi.size() >= 2);

        // "LIKE %" (beginning with), "Upper" ticked, "Cresc.": the lots whose number starts so.
        QStringList trovati;
        m.on(QStringLiteral("RKBXGridForm"), [&](QDialog& d) {
            QVERIFY(figlio<QCheckBox>(&d, QStringLiteral("EditUpper"))->isChecked());
            clic(m, percorsi::bottoneDi(&d, QStringLiteral("LIKE %")));
            digita(figlio<QLineEdit>(&d, QStringLiteral("EditStringa")), prefisso.toLower());
            QTRY_COMPARE(g->model()->rowCount(), attesi.size());
            trovati = percorsi::colonna(g, colLotto);
            d.close();   // the close box keeps the search
        });
        percorsi::vaiA(g, 0, colLotto);
        QCOMPARE(percorsi::tasto(m, g, Qt::Key_F5), QStringList());
        QCOMPARE(m.dialogs(), QStringList{"RKBXGridForm"});
        QCOMPARE(trovati, attesi);
        QCOMPARE(percorsi::colonna(g, colLotto), attesi);
        percorsi::tasto(m, g, Qt::Key_F6);
        QTRY_COMPARE(percorsi::colonna(g, colId), ditta.righe(QStringLiteral("SELECT ID FROM LOTTIPEL ORDER BY ID")));

        // Ordering by the title: ascending, then descending; the lots without a number come first.
        percorsi::doppioClicTitolo(g, colLotto);
        QTRY_COMPARE(percorsi::colonna(g, colLotto),
                     ditta.righe(QStringLiteral("SELECT COALESCE(NUMEROLOTTO, '') || '.' FROM LOTTIPEL ORDER BY NUMEROLOTTO"))
                         .replaceInStrings(QStringLiteral("."), QString()));
        percorsi::doppioClicTitolo(g, colLotto);
        QTRY_COMPARE(percorsi::colonna(g, colLotto),
                     ditta.righe(QStringLiteral("SELECT COALESCE(NUMEROLOTTO, '') || '.' FROM LOTTIPEL ORDER BY NUMEROLOTTO DESC"))
                         .replaceInStrings(QStringLiteral("."), QString()));
        QCOMPARE(m.boxes(), QStringList());
        QVERIFY(f.finestra->close());
    }
};

QTEST_MAIN(TestPercorsiLotti)
#include "tst_percorsilotti.moc"
