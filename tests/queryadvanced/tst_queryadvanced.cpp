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

const QString kSintassi = QStringLiteral("Si prega di verificare la sintassi delle condizioni o dei collegamenti");
const QString kBloccata = QStringLiteral("Attenzione: operazione non possibile, la Query è bloccata!");

// The rows isql-fb gives for a statement whose one column is a text, trimmed and sorted.
QStringList isql(const QString& database, const QString& select)
{
    QProcess p;
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral("-password"), lptest::testPassword(), database});
    p.write(("SET HEADING OFF;\n" + select + ";\n").toLatin1());
    p.closeWriteChannel();
    p.waitForFinished(60000);
    QStringList righe;
    const QByteArray errori = p.readAllStandardError();
    if (!errori.isEmpty())
        qWarning("isql: %s", errori.constData());
    for (const QString& r : QString::fromLatin1(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (r.contains(QLatin1Char('|')))
            righe << r.trimmed();
    righe.sort();
    return righe;
}

// "ID|DESCRIZIONE1" of every row of the result, sorted.
QStringList coppieRisultato(TIBLQueryForm& f, const QString& primo, const QString& secondo)
{
    lp::Query& r = f.TabRispTmp;
    const int a = r.fieldByName(primo)->index(), b = r.fieldByName(secondo)->index();
    QStringList righe;
    for (int i = 0; i < r.recordCount(); ++i)
        righe << (r.isNullAt(i, a) ? QStringLiteral("<null>") : r.valueAt(i, a).toString().trimmed()) + QLatin1Char('|')
                     + (r.isNullAt(i, b) ? QStringLiteral("<null>") : r.valueAt(i, b).toString().trimmed());
    righe.sort();
    return righe;
}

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
    QVERIFY(t.locate(t.field(0)->fieldName(), {nome}));
    l->Griglia->setFocus();
    if (doppioClick) {
        const QModelIndex cella = l->Griglia->model()->index(t.recNo() - 1, 1);
        l->Griglia->setCurrentIndex(cella);
        QTest::mouseDClick(l->Griglia->viewport(), Qt::LeftButton, {}, l->Griglia->visualRect(cella).center());
    } else {
        QTest::keyClick(l->Griglia, Qt::Key_F3);
    }
}

// The join dialog driven: ANAMAG chosen through the chooser, linked and the fields chosen.
struct Join {
    QString tabella = QStringLiteral("ANAMAG");
    QList<QPair<QString, QString>> collegamenti{{QStringLiteral("CODICEARTICOLO"), QStringLiteral("CODICE")}};
    QStringList campi{QStringLiteral("CODICE"), QStringLiteral("DESCRIZIONE1")};
    int modo = 0;
};

std::function<int(QDialog&)> aggiungi(SessioneQuery& s, const Join& j)
{
    return [&s, j](QDialog& d) {
        auto& a = static_cast<TIBAggForm&>(d);
        s.dialoghi[QStringLiteral("ListTabForm")] = [j](QDialog& d) {
            auto& l = static_cast<TListTabForm&>(d);
            const auto voci = l.ListBox1->findItems(j.tabella, Qt::MatchExactly);
            if (voci.isEmpty())
                return int(QDialog::Rejected);
            l.ListBox1->setCurrentItem(voci.first());
            QTest::mouseClick(l.ButtonApri, Qt::LeftButton);
            return l.result();
        };
        QTest::mouseClick(a.ButtonTabellaDaAggiungere, Qt::LeftButton);
        if (a.PanelJoin->isHidden())
            return int(QDialog::Rejected);
        for (const auto& [q, t] : j.collegamenti) {
            scegliInCombo(a.ComboCampiPrincipale, q);
            scegliInCombo(a.ComboCampiCollegata, t);
            QTest::mouseClick(a.ButtonAggiungiAllaTabella, Qt::LeftButton);
        }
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
    return [bottone](QDialog& d) {
        auto& e = static_cast<TElabAvanzateForm&>(d);
        QTest::mouseClick(e.*bottone, Qt::LeftButton);
        if (d.isVisible() && d.result() != QDialog::Accepted)
            QTest::mouseClick(e.ButtonChiudi, Qt::LeftButton);
        return d.result();
    };
}

// The lock dialog: ticks, a key typed and accepted when given, then OK.
std::function<int(QDialog&)> blocca(bool bloccata, bool conChiave, const QString& chiave, bool accetta)
{
    return [=](QDialog& d) {
        auto& b = static_cast<TBloccaQForm&>(d);
        if (b.CheckQueryBloccata->isEnabled() && b.CheckQueryBloccata->isChecked() != bloccata)
            QTest::mouseClick(b.CheckQueryBloccata, Qt::LeftButton);
        if (!chiave.isNull()) {
            b.EditChiave->clear();
            QTest::keyClicks(b.EditChiave, chiave);
        }
        if (accetta)
            QTest::mouseClick(b.ButtonAccettaChiave, Qt::LeftButton);
        if (b.CheckBloccoConChiave->isEnabled() && b.CheckBloccoConChiave->isChecked() != conChiave)
            QTest::mouseClick(b.CheckBloccoConChiave, Qt::LeftButton);
        if (!b.CheckBloccoConChiave->isEnabled() && b.CheckQueryBloccata->isEnabled() && b.CheckQueryBloccata->isChecked() != bloccata)
            QTest::mouseClick(b.CheckQueryBloccata, Qt::LeftButton);
        QTest::mouseClick(b.ButtonOK, Qt::LeftButton);
        return d.result();
    };
}

void apriBlocco(SessioneQuery& s, TIBLQueryForm& f, const std::function<int(QDialog&)>& blocco)
{
    s.dialoghi[QStringLiteral("ElabAvanzateForm")] = avanzate(&TElabAvanzateForm::ButtonBloccaQuery);
    s.dialoghi[QStringLiteral("BloccaQForm")] = blocco;
    QTest::mouseClick(f.ButtonElabAvanzate, Qt::LeftButton);
}

} // namespace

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
        m_ditta->exec("UPDATE LOTTIPEL SET CODICEARTICOLO = 'ART' || (MOD(ID, 2) + 1)");
        m_ditta->exec("UPDATE LOTTIPEL SET CODICEARTICOLO = 'NESSUNO' WHERE ID = (SELECT MIN(ID) FROM LOTTIPEL)");
        m_ditta->exec("CREATE TABLE UNITA (SIGLA VARCHAR(3), DESCR VARCHAR(20))");
        m_ditta->exec("CREATE VIEW VISTA_LOTTI AS SELECT ID FROM LOTTIPEL");
    }

    void cleanupTestCase() { m_ditta.reset(); }

    void joinAnamag_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("condizione");
        QTest::addColumn<QString>("join");
        QTest::newRow("Left") << 0 << 9 << "" << "LEFT JOIN";
        QTest::newRow("Right (con buchi)") << 1 << 3 << "" << "RIGHT JOIN";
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
        s.dialoghi[QStringLiteral("IBAggForm")] = [&, agg = aggiungi(s, j)](QDialog& d) {
            auto& a = static_cast<TIBAggForm&>(d);
            // The dialog is open with the guards lifted; its first state is 120 high.
            [&] {
                QVERIFY(a.PanelJoin->isHidden());
                QCOMPARE(a.height(), 120);
                QCOMPARE(a.windowTitle(), QStringLiteral("Aggiungi tabella - Ditta: ALFA"));
                QVERIFY(s.dialoghiVisti.contains(QStringLiteral("IBAggForm")));
            }();
            return agg(d);
        };
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            const int n = SessioneQuery::righe(f);
            QVERIFY(!f.ModificaInterna());
            QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton);
            QVERIFY(!f.ModificaInterna());
            QCOMPARE(righeDi(f, n), QStringLiteral("%1|ANAMAG = A|%2|%3\n%4|A.CODICE|8|CODICEARTICOLO\n%5|A.CODICE|1|\n"
                                                   "%6|A.DESCRIZIONE1|1|")
                                        .arg(n + 1).arg(tipo).arg(condizione).arg(n + 2).arg(n + 3).arg(n + 4));
            QVERIFY(s.dialoghiVisti.contains(QStringLiteral("ListTabForm")));
            SessioneQuery::vaiARiga(f, 0);
            SessioneQuery::tasto(f, Qt::Key_F12);
            QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
            QVERIFY(f.Panel2->isVisible());
            const QStringList attesi = isql(m_ditta->db.databaseName,
                                            "SELECT COALESCE(CAST(L.ID AS VARCHAR(10)), '<null>') || '|' || "
                                            "COALESCE(A.DESCRIZIONE1, '<null>') FROM LOTTIPEL L " + join
                                                + " ANAMAG A ON (A.CODICE = L.CODICEARTICOLO)");
            QVERIFY(!attesi.isEmpty());
            QVERIFY(attesi.join('\n').contains(modo == 1 ? QStringLiteral("<null>|Senza lotti") : QStringLiteral("|<null>")));
            QVERIFY(attesi.join('\n').contains(QStringLiteral("|Crosta")));
            QCOMPARE(coppieRisultato(f, QStringLiteral("ID"), QStringLiteral("DESCRIZIONE1")), attesi);
        }));
    }

    void secondJoinNestsAndRefusals()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("LOTTIPEL"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            s.dialoghi[QStringLiteral("IBAggForm")] = aggiungi(s, Join{});
            QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton);
            const int n = SessioneQuery::righe(f);
            const QString prima = righeDi(f);
            // ANAMAG again in mode Left: refused, both boxes emptied, nothing written.
            s.dialoghi[QStringLiteral("IBAggForm")] = [&, agg = aggiungi(s, Join{})](QDialog& d) {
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
                    QStringList ordinate = tabelle;
                    ordinate.sort();
                    QCOMPARE(tabelle, ordinate);
                    // A table that cannot be opened: the database's message, the first state kept.
                    s.messaggi.clear();
                    a.EditNomeTabella->setText(QStringLiteral("NON_ESISTE"));
                    QCOMPARE(s.messaggi.records().size(), qsizetype(1));
                    QVERIFY(a.PanelJoin->isHidden());
                    // The three refusals of "&Riporta", the dialog staying open.
                    a.EditNomeTabella->setText(QStringLiteral("UNITA"));
                    QVERIFY(!a.PanelJoin->isHidden());
                    QCOMPARE(a.height(), 535);
                    s.messaggi.clear();
                    QTest::mouseClick(a.ButtonRiporta, Qt::LeftButton);
                    scegliInCombo(a.ComboCampiPrincipale, QStringLiteral("A.CODICE"));
                    scegliInCombo(a.ComboCampiCollegata, QStringLiteral("SIGLA"));
                    QTest::mouseClick(a.ButtonAggiungiAllaTabella, Qt::LeftButton);
                    QTest::mouseClick(a.ButtonAggiungiAllaTabella, Qt::LeftButton);
                    QCOMPARE(a.ListaCollegamenti->Tabella.recordCount(), 0);
                    QTest::mouseClick(a.ButtonRiporta, Qt::LeftButton);
                    QTest::mouseClick(a.ButtonAggiungiAllaTabella, Qt::LeftButton);
                    QTest::mouseClick(a.ButtonRiporta, Qt::LeftButton);
                    QTest::mouseClick(a.ButtonSelezionaTutto, Qt::LeftButton);
                    QTest::mouseClick(a.ButtonDeselezionaTutto, Qt::LeftButton);
                    QTest::mouseClick(a.ButtonRiporta, Qt::LeftButton);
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
            s.messaggi.clear();
            QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton);
            QCOMPARE(righeDi(f), prima);
            // A second join, linked to a field of the first: letter B, nested in the statement.
            Join unita;
            unita.tabella = QStringLiteral("UNITA");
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
            QCOMPARE(sql.mid(from + 1, 5), QStringList({"(\"LOTTIPEL\" XX ", "LEFT JOIN \"ANAMAG\"  A",
                                                        "ON ((A.CODICE=XX.CODICEARTICOLO)))", "LEFT JOIN \"UNITA\"  B",
                                                        "ON ((B.SIGLA=A.CODICE))"}));
            QTest::mouseClick(f.ButtonRitornaQuery, Qt::LeftButton);

            // Removing ANAMAG, which UNITA is linked to: refused, nothing changes.
            const QString conDue = righeDi(f);
            s.dialoghi[QStringLiteral("EliminaTabellaForm")] = [](QDialog& d) {
                auto& e = static_cast<TEliminaTabellaForm&>(d);
                [&] { QCOMPARE(e.ComboTabella->count(), 2); }();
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
            QCOMPARE(SessioneQuery::righe(f), n - 4);
            QCOMPARE(f.TabIntTmp.ValoreA(n - 5, f.TabIntTmp.Numero()).toInt(), n - 4);
        }));
    }
};

QTEST_MAIN(TestQueryAdvanced)
#include "tst_queryadvanced.moc"
