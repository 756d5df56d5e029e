// A result with procedural columns (SOMMAPROG and INTEROKBX), which only the program holds in its
// work table, exported in every kind like any other result: the dialog opens once, the success
// message, and the file or table read back by a reader we did not write holds the work table's
// rows in its order, the computed columns included. A writer that fails says so before the
// older writer's dialog opens.

#include "tests/exportui/CartellaEsportazione.h"
#include "tests/exportlibs/LetturaFoglio.h"
#include "tests/exportui/FinestraEsportazione.h"
#include "tests/grid/CompanyFixture.h"

#include "output/ui/ButtonEsportaClick.h"
#include "platform/IniFile.h"
#include "query/ui/TIBLQueryForm.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace exportuitest;
using lp::TQIBEspForm;
using query::TIBLQueryForm;
using querytest::SessioneQuery;

namespace {

// Field name to the text written in that field's row of the query window. PROGR is the running
// total of IMPORTO by DATA, INTERO the whole part of PREZZO.
const std::map<QString, QString> Procedurali{{"IMPORTO", "(CALC (SOMMAPROG(IMPORTO,DATA)) AS PROGR)"},
                                             {"PREZZO", "(CALC (INTEROKBX(PREZZO)) AS INTERO)"}};

// CODICE, PROGR and INTERO of the rows in the work table's order (by DATA).
const QStringList Attese{"B 10 -3", "C 15 1234", "A 22 3"};

// The shortest form turns 10.0 into "10", as Attese has it. A cell that is not a number gives its
// own text, so a wrong one shows in the comparison.
QString numero(const exporttest::Cella& c)
{
    return c.tipo == QLatin1String("n") ? QString::number(c.valore.toDouble(), 'g', QLocale::FloatingPointShortest)
                                        : c.valore.toString();
}

} // namespace

// The company database is made once for all rows, while the folders and settings are made anew for
// each. A row opens the window, exports once and reduces what was written to "CODICE PROGR INTERO"
// lines, which must equal Attese whatever the kind.
class TestEsportazioneProcedurale : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;
    // Qt Test calls init and cleanup around each data row, so each kind starts with an empty
    // output folder.
    std::unique_ptr<exportuitest::CartellaEsportazione> m_cartella;   // each test's folders and settings

    // The window on MOVIMENTI with the procedural columns, run; then the script.
    bool conProcedurali(SessioneQuery& s, const std::function<void(TIBLQueryForm&)>& script)
    {
        bool eseguita = false;
        const bool mostrata = s.apri([&](TIBLQueryForm& f) {
            for (const auto& [campo, testo] : Procedurali)
                SessioneQuery::scrivi(f, SessioneQuery::rigaDi(f, campo), testo);
            clic(f.ButtonEseguiQuery);
            // A field PROGR in the work table shows that the procedural column was computed;
            // without it the script does not run and the result is false.
            if (!f.Panel2->isVisible() || !f.TabRispTmp.fieldByName(QStringLiteral("PROGR")))
                return;
            eseguita = true;
            script(f);
        });
        return mostrata && eseguita;
    }

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<gridtest::CompanyFixture>(0);
        m_ditta->exec("CREATE TABLE MOVIMENTI (CODICE VARCHAR(10), DATA DATE, IMPORTO DOUBLE PRECISION,"
                      " PREZZO DOUBLE PRECISION, QTA INTEGER, NOTE BLOB SUB_TYPE 1)");
        // The rows go in as A, B, C, but by date they are B, C, A. The running total is then 10,
        // 10 + 5 = 15 and 15 + 7 = 22, and the prices cut to -3, 1234 and 3, so an export in
        // insertion order would fail.
        m_ditta->exec("INSERT INTO MOVIMENTI VALUES ('A', '2006-01-03', 7, 3.99, 2, 'uno; due')");
        m_ditta->exec("INSERT INTO MOVIMENTI VALUES ('B', '2006-01-01', 10, -3.99, 3, 'breve')");
        m_ditta->exec("INSERT INTO MOVIMENTI VALUES ('C', '2006-01-02', 5, 1234.5, 2, NULL)");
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

    // "nome" is typed in the dialog, "file" is what must be found in the output folder; it is
    // empty for the table, which goes into the database.
    void everyKind_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("text") << 0 << "PROC.TXT" << "PROC.TXT" << "EXPORT SU FILE TERMINATO !!!";
        QTest::newRow("table") << 1 << "PROCEDURALE" << "" << "EXPORT SU TABELLA IN FORMATO INTERBASE TERMINATO !!!";
        QTest::newRow("Excel") << 2 << "PROC.xls" << "PROC.xls" << "EXPORT SU FILE EXCEL TERMINATO !!!";
        QTest::newRow("Excel X") << 3 << "PROC.xlsx" << "PROC.xlsx" << "EXPORT SU FILE EXCEL TERMINATO !!!";
        // The name typed ends in .xlsx but this kind writes .xls, so the extension is replaced.
        QTest::newRow("Excel L") << 4 << "PROC.xlsx" << "PROC.xls" << "EXPORT SU FILE EXCEL TERMINATO !!!";
    }
    void everyKind()
    {
        QFETCH(int, tipo);
        QFETCH(QString, nome);
        QFETCH(QString, file);
        QFETCH(QString, messaggio);
        if (file.endsWith(QLatin1String("xls")) || file.endsWith(QLatin1String("xlsx")))
            if (!exporttest::lettoreDisponibile(file))
                QSKIP("the reader of this format (python3-xlrd, python3-openpyxl) is not installed");
        SessioneQuery s(m_ditta->db, QStringLiteral("MOVIMENTI"));
        int aperture = 0;
        QVERIFY(conProcedurali(s, [&](TIBLQueryForm& f) {
            // The empty folder leaves the dialog's own, which has to be the output folder of the
            // settings, where the file is looked for below.
            aperture = esporta(s, f, {tipoENome(tipo, QString(), nome)});
            // The window still shows the work table's rows.
            QVERIFY(f.TabRispTmp.active());
            QCOMPARE(f.TabRispTmp.recordCount(), 3);
        }));
        QCOMPARE(aperture, 1);
        // Exactly one message: an error or a second notice would make the lists differ.
        QCOMPARE(s.messaggi.texts(), QStringList{messaggio});
        QStringList lette;
        if (tipo == 0) {
            const QStringList righe = leggiConIconv(m_cartella->uscita() + file).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            // The header and three rows.
            QVERIFY2(righe.size() == 4, qPrintable(righe.join(u'\n')));
            const QStringList intestazione = righe[0].split(u';');
            QCOMPARE(intestazione, (QStringList{"CODICE", "DATA", "IMPORTO", "PREZZO", "QTA", "NOTE", "PROGR", "INTERO"}));
            for (int r = 1; r < righe.size(); ++r) {
                const QStringList celle = righe[r].split(u';');
                // The text file keeps the memo's ";" as it is: the computed columns are the last two.
                lette << celle.value(0) + u' ' + celle.value(celle.size() - 2) + u' ' + celle.value(celle.size() - 1);
            }
            // Checks a whole line for its formats: day/month/year, decimal comma, no padding.
            QCOMPARE(righe[1], QStringLiteral("B;01/01/2006;10;-3,99;3;breve;10;-3"));
        } else if (tipo == 1) {
            // "RIGA" marks the rows among whatever else isql-fb prints. COALESCE is needed because
            // joining a null NOTE would make the whole line of C null. PROGR grows along the work
            // table, so ordering by it gives the same order.
            const QString uscita = isql(m_ditta->db.databaseName, lptest::testPassword(),
                                        QStringLiteral("SET HEADING OFF;\nSELECT 'RIGA ' || CODICE || ' ' || CAST(PROGR AS INTEGER) || ' ' || "
                                                       "CAST(INTERO AS INTEGER) || ' ' || COALESCE(CAST(NOTE AS VARCHAR(40)), '-') "
                                                       "FROM PROCEDURALE ORDER BY PROGR;\nQUIT;\n"));
            for (const QString& r : uscita.split(u'\n'))
                if (r.trimmed().startsWith(QStringLiteral("RIGA ")))
                    lette << r.trimmed().mid(5).section(u' ', 0, 2);
            // The memo is checked apart, with its semicolon, on the row of A.
            QVERIFY2(uscita.contains(QStringLiteral("RIGA A 22 3 uno; due")), qPrintable(uscita));
        } else {
            QString errore;
            const auto fogli = exporttest::leggiFoglio(m_cartella->uscita() + file, &errore);
            QVERIFY2(fogli, qPrintable(errore));
            const exporttest::Foglio& foglio = fogli->front();
            QCOMPARE(int(foglio.righe.size()), 4);
            QCOMPARE(foglio.cella(0, 6).valore.toString(), QStringLiteral("PROGR"));
            QCOMPARE(foglio.cella(0, 7).valore.toString(), QStringLiteral("INTERO"));
            for (int r = 1; r < 4; ++r) {
                // A computed column written as text would read the same, so the type is checked
                // too.
                QCOMPARE(foglio.cella(r, 6).tipo, QStringLiteral("n"));
                lette << foglio.cella(r, 0).valore.toString() + u' ' + numero(foglio.cella(r, 6)) + u' ' +
                             numero(foglio.cella(r, 7));
            }
            // Row 3 is A, the last by date, and column 5 is NOTE.
            QCOMPARE(foglio.cella(3, 5).valore.toString(), QStringLiteral("uno; due"));
        }
        QCOMPARE(lette, Attese);
        // The file must be alone in the folder, with no work file left beside it.
        if (!file.isEmpty())
            QCOMPARE(QDir(m_cartella->uscita()).entryList(QDir::Files), QStringList{file});
    }
};

// The test opens real windows, so it needs the full application object and not the one without a
// GUI.
QTEST_MAIN(TestEsportazioneProcedurale)
#include "tst_esportazioneprocedurale.moc"
