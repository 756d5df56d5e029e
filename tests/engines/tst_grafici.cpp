// The chart templates through the engine's calls, as the chart dialog drives them: every one of
// the twenty-seven templates drawn from the chart table and saved as PNG from the preview; four
// of them compared with golden images; the formulas shown as title and captions; chart tables
// that no chart can show whole (empty values, huge values, 10,000 categories, long labels).

#include "tests/engines/MotoreStampa.h"
#include "tests/support/ModalScript.h"
#include "tests/engines/TabelleStampa.h"

#include "platform/LocalTable.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>
#include <cfloat>

using lptest::MotoreStampa;

namespace {

// A fixed table: six months, the y column and two additional series, as RiempiTabGrafTmp writes it.
QList<QVariantList> tabellaFissa()
{
    const QStringList mesi{"Gennaio", "Febbraio", "Marzo", "Aprile", "Maggio", "Giugno"};
    const QList<QPair<QString, QList<double>>> serie{
        {"PESO", {120, 150, 90, 200, 170, 130}},
        {"NUMEROPELLI", {60, 80, 40, 110, 75, 95}},
        {"PREZZO", {30, 45, 55, 25, 65, 50}},
    };
    QList<QVariantList> righe;
    // Rows come out series by series, so indices 0 to 5 are PESO, 6 to 11 NUMEROPELLI and 12 to 17
    // PREZZO. The tests rely on this: mid(0, 6) leaves PESO alone, and index 14 is PREZZO for
    // Marzo. The two-digit prefix keeps the months in calendar order when sorted as text; without
    // it Aprile would come first.
    for (const auto& [nome, valori] : serie)
        for (int i = 0; i < mesi.size(); ++i)
            righe << QVariantList{QStringLiteral("%1.%2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(mesi[i]), nome,
                                  valori[i]};
    return righe;
}

// Share of pixels whose colour differs by more than the tolerance in some channel.
double differenza(const QImage& a, const QImage& b, int tolleranza)
{
    // Images of unequal size count as wholly different. The loop below also needs this check,
    // since it reads both images with the dimensions of the first.
    if (a.size() != b.size())
        return 1.0;
    // Format_RGB32 stores one QRgb per pixel, which is what lets the scan lines be read through
    // QRgb pointers whatever format the images arrive in.
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    qint64 diversi = 0;
    for (int r = 0; r < x.height(); ++r) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
        // A pixel counts once however many channels differ, and the limit itself still passes: at
        // a tolerance of 48, a difference of 48 is equal and 49 is not.
        for (int c = 0; c < x.width(); ++c)
            if (qAbs(qRed(p[c]) - qRed(q[c])) > tolleranza || qAbs(qGreen(p[c]) - qGreen(q[c])) > tolleranza
                || qAbs(qBlue(p[c]) - qBlue(q[c])) > tolleranza)
                ++diversi;
    }
    // The area must not be 0. The golden test checks that the expected image is not null before it
    // calls this.
    return double(diversi) / double(qint64(x.width()) * x.height());
}

// Pixels that are neither white nor grey: the chart's coloured series.
qint64 pixelColorati(const QImage& img)
{
    const QImage x = img.convertToFormat(QImage::Format_RGB32);
    qint64 n = 0;
    for (int r = 0; r < x.height(); ++r) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        for (int c = 0; c < x.width(); ++c) {
            const int hi = std::max({qRed(p[c]), qGreen(p[c]), qBlue(p[c])});
            const int lo = std::min({qRed(p[c]), qGreen(p[c]), qBlue(p[c])});
            // The spread between the strongest and weakest channel is 0 for any pure grey. For
            // example (200, 180, 170) has a spread of 30 and is skipped, while (200, 120, 60) has
            // 140 and counts.
            if (hi - lo > 40)
                ++n;
        }
    }
    return n;
}

} // namespace

// The tests that draw a chart go the same way: write the chart table, call mostra() to start the
// job, then salva() to press a save button of the preview and get the file back for checking. The
// engine object, the temporary folder and the table path are shared by all tests, so each one
// writes the table it needs and must leave no preview open.
class TestGrafici : public QObject {
    Q_OBJECT

    MotoreStampa m;
    // Holds the chart tables and the files that need not be kept; it goes away with the test
    // object unless LP_TEST_KEEP_FILES is set.
    QTemporaryDir dir;
    QString grafTmp;   // W + "QUERY\RISPTMP\GRAFTMP\GRAFTMP.DB", as the location names it

    // ButtonVisualizzaClick's calls after the table is filled: template, location, the four
    // formulas, the window "STAMPA GRAFICO" at 80, 100, 550 x 350, no wait. Result of the start.
    int mostra(const QString& modello, const QStringList& formule = {"'Senza titolo '", "' '", "' '", "' '"},
               const QString& tabella = QString())
    {
        // A job number of 0 means the template could not be opened. It becomes -1 here, and a
        // refused formula becomes -2, so that a failed comparison with 1 tells which step went
        // wrong.
        const int16_t job = m.apri(modello);
        if (job == 0)
            return -1;
        m.tabella(job, 0, tabella.isEmpty() ? grafTmp : tabella);
        const char* nomi[] = {"Titolo", "DescrizioneX", "DescrizioneY", "DescrizioneZ"};
        // value(i) gives an empty text for an index past the end of the list, so a short list is
        // no error. The UTF-8 bytes are a temporary that lives until SetFormula has returned.
        for (int i = 0; i < 4; ++i)
            if (m.SetFormula(job, nomi[i], formule.value(i).toUtf8().constData()) != 1)
                return -2;
        // The window has to be set before the job starts, because the start is what draws into it.
        m.OutputToWindow(job, "STAMPA GRAFICO", 80, 100, 550, 350, 0, 0);
        const int avvio = m.StartPrintJob(job, 0);
        // The job is closed at once, while the callers go on to look at the preview: the window
        // has to outlive the job that made it.
        m.ClosePrintJob(job);
        return avvio;
    }

    // Presses the named button of the single open preview, waits up to five seconds for the file
    // and closes the preview. Returns the path, or an empty string if the file never appeared.
    // Window pointers the caller took from anteprime() are not to be used after this call.
    QString salva(lptest::ModalScript& sorvegliante, const char* bottone, const QString& percorso)
    {
        // An older file of the same name would satisfy the wait at once, so it goes first;
        // afterwards the file's existence proves that this press wrote it.
        QFile::remove(percorso);
        // The path must be queued before the button is pressed, since the press itself carries no
        // file name.
        sorvegliante.files << percorso;
        // Exactly one preview is required: with a second one left over from another test, the
        // button pressed might belong to the wrong chart. On this early return the window stays
        // open until cleanup().
        const auto finestre = lptest::anteprime();
        if (finestre.size() != 1 || !lptest::premi(finestre.front(), QLatin1String(bottone)))
            return QString();
        (void)QTest::qWaitFor([&] { return QFile::exists(percorso); }, 5000);
        lptest::chiudiAnteprime();
        return QFile::exists(percorso) ? percorso : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m.pronto(), qPrintable(m.errore()));
        QVERIFY(dir.isValid());
        // The folder is removed at the end only when LP_TEST_KEEP_FILES is unset or empty.
        dir.setAutoRemove(qEnvironmentVariableIsEmpty("LP_TEST_KEEP_FILES"));
        // Saving an image does not create missing folders, so the folder for the charts has to
        // exist before the first test.
        QDir().mkpath(QStringLiteral(CHARTS_FOLDER));
        // The location mixes a real folder with backslashes, as a caller would pass it. The engine
        // is given it unchanged, while the tests write the table through a copy with forward
        // slashes.
        grafTmp = dir.path() + QStringLiteral("/lavoro\\QUERY\\RISPTMP\\GRAFTMP\\GRAFTMP.DB");
        QCOMPARE(m.OpenEngine(), 1);
    }

    // Qt Test runs this after every data row, also after a failed check has left the test function
    // early. Without it a leftover preview would make the next salva() fail too.
    void cleanup() { lptest::chiudiAnteprime(); }

    void everyTemplateDrawsItsChart_data()
    {
        QTest::addColumn<QString>("modello");
        // The number after QGr matters: templates beginning with QGr0 are drawn from one series,
        // the others from three. The file name is also the row name, so one template can be run
        // alone.
        for (const char* nome : {"QGr01N.RPT", "QGr01VN.RPT", "QGr02N3.RPT", "QGr02VN3.RPT", "QGr03L.RPT", "QGr03VL.RPT",
                                 "QGr04B3.RPT", "QGr05T.RPT", "QGr11N.RPT", "QGr11VN.RPT", "QGr12N3.RPT", "QGr12VN3.RPT",
                                 "QGr13P.RPT", "QGr13VP.RPT", "QGr14P3.RPT", "QGr14VP3.RPT", "QGr15P.RPT", "QGr15VP.RPT",
                                 "QGr16P3.RPT", "QGr16VP3.RPT", "QGr17L.RPT", "QGr17VL.RPT", "QGr18A.RPT", "QGr18VA.RPT",
                                 "QGr19B.RPT", "QGr20TF.RPT", "QGr21TP.RPT"})
            QTest::newRow(nome) << QString::fromLatin1(nome);
    }
    void everyTemplateDrawsItsChart()
    {
        QFETCH(QString, modello);
        QList<QVariantList> righe = tabellaFissa();
        if (modello.startsWith(QLatin1String("QGr0")))   // the x/y charts: the y column alone
            righe = righe.mid(0, 6);
        // replace() works on a copy, so grafTmp keeps its backslashes for the engine.
        lptest::scriviGrafico(QDir::fromNativeSeparators(QString(grafTmp).replace('\\', '/')), righe);
        // Created before the chart is started, so that the check of its texts at the end covers
        // both the drawing and the saving.
        lptest::ModalScript sorvegliante(lptest::ModalScript::Watching);
        QCOMPARE(mostra(modello, {"'Pelli per mese'", "'Asse X: Mese'", "'Asse Y: Quantità'", "'Asse Z: Colonna'"}), 1);
        const auto finestre = lptest::anteprime();
        QCOMPARE(finestre.size(), 1);
        QCOMPARE(finestre.front()->windowTitle(), QStringLiteral("STAMPA GRAFICO"));
        // geometry() leaves out the window frame and pos() includes it, so the size is that of the
        // inner area and the position that of the frame's corner.
        QCOMPARE(finestre.front()->geometry().size(), QSize(550, 350));
        QCOMPARE(finestre.front()->pos(), QPoint(80, 100));
        {   // the whole chart fills the space of the window
            auto* vista = finestre.front()->findChild<QLabel*>(QStringLiteral("VistaPagina"));
            auto* area = finestre.front()->findChild<QScrollArea*>(QStringLiteral("AreaPagina"));
            QVERIFY(vista && area);
            // The page must fit in both directions but needs to fill only one to more than 90
            // percent, because it keeps its proportions. In a space of 540 x 300 a page of 1067 x
            // 693 shrinks to about 462 x 300: too narrow for the width rule, but full in height.
            auto riempie = [&] {
                const QSize spazio = area->viewport()->size(), pagina = vista->pixmap().size();
                return pagina.width() <= spazio.width() && pagina.height() <= spazio.height()
                       && (pagina.width() > spazio.width() * 0.9 || pagina.height() > spazio.height() * 0.9);
            };
            // Retries while events are processed, as the page may be scaled only after the window
            // has its final layout.
            QTRY_VERIFY(riempie());
        }
        if (!qEnvironmentVariableIsEmpty("LP_TEST_KEEP_FILES"))   // the window as the user sees it
            finestre.front()->grab().save(QStringLiteral(CHARTS_FOLDER "/finestra-") + QFileInfo(modello).completeBaseName()
                                          + ".png");
        // These images go to the charts folder and not to the temporary one, so they can be looked
        // at after the run.
        const QString png = salva(sorvegliante, "ButtonSalvaPng",
                                  QStringLiteral(CHARTS_FOLDER "/") + QFileInfo(modello).completeBaseName() + ".png");
        QVERIFY(!png.isEmpty());
        const QImage img(png);
        // A point is 1/72 inch: 800 * 96 / 72 = 1066.7 and 520 * 96 / 72 = 693.3, rounded to 1067
        // and 693.
        QCOMPARE(img.size(), QSize(1067, 693));   // the chart page, 800 x 520 points, at 96 dpi
        // 1500 is about 0.2 percent of the 739,431 pixels. A page with only axes and black or grey
        // text stays below it, so passing means that a series was really drawn.
        QVERIFY2(pixelColorati(img) > 1500, qPrintable(QString::number(pixelColorati(img))));
        QVERIFY(sorvegliante.texts().isEmpty());
    }

    void goldenImages_data()
    {
        QTest::addColumn<QString>("modello");
        QTest::newRow("bars") << "QGr11N.RPT";
        QTest::newRow("pie") << "QGr05T.RPT";
        QTest::newRow("stacked") << "QGr13P.RPT";
        QTest::newRow("lines") << "QGr17L.RPT";
    }
    void goldenImages()
    {
        QFETCH(QString, modello);
        QList<QVariantList> righe = tabellaFissa();
        // The pie is drawn from PESO alone; the other three templates get all three series.
        if (modello == QLatin1String("QGr05T.RPT"))
            righe = righe.mid(0, 6);
        lptest::scriviGrafico(QDir::fromNativeSeparators(QString(grafTmp).replace('\\', '/')), righe);
        lptest::ModalScript sorvegliante(lptest::ModalScript::Watching);
        QCOMPARE(mostra(modello, {"'Pelli per mese'", "'Asse X: Mese'", "'Asse Y: Quantità'", "' '"}), 1);
        const QString nome = QFileInfo(modello).completeBaseName() + QStringLiteral(".png");
        const QString png = salva(sorvegliante, "ButtonSalvaPng", dir.filePath(nome));
        QVERIFY(!png.isEmpty());
        const QString oro = QStringLiteral(GOLDEN_FOLDER "/") + nome;
        // With LP_UPDATE_GOLDEN set, the new picture replaces the golden one and is then compared
        // with itself, so such a run proves nothing about the drawing. The old file is removed
        // first because QFile::copy does not overwrite.
        if (!qEnvironmentVariableIsEmpty("LP_UPDATE_GOLDEN")) {
            QDir().mkpath(QStringLiteral(GOLDEN_FOLDER));
            QFile::remove(oro);
            QVERIFY(QFile::copy(png, oro));
        }
        // A missing or unreadable golden file gives a null image. It is reported by its path here,
        // as otherwise it would show up only as a difference of 100 percent.
        const QImage atteso(oro);
        QVERIFY2(!atteso.isNull(), qPrintable(oro));
        // Up to 48 steps per channel and fewer than 0.5 percent of the pixels, about 3,700, may
        // differ. This lets small changes in edge smoothing pass, but not a moved or missing bar.
        const double d = differenza(QImage(png), atteso, 48);
        QVERIFY2(d < 0.005, qPrintable(QStringLiteral("%1% of the pixels differ").arg(d * 100)));
    }

    void formulasAreTitleAndCaptions_data()
    {
        QTest::addColumn<QStringList>("formule");
        QTest::addColumn<QStringList>("attesi");
        QTest::addColumn<QStringList>("assenti");
        QTest::newRow("filled") << QStringList{"'Pelli per mese'", "'Asse X: Mese'", "'Asse Y: Peso'", "'Asse Z: Colonne'"}
                                << QStringList{"Pelli per mese", "Asse X: Mese", "Asse Y: Peso", "Asse Z: Colonne"}
                                << QStringList{"Senza titolo"};
        // With blank captions the word Asse must appear nowhere, which shows that the template
        // adds no caption of its own.
        QTest::newRow("empty boxes") << QStringList{"'Senza titolo '", "' '", "' '", "' '"}
                                     << QStringList{"Senza titolo"} << QStringList{"Asse"};
        // The outer pair of apostrophes is removed, a doubled one inside becomes one and a single
        // one stays: 'Asse Y: ''quoted''' turns into Asse Y: 'quoted'.
        QTest::newRow("apostrophes in the texts")
            << QStringList{"'L'anno d'oro'", "'Asse X: Quest''anno'", "'Asse Y: ''quoted'''", "'Asse Z: it's'"}
            << QStringList{"L'anno d'oro", "Asse X: Quest'anno", "Asse Y: 'quoted'", "Asse Z: it's"}
            << QStringList{"Senza titolo"};
    }
    void formulasAreTitleAndCaptions()
    {
        QFETCH(QStringList, formule);
        QFETCH(QStringList, attesi);
        QFETCH(QStringList, assenti);
        lptest::scriviGrafico(QDir::fromNativeSeparators(QString(grafTmp).replace('\\', '/')), tabellaFissa());
        lptest::ModalScript sorvegliante(lptest::ModalScript::Watching);
        QCOMPARE(mostra(QStringLiteral("QGr11N.RPT"), formule), 1);
        const QString pdf = salva(sorvegliante, "ButtonSalvaPdf", dir.filePath(QStringLiteral("formule.pdf")));
        QVERIFY(!pdf.isEmpty());
        // simplified() turns line breaks and runs of spaces into single spaces, so a text that the
        // PDF splits over two lines is still found.
        const QString testo = lptest::testoPdf(pdf).join(QLatin1Char('\n')).simplified();
        for (const QString& a : attesi)
            QVERIFY2(testo.contains(a), qPrintable(a + QStringLiteral(" in: ") + testo));
        for (const QString& a : assenti)
            QVERIFY2(!testo.contains(a), qPrintable(a));
    }

    void formulasTheTemplateHasNotAreRefused()
    {
        // No print is started here, so no preview opens. The calls are tried on one open job, and
        // the refused ones must leave it usable, as the later calls and the final close show.
        const int16_t job = m.apri(QStringLiteral("QGr01N.RPT"));
        QVERIFY(job != 0);
        QCOMPARE(m.SetFormula(job, "Sottotitolo", "'x'"), 0);
        QCOMPARE(m.SetFormula(job, "titolo", "'x'"), 1);   // names regardless of case
        QCOMPARE(m.SetFormula(job, "Titolo", nullptr), 0);
        QCOMPARE(m.SetNthTableLocation(job, 1, nullptr), 0);
        // A valid location, so that the refusal below can only come from the table number.
        const PETableLocation p = MotoreStampa::posizione(grafTmp);
        QCOMPARE(m.SetNthTableLocation(job, 1, &p), 0);   // a chart has table 0 only
        QCOMPARE(m.ClosePrintJob(job), 1);
    }

    void tablesNoChartShowsWholeGiveAChartAndItsNote_data()
    {
        QTest::addColumn<QString>("modello");
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("nota");
        for (const char* modello : {"QGr11N.RPT", "QGr14P3.RPT", "QGr16P3.RPT", "QGr18A.RPT", "QGr17VL.RPT", "QGr21TP.RPT",
                                    "QGr05T.RPT"}) {
            const QString m = QString::fromLatin1(modello);
            QTest::addRow("%s empty table", modello) << m << "vuota" << "Nessun dato da rappresentare";
            // Each row names the template, the case and the note expected in the chart. The count
            // of 3 matches the three values that the test empties.
            QTest::addRow("%s empty values", modello) << m << "null" << "Valori vuoti: 3";
            // three values beyond the limit, and a sum that passes it
            QTest::addRow("%s huge values", modello) << m << "enormi" << "Valori non rappresentabili ignorati: 4";
            QTest::addRow("%s 10000 categories", modello) << m << "diecimila" << "Mostrate le prime 200 categorie di 10000";
            // No note is expected: every text contains the empty string, so this case is decided
            // by the label checks at the end of the test.
            QTest::addRow("%s long labels", modello) << m << "lunghe" << "";
        }
    }
    void tablesNoChartShowsWholeGiveAChartAndItsNote()
    {
        QFETCH(QString, modello);
        QFETCH(QString, caso);
        QFETCH(QString, nota);
        QList<QVariantList> righe;
        // A table without the 20-character limit, as another writer might leave it.
        const QString libera = dir.filePath(QStringLiteral("libera/GRAFTMP.DB"));
        // The case "vuota" matches none of these branches, and its table is written without rows.
        if (caso == QLatin1String("null")) {
            righe = tabellaFissa();
            // One value in each series: PESO and NUMEROPELLI for Febbraio, PREZZO for Marzo.
            for (int i : {1, 7, 14})
                righe[i][2] = QVariant();
        } else if (caso == QLatin1String("enormi")) {
            righe = tabellaFissa();
            righe[2][2] = 1e300;
            righe[8][2] = -DBL_MAX;
            righe[9][2] = 2e15;
            // Each 9e14 is still accepted by itself, but with the 120 already in 01.Gennaio the
            // total passes 1.8e15. That is counted once, giving 4 with the three single values
            // above.
            righe << QVariantList{"01.Gennaio", "PESO", 9e14} << QVariantList{"01.Gennaio", "PESO", 9e14};   // sum too big
        } else if (caso == QLatin1String("diecimila")) {
            // Five digits with leading zeros make text order and number order agree, from 00001 to
            // 10000.
            for (int i = 0; i < 10000; ++i)
                righe << QVariantList{QStringLiteral("%1.Lotto").arg(i + 1, 5, 10, QLatin1Char('0')), "PESO", double(i % 97)};
        } else if (caso == QLatin1String("lunghe")) {
            for (int i = 0; i < 5; ++i)
                righe << QVariantList{QStringLiteral("%1 Fornitore con ragione sociale lunghissima").arg(i),
                                      "UNA COLONNA DAL NOME MOLTO LUNGO", double(10 + i)};
        }
        const bool senzaLimite = caso == QLatin1String("lunghe");
        if (senzaLimite) {
            QDir().mkpath(QFileInfo(libera).path());
            // Written directly through LocalTable, with text fields that state no length, so the
            // full labels reach the engine and the cutting has to happen there.
            lp::LocalTable t(QFileInfo(libera).path(), QStringLiteral("GRAFTMP.DB"));
            t.create({{"Descrizione1", lp::FieldKind::String}, {"Descrizione2", lp::FieldKind::String},
                      {"Valore", lp::FieldKind::Float}});
            for (const auto& r : righe)
                t.append(r);
            // The table is closed before mostra() has the engine read the same file.
            t.close();
        } else {
            lptest::scriviGrafico(QDir::fromNativeSeparators(QString(grafTmp).replace('\\', '/')), righe);
        }
        lptest::ModalScript sorvegliante(lptest::ModalScript::Watching);
        // An empty path makes mostra() fall back to grafTmp.
        QCOMPARE(mostra(modello, {"'Prova'", "' '", "' '", "' '"}, senzaLimite ? libera : QString()), 1);
        QCOMPARE(lptest::anteprime().size(), 1);
        const QString pdf = salva(sorvegliante, "ButtonSalvaPdf", dir.filePath(QStringLiteral("caso.pdf")));
        QVERIFY(!pdf.isEmpty());
        const QString testo = lptest::testoPdf(pdf).join(QLatin1Char('\n'));
        // Only the end of the text goes into the failure message, because a chart of 200
        // categories yields a long one.
        QVERIFY2(testo.contains(nota), qPrintable(testo.right(300)));
        if (senzaLimite) {   // labels of their first 20 characters
            QVERIFY2(testo.contains(QStringLiteral("4 Fornitore con rag")), qPrintable(testo));
            QVERIFY(!testo.contains(QStringLiteral("lunghissima")));
            if (modello != QLatin1String("QGr05T.RPT"))   // one pie names no series
                QVERIFY(testo.contains(QStringLiteral("UNA COLONNA DAL NOME")));
            QVERIFY(!testo.contains(QStringLiteral("MOLTO LUNGO")));
        }
        // What could not be shown is told in the chart itself and must not raise a message that
        // the user has to close.
        QVERIFY(sorvegliante.texts().isEmpty());
    }
};

// QTEST_MAIN creates a QApplication, which the preview windows need. The moc file is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestGrafici)
#include "tst_grafici.moc"
