// What a search text cannot do: a text the server cannot compare with the column shows the
// server's message and leaves the list closed until the list is given back; a date that is not
// one shows the conversion message; quotes, backslashes, semicolons, statements and long texts
// stay inside their string literal and never change the statement's shape.

#include "tests/gridsearch/DialogoRicerca.h"
#include "tests/gridsearch/DittaRicerca.h"
#include "services/ValoriSql.h"
#include "tests/support/MessageRecorder.h"

#include <QtTest>

using gridtest::ListaLotti;
using namespace ricercatest;

namespace {

void scriviAlPostoDi(QLineEdit* casella, const QString& testo)
{
    casella->selectAll();
    QTest::keyClicks(casella, testo);
}

} // namespace

class TestRicercaSicura : public QObject {
    Q_OBJECT

    DittaRicerca m_ditta;

    int lotti() { return m_ditta.value("SELECT COUNT(*) FROM LOTTIPEL").toInt(); }

private slots:
    void init()
    {
        m_ditta.pulisci();
        m_ditta.impostazioni(false);
    }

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
        bool apertaDopoLErrore = true, dialogoApertoDopoInvio = false;
        f5(grid, "CAMION", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            QTest::keyClicks(form.EditStringa, "ab");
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
        QVERIFY(messaggi.texts()[1].contains(QLatin1String("\"ab\"")));
        QVERIFY(!apertaDopoLErrore);
        QVERIFY(dialogoApertoDopoInvio);

        if (poi == QLatin1String("aggiorna")) {
            QVERIFY(!lista.QueryLottiPel.active());
            QVERIFY(grid.UltimaCondizione.isEmpty());   // the refused search is not tried again
            lista.chiudi();
            lista.apri();
        } else if (poi == QLatin1String("f6")) {
            QVERIFY(!lista.QueryLottiPel.active());
            grid.AnnullaRicerca();
        }
        QVERIFY(lista.QueryLottiPel.active());
        if (poi == QLatin1String("buona")) {
            QCOMPARE(righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti),
                     (QStringList{"AND(LOTTIPEL.CAMION >= '5')", "ORDER BY LOTTIPEL.CAMION"}));
            QVERIFY(lista.QueryLottiPel.recordCount() < DittaRicerca::kLottiBase);
        } else {
            QCOMPARE(lista.QueryLottiPel.recordCount(), DittaRicerca::kLottiBase);
        }
        QCOMPARE(messaggi.records().size(), 3);
    }

    // Searches the server refuses only when it reads the rows (no ordering to make it sort first),
    // or for a character of the code page: the message, the list closed, nothing more read, until
    // the next good search or F6.
    void aSearchRefusedWhileTheRowsAreRead_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("generica");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("poi");
        QTest::newRow("letters in a number, no ordering, then F6") << "CAMION" << false << 0 << "ab" << "f6";
        QTest::newRow("letters in a number, no ordering, then a good search") << "CAMION" << false << 0 << "ab" << "buona";
        QTest::newRow("all fields, e grave") << "NOTE" << true << 0 << QString::fromUtf8("\u00E8") << "f6";
        QTest::newRow("all fields, right quote") << "NOTE" << true << 0 << QString::fromUtf8("\u2019") << "f6";
        QTest::newRow("containing, e grave") << "CAMION" << false << 1 << QString::fromUtf8("\u00E8") << "f6";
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
            chiusaDopoLErrore = !lista.QueryLottiPel.active();
            if (poi == QLatin1String("buona")) {
                form.EditStringa->setText(QStringLiteral("5"));
                QTest::keyClick(form.EditStringa, Qt::Key_Return);
            }
            if (d.isVisible())
                d.close();
            return 0;
        });
        QCoreApplication::processEvents();
        // The server's message ("conversion error from string", or "Malformed string" for a
        // letter beyond ASCII compared with a number), once per search tried.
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

    // The same refusal when the search timer runs the search a second after the last key.
    void aSearchRefusedWhenTheTimerRunsIt()
    {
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
            QTest::qWait(1300);
            chiusa = !lista.QueryLottiPel.active();
            d.close();
            return 0;
        });
        QCoreApplication::processEvents();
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
            form.EditData2->clear();
            scriviAlPostoDi(form.EditData1, "28022024");
            QTest::keyClick(form.EditData1, Qt::Key_Return);
            return 0;
        });
        QCOMPARE(messaggi.texts(), QStringList{messaggio});
        QCOMPARE(messaggi.records().first().kind, lp::MessageKind::Error);
        QVERIFY(apertoDopoLErrore);
        QCOMPARE(righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti),
                 (QStringList{"AND(LOTTIPEL.DATAARRIVO >= '02/28/2024')", "ORDER BY LOTTIPEL.DATAARRIVO"}));
        QCOMPARE(lista.QueryLottiPel.recordCount(), DittaRicerca::kLottiBase - 57);
    }

    void aSearchTextStaysInsideItsLiteral_data()
    {
        QTest::addColumn<bool>("incollato");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("letterale");
        QTest::addColumn<QList<int>>("trovati");
        const QString lungo = QString(QStringLiteral("ab'\\;")).repeated(200);
        QString lungoNelLetterale = lungo;
        lungoNelLetterale.replace("'", QString::fromUtf8("\u00B4"));

        // A pasted apostrophe becomes the accent too, as a typed one does.
        QTest::newRow("an apostrophe pasted") << true << "O'B" << QString::fromUtf8("O\u00B4B") << QList<int>{};
        QTest::newRow("an apostrophe typed") << false << "O'B" << QString::fromUtf8("O\u00B4B") << QList<int>{};
        QTest::newRow("backslashes") << true << "C:\\dati\\" << "C:\\dati\\" << QList<int>{11};
        QTest::newRow("semicolons") << false << "a;b;c" << "a;b;c" << QList<int>{13};
        QTest::newRow("a statement after a quote")
            << true << "x'); DELETE FROM LOTTIPEL; --" << QString::fromUtf8("x\u00B4); DELETE FROM LOTTIPEL; --") << QList<int>{};
        QTest::newRow("quotes only") << true << "''''" << QString::fromUtf8("\u00B4\u00B4\u00B4\u00B4") << QList<int>{};
        QTest::newRow("a wildcard") << false << "100%" << "100%" << QList<int>{14};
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
            upper(form, false);
            tipoRicerca(form, 2);
            tipoOrdinamento(form, 0);
            if (incollato) {
                incolla(form.EditStringa, testo);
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
            form.EditStringa->clear();
            incolla(form.EditStringa, "x'); DELETE FROM LOTTIPEL; --");
            QTest::mouseClick(form.ButtonEsegui, Qt::LeftButton);
            tuttiICampi = righeDopo(lista.QueryLottiPel.sql, ListaLotti::kSqlLotti);
            d.close();
            return 0;
        });
        QCOMPARE(messaggi.records().size(), 1);
        QVERIFY2(messaggi.texts().first().contains(QLatin1String("conversion error from string")),
                 qPrintable(messaggi.texts().first()));
        QCOMPARE(tuttiICampi.size(), 24 + 2);
        QCOMPARE(tuttiICampi[1], QStringLiteral("(ID CONTAINING 'X''); DELETE FROM LOTTIPEL; --')"));
        QCOMPARE(tuttiICampi.last(), QStringLiteral(")"));
        QVERIFY(lista.QueryLottiPel.active());
        QCOMPARE(lista.QueryLottiPel.recordCount(), 0);
        QCOMPARE(lotti(), DittaRicerca::kLottiBase);
    }
};

QTEST_MAIN(TestRicercaSicura)
#include "tst_ricercasicura.moc"
