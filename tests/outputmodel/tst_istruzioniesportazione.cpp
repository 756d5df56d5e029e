// The export's decisions and statements as functions of plain values: the kinds' codes and
// proposed names, the fixed-length separator swap, the destination folder rule, the settings
// round trip, the plain file name test, and the statements of the count, the monitoring look-up
// and the table copy with its type mapping and quoted identifiers.

#include "output/model/IstruzioniEsportazione.h"
#include "output/model/SceltaEsportazione.h"
#include "platform/Error.h"
#include "platform/IniFile.h"

#include <QTemporaryDir>
#include <QtTest>

using lp::ColonnaTabellaExport;
using lp::FieldKind;

// Calls the export's free functions and compares what they return with literals; no dialog,
// database or server takes part. Qt Test pairs a slot with the one of the same name plus _data:
// that one fills a table, the other runs once per row and reads the columns by name with QFETCH.
// The settings round trip is the one case that touches the disk, in a temporary folder of its own.
// The slots share no state, so their order is free.
class TestIstruzioniEsportazione : public QObject {
    Q_OBJECT
private slots:
    void kindsAndNames_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("iniziale");
        QTest::addColumn<QString>("codice");
        QTest::addColumn<QString>("nome");
        QTest::newRow("text keeps the name") << 0 << "LOTTIPEL.TXT" << "Testo" << "LOTTIPEL.TXT";
        // The table kind drops the initial name altogether: what comes back is a table name
        // without extension, not a file name.
        QTest::newRow("table") << 1 << "LOTTIPEL.TXT" << "IB" << "EXPORT";
        QTest::newRow("excel") << 2 << "LOTTIPEL.TXT" << "Excel" << "LOTTIPEL.xls";
        QTest::newRow("excel x") << 3 << "LOTTIPEL.TXT" << "ExcelX" << "LOTTIPEL.xlsx";
        // Kinds 3 and 4 propose the same .xlsx extension, so the name cannot tell them apart; the
        // code can.
        QTest::newRow("excel l proposes xlsx") << 4 << "LOTTIPEL.TXT" << "ExcelL" << "LOTTIPEL.xlsx";
        // With no dot to replace the extension is appended: LOTTI becomes LOTTI.xls.
        QTest::newRow("no extension") << 2 << "LOTTI" << "Excel" << "LOTTI.xls";
        // The cut is made at the last dot, so "A.B" survives as the stem.
        QTest::newRow("two dots") << 3 << "A.B.TXT" << "ExcelX" << "A.B.xlsx";
        // 7 lies past the last kind. The code is empty and the name comes back unchanged, without
        // an exception.
        QTest::newRow("out of range") << 7 << "X.TXT" << "" << "X.TXT";
    }
    void kindsAndNames()
    {
        QFETCH(int, tipo);
        QFETCH(QString, iniziale);
        QFETCH(QString, codice);
        QCOMPARE(lp::CodiceTipoExport(tipo), codice);
        QFETCH(QString, nome);
        QCOMPARE(lp::NomeFilePerTipo(iniziale, tipo), nome);
        // A label's position is the number the rows use as tipo: "Excel" is at index 2, and 2
        // gives the code Excel and .xls. Inserting or reordering labels here shifts the meaning of
        // the kinds.
        QCOMPARE(lp::VociTipoExport(), (QStringList{"Formato Testo", "Tabella Interbase", "Excel", "Excel X", "Excel L"}));
    }

    void extensionOfThePathsFilePart()
    {
        // The only dot belongs to the folder a.b. The search must stop at the last separator,
        // otherwise the path would become /tmp/a.csv.
        QCOMPARE(lp::CambiaEstensione("/tmp/a.b/LOTTI", ".csv"), QString("/tmp/a.b/LOTTI.csv"));
        // A path with backslashes keeps them, and the dot of the folder x.y stays: TXT alone is
        // replaced.
        QCOMPARE(lp::CambiaEstensione("C:\\x.y\\L.TXT", ".csv"), QString("C:\\x.y\\L.csv"));
    }

    void separatorSwap_data()
    {
        QTest::addColumn<bool>("fissa");
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("dopo");
        // Ticking turns ";" into "|" and clearing turns "|" back into ";". Other separators pass
        // through both ways, so one the user typed, such as ",", is not lost.
        QTest::newRow("ticked ;") << true << ";" << "|";
        // A "|" chosen before ticking is not remembered: it stays "|" here and clearing gives ";".
        QTest::newRow("ticked | stays") << true << "|" << "|";
        QTest::newRow("ticked , stays") << true << "," << ",";
        QTest::newRow("cleared |") << false << "|" << ";";
        QTest::newRow("cleared , stays") << false << "," << ",";
        QTest::newRow("cleared ; stays") << false << ";" << ";";
        // An empty separator is a value like the others and gets no default.
        QTest::newRow("ticked empty") << true << "" << "";
    }
    void separatorSwap()
    {
        QFETCH(bool, fissa);
        QFETCH(QString, prima);
        QFETCH(QString, dopo);
        QCOMPARE(lp::SeparatoreDopoLunghezzaFissa(fissa, prima), dopo);
    }

    void plainFileNames_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("valido");
        QTest::newRow("name") << "LOTTI.TXT" << true;
        // Two dots inside a name do not climb to the parent folder. Only the whole name ".." does,
        // so a search for ".." as a substring would refuse this valid name.
        QTest::newRow("dots inside") << "A..B.TXT" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("dot dot") << ".." << false;
        QTest::newRow("parent slash") << "../X.TXT" << false;
        // The backslash is refused whatever the platform the test runs on, even where a file name
        // could contain one.
        QTest::newRow("parent backslash") << "..\\X.TXT" << false;
        QTest::newRow("absolute") << "/etc/x" << false;
    }
    void plainFileNames()
    {
        QFETCH(QString, nome);
        QFETCH(bool, valido);
        QCOMPARE(lp::NomeFileNellaCartella(nome), valido);
    }

    void folderRule_data()
    {
        QTest::addColumn<QString>("exportq");
        QTest::addColumn<QString>("temporanee");
        QTest::addColumn<QString>("bin");
        QTest::addColumn<QString>("cartella");
        // The first folder that is not empty wins, in the order export, temporary, bin; the
        // folders after it are ignored.
        QTest::newRow("export wins") << "/e/" << "/t/" << "/b/" << "/e/";
        QTest::newRow("temporary") << "" << "/t/" << "/b/" << "/t/";
        QTest::newRow("bin") << "" << "" << "/b/" << "/b/";
        // When the three are empty the result is empty too: no current or home folder takes their
        // place.
        QTest::newRow("none") << "" << "" << "" << "";
    }
    void folderRule()
    {
        QFETCH(QString, exportq);
        QFETCH(QString, temporanee);
        QFETCH(QString, bin);
        QFETCH(QString, cartella);
        QCOMPARE(lp::CartellaEsportazione(exportq, temporanee, bin), cartella);
    }

    // What OK writes is what the next opening reads, in the company's section only, every other
    // line of the file kept.
    void settingsRoundTrip()
    {
        QTemporaryDir dir;
        const QString ini = dir.filePath("plemora.ini");
        {
            // The block ends this object's life before the functions under test open the same
            // path.
            lp::IniFile f(ini);
            QVERIFY(f.writeString("ALFA", "Directory bin", "/bin/"));
            // BETA holds a key that ALFA is about to receive, with another value. A write into the
            // wrong section would show in the last check.
            QVERIFY(f.writeString("BETA", "StampaMemoEstesi", "No"));
        }
        lp::ImpostazioniEsportazione i = lp::LeggiImpostazioniEsportazione(ini, "ALFA");
        // ALFA has neither an export nor a temporary folder yet, so the folder rule falls through
        // to the bin one.
        QCOMPARE(i.Cartella, QString("/bin/"));
        // A missing key reads as empty, neither as a default nor as BETA's "No".
        QVERIFY(i.StampaMemoEstesi.isEmpty());
        i.StampaMemoEstesi = "Si";
        i.StampaMemoEstesiTag = "<br>";
        i.ProgrammaRiferimentoExcel = "/usr/bin/foglio";
        i.ExcelPreimpostato = "/p/modello.xls";
        QVERIFY(lp::ScriviImpostazioniEsportazione(ini, "ALFA", i));
        // The export folder is saved by a call of its own. Once written it comes before the bin
        // folder, so Cartella moves from /bin/ to /e/ at the next reading.
        QVERIFY(lp::ScriviDirectoryExportQuery(ini, "ALFA", "/e/"));
        // The section was written as ALFA and is read as "alfa": its name is matched without
        // regard to case.
        const lp::ImpostazioniEsportazione letto = lp::LeggiImpostazioniEsportazione(ini, "alfa");
        QCOMPARE(letto.StampaMemoEstesi, QString("Si"));
        QCOMPARE(letto.StampaMemoEstesiTag, QString("<br>"));
        QCOMPARE(letto.ProgrammaRiferimentoExcel, QString("/usr/bin/foglio"));
        QCOMPARE(letto.ExcelPreimpostato, QString("/p/modello.xls"));
        QCOMPARE(letto.Cartella, QString("/e/"));
        QCOMPARE(lp::IniFile(ini).readString("BETA", "StampaMemoEstesi"), QString("No"));
    }

    void countAndMonitoringStatements()
    {
        // The query goes in line by line and unchanged as a derived table, ORDER BY included, so
        // counting its rows takes no parsing of the statement.
        QCOMPARE(lp::IstruzioneConteggioEsportazione({"SELECT A", "FROM T", "ORDER BY", "1"}),
                 (QStringList{"SELECT COUNT(*) AS TOT FROM (", "SELECT A", "FROM T", "ORDER BY", "1", ")"}));
        QCOMPARE(lp::IstruzioneNomeFileDatabase(),
                 (QStringList{"SELECT MON$DATABASE_NAME AS FILENAME", "FROM MON$DATABASE"}));
    }

    void typeMapping_data()
    {
        // The enum travels as an int, a type Qt Test can already store in a column, and is cast
        // back when the column description is built.
        QTest::addColumn<int>("tipo");
        // The meaning of dimensione depends on the type: the length for a text, the decimal places
        // for a BCD.
        QTest::addColumn<int>("dimensione");
        QTest::addColumn<int>("precisione");
        QTest::addColumn<QString>("sql");
        QTest::newRow("text") << int(FieldKind::String) << 30 << 0 << "VARCHAR(30)";
        QTest::newRow("small integer") << int(FieldKind::SmallInt) << 0 << 0 << "SMALLINT";
        QTest::newRow("word") << int(FieldKind::Word) << 0 << 0 << "SMALLINT";
        QTest::newRow("boolean") << int(FieldKind::Boolean) << 0 << 0 << "BOOLEAN";
        QTest::newRow("integer") << int(FieldKind::Integer) << 0 << 0 << "INTEGER";
        QTest::newRow("float") << int(FieldKind::Float) << 0 << 0 << "DOUBLE PRECISION";
        QTest::newRow("currency") << int(FieldKind::Currency) << 0 << 0 << "DOUBLE PRECISION";
        QTest::newRow("decimal with precision") << int(FieldKind::BCD) << 2 << 9 << "Numeric(9, 2)";
        // Precision 0 means that none is known. 18 stands in for it while the two decimals are
        // kept, giving Numeric(18, 2).
        QTest::newRow("decimal without") << int(FieldKind::BCD) << 2 << 0 << "Numeric(18, 2)";
        QTest::newRow("decimal of six places") << int(FieldKind::BCD) << 6 << 15 << "Numeric(15, 6)";
        QTest::newRow("64-bit") << int(FieldKind::LargeInt) << 0 << 0 << "Numeric(18, 0)";
        QTest::newRow("date") << int(FieldKind::Date) << 0 << 0 << "DATE";
        QTest::newRow("time") << int(FieldKind::Time) << 0 << 0 << "TIME";
        QTest::newRow("timestamp") << int(FieldKind::DateTime) << 0 << 0 << "TIMESTAMP";
        QTest::newRow("memo") << int(FieldKind::Memo) << 0 << 0 << "BLOB SUB_TYPE 1";
        QTest::newRow("blob") << int(FieldKind::Blob) << 0 << 0 << "BLOB SUB_TYPE 1";
        QTest::newRow("graphic") << int(FieldKind::Graphic) << 0 << 0 << "BLOB SUB_TYPE 0";
        // An unknown type gives an empty string here. The function that builds the CREATE TABLE
        // throws for such a column instead.
        QTest::newRow("unknown") << int(FieldKind::Unknown) << 0 << 0 << "";
    }
    void typeMapping()
    {
        QFETCH(int, tipo);
        QFETCH(int, dimensione);
        QFETCH(int, precisione);
        const ColonnaTabellaExport c{"C", FieldKind(tipo), dimensione, precisione};
        QFETCH(QString, sql);
        QCOMPARE(lp::TipoColonnaTabellaExport(c), sql);
    }

    // Table and column names are quoted identifiers: a keyword or a name holding a quote is
    // written so the server reads exactly that name.
    void copyStatementsQuoteNames()
    {
        // The second name holds a double quote, which has to be doubled inside the quoted
        // identifier: Q"TA is written "Q""TA".
        const std::vector<ColonnaTabellaExport> colonne{{"CODICE", FieldKind::String, 10, 0},
                                                        {"Q\"TA", FieldKind::Integer, 0, 0}};
        // The comma closes each column's line except the last one, before the closing parenthesis.
        QCOMPARE(lp::IstruzioneCreaTabellaExport("SELECT", colonne),
                 (QStringList{"CREATE TABLE \"SELECT\" (", "  \"CODICE\" VARCHAR(10),", "  \"Q\"\"TA\" INTEGER", ")"}));
        // The query's lines are joined by CR LF into a single item with no break at its end, while
        // the INSERT part keeps its trailing space.
        QCOMPARE(lp::IstruzioneInserimentoExport("A\"B", {"SELECT *", "FROM T"}),
                 (QStringList{"INSERT INTO \"A\"\"B\" ", "SELECT *\r\nFROM T"}));
        // A column without an SQL type stops the whole statement with an exception, so no
        // incomplete CREATE TABLE can be sent.
        QVERIFY_THROWS_EXCEPTION(lp::Error, lp::IstruzioneCreaTabellaExport("T", {{"X", FieldKind::Unknown, 0, 0}}));
        // In the file the accented letter is the single byte C8, where UTF-8 would take two. CR LF
        // follows each item, the last one included.
        QCOMPARE(lp::TestoFileIstruzione({QString::fromUtf8("INSERT INTO \"\u00C8\" "), "SELECT 1"}),
                 QByteArray("INSERT INTO \"\xC8\" \r\nSELECT 1\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestIstruzioniEsportazione)
#include "tst_istruzioniesportazione.moc"
