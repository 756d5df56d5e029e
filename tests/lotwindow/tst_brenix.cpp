// The suite's lookup library on its own: the request document, the search form it opens on the
// user's company database, and the code it hands back.

#include "platform/Library.h"
#include "platform/WideString.h"
#include "suite/brenix/RichiestaKBX.h"
#include "tests/support/ModalScript.h"
#include "tests/lotwindow/SuiteLotti.h"

#include <QDialog>
#include <QTableView>
#include <QtTest>

// The first test reads request documents with leggiRichiesta alone; the second goes through the
// library's exported entry and works the form it opens.
class TestBrenix : public QObject {
    Q_OBJECT

    using Show = void (*)(std::int32_t, void*, const char*, LpWideString*);

    // Joins the pieces without escaping: a caller passes text that is already XML, such as
    // BOV&lt;1, or a bad name that has to be refused. Without a start value the PosizionaCampo
    // element is left out.
    static QByteArray request(const QByteArray& table, const QByteArray& second, const QByteArray& start = {})
    {
        QByteArray doc = "<KBXForm><NomeTabella>" + table + "</NomeTabella><CodiceProgettoForm>527</CodiceProgettoForm>"
                         "<SituazioneForm>3</SituazioneForm><CodiceProgetto>527</CodiceProgetto>"
                         "<SituazioneKBXGrid>4</SituazioneKBXGrid><CampiRic><CampoRic><Nome>CODICE</Nome>"
                         "<Etichetta>Codice</Etichetta></CampoRic><CampoRic><Nome>" + second + "</Nome>"
                         "<Etichetta>Descrizione 1</Etichetta></CampoRic></CampiRic>"
                         "<CampiRitorno><CampoRitorno>CODICE</CampoRitorno></CampiRitorno>";
        if (!start.isEmpty())
            doc += "<PosizionaCampo><Campo><NomeCampo>CODICE</NomeCampo><ValoreCampo>" + start +
                   "</ValoreCampo></Campo></PosizionaCampo>";
        return doc + "</KBXForm>";
    }

private slots:
    void requestsAreReadAndCheckedAsPlainNames()
    {
        auto r = brenix::leggiRichiesta(request("ANAMAG", "DESCRIZIONE1", "BOV&lt;1"));
        QVERIFY(r);
        QCOMPARE(r->NomeTabella, QStringLiteral("ANAMAG"));
        QCOMPARE(r->SituazioneKBXGrid, 4);
        QCOMPARE(int(r->CampiRic.size()), 2);
        QCOMPARE(r->CampiRic[1].second, QStringLiteral("Descrizione 1"));
        // The entity is decoded on reading: BOV&lt;1 in the document gives BOV<1.
        QCOMPARE(r->PosizionaCampo.front().second, QStringLiteral("BOV<1"));
        // One bad name refuses the whole request, in the table here and in a search field next;
        // the third document is cut off before its closing tags.
        QVERIFY(!brenix::leggiRichiesta(request("ANAMAG; DROP TABLE LOTTI", "DESCRIZIONE1")));
        QVERIFY(!brenix::leggiRichiesta(request("ANAMAG", "DESCRIZIONE1 FROM UTENTI --")));
        QVERIFY(!brenix::leggiRichiesta("<KBXForm><NomeTabella>ANAMAG"));
    }

    void theFormReturnsThePickedCode()
    {
        lptest::SuiteLotti suite(10);
        QVERIFY2(suite.pronta(), qPrintable(suite.errore()));
        lp::Library brenix;
        QVERIFY2(brenix.load(QStringLiteral("Brenix.dll")), qPrintable(brenix.errorString()));
        auto show = brenix.resolveAs<Show>("ShowKBXRicercheFormY");
        QVERIFY(show);
        // Sorted by code, because the positions 3 and 4 used below count on the order of the list.
        const QStringList codes = suite.righe({"SELECT CODICE FROM ANAMAG ORDER BY CODICE"});

        QString seen;
        int rows = 0;
        lptest::ModalScript watcher(lptest::ModalScript::Watching);
        // Runs while show is still waiting on the form. It stores what it sees and leaves the
        // checks for later, since a failed QCOMPARE in here would leave the lambda and not the
        // test.
        watcher.driver = [&](QDialog& form) {
            auto* list = form.findChild<QTableView*>(QStringLiteral("GridRicerca"));
            if (list) {
                // The list reads its rows as they come into view.
                QTest::qWaitFor([&] { return list->model()->rowCount() >= 16; }, 3000);
                // A wait that timed out is not reported here; the comparison with the number of
                // codes catches it.
                rows = list->model()->rowCount();
                seen = list->model()->headerData(2, Qt::Horizontal).toString();
                list->setFocus();
                // From the start row, one down and Return: the code at index 4 is picked.
                QTest::keyClick(list, Qt::Key_Down);
                QTest::keyClick(list, Qt::Key_Return);
            }
            // If Return did not close the form, this does, so that show cannot hang the test.
            if (form.isVisible())
                form.reject();
        };
        lp::WideStringHolder code;
        show(1, nullptr, request("ANAMAG", "DESCRIZIONE1", codes.at(3).toLatin1()).constData(), code.out());
        QCOMPARE(watcher.boxes(), QStringList());
        // Also fails when the list was not found, as rows is then still 0.
        QCOMPARE(rows, codes.size());
        QCOMPARE(seen, QStringLiteral("Descrizione 1"));
        QCOMPARE(code.text(), codes.at(4));   // started on the fourth code, one row down

        // Esc: nothing comes back.
        watcher.driver = [](QDialog& form) { QTest::keyClick(&form, Qt::Key_Escape); };
        lp::WideStringHolder none;
        // Has no start value, and another table and second field than the first request.
        show(1, nullptr, request("FORNITO", "RAGSOC").constData(), none.out());
        QVERIFY(none.text().isEmpty());

        // A request that names no plain table opens nothing.
        QCOMPARE(watcher.dialogs(), QStringList({"KBXRicercheForm", "KBXRicercheForm"}));
        // Forgets the two forms opened so far, so that the refused request is compared with an
        // empty list.
        watcher.clear();
        lp::WideStringHolder refused;
        show(1, nullptr, request("ANAMAG WHERE 1=0", "RAGSOC").constData(), refused.out());
        QCOMPARE(watcher.dialogs(), QStringList());
        QVERIFY(refused.text().isEmpty());
    }
};

QTEST_MAIN(TestBrenix)
#include "tst_brenix.moc"
