// The statements of the query builder run by the query engine on a company database, their rows
// compared with the rows isql-fb gives for the SQL the query means: plain texts with apostrophes
// and the suite's "´", values extracted and counted, a conditions-first join in a side-by-side
// query, a memo's text, a binary blob, and tables and fields with names of 31 characters.

#include "tests/support/CompanyFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDatabase.h"

#include "platform/CodePage.h"
#include "platform/db/Table.h"
#include "query/engine/ConnessioneQuery.h"
#include "query/engine/EsecuzioneAffiancata.h"
#include "query/engine/MotoreQuery.h"
#include "query/engine/RiscritturaInterrogazione.h"
#include "query/model/BloccoQuery.h"
#include "query/model/QueryAffiancate.h"
#include "query/model/TabelleCollegate.h"
#include "query/ui/AvvisiQuery.h"
#include "query/ui/TIBAggForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtTest>

using namespace query;

// Runs interrogation rows through the query engine and checks what comes out against two
// references. Each case holds the rows, the SQL they mean and a fixed list of result lines.
// confronta gives the rows to a fresh Sessione, which runs the engine and writes the result as
// lines beginning "R|", while righeIsql brings the SQL's output to the same form. Both lists are
// sorted, so row order is not tested, but a missing or repeated row is. The cases share one
// company database, filled in initTestCase. The declaration below lets interrogation rows be a
// column of a test's data table.
Q_DECLARE_METATYPE(query::RigheInterrogazione)

namespace {

// Built from its code point, so it does not depend on the encoding of this source. In Windows-1252
// it is the single byte B4, so the script written for isql-fb can carry it.
const QString acuto = QString(QChar(0x00B4));

// Names of 31 characters, the longest the server allows.
const QString T31 = QStringLiteral("FORNITORI_ESTERI_DELLA_CONCERIA");
const QString K31 = QStringLiteral("CODICE_DEL_FORNITORE_ESTERO_XYZ");
const QString D31 = QStringLiteral("DESCRIZIONE_FORNITORE_ESTERO_AB");
const QString Z31 = QStringLiteral("NAZIONE_DEL_FORNITORE_ESTERO_XY");
const QString N31 = QStringLiteral("NAZIONI_DEI_FORNITORI_ESTERI_XY");
const QString C31 = QStringLiteral("CODICE_NAZIONE_ESTERA_LUNGO_XYZ");
const QString E31 = QStringLiteral("DESCRIZIONE_NAZIONE_ESTERA_LUNG");

// 1,024 characters made only of apostrophes, "%", "_" and ")".
QString testoCattivo()
{
    // The index steps through the first five characters over and over: i = 4 gives 28 + 0 = 28, 28
    // % 6 = 4, and i = 5 gives 35 + 1 = 36, 36 % 6 = 0. The text is therefore "'%_)'" repeated,
    // with two apostrophes side by side wherever one repeat meets the next. One character is added
    // per turn, so the length is exactly 1,024.
    const QString pezzi = QStringLiteral("'%_)''");
    QString t;
    for (int i = 0; t.size() < 1024; ++i)
        t += pezzi.at((i * 7 + i / 5) % pezzi.size());
    return t;
}

// The rows of a SELECT whose one column starts with "R|", as isql-fb gives them, sorted. The script
// is read from a file, in the databases' code page, so that "´" reaches the server as it is.
QStringList righeIsql(const QString& database, const QString& select)
{
    // The file must outlive the process that reads it: closing it flushes the text and keeps the
    // name, and the destructor removes it at the end of the function.
    QTemporaryFile script;
    if (!script.open())
        return {QStringLiteral("script not written")};
    script.write(lp::toWin1252(QStringLiteral("SET HEADING OFF;\n") + select + QStringLiteral(";\n")));
    script.close();
    QProcess p;
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"),
                                        QStringLiteral("-password"), lptest::testPassword(), QStringLiteral("-i"),
                                        script.fileName(), database});
    // Failures come back as a line of the list, not as an empty list. An empty list would equal
    // the result of a case that expects no rows, whereas this text matches no line beginning "R|"
    // and shows up in the failed comparison.
    if (!p.waitForFinished(60000))
        return {QStringLiteral("isql-fb did not end")};
    QStringList righe;
    const QByteArray errori = p.readAllStandardError();
    // Anything on the error channel becomes a line too, so a statement the server refuses cannot
    // pass as one that found nothing.
    if (!errori.trimmed().isEmpty())
        righe << QStringLiteral("isql-fb: ") + lp::fromWin1252(errori).trimmed();
    // Only lines with the "R|" mark are kept, which drops blank lines. A row whose concatenation
    // is null is dropped as well, since in SQL 'R|' || NULL is NULL; the SQL of the cases wraps
    // columns that may be null in COALESCE for that reason.
    for (const QString& r : lp::fromWin1252(p.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (r.trimmed().startsWith(QLatin1String("R|")))
            righe << r.trimmed();
    righe.sort();
    return righe;
}

// The grid's table that the query window is opened on.
class TabellaDellaGriglia : public lp::Table {
public:
    // Only the name is set, the table is not opened here; ConnessioneQuery receives it as the
    // table the query starts from.
    explicit TabellaDellaGriglia(const QString& nome) { tableName = nome; }
};

// The query window's engine on a table of the company database: its private connection, the
// interrogation table, the result and a working folder.
class Sessione {
public:
    // The engine is built on the connection's database and table, on intTmp and on risultato.
    // Tests therefore put rows into intTmp, run the engine and read risultato from this same
    // object. The slash is added because QTemporaryDir::path() ends without one.
    Sessione(const lp::Database& ditta, const QString& tabella)
        : m_origine(tabella), m_connessione(ditta, m_origine),
          motore(m_connessione.database(), intTmp, m_connessione.tabella(), risultato, m_lavoro.path() + QLatin1Char('/'),
                 QString(), QStringLiteral("ALFA"))
    {
        intTmp.Riempi({});
    }

    // Writes the rows into the interrogation table and runs them as the window does, its messages
    // shown as the window shows them.
    bool esegui(const RigheInterrogazione& righe, bool affiancata = false)
    {
        // Replaces the rows left by an earlier call, so each run sees only the rows passed to it.
        SostituisciRighe(intTmp, righe);
        // Set on every run, in both directions: a plain query clears the function that a
        // side-by-side query may have left behind.
        motore.eseguiAffiancata =
            affiancata ? std::function<EsitoQuery(MotoreQuery&, bool)>(EseguiAffiancata) : nullptr;
        const EsitoQuery esito = motore.EseguiInterrogazione(false);
        // The outcome's warnings are shown before the return, so that a MessageRecorder in the
        // calling test can catch them even when the run succeeds.
        MostraAvvisiQuery(esito, nullptr);
        return esito.riuscita;
    }

    // Every row of the result: "R|" and its values joined by "|", a null as "<null>"; sorted.
    QStringList righe()
    {
        QStringList esito;
        const int n = risultato.recordCount();
        for (int i = 0; i < n; ++i) {
            // A null gets a visible mark, so it differs from an empty text; the intended SQL
            // writes the same "<null>" through COALESCE. Values are trimmed because righeIsql
            // trims its lines, and padding would otherwise make equal rows differ.
            QStringList valori;
            for (int k = 0; k < risultato.fieldCount(); ++k)
                valori << (risultato.isNullAt(i, k) ? QStringLiteral("<null>") : risultato.valueAt(i, k).toString().trimmed());
            esito << QStringLiteral("R|") + valori.join(QLatin1Char('|'));
        }
        esito.sort();
        return esito;
    }

    lp::Table& tabella() { return m_connessione.tabella(); }

private:
    // The order of the members is the order of construction and must stay: m_connessione is built
    // from m_origine, and motore, built from all the others, comes last. Destruction runs the
    // other way, so the engine goes before the connection and the folder it was given.
    QTemporaryDir m_lavoro;
    TabellaDellaGriglia m_origine;
    ConnessioneQuery m_connessione;

public:
    TabellaInterrogazione intTmp;
    RisultatoQuery risultato;
    MotoreQuery motore;
};

// Numbers the rows from 1 in list order, replacing whatever number they had. Cases can then write
// 0 in each row: three rows written with 0 come back as 1, 2 and 3.
RigheInterrogazione numerate(RigheInterrogazione righe)
{
    int n = 0;
    for (RigaInterrogazione& r : righe)
        r.Numero = ++n;
    return righe;
}

// The two lists must be different objects, because a container may not be given a range of its own
// elements to insert. Calls that extend a list with RigheJoin pass a new list built from it.
void aggiungi(RigheInterrogazione& righe, const RigheInterrogazione& altre) { righe.insert(righe.end(), altre.begin(), altre.end()); }

// The condition of the last row of that name.
void condizioneDellUltima(RigheInterrogazione& righe, const QString& nome, const QString& condizione)
{
    // Searches from the end, because a side-by-side copy repeats the names of the first block.
    // After the copy is added, the last "A.CITTA" is the copy's, and the first block keeps its own
    // condition.
    for (auto r = righe.rbegin(); r != righe.rend(); ++r)
        if (r->Nome == nome) {
            r->Condizione = condizione;
            return;
        }
    // QFAIL records the failure and leaves only this helper; the calling function goes on with its
    // rows unchanged.
    QFAIL(qPrintable(QStringLiteral("no row ") + nome));
}

} // namespace

// Qt Test runs a function once for each row added by the function of the same name ending in
// _data. Every run opens a Sessione of its own, so no interrogation rows pass from one case to the
// next, while the tables are created and filled only in initTestCase.
class TestQueryStatements : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that the database is made in initTestCase, where a failure is reported
    // and stops the run, and not while the test object is constructed.
    std::unique_ptr<lptest::CompanyFixture> m_ditta;
    QString database() const { return m_ditta->file().databaseName(); }

    // Runs the rows on the table and compares the result with isql-fb's rows of the intended SQL
    // and with the rows expected.
    void confronta(const QString& tabella, const RigheInterrogazione& righe, bool affiancata, const QString& intesa,
                   const QStringList& attese)
    {
        // Declared before the session, so that it already records when the session is opened and
        // the query run.
        lptest::MessageRecorder messaggi;
        Sessione s(m_ditta->db, tabella);
        // On failure the generated statement is printed, which tells a wrong statement from wrong
        // rows. As the checks return from this helper alone, the tests call it as their last step.
        QVERIFY2(s.esegui(righe, affiancata), qPrintable(s.risultato.sql.join(QLatin1Char('\n'))));
        QVERIFY(messaggi.records().isEmpty());
        QVERIFY(s.risultato.active());
        const QStringList nostre = s.righe();
        // Two comparisons with different uses: isql-fb shows that the engine's statement means the
        // same as the intended SQL, and the fixed list catches a case where both agree on wrong
        // rows, such as none at all.
        QCOMPARE(nostre, righeIsql(database(), intesa));
        // Cases list their rows in whatever order reads best, so they are sorted here like the
        // other two lists.
        QStringList ordinate = attese;
        ordinate.sort();
        QCOMPARE(nostre, ordinate);
    }

private slots:
    void initTestCase()
    {
        // The cases with long names prove something only at the full length. A name edited down to
        // 30 characters would still run, but would no longer test the limit.
        QCOMPARE(T31.size(), 31);
        for (const QString& n : {K31, D31, Z31, N31, C31, E31})
            QCOMPARE(n.size(), 31);
        m_ditta = std::make_unique<lptest::CompanyFixture>(0);
        // Many expected rows hang on gaps in this data: lot 4 names supplier F9, which no table
        // holds, lot 7 has neither loader nor supplier, F4 has no RAGSOC in FORNITO and no country
        // in the long-named table. isql-fb reads through a connection of its own, so the rows must
        // be committed before the first comparison. A new lot changes the counts, sums and joins
        // expected below.
        const QStringList righe{
            "INSERT INTO LOTTIPEL (ID, CARICATORE, DATAARRIVO, STATUS, NUMEROPELLI, CODICEFORNITORE) VALUES "
            "(1, 'D''AMICO PELLI', '2023-03-01', 'CHIUSO', 100, 'F1')",
            "INSERT INTO LOTTIPEL (ID, CARICATORE, DATAARRIVO, STATUS, NUMEROPELLI, CODICEFORNITORE) VALUES "
            "(2, 'd" + acuto + "amico', '2023-03-20', 'CHIUSO', 50, 'F2')",
            "INSERT INTO LOTTIPEL (ID, CARICATORE, DATAARRIVO, STATUS, NUMEROPELLI, CODICEFORNITORE) VALUES "
            "(3, 'DAMICO', '2024-01-05', 'IN ARRIVO', 70, 'F1')",
            "INSERT INTO LOTTIPEL (ID, CARICATORE, DATAARRIVO, STATUS, NUMEROPELLI, CODICEFORNITORE) VALUES "
            "(4, 'ROSSI', '2024-03-10', 'CHIUSO', 30, 'F9')",
            "INSERT INTO LOTTIPEL (ID, CARICATORE, DATAARRIVO, STATUS, NUMEROPELLI, CODICEFORNITORE) VALUES "
            "(5, 'L''AQUILA', '2024-03-11', 'IN ARRIVO', 20, 'F2')",
            "INSERT INTO LOTTIPEL (ID, CARICATORE, DATAARRIVO, STATUS, NUMEROPELLI, CODICEFORNITORE) VALUES "
            "(6, 'zzz%'') OR (1=1)', '2024-05-01', 'CHIUSO', 10, 'F4')",
            "INSERT INTO LOTTIPEL (ID, CARICATORE, DATAARRIVO, STATUS, NUMEROPELLI, CODICEFORNITORE) VALUES "
            "(7, NULL, '2024-05-02', 'CHIUSO', 5, NULL)",
            "INSERT INTO FORNITO (CODICE, RAGSOC, CITTA) VALUES ('F1', 'Conceria Rossi S.p.A.', 'Arzignano')",
            "INSERT INTO FORNITO (CODICE, RAGSOC, CITTA) VALUES ('F2', 'pelli s.p.a. di D" + acuto + "Amico', 'Santa Croce')",
            "INSERT INTO FORNITO (CODICE, RAGSOC, CITTA) VALUES ('F3', 'spa bianchi', 'ARZIGNANO')",
            "INSERT INTO FORNITO (CODICE, RAGSOC, CITTA) VALUES ('F4', NULL, 'Vicenza')",
            "CREATE TABLE CAMPIONI (CODICE VARCHAR(5) NOT NULL, FOTO BLOB SUB_TYPE 0)",
            "INSERT INTO CAMPIONI VALUES ('C1', 'PELLE ROSSO SCURO')",
            "INSERT INTO CAMPIONI VALUES ('C2', 'pelle rosso chiaro')",
            "INSERT INTO CAMPIONI VALUES ('C3', NULL)",
            QStringLiteral("CREATE TABLE %1 (%2 VARCHAR(10) NOT NULL, %3 VARCHAR(40), %4 VARCHAR(5))").arg(T31, K31, D31, Z31),
            QStringLiteral("CREATE TABLE %1 (%2 VARCHAR(5) NOT NULL, %3 VARCHAR(40))").arg(N31, C31, E31),
            QStringLiteral("INSERT INTO %1 VALUES ('F1', 'Rossi esteri', 'BR')").arg(T31),
            QStringLiteral("INSERT INTO %1 VALUES ('F2', 'Bianchi esteri', 'AR')").arg(T31),
            QStringLiteral("INSERT INTO %1 VALUES ('F4', 'Verdi esteri', NULL)").arg(T31),
            QStringLiteral("INSERT INTO %1 VALUES ('BR', 'Brasile')").arg(N31),
            QStringLiteral("INSERT INTO %1 VALUES ('AR', 'Argentina')").arg(N31),
        };
        for (const QString& r : righe)
            m_ditta->exec(r);
    }

    // The sessions are local to the tests, so none is still open when the database is released.
    void cleanupTestCase() { m_ditta.reset(); }

    // A plain text on a text field: the lots whose loader contains it, ignoring letter case, an
    // apostrophe standing for the suite's "´" as well. Text that closes the literal stays text.
    void plainText_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("intesa");
        QTest::addColumn<QStringList>("attese");
        // Lot 3, "DAMICO", must stay out: the apostrophe may stand for "´" but not for nothing.
        // The search for "amico" further down finds it together with lots 1 and 2.
        const QString dAmico = QStringLiteral("UPPER(CARICATORE) LIKE '%D''AMICO%' OR UPPER(CARICATORE) LIKE '%D") + acuto
                             + QStringLiteral("AMICO%'");
        QTest::newRow("an apostrophe") << "D'AMICO" << dAmico << QStringList{"R|1", "R|2"};
        QTest::newRow("the suite's acute accent") << "d" + acuto + "amico" << dAmico << QStringList{"R|1", "R|2"};
        QTest::newRow("an apostrophe alone")
            << "'" << "CARICATORE LIKE '%''%' OR CARICATORE LIKE '%" + acuto + "%'" << QStringList{"R|1", "R|2", "R|5", "R|6"};
        QTest::newRow("no apostrophe") << "amico" << "UPPER(CARICATORE) LIKE '%AMICO%'" << QStringList{"R|1", "R|2", "R|3"};
        // If the text ended the literal, its (1=1) would bring back every lot. As plain text it
        // matches none, since lot 6 holds only its beginning, "zzz%') OR (1=1)"; the next case
        // searches for just that part and finds lot 6.
        QTest::newRow("a text that would close the literal")
            << "zzz%') OR (1=1) OR ('a' like 'a" << "UPPER(CARICATORE) LIKE '%ZZZ%'') OR (1=1) OR (''A'' LIKE ''A%'"
            << QStringList{};
        QTest::newRow("the same, stored")
            << "zzz%') OR (1=1)" << "UPPER(CARICATORE) LIKE '%ZZZ%'') OR (1=1)%'" << QStringList{"R|6"};
        // The intended SQL needs each apostrophe doubled. The text holds 204 repeats of five
        // characters with two apostrophes each, and one more in the last four, 409 in all, so this
        // literal has 1,433 characters. No loader is expected to match; the case shows that such a
        // statement still runs.
        QString doppio = testoCattivo();
        doppio.replace(QLatin1Char('\''), QStringLiteral("''"));
        QTest::newRow("1,024 apostrophes, %, _ and )")
            << testoCattivo() << "CARICATORE LIKE '%" + doppio + "%'" << QStringList{};
    }

    void plainText()
    {
        QFETCH(QString, testo);
        QFETCH(QString, intesa);
        QFETCH(QStringList, attese);
        // The 1 makes ID a column of the result; CARICATORE, with 0, only carries the condition,
        // so each line holds the ID alone.
        confronta(QStringLiteral("LOTTIPEL"), numerate({{0, "ID", 1, ""}, {0, "CARICATORE", 0, testo}}), false,
                  QStringLiteral("SELECT 'R|' || ID FROM LOTTIPEL WHERE ") + intesa, attese);
    }

    // Lots per year or month: the extracted value with a count or a sum, grouped by it.
    void extractedAndCounted_data()
    {
        QTest::addColumn<RigheInterrogazione>("righe");
        QTest::addColumn<QString>("intesa");
        QTest::addColumn<QStringList>("attese");
        // Both rows have 0, yet each gives a column because its condition is an expression with a
        // name. Columns follow the order of the rows, count first: lots 1 and 2 give "R|2|2023",
        // lots 3 to 7 give "R|5|2024".
        QTest::newRow("lots per year, no shown field")
            << numerate({{0, "ID", 0, "(CALC (COUNT(ID)) AS N)"}, {0, "DATAARRIVO", 0, "(EXTRACT (YEAR from DATAARRIVO)) AS Anno"}})
            << "SELECT 'R|' || COUNT(*) || '|' || EXTRACT(YEAR FROM DATAARRIVO) FROM LOTTIPEL GROUP BY EXTRACT(YEAR FROM DATAARRIVO)"
            << QStringList{"R|2|2023", "R|5|2024"};
        // The month is taken without its year, so March joins lots of 2023 and 2024: for CHIUSO
        // 100 + 50 + 30 = 180 hides. May gives 10 + 5 = 15.
        QTest::newRow("hides per status and month")
            << numerate({{0, "STATUS", 1, ""}, {0, "DATAARRIVO", 0, "(EXTRACT (MONTH from DATAARRIVO)) AS Mese"},
                         {0, "NUMEROPELLI", 0, "(CALC (SUM(NUMEROPELLI)) AS PELLI)"}})
            << "SELECT 'R|' || STATUS || '|' || EXTRACT(MONTH FROM DATAARRIVO) || '|' || SUM(NUMEROPELLI) FROM LOTTIPEL "
               "GROUP BY STATUS, EXTRACT(MONTH FROM DATAARRIVO)"
            << QStringList{"R|CHIUSO|3|180", "R|CHIUSO|5|15", "R|IN ARRIVO|1|70", "R|IN ARRIVO|3|20"};
    }

    void extractedAndCounted()
    {
        QFETCH(RigheInterrogazione, righe);
        QFETCH(QString, intesa);
        QFETCH(QStringList, attese);
        confronta(QStringLiteral("LOTTIPEL"), righe, false, intesa, attese);
    }

    // A locked query joined "Left (con condizioni prima)" with a side-by-side copy: every segment
    // keeps its city condition in the join, so every lot comes out of each segment.
    void sideBySideConditionsFirst()
    {
        RigheInterrogazione righe{{1, "ID", 1, ""}};
        aggiungi(righe, RigheJoin(righe, QStringLiteral("FORNITO"), ModoJoin::LeftCondizioniPrima,
                                  {{QStringLiteral("CODICEFORNITORE"), QStringLiteral("CODICE")}}, {QStringLiteral("CITTA")}));
        // This condition must be set before the copy is made; afterwards the last "A.CITTA" would
        // be the one in the copy.
        condizioneDellUltima(righe, QStringLiteral("A.CITTA"), QStringLiteral("arzignano"));
        const auto affiancate = AggiungiUnioneQuery(MettiBloccoSemplice(righe), QStringLiteral("LOTTIPEL"));
        QVERIFY(affiancate);
        RigheInterrogazione conCopia = *affiancate;
        condizioneDellUltima(conCopia, QStringLiteral("A.CITTA"), QStringLiteral("santa"));
        // The city test stands in the ON part, not in a WHERE, so a lot without a matching
        // supplier stays with a null city. Each segment gives 7 rows, 14 together. UNION merges
        // equal rows, and lots 4, 6 and 7 are null in both segments, which leaves 11.
        const QString segmento = QStringLiteral("SELECT 'R|' || L.ID || '|' || COALESCE(F.CITTA, '<null>') FROM LOTTIPEL L "
                                                "LEFT JOIN FORNITO F ON F.CODICE = L.CODICEFORNITORE AND UPPER(F.CITTA) LIKE '%1'");
        confronta(QStringLiteral("LOTTIPEL"), conCopia, true,
                  segmento.arg(QStringLiteral("%ARZIGNANO%")) + QStringLiteral(" UNION ") + segmento.arg(QStringLiteral("%SANTA%")),
                  {"R|1|Arzignano", "R|3|Arzignano", "R|2|Santa Croce", "R|5|Santa Croce", "R|1|<null>", "R|2|<null>",
                   "R|3|<null>", "R|4|<null>", "R|5|<null>", "R|6|<null>", "R|7|<null>"});
    }

    // A memo's plain text ignores letter case whatever it holds; on a binary blob the server's
    // UPPER leaves the bytes as they are, so the text is found where it is stored in capitals.
    void memoAndBlob_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<RigheInterrogazione>("righe");
        QTest::addColumn<QString>("intesa");
        QTest::addColumn<QStringList>("attese");
        // The points count as text: F1 and F2 hold "s.p.a." in some mix of capitals, while F3,
        // "spa bianchi", does not match, nor does F4, whose RAGSOC is null.
        QTest::newRow("memo with points")
            << "FORNITO" << numerate({{0, "CODICE", 1, ""}, {0, "RAGSOC", 0, "s.p.a."}})
            << "SELECT 'R|' || CODICE FROM FORNITO WHERE UPPER(RAGSOC) LIKE '%S.P.A.%'" << QStringList{"R|F1", "R|F2"};
        // F2 is stored with "´", so it is found only through the second form of the search.
        QTest::newRow("memo with an apostrophe")
            << "FORNITO" << numerate({{0, "CODICE", 1, ""}, {0, "RAGSOC", 0, "d'amico"}})
            << "SELECT 'R|' || CODICE FROM FORNITO WHERE UPPER(RAGSOC) LIKE '%D''AMICO%' OR UPPER(RAGSOC) LIKE '%D" + acuto + "AMICO%'"
            << QStringList{"R|F2"};
        // The text is searched as "ROSSO" against unchanged bytes: C1 holds it in capitals, C2
        // holds "rosso" and is left out, and C3 is null.
        QTest::newRow("binary blob")
            << "CAMPIONI" << numerate({{0, "CODICE", 1, ""}, {0, "FOTO", 0, "rosso"}})
            << "SELECT 'R|' || CODICE FROM CAMPIONI WHERE FOTO LIKE '%ROSSO%'" << QStringList{"R|C1"};
    }

    void memoAndBlob()
    {
        QFETCH(QString, tabella);
        QFETCH(RigheInterrogazione, righe);
        QFETCH(QString, intesa);
        QFETCH(QStringList, attese);
        confronta(tabella, righe, false, intesa, attese);
    }

    // Tables and fields of 31 characters joined, linked through a joined field, and copied side by
    // side: the interrogation table keeps every name whole and the statements run.
    void namesOf31Characters_data()
    {
        QTest::addColumn<QString>("tabella");
        QTest::addColumn<RigheInterrogazione>("righe");
        QTest::addColumn<bool>("affiancata");
        QTest::addColumn<QString>("intesa");
        QTest::addColumn<QStringList>("attese");

        RigheInterrogazione join{{1, "ID", 1, ""}, {2, "CODICEFORNITORE", 0, ""}};
        aggiungi(join, RigheJoin(join, T31, ModoJoin::Left, {{QStringLiteral("CODICEFORNITORE"), K31}}, {D31, Z31}));
        // The link starts from "A." and a name of 31 characters, 33 in all, so a place sized for
        // the bare name would cut it.
        aggiungi(join, RigheJoin(join, N31, ModoJoin::Left, {{"A." + Z31, C31}}, {E31}));
        // Lot 6 shows a chain that breaks halfway: supplier F4 is found but has no country, so
        // only the second join is null. Lots 4 and 7 find no supplier, and all three joined
        // columns are null.
        QTest::newRow("two joins, the second linked to a joined field")
            << "LOTTIPEL" << join << false
            << QStringLiteral("SELECT 'R|' || L.ID || '|' || COALESCE(A.%2, '<null>') || '|' || COALESCE(A.%3, '<null>') || '|' || "
                              "COALESCE(B.%6, '<null>') FROM LOTTIPEL L LEFT JOIN %1 A ON A.%4 = L.CODICEFORNITORE "
                              "LEFT JOIN %5 B ON B.%7 = A.%3")
                   .arg(T31, D31, Z31, K31, N31, E31, C31)
            << QStringList{"R|1|Rossi esteri|BR|Brasile", "R|2|Bianchi esteri|AR|Argentina", "R|3|Rossi esteri|BR|Brasile",
                           "R|4|<null>|<null>|<null>", "R|5|Bianchi esteri|AR|Argentina", "R|6|Verdi esteri|<null>|<null>",
                           "R|7|<null>|<null>|<null>"};

        RigheInterrogazione principale{{1, K31, 1, ""}, {2, D31, 0, ""}, {3, Z31, 0, "BR"}};
        aggiungi(principale, RigheJoin(principale, N31, ModoJoin::Left, {{Z31, C31}}, {E31}));
        RigheInterrogazione copie = *AggiungiUnioneQuery(MettiBloccoSemplice(principale), T31);
        // A condition in parentheses is meant as SQL, unlike the plain "BR" of the first block,
        // which means "contains BR". The rows of the join carry the prefix "B.", so the last row
        // named just Z31 is the copy's own field.
        condizioneDellUltima(copie, Z31, QStringLiteral("(%1 IS NULL)").arg(Z31));
        // One SELECT with OR stands for the two segments, as no supplier meets both conditions.
        // F2, with country AR, meets neither. In the format text "%BR%" stays as it is, because
        // QString::arg replaces only "%" followed by a number.
        QTest::newRow("a main table of 31 characters copied side by side")
            << T31 << copie << true
            << QStringLiteral("SELECT 'R|' || T.%2 || '|' || COALESCE(B.%4, '<null>') FROM %1 T LEFT JOIN %3 B ON B.%5 = T.%6 "
                              "WHERE T.%6 LIKE '%BR%' OR T.%6 IS NULL")
                   .arg(T31, K31, N31, E31, C31, Z31)
            << QStringList{"R|F1|Brasile", "R|F4|<null>"};
    }

    void namesOf31Characters()
    {
        QFETCH(QString, tabella);
        QFETCH(RigheInterrogazione, righe);
        QFETCH(bool, affiancata);
        QFETCH(QString, intesa);
        QFETCH(QStringList, attese);
        {
            // Reads the rows back before running them, so a shortened name is reported as such and
            // not as a failing statement. The block closes this session before confronta opens its
            // own.
            Sessione s(m_ditta->db, tabella);
            SostituisciRighe(s.intTmp, righe);
            QCOMPARE(s.intTmp.Righe(), righe);
        }
        confronta(tabella, righe, affiancata, intesa, attese);
    }

    // "Aggiungi tabella" links a joined field of 31 characters ("A." and the name) whole.
    void joinDialogLinksLongNames()
    {
        lptest::MessageRecorder messaggi;
        Sessione s(m_ditta->db, QStringLiteral("LOTTIPEL"));
        RigheInterrogazione righe{{1, "ID", 1, ""}, {2, "CODICEFORNITORE", 0, ""}};
        aggiungi(righe, RigheJoin(righe, T31, ModoJoin::Left, {{QStringLiteral("CODICEFORNITORE"), K31}}, {Z31}));
        SostituisciRighe(s.intTmp, righe);
        ModificaInternaInCorso interna(s.intTmp);
        TIBAggForm dialogo(QStringLiteral("ALFA"), s.tabella(), s.intTmp);
        // The dialog has to be shown, because a child widget counts as visible only when its
        // window is.
        dialogo.show();
        // The table name comes first: the join panel is checked and its fields are chosen for the
        // table named here.
        dialogo.EditNomeTabella->setText(N31);
        QVERIFY(dialogo.PanelJoin->isVisible());
        // findText gives -1 for a name that is not in the list, and that index clears the choice.
        // A shortened name would thus leave no link and change the rows compared at the end.
        dialogo.ComboCampiPrincipale->setCurrentIndex(dialogo.ComboCampiPrincipale->findText("A." + Z31));
        dialogo.ComboCampiCollegata->setCurrentIndex(dialogo.ComboCampiCollegata->findText(C31));
        QTest::mouseClick(dialogo.ButtonAggiungiAllaTabella, Qt::LeftButton);
        QTest::mouseClick(dialogo.ButtonSelezionaTutto, Qt::LeftButton);
        QTest::mouseClick(dialogo.ButtonRiporta, Qt::LeftButton);
        QVERIFY(messaggi.records().isEmpty());
        // Only the added rows are compared. The first join took numbers 3 to 5, so these start at
        // 6 and the new table gets the letter B. C31 appears twice: in row 7 as the link to "A."
        // and Z31, and in row 8 as a shown field, since all fields were selected.
        const RigheInterrogazione scritte = s.intTmp.Righe();
        QCOMPARE(RigheInterrogazione(scritte.begin() + qsizetype(righe.size()), scritte.end()),
                 (RigheInterrogazione{{6, N31 + " = B", 9, ""}, {7, "B." + C31, 8, "A." + Z31}, {8, "B." + C31, 1, ""},
                                      {9, "B." + E31, 1, ""}}));
    }
};

// This form of main creates the application object that the dialog's widgets need.
QTEST_MAIN(TestQueryStatements)
#include "tst_querystatements.moc"
