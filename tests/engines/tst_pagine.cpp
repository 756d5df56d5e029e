// The page primitives on each target: the same page as PDF (text kept as text, each page its
// own size) and as PNG (one file per page, the primitives where the page puts them), and
// targets that cannot be written.

#include "engines/pages/PittorePagina.h"
#include "engines/pages/RendererImmagine.h"
#include "engines/pages/RendererPdf.h"
#include "engines/pages/RendererSchermo.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace pagine;

namespace {

// Builds the two-page document that the tests below render. The first page is A4 landscape and
// holds one of each primitive at a fixed place, the second is portrait with a single line of text.
// The checks depend on these coordinates, so moving an element means changing the pixels and
// strings the tests expect.
Documento prova()
{
    Documento d;
    d.titolo = QStringLiteral("Prova");
    Pagina prima;
    prima.dimensione = a4Orizzontale();
    Testo t;
    t.riquadro = QRectF(72, 72, 400, 20);
    // The bars and the accented letter must come back unchanged from the PDF, so this string
    // checks spacing and encoding together.
    t.testo = QStringLiteral("|Lotto 1|Città|");
    t.carattere.fisso = true;
    t.carattere.famiglia = QStringLiteral("DejaVu Sans Mono");
    prima.elementi.emplace_back(t);
    // A copy, so it keeps the fixed font of the first text; only the box, the words and the
    // alignment change.
    Testo destra = t;
    destra.riquadro = QRectF(72, 100, 400, 20);
    destra.testo = QStringLiteral("a destra");
    destra.allineamento = Allineamento::Destra;
    prima.elementi.emplace_back(destra);
    prima.elementi.emplace_back(Linea{QPointF(72, 130), QPointF(472, 130), 1.0, Qt::black});
    // The box spans x 72 to 144 and y 144 to 216, which puts its centre at (108, 180), the point
    // the PNG test reads.
    prima.elementi.emplace_back(Rettangolo{QRectF(72, 144, 72, 72), 0, Qt::black, QColor(200, 0, 0)});
    Disegno disegno;
    disegno.riquadro = QRectF(216, 144, 72, 72);
    // Fills exactly the rectangle it is handed, so the colour shows where the renderer placed the
    // box: x 216 to 288, centre (252, 180).
    disegno.disegna = [](QPainter& p, const QRectF& dove) { p.fillRect(dove, QColor(0, 0, 200)); };
    prima.elementi.emplace_back(disegno);
    d.pagine.push_back(prima);
    Pagina seconda;   // A4 portrait
    Testo t2;
    t2.riquadro = QRectF(72, 72, 400, 20);
    t2.testo = QStringLiteral("Seconda pagina");
    seconda.elementi.emplace_back(t2);
    d.pagine.push_back(seconda);
    return d;
}

// Returns what the program wrote on standard output. A program that cannot be started gives an
// empty string, and the caller's check on the text then fails.
QString esegui(const QString& programma, const QStringList& argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestPagine : public QObject {
    Q_OBJECT

private slots:
    void pdfKeepsTextAndPageSizes()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("prova.pdf"));
        RendererPdf r(pdf);
        QVERIFY2(r.rendi(prova()), qPrintable(r.errore()));
        const QString testo = esegui(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY2(testo.contains(QStringLiteral("|Lotto 1|Città|")), qPrintable(testo));
        QVERIFY(testo.contains(QStringLiteral("a destra")));
        // pdftotext ends each page with a form feed, so piece 1 is the second page. value() gives
        // an empty string when there is no such piece, which fails the comparison instead of
        // reading past the end.
        QCOMPARE(testo.split(QLatin1Char('\f')).value(1).trimmed(), QStringLiteral("Seconda pagina"));
        const QString info = esegui(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                                 QStringLiteral("-l"), QStringLiteral("2"), pdf});
        // Sizes must print as whole points: a page of 841.89 would not match. The " +" allows for
        // the padding pdfinfo puts in its columns.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +842 x 595 pts"))), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +595 x 842 pts"))), qPrintable(info));
    }

    void pngOnePerPageWithThePrimitivesInPlace()
    {
        QTemporaryDir dir;
        // At 72 dots per inch one point is one pixel, so the coordinates of prova() can be read
        // directly in the image.
        RendererImmagine r(dir.filePath(QStringLiteral("pagina.png")), 72);
        QVERIFY2(r.rendi(prova()), qPrintable(r.errore()));
        // The first page keeps the requested name; the second gets its number before the
        // extension.
        QCOMPARE(r.fileScritti(), (QStringList{dir.filePath(QStringLiteral("pagina.png")),
                                               dir.filePath(QStringLiteral("pagina-2.png"))}));
        const QImage prima(r.fileScritti()[0]);
        QCOMPARE(prima.size(), QSize(842, 595));
        QCOMPARE(prima.pixelColor(108, 180), QColor(200, 0, 0));   // the rectangle
        QCOMPARE(prima.pixelColor(252, 180), QColor(0, 0, 200));   // the drawing, in its box
        QCOMPARE(prima.pixelColor(300, 180), QColor(Qt::white));   // nothing beyond the box
        QCOMPARE(QImage(r.fileScritti()[1]).size(), QSize(595, 842));
    }

    void screenPagesFollowTheZoom()
    {
        const Documento d = prova();
        RendererSchermo s(96);
        // 842 points at 96 per inch make 842 * 96 / 72 = 1122.67 pixels, expected as 1123.
        QCOMPARE(s.pagina(d, 0).size(), QSize(1123, 794));
        s.impostaZoom(0.5);
        // The same renderer has just drawn this page at full size, so a size kept from before the
        // zoom would show here.
        QCOMPARE(s.pagina(d, 0).size(), s.dimensionePagina(d, 0));
        // 595 * 96 / 72 * 0.5 = 396.67, expected as 397.
        QCOMPARE(s.pagina(d, 1).width(), 397);
        // The document has pages 0 and 1; an index past the end gives a null picture.
        QVERIFY(s.pagina(d, 5).isNull());
    }

    void targetsThatCannotBeWritten()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("cartella.pdf"))));   // a folder where the file would go
        // Two ways to fail: the name is taken by a folder, or the parent folder does not exist.
        for (const QString& nome : {QStringLiteral("cartella.pdf"), QStringLiteral("manca/x.pdf")}) {
            RendererPdf pdf(dir.filePath(nome));
            QVERIFY(!pdf.rendi(prova()));
            QVERIFY2(pdf.errore().startsWith(QStringLiteral("Impossibile scrivere il file")), qPrintable(pdf.errore()));
            RendererImmagine png(dir.filePath(nome).replace(QStringLiteral(".pdf"), QStringLiteral(".png")));
            // The folder that blocks the PNG must exist before rendi() runs. On the second pass it
            // is already there and mkpath() still returns true.
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("cartella.png"))));
            QVERIFY(!png.rendi(prova()));
            QVERIFY(png.errore().startsWith(QStringLiteral("Impossibile scrivere il file")));
            QVERIFY(png.fileScritti().isEmpty());
        }
        // QDir::Files leaves out the two folders made above, so the list has to be empty.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());   // nothing half-written left
    }
};

QTEST_MAIN(TestPagine)
#include "tst_pagine.moc"
