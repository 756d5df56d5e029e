// Every kind of export of a query result, from F8 on the lot list through "&Esporta", once on the
// company database opened by the embedded engine and once behind the Firebird server: the text
// file (CSV and fixed-length), the database table ("Tabella Interbase"), the older and the newer
// spreadsheet ("Excel", "Excel X") and the CSV converted to a spreadsheet ("Excel L"). What was
// written is read back by readers we did not write (iconv, isql-fb, xlrd, openpyxl) and compared
// value by value with what isql-fb reads from the database.

#include "tests/exportlibs/LetturaFoglio.h"
#include "tests/percorsi/Comandi.h"
#include "tests/percorsi/DittaPercorsi.h"
#include "tests/percorsi/FinestraQuery.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QtTest>
#include <algorithm>

using lptest::FinestraLotti;
using lptest::ModalScript;
using percorsi::clic;
using percorsi::digita;
using percorsi::FinestraQuery;

namespace {

// The order matters: the helpers below take position 3 as the date and position 5 as the price,
// the SELECT lists the columns in the same order, and the titles of the files are compared with
// this list as it stands.
const QStringList kCampi{"ID", "NUMEROCONTRATTO", "NUMEROLOTTO", "DATAARRIVO", "NUMEROPELLI", "PREZZOACQUISTO"};

// The lots exported, one text per row in the shape the readers' cells are brought to: the id,
// the texts, the date as yyyy-mm-dd, the hides, the price in cents.
QStringList attesi(const percorsi::Ditta& d)
{
    // In SQL a single NULL would turn the whole concatenation into NULL and lose the row, hence a
    // COALESCE on each column that may be empty. A price of 12.50 becomes 1250, which avoids
    // comparing decimals written in different ways. The limit on the id must stay equal to the one
    // typed into the query window.
    return d.righe(QStringLiteral(
        "SELECT ID || '|' || COALESCE(NUMEROCONTRATTO, '') || '|' || COALESCE(NUMEROLOTTO, '') || '|' || "
        "COALESCE(CAST(DATAARRIVO AS VARCHAR(10)), '') || '|' || COALESCE(NUMEROPELLI, '') || '|' || "
        "COALESCE(CAST(PREZZOACQUISTO * 100 AS INTEGER), '') FROM LOTTIPEL WHERE ID <= 12 ORDER BY ID"));
}

// Compares the ids as numbers, as ORDER BY ID does; as texts, "10|..." would come before "2|...".
bool perId(const QString& a, const QString& b) { return a.section(u'|', 0, 0).toInt() < b.section(u'|', 0, 0).toInt(); }

// A row of cells of the text file brought to the shape above.
QString daTesto(const QStringList& celle)
{
    // A row with the wrong number of cells becomes a text that can't equal an expected row, so the
    // comparison fails and shows it. It also keeps the indexes 3 and 5 below within the list.
    if (celle.size() != kCampi.size())
        return QStringLiteral("<%1 cells: %2>").arg(celle.size()).arg(celle.join(u'|'));
    QStringList c;
    for (const QString& cella : celle)
        c << cella.trimmed();
    // 05/03/2024 becomes 2024-03-05. A text that isn't such a date is kept as it is, so an empty
    // date stays empty and a malformed one shows up in the comparison.
    const QDate data = QDate::fromString(c[3], QStringLiteral("dd/MM/yyyy"));
    c[3] = data.isValid() ? data.toString(Qt::ISODate) : c[3];
    // An empty price stays empty and is not taken for 0. Rounding absorbs the binary error of the
    // multiplication, so 12.5 gives 1250.
    c[5] = c[5].isEmpty() ? QString() : QString::number(qRound64(percorsi::numero(c[5]) * 100));
    return c.join(u'|');
}

// Does for a spreadsheet cell what daTesto does for a text row, but goes by the type the reader
// reports and not by the look of the text.
QString daCella(const exporttest::Cella& c, int colonna)
{
    // A cell without a type counts as empty, which matches the empty text the SELECT gives for
    // NULL.
    if (c.tipo.isEmpty())
        return QString();
    // The first ten characters are the date: 2024-03-05T00:00:00 is cut to 2024-03-05.
    if (c.tipo == QLatin1String("d"))
        return c.valore.toString().left(10);
    // Only the price column is scaled to cents; in the others 7.0 simply becomes "7".
    if (c.tipo == QLatin1String("n"))
        return colonna == 5 ? QString::number(qRound64(c.valore.toDouble() * 100)) : QString::number(qRound64(c.valore.toDouble()));
    return c.valore.toString();
}

// Reads the file as Windows-1252 and returns its text. When the program is absent, too slow or
// fails, the result is a marker without a line end, so the caller's check on the final line end
// fails and prints it.
QString iconv(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("WINDOWS-1252"), QStringLiteral("-t"),
                                      QStringLiteral("UTF-8"), file});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<iconv failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Each row runs the same path: the company is prepared, the expected rows are read from its
// database, the query window exports the first lots, and the result is read back according to its
// kind. Whatever the kind, the rows are brought to the one text shape of attesi(), so a single
// comparison at the end serves them all.
class TestPercorsiEsporta : public QObject {
    Q_OBJECT

private slots:
    void ogniEsportazione_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("voce");        // the export kind's item in the dialog
        QTest::addColumn<bool>("fissa");
        QTest::addColumn<QString>("nome");        // typed in "Nome del File" / "Nome Tabella"
        QTest::addColumn<QString>("scritto");     // the file written, or the table
        QTest::addColumn<QString>("messaggio");
        const QString fatto = QStringLiteral("Plain: EXPORT SU FILE TERMINATO !!!");
        const QString excel = QStringLiteral("Plain: EXPORT SU FILE EXCEL TERMINATO !!!");
        // Six kinds for each of the two ways to open the database, twelve rows in all.
        for (bool server : {false, true}) {
            const char* modo = server ? "server" : "incorporato";
            QTest::addRow("%s, CSV", modo) << server << "Formato Testo" << false << "LOTTI.CSV" << "LOTTI.CSV" << fatto;
            QTest::addRow("%s, testo a lunghezza fissa", modo) << server << "Formato Testo" << true << "LOTTI.TXT" << "LOTTI.TXT" << fatto;
            QTest::addRow("%s, Tabella Interbase", modo)
                << server << "Tabella Interbase" << false << "ESPORTATI" << "ESPORTATI"
                << "Plain: EXPORT SU TABELLA IN FORMATO INTERBASE TERMINATO !!!";
            QTest::addRow("%s, Excel", modo) << server << "Excel" << false << "LOTTI.xls" << "LOTTI.xls" << excel;
            QTest::addRow("%s, Excel X", modo) << server << "Excel X" << false << "LOTTI.xlsx" << "LOTTI.xlsx" << excel;
            // The one kind whose typed name differs from the file written: LOTTI.xlsx is typed and
            // LOTTI.xls is read back. Its closing message is also an information box, where the
            // others show a plain one.
            QTest::addRow("%s, Excel L", modo)
                << server << "Excel L" << false << "LOTTI.xlsx" << "LOTTI.xls"
                << "Information: EXPORT SU FILE EXCEL TERMINATO !!!";
        }
    }
    void ogniEsportazione()
    {
        QFETCH(QString, voce);
        QFETCH(bool, fissa);
        QFETCH(QString, nome);
        QFETCH(QString, scritto);
        QFETCH(QString, messaggio);
        PERCORSI_DITTA(ditta);
        // Text files and the table need neither reader, so their rows run even where these are
        // missing.
        if (scritto.endsWith(QLatin1String(".xls")) || scritto.endsWith(QLatin1String(".xlsx")))
            if (!exporttest::lettoreDisponibile(scritto))
                QSKIP("the reader of this format (python3-xlrd, python3-openpyxl) is not installed");
        // Both special characters lie outside ASCII but exist in Windows-1252, so a wrong
        // conversion changes the row. The accent is not the SQL quote and needs no doubling. The
        // update has to come before the expected rows are read.
        ditta.esegui(QString::fromUtf8("UPDATE LOTTIPEL SET NUMEROCONTRATTO = 'Citt\u00E0 d\u00B4Arno' WHERE ID = 2;"));
        const QStringList righeAttese = attesi(ditta);
        // Guards against a comparison that would pass on an empty or nearly empty result.
        QVERIFY(righeAttese.size() >= 10);
        // Shows that the second row is the altered lot and that the reading side itself returns
        // the accents intact.
        QVERIFY2(righeAttese.at(1).contains(QString::fromUtf8("Citt\u00E0 d\u00B4Arno")), qPrintable(righeAttese.at(1)));
        const QString uscita = ditta.cartella() + QStringLiteral("/esportati/");
        QVERIFY(QDir().mkpath(uscita));

        ModalScript m(ModalScript::Watching);
        FinestraLotti lotti = ditta.apri(1, 401);
        QVERIFY(lotti.finestra);
        QStringList scatole;
        // Runs inside the click on ButtonEsporta, with the dialog open; the click returns only
        // after OKBtn has done its work.
        m.on(QStringLiteral("QIBEspForm"), [&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Esporta - Ditta: ALFA"));
            clic(m, percorsi::bottoneDi(&d, voce));
            auto* percorso = d.findChild<QLineEdit*>(QStringLiteral("EditPercorso"));
            // The path box is not enabled for every kind, and the handler types only where a user
            // could.
            if (percorso->isEnabled())
                digita(percorso, uscita);
            digita(d.findChild<QLineEdit*>(QStringLiteral("EditNomeFile")), nome);
            if (fissa)
                clic(m, d.findChild<QAbstractButton*>(QStringLiteral("ButtonLunghezzaFissa")));
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("OKBtn")));
        });
        QVERIFY(percorsi::conQuery(m, lotti, [&](FinestraQuery& q) {
            q.mostraSolo(m, kCampi);
            q.scrivi(QStringLiteral("ID"), QStringLiteral("(ID <= 12)"));
            QVERIFY2(q.esegui(m), qPrintable(m.boxes().join(u'\n')));
            // Without this the boxes of the query would be counted with the export's closing
            // message.
            m.clear();
            clic(m, q.bottone("ButtonEsporta"));
            scatole = m.boxes();
            // The result must still be on view after the export, and ready to be exported again.
            QVERIFY(q.vistaRisultato());
            QVERIFY(q.bottone("ButtonEsporta")->isEnabled());
        }));
        QVERIFY(lotti.finestra->close());
        QCOMPARE(scatole, QStringList{messaggio});

        QStringList letti;
        // There is no limit on the id here: a row beyond the selected lots that had reached the
        // table would make the lists differ.
        if (voce == QLatin1String("Tabella Interbase")) {
            letti = ditta.righe(QStringLiteral(
                "SELECT ID || '|' || COALESCE(NUMEROCONTRATTO, '') || '|' || COALESCE(NUMEROLOTTO, '') || '|' || "
                "COALESCE(CAST(DATAARRIVO AS VARCHAR(10)), '') || '|' || COALESCE(NUMEROPELLI, '') || '|' || "
                "COALESCE(CAST(PREZZOACQUISTO * 100 AS INTEGER), '') FROM %1 ORDER BY ID").arg(scritto));
        } else if (voce == QLatin1String("Formato Testo")) {
            const QString testo = iconv(uscita + scritto);
            // The last line must be closed too. Splitting "a\r\nb\r\n" gives "a", "b" and an empty
            // text, and this check is what makes it right to drop the last piece.
            QVERIFY2(testo.endsWith(QLatin1String("\r\n")), qPrintable(testo));
            QStringList linee = testo.split(QStringLiteral("\r\n"));
            linee.removeLast();
            QVERIFY(!linee.isEmpty());
            // The fixed-length file still carries a bar between its padded columns, so both
            // layouts can be split the same way.
            const QString separatore = fissa ? QStringLiteral("|") : QStringLiteral(";");
            const QString intestazione = linee.takeFirst();
            QStringList titoli;
            for (const QString& t : intestazione.split(separatore))
                titoli << t.trimmed();
            QCOMPARE(titoli, kCampi);
            if (fissa) {
                // Every cell padded to its column's width.
                for (const QString& l : linee)
                    QCOMPARE(l.size(), intestazione.size());
            }
            for (const QString& l : linee)
                letti << daTesto(l.split(separatore));
        } else {
            QString errore;
            const auto fogli = exporttest::leggiFoglio(uscita + scritto, &errore);
            QVERIFY2(fogli.has_value(), qPrintable(errore));
            // The whole result belongs on a single sheet, whose first row holds the titles in
            // bold.
            QCOMPARE(fogli->size(), size_t(1));
            const exporttest::Foglio& foglio = fogli->front();
            QVERIFY(!foglio.righe.empty());
            QStringList titoli;
            for (size_t c = 0; c < foglio.righe[0].size(); ++c) {
                titoli << foglio.cella(0, int(c)).valore.toString();
                QVERIFY(foglio.cella(0, int(c)).grassetto);
            }
            QCOMPARE(titoli, kCampi);
            for (size_t r = 1; r < foglio.righe.size(); ++r) {
                QStringList celle;
                for (int c = 0; c < kCampi.size(); ++c)
                    celle << daCella(foglio.cella(int(r), c), c);
                letti << celle.join(u'|');
            }
            // Numbers and dates are typed cells.
            QCOMPARE(foglio.cella(1, 0).tipo, QStringLiteral("n"));
            // An empty cell has no type, so this holds only if the first lot exported has a date,
            // and the next line only if it has a price.
            QCOMPARE(foglio.cella(1, 3).tipo, QStringLiteral("d"));
            QCOMPARE(foglio.cella(1, 5).tipo, QStringLiteral("n"));
        }
        // The order of the export is not under test, so it is brought to that of the expected
        // rows. A row written twice survives the sort and fails the comparison.
        std::stable_sort(letti.begin(), letti.end(), perId);
        QCOMPARE(letti, righeAttese);
        // The CSV from which the spreadsheet was converted must not be left in the user's folder.
        if (voce == QLatin1String("Excel L"))
            QVERIFY(!QFile::exists(uscita + QStringLiteral("LOTTI.csv")));
    }
};

QTEST_MAIN(TestPercorsiEsporta)
#include "tst_percorsiesporta.moc"
