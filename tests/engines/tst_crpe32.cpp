// The print engine through its seven calls, as the program drives it: templates that are not
// templates, the listing template on a page and a line table (saved as PDF from the preview and
// read back), substitute tables, locations that point nowhere, the preview window's pages and zoom.

#include "tests/engines/MotoreStampa.h"
#include "tests/support/ModalScript.h"
#include "tests/engines/TabelleStampa.h"

#include "platform/LocalTable.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>

using lptest::MotoreStampa;

namespace {

// A listing as the program lays it out: header lines, "|" columns, a page of its own each.
QList<QStringList> elenco(int pagine, int righe, const QString& segno)
{
    // Each page gets exactly righe entries as long as righe is 5 or more: five header lines first,
    // then rows. The last entry is then overwritten by the wide line, so with righe = 20 the last
    // ordinary row is "riga 19". Several tests search for that row.
    QList<QStringList> tutte;
    for (int p = 1; p <= pagine; ++p) {
        QStringList pagina{QStringLiteral("ELENCO LOTTI %1").arg(segno), QStringLiteral("Note: città e qualità"),
                           QString(), QStringLiteral("|Lotto     |Descrizione                   |      Peso|"),
                           QString(45, QLatin1Char('-'))};
        for (int r = pagina.size() + 1; r <= righe; ++r)
            pagina << QStringLiteral("|%1|%2|%3|")
                          .arg(QStringLiteral("L%1-%2").arg(p).arg(r), -10)
                          .arg(QStringLiteral("Pelli %1 riga %2").arg(segno).arg(r), -30)
                          .arg(QStringLiteral("%1,50").arg(p * 1000 + r), 10);
        // The widest line a listing stores: 136 characters, cut at the right by the listing.
        pagina.back() = QStringLiteral("|%1|").arg(QStringLiteral("Riga larga %1 ").arg(p).leftJustified(134, QLatin1Char('x')));
        tutte << pagina;
    }
    return tutte;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the test of the same name. The engine handle and the folder are shared by
// all tests, and tables written by one test stay on disk for the next, so tests that need given
// contents write them again first.
class TestCrpe32 : public QObject {
    Q_OBJECT

    MotoreStampa m;
    // Deleted with everything in it when the test object goes, unless initTestCase turns that off.
    QTemporaryDir dir;
    QString W;   // the query window's working directory

    // The path as the engine is given it, with backslashes. Code here that touches the file itself
    // must pass it through nativo() first.
    QString pagine(const QString& nome = QStringLiteral("TESTATT.DB")) const
    {
        return W + QStringLiteral("STAMPE\\TEXT\\TESTATT\\") + nome;
    }
    // The line table that goes with pagine(). A substitute pair needs a name for both.
    QString righe(const QString& nome = QStringLiteral("RIGHET.DB")) const
    {
        return W + QStringLiteral("STAMPE\\TEXT\\RIGHET\\") + nome;
    }
    // The explicit replace is needed because fromNativeSeparators leaves backslashes alone where
    // they are not the system's separator. It works on a copy, since replace changes the string in
    // place. "/tmp/x/lavoro\STAMPE\TEXT" becomes "/tmp/x/lavoro/STAMPE/TEXT".
    QString nativo(const QString& p) const { return QDir::fromNativeSeparators(QString(p).replace('\\', '/')); }

    // Kind 2 print: the calls the program makes, in its order. Returns PEStartPrintJob's result.
    int stampaElenco(const QString& tabellaPagine, const QString& tabellaRighe, int16_t* lavoro = nullptr)
    {
        const int16_t job = m.apri(QStringLiteral("TEXT.rpt"));
        if (lavoro)
            *lavoro = job;
        // The template knows its tables by number: 0 is the page table, 1 the line table. Swapping
        // them would hand the engine a table with the wrong columns.
        m.tabella(job, 0, tabellaPagine);
        m.tabella(job, 1, tabellaRighe);
        m.OutputToWindow(job, "STAMPA QUERY", PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, PE_CW_USEDEFAULT,
                         0, 0);
        // The result is kept before the job is closed, because the close has a result of its own.
        // The job is closed even when the start fails, and an open preview does not depend on it:
        // the tests go on using the window afterwards.
        const int avvio = m.StartPrintJob(job, -1);
        m.ClosePrintJob(job);
        return avvio;
    }

    // Saves the single open preview through its own button and gives back the PDF's text, one
    // string per page. QVERIFY cannot be used in a function that returns a value, so a failure
    // comes back as an empty list, which the callers' checks on pages or text then catch.
    QStringList salvaPdf(lptest::ModalScript& sorvegliante, const QString& nome)
    {
        const QString pdf = dir.filePath(nome);
        // Queued before the button is pressed: the watcher answers the file chooser from this
        // list, and with nothing in it the chooser is cancelled.
        sorvegliante.files << pdf;
        const auto finestre = lptest::anteprime();
        if (finestre.size() != 1 || !lptest::premi(finestre.front(), QStringLiteral("ButtonSalvaPdf")))
            return {};
        // Keeps the event loop running while it waits, for at most five seconds.
        if (!QTest::qWaitFor([&] { return QFile::exists(pdf); }, 5000))
            return {};
        return lptest::testoPdf(pdf);
    }

private slots:
    // If a check in here fails, Qt Test runs none of the tests, so the others may rely on a loaded
    // engine and a valid folder.
    void initTestCase()
    {
        QVERIFY2(m.pronto(), qPrintable(m.errore()));
        QVERIFY(dir.isValid());
        // Setting LP_TEST_KEEP_FILES to any non-empty value keeps the tables and PDFs for
        // inspection.
        dir.setAutoRemove(qEnvironmentVariableIsEmpty("LP_TEST_KEEP_FILES"));
        // Ends in a separator, so names are appended to it directly. The mixed slashes are put
        // right by nativo().
        W = dir.path() + QStringLiteral("/lavoro\\");
        QCOMPARE(m.OpenEngine(), 1);
    }

    // Runs after each test and each data row, failed ones too. Without it a window left open would
    // upset the next test that expects exactly one preview, or none.
    void cleanup() { lptest::chiudiAnteprime(); }

    void filesThatAreNoTemplateGiveNoJob_data()
    {
        QTest::addColumn<QByteArray>("contenuto");   // empty: no file at all
        QTest::addColumn<QString>("nome");
        QTest::newRow("missing") << QByteArray() << "NONCE.rpt";
        QTest::newRow("name box emptied") << QByteArray() << ".rpt";
        // The array holds zero bytes, the first of them at the very start. The length must
        // therefore be passed explicitly: built from the pointer alone, the QByteArray would be
        // empty and the row would turn into another "no file" case. The -1 drops the literal's own
        // terminator.
        static constexpr char binario[] = "\x00\x01\x02\xff\xfe PK\x03\x04";
        QTest::newRow("binary file") << QByteArray(binario, sizeof binario - 1) << "BIN.rpt";
        QTest::newRow("text without signature") << QByteArray("[Modello]\nTipo=Elenco\n") << "TESTO.rpt";
        // The first line and the table section are there, so what sets this row apart is the value
        // of Tipo.
        QTest::newRow("unknown kind") << QByteArray("LOTTIPEL MODELLO DI STAMPA 1\n[Modello]\nTipo=Torta\n[Tabella0]\nNome=X\n")
                                      << "GENERE.rpt";
        QTest::newRow("chart without its columns")
            << QByteArray("LOTTIPEL MODELLO DI STAMPA 1\n[Modello]\nTipo=Grafico\n[Tabella0]\nNome=GRAFTMP\n"
                          "[Grafico]\nGenere=Normale\nOrientamento=Orizzontale\nProfondita=No\n")
            << "COLONNE.rpt";
    }
    void filesThatAreNoTemplateGiveNoJob()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, nome);
        const QString cartella = dir.filePath(QStringLiteral("report"));
        QDir().mkpath(cartella);
        // f is closed at the end of this block, so the contents are on disk before the engine
        // opens the file.
        if (!contenuto.isEmpty()) {
            QFile f(cartella + QLatin1Char('/') + nome);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenuto);
        }
        // Held in a variable because the pointer from constData() is valid only as long as the
        // array it comes from.
        const QByteArray percorso = QFile::encodeName(dir.path() + QStringLiteral("\\report\\") + nome);
        QCOMPARE(m.OpenPrintJob(percorso.constData()), int16_t(0));
        QCOMPARE(m.OpenPrintJob(QFile::encodeName(cartella).constData()), int16_t(0));   // a folder
        QCOMPARE(m.OpenPrintJob(nullptr), int16_t(0));
    }

    // A handle that stands for no job must make every call return 0, whether it is zero, negative
    // or simply a number that was not given out.
    void callsOnNoJobFailQuietly()
    {
        // The record itself is well formed, so the job number is the only reason left to refuse
        // it.
        const PETableLocation p = MotoreStampa::posizione(pagine());
        for (int16_t job : {int16_t(0), int16_t(31000), int16_t(-5)}) {
            QCOMPARE(m.SetNthTableLocation(job, 0, &p), 0);
            QCOMPARE(m.SetFormula(job, "Titolo", "'x'"), 0);
            QCOMPARE(m.OutputToWindow(job, "STAMPA QUERY", 0, 0, 10, 10, 0, 0), 0);
            QCOMPARE(m.StartPrintJob(job, -1), 0);
            QCOMPARE(m.ClosePrintJob(job), 0);
        }
        QVERIFY(lptest::anteprime().isEmpty());
    }

    // One record is accepted first and then spoiled one field at a time, so each refusal can be
    // put down to the last change.
    void malformedLocationRecordsAreRefused()
    {
        const int16_t job = m.apri(QStringLiteral("TEXT.rpt"));
        QVERIFY(job != 0);
        PETableLocation p = MotoreStampa::posizione(pagine());
        QCOMPARE(m.SetNthTableLocation(job, 0, &p), 1);
        QCOMPARE(m.SetNthTableLocation(job, 2, &p), 0);    // the template has tables 0 and 1
        QCOMPARE(m.SetNthTableLocation(job, -1, &p), 0);
        QCOMPARE(m.SetNthTableLocation(job, 0, nullptr), 0);
        p.StructSize = 256;
        QCOMPARE(m.SetNthTableLocation(job, 0, &p), 0);
        // Put back before the next case, otherwise the wrong size would still explain the refusal.
        p.StructSize = PE_SIZEOF_TABLE_LOCATION;
        // Fills the field to its last byte, so the path has no end inside the record.
        std::memset(p.Location, 'A', sizeof p.Location);   // no terminator
        QCOMPARE(m.SetNthTableLocation(job, 0, &p), 0);
        // A zero in the first byte is enough to make the string empty, whatever follows it.
        p.Location[0] = 0;                                  // empty path
        QCOMPARE(m.SetNthTableLocation(job, 1, &p), 0);
        // Refused records leave the job usable: it still closes with 1. The second close returns 0
        // because the handle is spent.
        QCOMPARE(m.ClosePrintJob(job), 1);
        QCOMPARE(m.ClosePrintJob(job), 0);
    }

    void listingPrintsEveryLineOnItsPage()
    {
        const auto attese = elenco(3, 50, QStringLiteral("A"));
        // The files are written through nativo() paths, while the engine gets the same places in
        // backslash form.
        lptest::scriviElenco(nativo(pagine()), nativo(righe()), attese);
        lptest::ModalScript sorvegliante(lptest::ModalScript::Watching);
        QCOMPARE(stampaElenco(pagine(), righe()), 1);
        const auto finestre = lptest::anteprime();
        QCOMPARE(finestre.size(), 1);
        QCOMPARE(finestre.front()->windowTitle(), QStringLiteral("STAMPA QUERY"));
        QCOMPARE(finestre.front()->findChild<QLabel*>(QStringLiteral("LabelPagina"))->text(),
                 QStringLiteral("Pagina 1 di 3"));

        const QStringList testo = salvaPdf(sorvegliante, QStringLiteral("elenco.pdf"));
        QCOMPARE(testo.size(), 3);
        for (int p = 0; p < 3; ++p) {
            // Blank lines are dropped on both sides, since an empty line need not leave a trace in
            // the PDF's text. Of the 50 lines on a page, 49 are compared: only the third is blank.
            QStringList lette = testo[p].split(QLatin1Char('\n'));
            lette.removeAll(QString());
            QStringList attesePagina;
            for (const QString& r : attese[p])
                if (!r.trimmed().isEmpty())
                    attesePagina << r;
            // Must come before the loop below, which uses one index for both lists.
            QCOMPARE(lette.size(), attesePagina.size());
            // The same indentation for every line of the page: the margin.
            const qsizetype rientro = lette.front().size() - lette.front().trimmed().size();
            // The margin is measured once, on the first line, and cut from every line, so a
            // shifted line shows up as a moved bar. The search from column 20 skips the bars at 0
            // and 11: it finds 42 on the header and ordinary rows, and 135 on the wide line.
            for (int r = 0; r < lette.size(); ++r) {
                QCOMPARE(lette[r].mid(rientro).trimmed(), attesePagina[r].trimmed());
                // The columns line up: each "|" where the listing put it.
                if (attesePagina[r].startsWith(QLatin1Char('|')))
                    QCOMPARE(lette[r].mid(rientro).indexOf(QLatin1Char('|'), 20), attesePagina[r].indexOf(QLatin1Char('|'), 20));
            }
        }
        QVERIFY(sorvegliante.texts().isEmpty());
    }

    // Both pairs of tables lie side by side in the same folders and differ in their marker word,
    // so the text shows which pair was read.
    void substituteTablesAreReadWhenTheLocationNamesThem()
    {
        lptest::scriviElenco(nativo(pagine()), nativo(righe()), elenco(1, 20, QStringLiteral("VECCHIO")));
        lptest::scriviElenco(nativo(pagine(QStringLiteral("TESTA01.DB"))), nativo(righe(QStringLiteral("RIGHE01.DB"))),
                             elenco(2, 20, QStringLiteral("NUOVO")));
        lptest::ModalScript sorvegliante(lptest::ModalScript::Watching);
        QCOMPARE(stampaElenco(pagine(QStringLiteral("TESTA01.DB")), righe(QStringLiteral("RIGHE01.DB"))), 1);
        // The listing builder deletes its substitute tables once printed: the window keeps its pages.
        QVERIFY(lp::LocalTable(nativo(W + "STAMPE/TEXT/TESTATT"), "TESTA01.DB").remove());
        // Both tables are gone before the PDF is saved, so its text can only come from pages the
        // preview already holds.
        QVERIFY(lp::LocalTable(nativo(W + "STAMPE/TEXT/RIGHET"), "RIGHE01.DB").remove());
        // Pages are joined by a form feed, so the number of form feeds is one less than the number
        // of pages.
        const QString testo = salvaPdf(sorvegliante, QStringLiteral("sostitutiva.pdf")).join(QLatin1Char('\f'));
        QVERIFY(testo.contains(QStringLiteral("Pelli NUOVO riga 19")));
        QVERIFY(!testo.contains(QStringLiteral("VECCHIO")));
        QCOMPARE(testo.count(QLatin1Char('\f')), 1);   // two pages
    }

    void tablesThatCannotBeReadAreToldNeverShown_data()
    {
        // Relative to W, which the test puts in front. The second column is a fragment looked for
        // inside the message, not the whole text.
        QTest::addColumn<QString>("tabellaPagine");
        QTest::addColumn<QString>("attesa");
        QTest::newRow("missing file") << "STAMPE\\TEXT\\TESTATT\\TESTA07.DB" << "non esiste";
        QTest::newRow("missing folder") << "NOWHERE\\TESTATT.DB" << "non esiste";
        // Qt Test turns these plain literals into QString as UTF-8, so the source has to be saved
        // in that encoding for the accented letter to match.
        QTest::newRow("not a work table") << "STAMPE\\TEXT\\TESTATT\\ALTRO.DB" << "non è una tabella di lavoro";
        QTest::newRow("held by another") << "STAMPE\\TEXT\\TESTATT\\TESTATT.DB" << "in uso";
        QTest::newRow("another table's columns") << "STAMPE\\TEXT\\RIGHET\\GRAF.DB" << "non ha il campo NumeroPagina";
    }
    // All the files are made for every row and only the page table's path changes; the line table
    // is good each time. A failure must give 0, no window and exactly one message.
    void tablesThatCannotBeReadAreToldNeverShown()
    {
        QFETCH(QString, tabellaPagine);
        QFETCH(QString, attesa);
        lptest::scriviElenco(nativo(pagine()), nativo(righe()), elenco(1, 10, QStringLiteral("X")));
        // QFile does not create folders. This one exists because scriviElenco has just written
        // TESTATT.DB there.
        QFile altro(nativo(W + "STAMPE/TEXT/TESTATT/ALTRO.DB"));
        QVERIFY(altro.open(QIODevice::WriteOnly));
        altro.write("not a table at all");
        altro.close();
        // A real table with other columns, so this row gets past the file checks and fails on the
        // missing field.
        lptest::scriviGrafico(nativo(W + "STAMPE/TEXT/RIGHET/GRAF.DB"), {{"a", "b", 1.0}});
        // Declared at function level so that the exclusive hold of the "held by another" row lasts
        // through the print. It comes after scriviElenco, which has to write the same file.
        lp::LocalTable tenuta(nativo(W + "STAMPE/TEXT/TESTATT"), QStringLiteral("TESTATT.DB"));
        if (QTest::currentDataTag() == QLatin1String("held by another"))
            QVERIFY(tenuta.openExclusive());

        lptest::ModalScript sorvegliante(lptest::ModalScript::Watching);
        QCOMPARE(stampaElenco(W + tabellaPagine, righe()), 0);
        QVERIFY(lptest::anteprime().isEmpty());
        QCOMPARE(sorvegliante.texts().size(), 1);
        QVERIFY2(sorvegliante.texts().front().contains(attesa), qPrintable(sorvegliante.texts().front()));
    }

    // Only table 1 is given a place. The start must fail and the message must name the other table
    // by its number and its name in the template.
    void aTableWithoutLocationIsTold()
    {
        const int16_t job = m.apri(QStringLiteral("TEXT.rpt"));
        m.tabella(job, 1, righe());
        m.OutputToWindow(job, "STAMPA QUERY", PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, 0, 0);
        lptest::ModalScript sorvegliante(lptest::ModalScript::Watching);
        QCOMPARE(m.StartPrintJob(job, -1), 0);
        m.ClosePrintJob(job);
        QCOMPARE(sorvegliante.texts().size(), 1);
        QVERIFY(sorvegliante.texts().front().contains(QStringLiteral("tabella 0 (TESTATT)")));
    }

    void previewPagesAndZoom()
    {
        lptest::scriviElenco(nativo(pagine()), nativo(righe()), elenco(3, 30, QStringLiteral("Z")));
        // Becomes the preview's parent, and a QWidget deletes its children. If a check fails
        // halfway, the preview goes with it when the function returns.
        QWidget genitore;
        genitore.resize(400, 300);
        genitore.show();
        const int16_t job = m.apri(QStringLiteral("text.RPT"));   // the name as the user typed it
        QVERIFY(job != 0);
        m.tabella(job, 0, pagine());
        m.tabella(job, 1, righe());
        m.OutputToWindow(job, "STAMPA QUERY", PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, 0,
                         uintptr_t(genitore.winId()));
        QCOMPARE(m.StartPrintJob(job, 0), 1);
        QCOMPARE(m.ClosePrintJob(job), 1);
        const auto finestre = lptest::anteprime();
        QCOMPARE(finestre.size(), 1);
        QWidget* f = finestre.front();
        QCOMPARE(f->parentWidget(), &genitore);   // a window of the program's window
        auto* etichetta = f->findChild<QLabel*>(QStringLiteral("LabelPagina"));
        QVERIFY(!f->findChild<QWidget*>(QStringLiteral("ButtonSalvaPng")));   // images for charts only

        // premi() returning false is the expected result here: on page 1 there is no page to go
        // back to. The same holds for the last-page button once page 3 is shown.
        QVERIFY(!lptest::premi(f, QStringLiteral("ButtonPaginaPrecedente")));
        QVERIFY(lptest::premi(f, QStringLiteral("ButtonPaginaSuccessiva")));
        QCOMPARE(etichetta->text(), QStringLiteral("Pagina 2 di 3"));
        // Keys and buttons must move the same page counter, so the test alternates them: button to
        // 2, PageDown to 3, Ctrl+Home back to 1.
        QTest::keyClick(f, Qt::Key_PageDown);
        QCOMPARE(etichetta->text(), QStringLiteral("Pagina 3 di 3"));
        QVERIFY(!lptest::premi(f, QStringLiteral("ButtonUltimaPagina")));
        QTest::keyClick(f, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(etichetta->text(), QStringLiteral("Pagina 1 di 3"));

        auto* zoom = f->findChild<QComboBox*>(QStringLiteral("ComboZoom"));
        auto* vista = f->findChild<QLabel*>(QStringLiteral("VistaPagina"));
        zoom->setCurrentIndex(zoom->findText(QStringLiteral("100%")));
        const int cento = vista->pixmap().width();
        // 841.89 is the long side of A4 in points, 72 to the inch. At 96 dpi that gives 1122.52,
        // rounded to 1123 pixels; one pixel is allowed for rounding.
        QVERIFY(qAbs(cento - qRound(841.89 * f->logicalDpiY() / 72.0)) <= 1);   // A4 landscape at its size
        zoom->setCurrentIndex(zoom->findText(QStringLiteral("200%")));
        // Doubling cento also doubles its rounding: at 96 dpi 2 * 1123 is 2246, while the true
        // double rounds to 2245. Hence two pixels of tolerance.
        QVERIFY(qAbs(vista->pixmap().width() - 2 * cento) <= 2);
        // One step down the zoom list from 200%.
        QTest::keyClick(f, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(zoom->currentText(), QStringLiteral("150%"));
        zoom->setCurrentIndex(0);   // the whole page in the window
        QVERIFY(vista->pixmap().width() <= f->width());
        QVERIFY(vista->pixmap().height() <= f->height());
        QVERIFY(lptest::premi(f, QStringLiteral("ButtonChiudi")));
        // Retried while events are processed, since the window need not be gone the moment the
        // button returns.
        QTRY_VERIFY(lptest::anteprime().isEmpty());
    }

    // Where the engine decides, the preview is centred on the program's window and kept whole on
    // the screen, however near an edge that window is; a position the program gives is kept.
    void previewWhereTheEngineDecidesStaysOnTheScreen_data()
    {
        // Percentages for x and y: 0 is the left or top edge, 100 the right or bottom one.
        QTest::addColumn<QPoint>("angolo");   // the program's window, as a fraction of the free room
        QTest::newRow("centre") << QPoint(50, 50);
        QTest::newRow("top left") << QPoint(0, 0);
        QTest::newRow("bottom right") << QPoint(100, 100);
        QTest::newRow("top right") << QPoint(100, 0);
        QTest::newRow("bottom left") << QPoint(0, 100);
    }
    void previewWhereTheEngineDecidesStaysOnTheScreen()
    {
        QFETCH(QPoint, angolo);
        lptest::scriviElenco(nativo(pagine()), nativo(righe()), elenco(1, 10, QStringLiteral("S")));
        const QRect schermo = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget genitore;
        genitore.resize(200, 150);
        // The free room is the screen less the window's own size. On a screen 1920 wide, 50 gives
        // 1720 * 50 / 100 = 860 and 100 gives 1720, where the 200 pixel window ends at the right
        // edge.
        genitore.move(schermo.left() + (schermo.width() - 200) * angolo.x() / 100,
                      schermo.top() + (schermo.height() - 150) * angolo.y() / 100);
        genitore.show();
        const int16_t job = m.apri(QStringLiteral("TEXT.rpt"));
        QVERIFY(job != 0);
        m.tabella(job, 0, pagine());
        m.tabella(job, 1, righe());
        m.OutputToWindow(job, "STAMPA QUERY", PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, 0,
                         uintptr_t(genitore.winId()));
        QCOMPARE(m.StartPrintJob(job, 0), 1);
        QCOMPARE(m.ClosePrintJob(job), 1);
        const auto finestre = lptest::anteprime();
        QCOMPARE(finestre.size(), 1);
        // The frame is included, so the title bar and borders must be on the screen too.
        const QRect anteprima = finestre.front()->frameGeometry();
        QVERIFY2(schermo.contains(anteprima), qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                                                             .arg(anteprima.x()).arg(anteprima.y())
                                                             .arg(anteprima.width()).arg(anteprima.height())
                                                             .arg(schermo.width()).arg(schermo.height())));
        // cleanup() runs only after the whole function, so the first preview is closed here to
        // keep the later count at one.
        lptest::chiudiAnteprime();

        // A place the program chooses is the program's.
        const int16_t secondo = m.apri(QStringLiteral("TEXT.rpt"));
        m.tabella(secondo, 0, pagine());
        m.tabella(secondo, 1, righe());
        m.OutputToWindow(secondo, "STAMPA QUERY", 80, 100, 550, 350, 0, 0);
        QCOMPARE(m.StartPrintJob(secondo, 0), 1);
        QCOMPARE(m.ClosePrintJob(secondo), 1);
        const auto altre = lptest::anteprime();
        QCOMPARE(altre.size(), 1);
        QCOMPARE(altre.front()->frameGeometry().topLeft(), QPoint(80, 100));   // the outer corner, as on Windows
        // The size asked for is a lower bound in each direction: with a minimum hint of 600x200
        // the expected size is 600x350. size() leaves out the frame, while the corner checked
        // above includes it.
        const QSize minima = altre.front()->minimumSizeHint().expandedTo(QSize(550, 350));
        QCOMPARE(altre.front()->size(), minima);
    }

    // The watcher answers the print dialog with a file name, so the printed pages can be read back
    // like a saved PDF.
    void printingGoesThroughThePrintDialog()
    {
        lptest::scriviElenco(nativo(pagine()), nativo(righe()), elenco(2, 20, QStringLiteral("STAMPATO")));
        lptest::ModalScript sorvegliante(lptest::ModalScript::Watching);
        QCOMPARE(stampaElenco(pagine(), righe()), 1);
        const QString pdf = dir.filePath(QStringLiteral("stampante.pdf"));
        // Set before the button is pressed, because the dialog is answered while it is open.
        sorvegliante.printFile = pdf;
        QVERIFY(lptest::premi(lptest::anteprime().front(), QStringLiteral("ButtonStampa")));
        QTRY_VERIFY(QFile::exists(pdf));
        QCOMPARE(sorvegliante.dialogs(), QStringList{QStringLiteral("DialogoStampa")});
        const QStringList testo = lptest::testoPdf(pdf);
        QCOMPARE(testo.size(), 2);
        // The last ordinary row of page 2, so the second page was printed to its end.
        QVERIFY(testo[1].contains(QStringLiteral("Pelli STAMPATO riga 19")));
        QVERIFY(sorvegliante.texts().isEmpty());
    }

    void saveChooserCancelledWritesNothing()
    {
        lptest::scriviElenco(nativo(pagine()), nativo(righe()), elenco(1, 10, QStringLiteral("C")));
        lptest::ModalScript sorvegliante(lptest::ModalScript::Watching);   // no file to give: the chooser is cancelled
        QCOMPARE(stampaElenco(pagine(), righe()), 1);
        QVERIFY(lptest::premi(lptest::anteprime().front(), QStringLiteral("ButtonSalvaPdf")));
        QTRY_COMPARE(sorvegliante.dialogs(), QStringList{QStringLiteral("DialogoSalvaFile")});
        QVERIFY(sorvegliante.texts().isEmpty());
        // Cancelling the chooser leaves the preview open.
        QCOMPARE(lptest::anteprime().size(), 1);
    }

    void savingWhereNoFileCanBeWrittenIsTold()
    {
        lptest::scriviElenco(nativo(pagine()), nativo(righe()), elenco(1, 10, QStringLiteral("C")));
        lptest::ModalScript sorvegliante(lptest::ModalScript::Watching);
        // The parent folders do not exist, so the file cannot be created. The message is expected
        // once, after the chooser has been answered.
        sorvegliante.files << dir.filePath(QStringLiteral("no/such/folder/x.pdf"));
        QCOMPARE(stampaElenco(pagine(), righe()), 1);
        QVERIFY(lptest::premi(lptest::anteprime().front(), QStringLiteral("ButtonSalvaPdf")));
        QTRY_COMPARE(sorvegliante.texts().size(), 1);
        QVERIFY2(sorvegliante.texts().front().startsWith(QStringLiteral("Impossibile scrivere il file")),
                 qPrintable(sorvegliante.texts().front()));
    }

    // Has to stay the last test: m is let go at its start, and the tests above all work through m.
    void previewOutlivesTheProgramsHandleOnTheEngine()
    {
        // Last of all: the test's own handle goes first, so that the engine's last handle is let go.
        m.scarica();
        lptest::scriviElenco(nativo(pagine()), nativo(righe()), elenco(2, 10, QStringLiteral("D")));
        {
            // The calls are spelled out here because stampaElenco() works on m. The inner block
            // destroys this handle before the window is used, so the page and close buttons below
            // work only if the engine's code stays loaded for the open preview.
            MotoreStampa altro;   // a handle of its own, let go while the window is open
            QVERIFY(altro.pronto());
            const int16_t job = altro.apri(QStringLiteral("TEXT.rpt"));
            altro.tabella(job, 0, pagine());
            altro.tabella(job, 1, righe());
            altro.OutputToWindow(job, "STAMPA QUERY", PE_CW_USEDEFAULT, PE_CW_USEDEFAULT, PE_CW_USEDEFAULT,
                                 PE_CW_USEDEFAULT, 0, 0);
            QCOMPARE(altro.StartPrintJob(job, -1), 1);
            QCOMPARE(altro.ClosePrintJob(job), 1);
        }
        // value(0) gives a null pointer on an empty list, where front() would not be allowed, so a
        // missing window is reported by the check below.
        QWidget* f = lptest::anteprime().value(0);
        QVERIFY(f);
        QVERIFY(lptest::premi(f, QStringLiteral("ButtonPaginaSuccessiva")));
        QCOMPARE(f->findChild<QLabel*>(QStringLiteral("LabelPagina"))->text(), QStringLiteral("Pagina 2 di 2"));
        QVERIFY(lptest::premi(f, QStringLiteral("ButtonChiudi")));
        QTRY_VERIFY(lptest::anteprime().isEmpty());
    }
};

// Supplies main() with the application object that the widgets need. The class has Q_OBJECT in a
// .cpp file, so its moc output must be included after it.
QTEST_MAIN(TestCrpe32)
#include "tst_crpe32.moc"
