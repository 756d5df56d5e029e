// The suite's lookup library as the lot frames call it: the article and the supplier search each
// show their own captions and keep their own column layout for the user.

#include "platform/Library.h"
#include "platform/WideString.h"
#include "suite/brenix/RichiestaKBX.h"
#include "tests/support/ModalScript.h"
#include "tests/lotwindow/SuiteLotti.h"

#include <QDialog>
#include <QHeaderView>
#include <QTableView>
#include <QtTest>

namespace {

using Show = void (*)(std::int32_t, void*, const char*, LpWideString*);

// The request of the lot frames: table, the lot feature's codes, two search columns.
QByteArray richiesta(const QByteArray& tabella, const QByteArray& campo, const QByteArray& etichetta)
{
    return "<KBXForm><NomeTabella>" + tabella + "</NomeTabella><CodiceProgettoForm>527</CodiceProgettoForm>"
           "<SituazioneForm>3</SituazioneForm><CodiceProgetto>527</CodiceProgetto>"
           "<SituazioneKBXGrid>4</SituazioneKBXGrid><CampiRic><CampoRic><Nome>CODICE</Nome>"
           "<Etichetta>Codice</Etichetta></CampoRic><CampoRic><Nome>" + campo + "</Nome><Etichetta>" + etichetta +
           "</Etichetta></CampoRic></CampiRic><CampiRitorno><CampoRitorno>CODICE</CampoRitorno></CampiRitorno>"
           "</KBXForm>";
}

struct Vista {
    QStringList titoli;
    int larghezza = 0;   // of the second search column
};

} // namespace

class TestRicercheSuite : public QObject {
    Q_OBJECT

    // Opens the search; the list's titles and the width of its second column as shown, which
    // the user may change (widthToSet) before leaving with Esc.
    static Vista cerca(Show show, const QByteArray& documento, int nuovaLarghezza = 0)
    {
        Vista vista;
        lptest::ModalScript watcher(lptest::ModalScript::Watching);
        watcher.driver = [&](QDialog& form) {
            auto* list = form.findChild<QTableView*>(QStringLiteral("GridRicerca"));
            if (list) {
                QTest::qWaitFor([&] { return list->model()->rowCount() > 0; }, 3000);
                for (int c = 1; c < list->model()->columnCount(); ++c)
                    vista.titoli << list->model()->headerData(c, Qt::Horizontal).toString();
                vista.larghezza = list->columnWidth(2);
                if (nuovaLarghezza > 0)
                    list->horizontalHeader()->resizeSection(2, nuovaLarghezza);
            }
            QTest::keyClick(&form, Qt::Key_Escape);
        };
        lp::WideStringHolder code;
        show(1, nullptr, documento.constData(), code.out());
        return vista;
    }

private slots:
    void eachTableHasAGridCodeOfItsOwn()
    {
        brenix::RichiestaKBX articoli, fornitori, minuscolo, enorme;
        articoli.NomeTabella = QStringLiteral("ANAMAG");
        fornitori.NomeTabella = QStringLiteral("FORNITO");
        minuscolo.NomeTabella = QStringLiteral("anamag");
        enorme.NomeTabella = QStringLiteral("ANAMAG");
        articoli.SituazioneKBXGrid = fornitori.SituazioneKBXGrid = minuscolo.SituazioneKBXGrid = 4;
        enorme.SituazioneKBXGrid = 2000000000;
        const int a = brenix::situazioneGrigliaTabella(articoli);
        QVERIFY(a > 4000 && a < 5000);
        QVERIFY(brenix::situazioneGrigliaTabella(fornitori) > 4000);
        QVERIFY(brenix::situazioneGrigliaTabella(fornitori) != a);
        QCOMPARE(brenix::situazioneGrigliaTabella(minuscolo), a);
        QCOMPARE(brenix::situazioneGrigliaTabella(enorme), 2000000000);
    }

    void eachLookupKeepsItsOwnCaptionsAndLayout()
    {
        lptest::SuiteLotti suite(10);
        QVERIFY2(suite.pronta(), qPrintable(suite.errore()));
        lp::Library brenix;
        QVERIFY2(brenix.load(QStringLiteral("Brenix.dll")), qPrintable(brenix.errorString()));
        const auto show = brenix.resolveAs<Show>("ShowKBXRicercheFormY");
        QVERIFY(show);
        const QByteArray articoli = richiesta("ANAMAG", "DESCRIZIONE1", "Descrizione 1");
        const QByteArray fornitori = richiesta("FORNITO", "RAGSOC", "Ragione sociale");

        const Vista primaArticoli = cerca(show, articoli, 333);
        QCOMPARE(primaArticoli.titoli, QStringList({"Codice", "Descrizione 1"}));
        // The article search's layout, stored as it closed, is not the supplier search's.
        const Vista primaFornitori = cerca(show, fornitori, 222);
        QCOMPARE(primaFornitori.titoli, QStringList({"Codice", "Ragione sociale"}));
        QVERIFY(primaFornitori.larghezza != 333);

        QCOMPARE(cerca(show, articoli).larghezza, 333);
        const Vista ancoraFornitori = cerca(show, fornitori);
        QCOMPARE(ancoraFornitori.titoli, QStringList({"Codice", "Ragione sociale"}));
        QCOMPARE(ancoraFornitori.larghezza, 222);
        // Two layouts of the user, one per table, under the lot feature's project.
        QCOMPARE(suite.righe({"SELECT COUNT(DISTINCT CODICESITUAZIONE) FROM STOASP1",
                              "WHERE CODICEPROGETTO = 527 AND CODICEUTENTE = 1 AND NOMECAMPO IN ('DESCRIZIONE1', 'RAGSOC')"}),
                 QStringList{"2"});
    }
};

QTEST_MAIN(TestRicercheSuite)
#include "tst_ricerchesuite.moc"
