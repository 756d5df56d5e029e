// The table of hard values exported through the query window in every kind, each file or table
// read back by a reader we did not write: the table copy by isql-fb (its column types, precision
// and scale, every value compared with the source by the server), the text file by iconv, the
// spreadsheets by xlrd and openpyxl. A table copy that fails leaves no table.

#include "tests/exportui/CartellaEsportazione.h"
#include "tests/exportlibs/LetturaFoglio.h"
#include "tests/exportui/FinestraEsportazione.h"
#include "tests/grid/CompanyFixture.h"
#include "tests/support/TabellaValoriDifficili.h"

#include "output/ui/ButtonEsportaClick.h"
#include "platform/IniFile.h"
#include "query/ui/TIBLQueryForm.h"

#include <QCheckBox>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace exportuitest;
using lp::TQIBEspForm;
using query::TIBLQueryForm;
using querytest::SessioneQuery;

namespace {

const QString Tabella = QStringLiteral("VALORIDIFFICILI");

// The columns of a table as the system tables describe them: "NAME:type:precision:scale".
QString descrizioneColonne(const QString& tabella)
{
    return QStringLiteral("SET HEADING OFF;\n"
                          "SELECT 'COL ' || TRIM(RF.RDB$FIELD_NAME) || ':' || F.RDB$FIELD_TYPE || ':' || "
                          "COALESCE(F.RDB$FIELD_PRECISION, 0) || ':' || COALESCE(F.RDB$FIELD_SCALE, 0) "
                          "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                          "WHERE RF.RDB$RELATION_NAME = '%1' ORDER BY RF.RDB$FIELD_POSITION;\n")
        .arg(tabella);
}

QStringList righeCon(const QString& testo, const QString& inizio)
{
    QStringList r;
    for (const QString& riga : testo.split(u'\n'))
        if (riga.trimmed().startsWith(inizio))
            r << riga.trimmed();
    return r;
}

// The text of a cell as xlrd or openpyxl gives it: texts as they are, numbers with their digits.
QString testoCella(const exporttest::Cella& c)
{
    if (c.tipo == QLatin1String("n"))
        return QString::number(c.valore.toDouble(), 'g', QLocale::FloatingPointShortest);
    return c.valore.toString();
}

// A sheet's rows in the test's log, one line of cells "type:value" each.
void registra(const QString& titolo, const exporttest::Foglio& foglio)
{
    qInfo().noquote() << titolo;
    for (size_t r = 0; r < foglio.righe.size(); ++r) {
        QStringList celle;
        for (const exporttest::Cella& c : foglio.righe[r])
            celle << c.tipo + u':' + testoCella(c).left(40).replace(QStringLiteral("\r"), QStringLiteral("\\r"))
                                                .replace(QStringLiteral("\n"), QStringLiteral("\\n"));
        qInfo().noquote() << QString::number(r) + QStringLiteral(": ") + celle.join(QStringLiteral(" | "));
    }
}

} // namespace

class TestValoriEsportati : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;
    std::unique_ptr<exportuitest::CartellaEsportazione> m_cartella;   // each test's folders and settings

    QString isqlDitta(const QString& script) const
    {
        return isql(m_ditta->db.databaseName, lptest::testPassword(), script + QStringLiteral("QUIT;\n"));
    }

    bool tabellaEsiste(const QString& nome) const
    {
        const QString uscita = isqlDitta(QStringLiteral("SET HEADING OFF;\nSELECT 'TABELLE ' || COUNT(*) FROM RDB$RELATIONS "
                                                        "WHERE RDB$RELATION_NAME = '%1';\n").arg(nome));
        return !uscita.contains(QStringLiteral("TABELLE 0"));
    }

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<gridtest::CompanyFixture>(0);
        lptest::creaTabellaValoriDifficili(m_ditta->db);
        QStringList colonne, valori;
        for (int i = 1; i <= 300; ++i) {
            colonne << QStringLiteral("C%1 INTEGER").arg(i, 3, 10, QLatin1Char('0'));
            valori << QString::number(i);
        }
        m_ditta->exec("CREATE TABLE LARGA (" + colonne.join(", ") + ")");
        m_ditta->exec("INSERT INTO LARGA VALUES (" + valori.join(", ") + ")");
        lp::RegistraEsportaQuery();
    }

    void init()
    {
        m_cartella = std::make_unique<exportuitest::CartellaEsportazione>();
        QVERIFY(m_cartella->pronta());
    }

    void cleanup() { m_cartella.reset(); }

    void cleanupTestCase()
    {
        m_ditta.reset();
    }

    // "IB": every column keeps its kind, a decimal its precision and scale; the server finds every
    // value of the copy equal to the source's, NULLs included.
    void tableCopyKeepsEveryValue()
    {
        SessioneQuery s(m_ditta->db, Tabella);
        QVERIFY(suRisultato(s, [&](TIBLQueryForm& f) { esporta(s, f, {tipoENome(1, QString(), QStringLiteral("COPIA"))}); }));
        QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU TABELLA IN FORMATO INTERBASE TERMINATO !!!"});
        const QString colonne = isqlDitta(descrizioneColonne(QStringLiteral("COPIA")));
        qInfo().noquote() << "copy's columns:" << righeCon(colonne, QStringLiteral("COL ")).join(u' ');
        // 7 SMALLINT, 8 INTEGER, 16 BIGINT/NUMERIC(18), 27 DOUBLE PRECISION, 12 DATE, 13 TIME,
        // 35 TIMESTAMP, 37 VARCHAR, 261 BLOB, 23 BOOLEAN.
        QCOMPARE(righeCon(colonne, QStringLiteral("COL ")),
                 (QStringList{"COL ID:8:0:0", "COL PICCOLO:7:0:0", "COL INTERO:8:0:0", "COL GRANDE:16:18:0",
                              "COL IMPORTO:16:18:-2", "COL QUOTA:16:15:-6", "COL PREZZO:8:9:-2", "COL DOPPIO:27:0:0",
                              "COL SEMPLICE:27:0:0", "COL GIORNO:12:0:0", "COL ORA:13:0:0", "COL MOMENTO:35:0:0",
                              "COL TESTO:37:0:0", "COL CODICE:37:0:0", "COL MEMO:261:0:0", "COL VERO:23:0:0",
                              "COL DATI:261:0:0"}));
        QStringList uguali;
        for (const lptest::ColonnaDifficile& c : lptest::colonneValoriDifficili())
            if (c.nome != QLatin1String("ID"))
                uguali << QStringLiteral("SUM(IIF(C.%1 IS NOT DISTINCT FROM V.%1, 0, 1))").arg(c.nome);
        const QString confronto = isqlDitta(QStringLiteral("SET HEADING OFF;\n"
                                                           "SELECT 'RIGHE ' || COUNT(*) || ' DIVERSE ' || (%1) FROM VALORIDIFFICILI V "
                                                           "JOIN COPIA C ON C.ID = V.ID;\n"
                                                           "SELECT 'VALORI ' || C.ID || ' ' || COALESCE(C.IMPORTO, 'null') || ' ' || "
                                                           "COALESCE(C.QUOTA, 'null') || ' ' || COALESCE(C.GRANDE, 'null') "
                                                           "FROM COPIA C ORDER BY C.ID;\n")
                                                .arg(uguali.join(QStringLiteral(" + "))));
        qInfo().noquote() << "copy read back:" << righeCon(confronto, QStringLiteral("VALORI ")).join(QStringLiteral(" | "));
        QVERIFY2(confronto.contains(QStringLiteral("RIGHE 6 DIVERSE 0")), qPrintable(confronto));
        const QStringList valori = righeCon(confronto, QStringLiteral("VALORI "));
        QCOMPARE(valori.value(0), QStringLiteral("VALORI 1 null null null"));
        QCOMPARE(valori.value(1), QStringLiteral("VALORI 2 1234567890123456.78 1.123456 9007199254740993"));
        QCOMPARE(valori.value(2), QStringLiteral("VALORI 3 -1234567890123456.78 0.100000 1234567890123456789"));
    }

    // The text file, read by iconv: each value whole in its row, in the code page's characters.
    void textFileKeepsEveryValue()
    {
        SessioneQuery s(m_ditta->db, Tabella);
        QVERIFY(suRisultato(s, [&](TIBLQueryForm& f) { esporta(s, f, {tipoENome(0, QString(), QStringLiteral("DURI.TXT"))}); }));
        QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU FILE TERMINATO !!!"});
        const QString testo = leggiConIconv(m_cartella->uscita() + QStringLiteral("DURI.TXT"));
        QVERIFY(!testo.isNull());
        const QStringList righe = testo.split(QStringLiteral("\r\n"));
        for (const QString& r : righe)
            qInfo().noquote() << r.left(220);
        QCOMPARE(righe.size(), 1 + lptest::righeValoriDifficili() + 1);   // the last line ends with CR LF too
        QCOMPARE(righe.value(0), QStringLiteral("ID;PICCOLO;INTERO;GRANDE;IMPORTO;QUOTA;PREZZO;DOPPIO;SEMPLICE;GIORNO;ORA;"
                                                "MOMENTO;TESTO;CODICE;MEMO;VERO;DATI"));
        const auto contiene = [&](int id, const QString& celle) {
            QVERIFY2(righe.value(id).contains(celle), qPrintable(righe.value(id) + QStringLiteral("\n  lacks ") + celle));
        };
        contiene(1, QStringLiteral("1;;;;;;;;;;;;;;;;"));
        contiene(2, QStringLiteral("2;32767;2147483647;9007199254740993;1234567890123456,78;1,123456;1234567,89;"));
        contiene(2, QStringLiteral(";30/12/1899;12:00:00;30/12/1899 12:00:00;uno; due; tre;00123;"));
        contiene(3, QStringLiteral("3;-32768;-2147483648;1234567890123456789;-1234567890123456,78;0,1;-0,01;"));
        contiene(3, QStringLiteral(";\"inizia con le virgolette;A;B;"));
        contiene(4, QStringLiteral("4;0;0;4611686018427387904;0;-999999999,999999;0;"));
        contiene(4, QStringLiteral(";29/02/2024 23:59:59;prima riga  seconda riga;\u20AC \u00E8 \u2019;"));
        contiene(5, QStringLiteral("5;-1;123;-9223372036854775808;12345678901234,56;2,5;12,3;"));
        contiene(5, QStringLiteral(";Conc. d\u00B4Arno \u00E8 \u20AC \u2019;CTR-12;nota;True;"));
        contiene(6, QStringLiteral("6;;;9007199254740992;1234567890123456;;;"));
    }

    // "Excel" and "Excel X" of the hard values: a number where the sheet's number gives it back,
    // else its exact text, the same in both formats; texts and memos whole (as much of the long
    // memo as a cell holds).
    void spreadsheetsKeepEveryValue_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("Excel") << 2 << "DURI.xls";
        QTest::newRow("Excel X") << 3 << "DURI.xlsx";
    }
    void spreadsheetsKeepEveryValue()
    {
        QFETCH(int, tipo);
        QFETCH(QString, nome);
        if (!exporttest::lettoreDisponibile(nome))
            QSKIP("the reader of this format (python3-xlrd, python3-openpyxl) is not installed");
        SessioneQuery s(m_ditta->db, Tabella);
        QVERIFY(suRisultato(s, [&](TIBLQueryForm& f) { esporta(s, f, {tipoENome(tipo, QString(), nome)}); }));
        QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU FILE EXCEL TERMINATO !!!"});
        QString errore;
        const auto fogli = exporttest::leggiFoglio(m_cartella->uscita() + nome, &errore);
        QVERIFY2(fogli, qPrintable(errore));
        const exporttest::Foglio& foglio = fogli->front();
        registra(nome + QStringLiteral(" read back:"), foglio);
        QCOMPARE(int(foglio.righe.size()), 1 + lptest::righeValoriDifficili());
        const auto& colonne = lptest::colonneValoriDifficili();
        const auto cella = [&](int id, const QString& colonna) {
            for (int c = 0; c < colonne.size(); ++c)
                if (colonne[c].nome == colonna)
                    return foglio.cella(id, c);
            return exporttest::Cella{};
        };
        struct Atteso {
            int id;
            const char* colonna;
            const char* tipo;
            QString valore;
        };
        const QList<Atteso> attesi{
            {1, "IMPORTO", "", ""},
            {2, "GRANDE", "s", "9007199254740993"},
            {2, "IMPORTO", "s", "1234567890123456,78"},
            {2, "QUOTA", "n", "1.123456"},
            {2, "DOPPIO", "n", "1.7976931348623157e+308"},
            {2, "TESTO", "s", "uno; due; tre"},
            {2, "MEMO", "s", lptest::valoreDifficile(1, QStringLiteral("MEMO"))},
            {3, "GRANDE", "s", "1234567890123456789"},
            {3, "QUOTA", "n", "0.1"},
            {3, "DOPPIO", "n", "0.30000000000000004"},
            {3, "TESTO", "s", "\"inizia con le virgolette"},
            {3, "MEMO", "s", lptest::memoLungoValoriDifficili().left(32767)},
            {4, "TESTO", "s", "prima riga\r\nseconda riga"},
            {4, "MEMO", "s", lptest::valoreDifficile(3, QStringLiteral("MEMO"))},
            {5, "GRANDE", "s", "-9223372036854775808"},
            {5, "IMPORTO", "n", "12345678901234.56"},
            {6, "GRANDE", "n", "9007199254740992"},
            {6, "DOPPIO", "n", "-1.7976931348623157e+308"},
        };
        for (const Atteso& a : attesi) {
            const exporttest::Cella c = cella(a.id, QLatin1String(a.colonna));
            const QString dove = QStringLiteral("ID %1 %2").arg(a.id).arg(QLatin1String(a.colonna));
            QVERIFY2(c.tipo == QLatin1String(a.tipo), qPrintable(dove + QStringLiteral(": ") + c.tipo));
            if (c.tipo == QLatin1String("n"))
                QCOMPARE(c.valore.toDouble(), a.valore.toDouble());
            else
                QCOMPARE(c.valore.toString(), a.valore);
        }
    }

    // "Excel L" with whole memos and no tag, fixed length ticked first (the text kind's choice):
    // every record of the converter's source arrives as one row of 17 cells, each text whole,
    // its ";", its leading double quote, its line breaks and its characters of the code page.
    void excelLKeepsEveryCell_data()
    {
        QTest::addColumn<bool>("lunghezzaFissa");
        QTest::newRow("whole memos") << false;
        QTest::newRow("whole memos, fixed length ticked first") << true;
    }
    void excelLKeepsEveryCell()
    {
        QFETCH(bool, lunghezzaFissa);
        if (!exporttest::lettoreDisponibile(QStringLiteral("x.xls")))
            QSKIP("python3-xlrd is not installed");
        SessioneQuery s(m_ditta->db, Tabella);
        QVERIFY(suRisultato(s, [&](TIBLQueryForm& f) {
            esporta(s, f, {[&](TQIBEspForm& d) {
                if (lunghezzaFissa)
                    clic(d.ButtonLunghezzaFissa);
                clic(d.CheckStampaMemoEstesi);
                digita(d.EditTagSostRitornoCapo, QString());
                tipoENome(4, QString(), QStringLiteral("DURI.xlsx"))(d);
            }});
        }));
        QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU FILE EXCEL TERMINATO !!!"});
        QCOMPARE(QDir(m_cartella->uscita()).entryList(QDir::Files), QStringList{"DURI.xls"});
        QString errore;
        const auto fogli = exporttest::leggiFoglio(m_cartella->uscita() + QStringLiteral("DURI.xls"), &errore);
        QVERIFY2(fogli, qPrintable(errore));
        const exporttest::Foglio& foglio = fogli->front();
        registra(QStringLiteral("Excel L read back by xlrd:"), foglio);
        const auto& colonne = lptest::colonneValoriDifficili();
        QCOMPARE(int(foglio.righe.size()), 1 + lptest::righeValoriDifficili());
        for (int c = 0; c < colonne.size(); ++c)
            QCOMPARE(foglio.cella(0, c).valore.toString(), colonne[c].nome);
        const auto colonna = [&](const char* nome) {
            for (int c = 0; c < colonne.size(); ++c)
                if (colonne[c].nome == QLatin1String(nome))
                    return c;
            return -1;
        };
        for (int r = 1; r <= lptest::righeValoriDifficili(); ++r) {
            QCOMPARE(int(foglio.righe[size_t(r)].size()), int(colonne.size()));
            QCOMPARE(testoCella(foglio.cella(r, 0)), QString::number(r));
        }
        // Row r of the sheet is the row of ID r.
        const auto cella = [&](int id, const char* nome) { return testoCella(foglio.cella(id, colonna(nome))); };
        QCOMPARE(cella(2, "TESTO"), QStringLiteral("uno; due; tre"));
        QCOMPARE(cella(3, "TESTO"), QStringLiteral("\"inizia con le virgolette"));
        QCOMPARE(cella(4, "TESTO"), QStringLiteral("prima riga\r\nseconda riga"));
        QCOMPARE(cella(5, "TESTO"), QStringLiteral("Conc. d\u00B4Arno \u00E8 \u20AC \u2019"));
        QCOMPARE(cella(2, "CODICE"), QStringLiteral("00123"));
        QCOMPARE(cella(3, "CODICE"), QStringLiteral("A;B"));
        QCOMPARE(cella(4, "CODICE"), QStringLiteral("\u20AC \u00E8 \u2019"));
        QCOMPARE(cella(2, "MEMO"), lptest::valoreDifficile(1, QStringLiteral("MEMO")));
        QCOMPARE(cella(4, "MEMO"), lptest::valoreDifficile(3, QStringLiteral("MEMO")));
        // The 40,000-character memo, as much of it as a cell holds.
        QCOMPARE(cella(3, "MEMO"), lptest::memoLungoValoriDifficili().left(32767));
        QCOMPARE(cella(2, "IMPORTO"), QStringLiteral("1234567890123456,78"));
        QCOMPARE(cella(3, "GRANDE"), QStringLiteral("1234567890123456789"));
        QCOMPARE(cella(2, "MOMENTO"), QStringLiteral("30/12/1899 12:00:00"));
        QCOMPARE(cella(1, "TESTO"), QString());
    }

    // A result of 300 columns: the older format holds 256 and the message says so, for the
    // export library and the converter alike (no file is left); the newer format takes them all.
    void moreColumnsThanTheOlderFormatHolds_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("risultato");
        QTest::newRow("Excel") << 2 << "LARGA.xls" << "Risultato di ExportXlsAnsi: -4";
        QTest::newRow("Excel L") << 4 << "LARGA.xlsx" << "Risultato di CSVToXLS: -1";
        QTest::newRow("Excel X") << 3 << "LARGA.xlsx" << "";
    }
    void moreColumnsThanTheOlderFormatHolds()
    {
        QFETCH(int, tipo);
        QFETCH(QString, nome);
        QFETCH(QString, risultato);
        SessioneQuery s(m_ditta->db, QStringLiteral("LARGA"));
        QVERIFY(suRisultato(s, [&](TIBLQueryForm& f) { esporta(s, f, {tipoENome(tipo, QString(), nome)}); }));
        if (!risultato.isEmpty()) {
            QCOMPARE(s.messaggi.texts(), QStringList{"ERRORE NELL' EXPORT SU FILE EXCEL!!!\r\rIl formato Excel 97-2003 contiene "
                                                     "al massimo 256 colonne: l'interrogazione ne ha 300\r" + risultato});
            QCOMPARE(QDir(m_cartella->uscita()).entryList(QDir::Files), QStringList{});
            return;
        }
        QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU FILE EXCEL TERMINATO !!!"});
        if (!exporttest::lettoreDisponibile(nome))
            QSKIP("python3-openpyxl is not installed");
        QString errore;
        const auto fogli = exporttest::leggiFoglio(m_cartella->uscita() + nome, &errore);
        QVERIFY2(fogli, qPrintable(errore));
        const exporttest::Foglio& foglio = fogli->front();
        QCOMPARE(int(foglio.righe.size()), 2);
        QCOMPARE(int(foglio.righe[1].size()), 300);
        QCOMPARE(foglio.cella(0, 299).valore.toString(), QStringLiteral("C300"));
        QCOMPARE(testoCella(foglio.cella(1, 299)), QStringLiteral("300"));
    }

    // A copy whose statement fails half way (a division by zero in its last row, which the result
    // view has not read yet): the message and "queryib.sql", and no table is left.
    void failedCopyLeavesNoTable()
    {
        SessioneQuery s(m_ditta->db, Tabella);
        QVERIFY(suRisultato(s, [&](TIBLQueryForm& f) {
            f.TabRispTmp.close();
            f.TabRispTmp.sql = QStringList{
                "WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 5000)",
                "SELECT I, 100 / (I - 5000) AS QUOTA", "FROM N"};
            f.TabRispTmp.open();
            esporta(s, f, {tipoENome(1, QString(), QStringLiteral("FALLITA"))});
            QVERIFY(f.TabRispTmp.active());
        }));
        QCOMPARE(s.messaggi.texts(), QStringList{"E' avvenuto un errore durante l'esportazione"});
        QVERIFY(QFile::exists(m_cartella->base() + QStringLiteral("/queryib.sql")));
        QVERIFY(!tabellaEsiste(QStringLiteral("FALLITA")));
        // The name is free again: the same copy of a statement that works goes through.
        SessioneQuery ancora(m_ditta->db, Tabella);
        QVERIFY(suRisultato(ancora, [&](TIBLQueryForm& f) { esporta(ancora, f, {tipoENome(1, QString(), QStringLiteral("FALLITA"))}); }));
        QCOMPARE(ancora.messaggi.texts(), QStringList{"EXPORT SU TABELLA IN FORMATO INTERBASE TERMINATO !!!"});
        QVERIFY(tabellaEsiste(QStringLiteral("FALLITA")));
    }
};

QTEST_MAIN(TestValoriEsportati)
#include "tst_valoriesportati.moc"
