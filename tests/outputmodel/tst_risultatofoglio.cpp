// The spreadsheet kinds' decisions: which database names reach a server (and go to the export
// library as they are), and the failure's message with the library's reason and result.

#include "output/model/RisultatoFoglio.h"

#include <QtTest>

// Checks the decisions around a spreadsheet export without starting one. First comes the test that
// tells a database on a server from a local file, then the text shown on failure, then the reason
// derived from a conversion's result code. All inputs are literals, so no library, server or file
// is needed.
class TestRisultatoFoglio : public QObject {
    Q_OBJECT

private slots:
    void serverNames_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("server");
        QTest::newRow("server and path") << "ufficio:/srv/firebird/conceria.fdb" << true;
        QTest::newRow("server, port and path") << "localhost/3051:/tmp/ditta.fdb" << true;
        // What follows the server need not be a path: an alias counts as well.
        QTest::newRow("server and alias") << "ufficio:conceria" << true;
        // The first colon decides. The one after "C" belongs to the path on the server.
        QTest::newRow("server and a Windows path") << "srv:C:\\dati\\archivio.fdb" << true;
        QTest::newRow("file") << "/srv/lottipel/conceria.fdb" << false;
        // A single letter before the first colon is a drive, not a server.
        QTest::newRow("drive letter") << "C:\\dati\\archivio.fdb" << false;
        QTest::newRow("network folder") << "\\\\SRV\\D\\dati\\archivio.fdb" << false;
        QTest::newRow("empty") << "" << false;
    }
    void serverNames()
    {
        QFETCH(QString, nome);
        QFETCH(bool, server);
        QCOMPARE(lp::DatabaseSuServer(nome), server);
    }

    void messages()
    {
        QCOMPARE(lp::MessaggioErroreFoglio(), QStringLiteral("ERRORE NELL' EXPORT SU FILE EXCEL!!!"));
        // Line feeds in the reason become carriage returns. The one that ends it gives a single
        // break, so the result follows on the next line with no blank line between.
        QCOMPARE(lp::MessaggioErroreFoglio(QStringLiteral("Database non aperto: x:y\nunavailable database\n"),
                                           QStringLiteral("ExportXlsAnsi"), -2),
                 QStringLiteral("ERRORE NELL' EXPORT SU FILE EXCEL!!!\r\rDatabase non aperto: x:y\runavailable database\r"
                                "Risultato di ExportXlsAnsi: -2"));
        // A library that gives no reason: its result all the same.
        QCOMPARE(lp::MessaggioErroreFoglio(QString(), QStringLiteral("ExportXlsXAnsi"), -3),
                 QStringLiteral("ERRORE NELL' EXPORT SU FILE EXCEL!!!\r\rRisultato di ExportXlsXAnsi: -3"));
    }

    void conversionReasons_data()
    {
        QTest::addColumn<int>("risultato");
        QTest::addColumn<int>("colonne");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("source unreadable") << 0 << 3 << "File non leggibile: /o/A.csv";
        // 256 columns still fit the old Excel format, so -1 is put down to the file.
        QTest::newRow("destination not written") << -1 << 256 << "File non creato: /o/A.xls";
        // The same -1 with 257 columns is put down to the limit instead: the column count, not the
        // result, tells the two causes apart.
        QTest::newRow("too many columns") << -1 << 257
                                          << "Il formato Excel 97-2003 contiene al massimo 256 colonne: l'interrogazione ne ha 257";
        QTest::newRow("bad arguments") << -2 << 3 << "Argomenti non validi";
    }
    void conversionReasons()
    {
        QFETCH(int, risultato);
        QFETCH(int, colonne);
        QFETCH(QString, motivo);
        QCOMPARE(lp::MotivoConversioneFallita(risultato, QStringLiteral("/o/A.csv"), QStringLiteral("/o/A.xls"), colonne), motivo);
    }
};

QTEST_GUILESS_MAIN(TestRisultatoFoglio)
#include "tst_risultatofoglio.moc"
