// The text writer on a statement run afresh writes, byte for byte, the lines its cell rules give
// of the result's own texts: the table of hard values and the lot register in every setting of
// the dialog (free and fixed length, separators of one byte, of a character beyond ASCII and
// none, digit grouping, full memos with and without a tag, rich-text memos, hidden columns, the
// converter's source), each file read back by iconv as Windows-1252.

#include "tests/support/CompanyFixture.h"
#include "tests/support/TabellaValoriDifficili.h"

#include "output/engine/FileTestoEsportazione.h"
#include "output/engine/SorgenteEsportazione.h"
#include "output/model/RigheTestoEsportazione.h"
#include "platform/CodePage.h"
#include "platform/db/Query.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using lp::ImpostazioniEsportazioneTesto;

// Runs one statement twice within one transaction: a SorgenteEsportazione feeds the text writer
// its rows, while an open Query supplies the same rows for building the expected bytes in memory.
// The data table pairs a statement with dialog settings, grouping codes and hidden columns, and
// the one test body handles each combination. File and expectation are compared as raw bytes
// first, then once more after iconv has decoded the file. The metatype declaration lets the
// settings travel through the table's columns and QFETCH.
Q_DECLARE_METATYPE(ImpostazioniEsportazioneTesto)

namespace {

constexpr int Lotti = 300;

// Starts from the struct's defaults and sets five choices, so a table row names just what differs
// from free length without memos, tag or rich-text conversion.
ImpostazioniEsportazioneTesto impostazioni(bool fissa, const QString& separatore, bool memo = false,
                                           const QString& tag = {}, bool rtf = false)
{
    ImpostazioniEsportazioneTesto i;
    i.lunghezzaFissa = fissa;
    i.separatore = separatore;
    i.memoEstesi = memo;
    i.tagRitornoCapo = tag;
    i.rtfInChiaro = rtf;
    return i;
}

// The marker text for an unopenable file keeps it distinct from a file that exists but is empty.
QByteArray contenuto(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(not read)");
}

// The file as iconv reads it from Windows-1252; empty when iconv refuses it.
QByteArray lettoDaIconv(const QString& file)
{
    // Needs an iconv program on the path. Arguments go as a list, without a shell, so the commas
    // that data tags put in file names arrive intact.
    QProcess p;
    p.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"), QStringLiteral("-t"),
                                      QStringLiteral("UTF-8"), file});
    // A program that cannot start, runs past 60 seconds or exits with an error gives an empty
    // array.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QByteArray();
    return p.readAllStandardOutput();
}

} // namespace

// The database and output folder are set up once and shared by the data rows, which only read the
// tables and write a file each.
class TestRigheSorgente : public QObject {
    Q_OBJECT

    std::unique_ptr<lptest::CompanyFixture> m_ditta;
    std::unique_ptr<QTemporaryDir> m_cartella;

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<lptest::CompanyFixture>(0);
        m_ditta->exec(lptest::lottiCampione(Lotti, lptest::CampioneLotti::Completo));
        lptest::creaTabellaValoriDifficili(m_ditta->db);
        // Notes with line breaks, a semicolon, trailing blanks and rich text.
        m_ditta->exec("UPDATE LOTTIPEL SET NOTE = 'prima riga' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'seconda; fine  ' "
                      "WHERE MOD(ID, 7) = 0");
        // Runs after the plain-text update, so a lot whose ID is divisible by both 7 and 11, such
        // as 77, ends up with the rich text.
        m_ditta->exec("UPDATE LOTTIPEL SET NOTE = '{\\rtf1\\ansi una {\\b nota} ricca\\par fine}' WHERE MOD(ID, 11) = 0");
        m_cartella = std::make_unique<QTemporaryDir>();
        // Being set is enough, even to an empty value: the folder then outlives the test and its
        // path is printed.
        if (qEnvironmentVariableIsSet("LP_KEEP")) {
            m_cartella->setAutoRemove(false);
            qInfo("files kept in %s", qPrintable(m_cartella->path()));
        }
    }

    void righeDelleRegole_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<ImpostazioniEsportazioneTesto>("scelte");
        QTest::addColumn<QStringList>("raggruppate");   // NAME:mode
        QTest::addColumn<QStringList>("nascoste");
        const QString difficili = lptest::sqlValoriDifficili();
        // Ordering by ID makes both runs return the lots in the same sequence, which a
        // line-by-line comparison depends on.
        const QString lotti = QStringLiteral("SELECT * FROM LOTTIPEL ORDER BY ID");
        const QStringList doppi{QStringLiteral("DOPPIO:1"), QStringLiteral("SEMPLICE:2")};
        const QStringList prezzi{QStringLiteral("PREZZOACQUISTO:1"), QStringLiteral("SUPERFICIEMEDIA:2")};
        QTest::newRow("hard values, free") << difficili << impostazioni(false, ";") << QStringList{} << QStringList{};
        QTest::newRow("hard values, fixed") << difficili << impostazioni(true, "|") << QStringList{} << QStringList{};
        QTest::newRow("hard values, grouped") << difficili << impostazioni(false, ";") << doppi << QStringList{};
        QTest::newRow("hard values, grouped, fixed") << difficili << impostazioni(true, "|") << doppi << QStringList{};
        QTest::newRow("hard values, full memos and tag")
            << difficili << impostazioni(false, ";", true, "<br>") << QStringList{} << QStringList{};
        // The euro sign is one byte in Windows-1252, 0x80, but three in UTF-8, so a separator
        // written in the wrong encoding changes the bytes.
        QTest::newRow("hard values, euro separator") << difficili << impostazioni(false, QStringLiteral("\u20AC"))
                                                     << QStringList{} << QStringList{};
        QTest::newRow("hard values, no separator, fixed") << difficili << impostazioni(true, QString()) << QStringList{}
                                                          << QStringList{};
        QTest::newRow("hard values, hidden first and last")
            << difficili << impostazioni(false, ";") << QStringList{}
            << QStringList{QStringLiteral("ID"), QStringLiteral("DATI")};
        QTest::newRow("hard values, converter") << difficili << lp::ImpostazioniPerConvertitore(impostazioni(true, "|", true))
                                                << doppi << QStringList{};
        QTest::newRow("lots, free") << lotti << impostazioni(false, ";") << QStringList{} << QStringList{};
        QTest::newRow("lots, fixed, grouped") << lotti << impostazioni(true, "|") << prezzi << QStringList{};
        QTest::newRow("lots, full rich-text memos")
            << lotti << impostazioni(false, ";", true, " / ", true) << prezzi << QStringList{QStringLiteral("NOTE")};
        QTest::newRow("lots, full memos, hidden last") << lotti << impostazioni(true, ";", true) << QStringList{}
                                                       << QStringList{QStringLiteral("NOTE")};
    }

    // The writer's file from the statement run afresh against the lines of the same rules on the
    // texts the result itself gives (its fields' texts, numbers and whole memos).
    void righeDelleRegole()
    {
        QFETCH(QString, sql);
        QFETCH(ImpostazioniEsportazioneTesto, scelte);
        QFETCH(QStringList, raggruppate);
        QFETCH(QStringList, nascoste);
        lp::Transaction tr(&m_ditta->db);
        lp::Query q;
        q.database = &m_ditta->db;
        q.transaction = &tr;
        q.sql = QStringList{sql};
        q.open();
        // One grouping code per result column, 0 unless the row names the column. "DOPPIO:1"
        // splits at the colon and stores 1 at the position given by that field's fieldNo().
        std::vector<int> codici(size_t(q.fieldCount()), 0);
        for (const QString& r : raggruppate)
            codici[size_t(q.fieldByName(r.section(u':', 0, 0))->fieldNo())] = r.section(u':', 1).toInt();

        lp::SorgenteEsportazione sorgente(m_ditta->db, tr, q.sql, codici);
        // Hidden columns stay in the vector with their flag cleared. The value lists below also
        // cover every field, so columns and values keep matching by position.
        std::vector<lp::ColonnaEsportazione> colonne = sorgente.colonne();
        for (lp::ColonnaEsportazione& c : colonne)
            c.visibile = !nascoste.contains(c.nome);
        // The data tag names the file, so "hard values, free" becomes hard_values,_free.txt and
        // kept files do not overwrite each other.
        const QString file = m_cartella->filePath(QStringLiteral("%1.txt").arg(QTest::currentDataTag()).replace(u' ', u'_'));
        const bool memo = scelte.memoEstesi;
        // The writer pulls its rows through this callback, which passes on the memo choice and
        // hands back the result of prossima.
        lp::ScriviTestoEsportazione(file, colonne, false, scelte,
                                    [&](std::vector<lp::ValoreEsportazione>& v) { return sorgente.prossima(v, memo); });

        QByteArray atteso = lp::RigaIntestazioneEsportazione(colonne, scelte);
        int righe = 0;
        for (q.first(); !q.eof(); q.next(), ++righe) {
            std::vector<lp::ValoreEsportazione> valori;
            for (int i = 0; i < q.fieldCount(); ++i) {
                const lp::Field& f = *q.field(i);
                const QVariant valore = f.value();
                lp::ValoreEsportazione v;
                v.testo = f.asString();
                // Nulls and non-numeric fields carry 0.0 as their number; the text is filled in
                // either case.
                v.numero = lp::isNumericKind(f.kind()) && !valore.isNull() ? valore.toDouble() : 0.0;
                // The whole memo is supplied just when the settings ask for it, matching the flag
                // given to prossima.
                if (memo && lp::isBlobKind(f.kind()))
                    v.testoCompleto = v.testo;
                valori.push_back(v);
            }
            atteso += lp::RigaDatiEsportazione(colonne, valori, scelte);
        }
        // Without this, an empty result would compare little more than the header line and still
        // pass.
        QVERIFY(righe > 0);
        const QByteArray scritto = contenuto(file);
        if (scritto != atteso) {
            const QList<QByteArray> a = atteso.split('\n'), s = scritto.split('\n');
            // Stops at the first differing line, so a failure shows that line rather than the
            // whole file. Filling %2 and %3 in one call keeps a percent sequence in the data from
            // being taken for a placeholder.
            for (qsizetype i = 0; i < std::min(a.size(), s.size()); ++i)
                QVERIFY2(a[i] == s[i], qPrintable(QStringLiteral("line %1:\n  written  %2\n  expected %3")
                                                      .arg(i + 1)
                                                      .arg(QString::fromLatin1(s[i]), QString::fromLatin1(a[i]))));
            // Reached when the common lines all agree, so the difference must be in the number of
            // lines.
            QCOMPARE(s.size(), a.size());
        }
        QCOMPARE(lettoDaIconv(file), lp::fromWin1252(atteso).toUtf8());
    }

    void cleanupTestCase()
    {
        // Transactions, queries and sources are local to the test body and already gone here, so
        // nothing still uses the database when the fixture goes.
        m_cartella.reset();
        m_ditta.reset();
    }
};

QTEST_MAIN(TestRigheSorgente)
#include "tst_righesorgente.moc"
