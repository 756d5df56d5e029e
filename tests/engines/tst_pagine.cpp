// The page primitives on each target: the same page as PDF (text kept as text, each page its
// own size) and as PNG (one file per page, the primitives where the page puts them), and
// targets that cannot be written. The PDF's texts are the painter's own: the same words at the
// same places (pdftotext -bbox) and the same pixels (pdftoppm) as QPainter::drawText gives.

#include "engines/pages/PittorePagina.h"
#include "engines/pages/RendererImmagine.h"
#include "engines/pages/RendererPdf.h"
#include "engines/pages/RendererSchermo.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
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

// Texts of every kind a report cell holds: numbers, codes, the code page's letters and signs,
// spaces before, after and alone, a one-space constant, texts wider than their box, and texts
// the painter lays out itself (a tab, letters of other scripts, a combining accent).
QStringList testiDiProva()
{
    QString codice;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        codice += QChar(c);
    for (char16_t c = 0xA0; c < 0x100; ++c)
        codice += QChar(c);
    codice += QStringLiteral("\u0152\u0153\u0160\u0161\u0178\u017D\u017E\u0192\u02C6\u02DC\u2013\u2014\u2018\u2019"
                             "\u201A\u201C\u201D\u201E\u2020\u2021\u2022\u2026\u2030\u2039\u203A\u20AC\u2122");
    QStringList t{QStringLiteral("NUMERO"), QStringLiteral("1234567"), QStringLiteral("CONT-0000123"),
                  QStringLiteral("1.234.567,50"), QStringLiteral("-0,25"), QStringLiteral(" "), QStringLiteral("   "),
                  QStringLiteral("a "), QStringLiteral("ab  "), QStringLiteral("  ab"), QStringLiteral(" ab "),
                  QStringLiteral("fi fl ffi ffl office affine"), QStringLiteral("AVATAR To Wa Ty LT"),
                  QStringLiteral("L'anno \u00B4x\u00B4 \"y\" & z"), QStringLiteral("Pagina n\u00B0 12"),
                  QStringLiteral("Qualit\u00E0 1\u00AA scelta, perch\u00E9 \u20AC 1.234,50"),
                  QStringLiteral("Colonne non stampate per mancanza di spazio: 3 su 12 (C10, C11, C12)"),
                  QString(120, QLatin1Char('W')), QStringLiteral("tab\tqui"), QStringLiteral("\u00A0spazio\u00A0"),
                  QStringLiteral("a\u00ADcapo"), QStringLiteral("\u0391\u03B2\u03B3 \u0416"), QStringLiteral("e\u0301")};
    for (qsizetype i = 0; i < codice.size(); i += 37)
        t << codice.mid(i, 37);
    return t;
}

// Pages of the texts in every alignment, each in a wide box, a narrow one (the text cut at its
// right or on both sides) and a low one (cut above and below), at places that fall between the
// layout's 64ths of a device unit.
std::vector<Pagina> pagineDiTesti(const Carattere& carattere)
{
    std::vector<Pagina> pagine(1);
    const Allineamento allineamenti[] = {Allineamento::Sinistra, Allineamento::Centro, Allineamento::Destra};
    double y = 20.013;
    for (const QString& testo : testiDiProva())
        for (const Allineamento a : allineamenti) {
            if (y > 820) {
                pagine.emplace_back();
                y = 20.013;
            }
            const QRectF riquadri[] = {QRectF(10.37, y, 300.11, 11.3), QRectF(320.29, y, 40.07, 11.1),
                                       QRectF(370.53, y + 1.7, 200.3, carattere.punti * 0.6)};
            // Between the texts, frame lines black (the texts' colour), blue or not painted, and
            // one text of the row in red.
            const int n = int(pagine.back().elementi.size());
            const QColor colori[] = {Qt::black, QColor(0, 0, 200), Qt::transparent};
            for (const QRectF& r : riquadri) {
                Testo t;
                t.riquadro = r;
                t.testo = testo;
                t.carattere = carattere;
                t.allineamento = a;
                t.colore = n % 7 == 0 && r.x() > 300 ? QColor(200, 0, 0) : QColor(Qt::black);
                pagine.back().elementi.emplace_back(t);
                pagine.back().elementi.emplace_back(Linea{r.bottomLeft(), r.bottomRight(), 0.3, colori[n % 3]});
            }
            y += 12.7;
        }
    return pagine;
}

// The pages as the painter lays out each text itself, at the PDF renderer's resolution, each
// primitive with a pen of its own.
bool pdfDiRiferimento(const QString& percorso, const std::vector<Pagina>& pagine)
{
    QPdfWriter pdf(percorso);
    pdf.setResolution(1200);
    pdf.setTitle(QStringLiteral("Prova"));
    pdf.setCreator(QStringLiteral("LottiPel"));
    pdf.setPageLayout(QPageLayout(QPageSize(a4Verticale(), QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const qreal scala = 1200 / 72.0;
    for (size_t i = 0; i < pagine.size(); ++i) {
        if (i > 0 && !pdf.newPage())
            return false;
        for (const Elemento& e : pagine[i].elementi) {
            if (const Linea* l = std::get_if<Linea>(&e)) {
                p.setPen(QPen(l->colore, l->spessore * scala));
                p.drawLine(l->da * scala, l->a * scala);
                continue;
            }
            const Testo& t = std::get<Testo>(e);
            p.setFont(fontPerDispositivo(t.carattere, scala, pdf.logicalDpiY()));
            p.setPen(t.colore);
            const int a = t.allineamento == Allineamento::Destra ? Qt::AlignRight
                        : t.allineamento == Allineamento::Centro ? Qt::AlignHCenter : Qt::AlignLeft;
            p.drawText(QRectF(t.riquadro.topLeft() * scala, t.riquadro.size() * scala),
                       Qt::AlignVCenter | Qt::TextSingleLine | a, t.testo);
        }
    }
    return p.end();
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

    // Every text of a report's fonts as the painter itself lays it out, between frame lines of
    // other colours: the words and their boxes read back by pdftotext, and the pages rendered by
    // pdftoppm, alike to the last pixel.
    void pdfTextsAsThePainterLaysThemOut_data()
    {
        QTest::addColumn<QString>("famiglia");
        QTest::addColumn<double>("punti");
        QTest::addColumn<bool>("grassetto");
        QTest::addColumn<bool>("corsivo");
        QTest::addColumn<bool>("fisso");
        QTest::newRow("Arial 8") << QStringLiteral("Arial") << 8.0 << false << false << false;
        QTest::newRow("Arial 8 grassetto") << QStringLiteral("Arial") << 8.0 << true << false << false;
        QTest::newRow("Arial 12 corsivo") << QStringLiteral("Arial") << 12.0 << false << true << false;
        QTest::newRow("Arial 7.5 grassetto corsivo") << QStringLiteral("Arial") << 7.5 << true << true << false;
        QTest::newRow("Courier New 9 fisso") << QStringLiteral("Courier New") << 9.0 << false << false << true;
        QTest::newRow("DejaVu Sans 10") << QStringLiteral("DejaVu Sans") << 10.0 << false << false << false;
        QTest::newRow("Times New Roman 11") << QStringLiteral("Times New Roman") << 11.0 << false << false << false;
    }
    void pdfTextsAsThePainterLaysThemOut()
    {
        QFETCH(QString, famiglia);
        QFETCH(double, punti);
        QFETCH(bool, grassetto);
        QFETCH(bool, corsivo);
        QFETCH(bool, fisso);
        Carattere c;
        c.famiglia = famiglia;
        c.punti = punti;
        c.grassetto = grassetto;
        c.corsivo = corsivo;
        c.fisso = fisso;
        Documento d;
        d.titolo = QStringLiteral("Prova");
        d.pagine = pagineDiTesti(c);
        QVERIFY(d.pagine.size() > 1);
        QTemporaryDir dir;
        const QString nostro = dir.filePath(QStringLiteral("nostro.pdf"));
        const QString riferimento = dir.filePath(QStringLiteral("riferimento.pdf"));
        RendererPdf r(nostro);
        QVERIFY2(r.rendi(d), qPrintable(r.errore()));
        QVERIFY(pdfDiRiferimento(riferimento, d.pagine));
        // The words with their boxes, without the head (which holds the files' creation times).
        const auto parole = [](const QString& pdf) {
            const QString t = esegui(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
            return t.mid(t.indexOf(QStringLiteral("<doc>")));
        };
        const QString nostre = parole(nostro);
        QVERIFY2(nostre.count(QStringLiteral("<word ")) > 200, qPrintable(nostre.left(2000)));
        QCOMPARE(nostre, parole(riferimento));
        QCOMPARE(esegui(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), nostro, QStringLiteral("-")}),
                 esegui(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), riferimento, QStringLiteral("-")}));
        for (const QString& pdf : {nostro, riferimento}) {
            QProcess p;
            p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-png"), pdf,
                                                 QString(pdf).replace(QStringLiteral(".pdf"), QString())});
            QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
        }
        for (size_t i = 1; i <= d.pagine.size(); ++i) {
            const QImage a(dir.filePath(QStringLiteral("nostro-%1.png").arg(i)));
            const QImage b(dir.filePath(QStringLiteral("riferimento-%1.png").arg(i)));
            QVERIFY(!a.isNull());
            QCOMPARE(a.size(), b.size());
            QVERIFY2(a == b, qPrintable(QStringLiteral("page %1").arg(i)));
        }
    }

    // The report fonts of plain shaping are written from their glyphs on a PDF; a font whose
    // tables join or move letters, and any painter other than a PDF's, are left to the painter.
    void pdfTextsOfPlainFontsAreWrittenFromTheirGlyphs()
    {
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath(QStringLiteral("x.pdf")));
        pdf.setResolution(1200);
        QPainter p(&pdf);
        ScrittoreTesti testi;
        const QRectF box(100, 100, 3000, 200);
        auto font = [&](const QString& famiglia) {
            Carattere c;
            c.famiglia = famiglia;
            p.setFont(fontPerDispositivo(c, 1200 / 72.0, pdf.logicalDpiY()));
            return p.font();
        };
        QVERIFY(testi.disegna(p, font(QStringLiteral("Arial")), box, Qt::AlignRight, QStringLiteral("1.234,50")));
        QVERIFY(!testi.disegna(p, font(QStringLiteral("Arial")), box, Qt::AlignLeft, QStringLiteral("\u0416")));
        QVERIFY(!testi.disegna(p, font(QStringLiteral("DejaVu Sans")), box, Qt::AlignLeft, QStringLiteral("office")));
        p.end();
        QImage immagine(200, 100, QImage::Format_ARGB32);
        QPainter q(&immagine);
        q.setFont(fontPerDispositivo(Carattere{QStringLiteral("Arial")}, 1, immagine.logicalDpiY()));
        QVERIFY(!testi.disegna(q, q.font(), QRectF(0, 0, 200, 100), Qt::AlignLeft, QStringLiteral("1.234,50")));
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
