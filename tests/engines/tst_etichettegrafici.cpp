// The labels and keys of the charts as they are painted, in the engine's own process: the
// shipped templates laid out from chart rows, the page painted on a device that keeps every text
// run (the same painting the preview, the PDF and the PNG get) and as the 96 dpi PNG image.
// Every category's label is there, legible, whole where there is room, under or beside its own
// category, clear of every other text and inside the chart, and the values' axis spans the plot;
// one pie's slice labels are whole; the key names every entry or tells what it left out; an area
// chart leaves nothing behind.

#include "engines/crpe/DatiGrafico.h"
#include "engines/crpe/ImpaginazioneGrafico.h"
#include "engines/crpe/ModelloStampa.h"
#include "engines/crpe/ScenaGrafico.h"
#include "engines/crpe/StileGrafico.h"
#include "engines/pages/PittorePagina.h"
#include "engines/pages/RendererImmagine.h"
#include "tests/engines/RegistroTesti.h"

#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QPainter>
#include <QPointer>
#include <QtTest>
#include <cmath>

using lptest::RigaDipinta;

namespace {

constexpr qreal Dpi = 96;
// Page measures are multiplied by this to become pixels: with 72 units to the inch, 96/72 makes 12
// units 16 pixels. The recording device and the PNG share it, so coordinates found on one are
// valid on the other.
constexpr qreal Scala = Dpi / 72;

const QStringList conSpazi{"Conceria Rossi Spa", "Pellami del Nord S", "Bovine Brasile Ltd", "Fornitore Beta Srl",
                           "Pelli Argentina SA", "Importazioni Vitel", "Concerie Riunite 8", "Salati Uruguay Spa"};
// No blanks to break a line at, and the codes differ in their last digit alone, so a shortened
// label would no longer tell one category from another.
const QStringList codici{"CONTRATTO-2024-001", "CONTRATTO-2024-002", "CONTRATTO-2024-003", "CONTRATTO-2024-004",
                         "CONTRATTO-2024-005", "CONTRATTO-2024-006", "CONTRATTO-2024-007", "CONTRATTO-2024-008"};
const QStringList misti{"Conceria Rossi Spa", "Pellami del Nord S", "CONTRATTO-2024-001", "Bovine Brasile Ltd",
                        "Fornitore Beta Srl", "Pelli Argentina SA", "Importazioni Vitel", "Concerie Riunite 8"};

// Templates that draw categories and values along axes; the pie templates have no plot edges to
// measure labels against and are tested by name further down.
const char* const modelliConAssi[] = {
    "QGr01N.RPT",  "QGr01VN.RPT",  "QGr02N3.RPT", "QGr02VN3.RPT", "QGr03L.RPT",  "QGr03VL.RPT",
    "QGr04B3.RPT", "QGr11N.RPT",   "QGr11VN.RPT", "QGr12N3.RPT",  "QGr12VN3.RPT", "QGr13P.RPT",
    "QGr13VP.RPT", "QGr14P3.RPT",  "QGr14VP3.RPT", "QGr15P.RPT",  "QGr15VP.RPT", "QGr16P3.RPT",
    "QGr16VP3.RPT", "QGr17L.RPT",  "QGr17VL.RPT", "QGr18A.RPT",   "QGr18VA.RPT", "QGr19B.RPT"};

// The chart rows RiempiTabGrafTmp writes: three series over the categories, values that vary.
QList<QVariantList> righeGrafico(const QStringList& categorie)
{
    QList<QVariantList> righe;
    const QStringList serie{"PESO", "NUMEROPELLI", "PREZZO"};
    // Rows run through all categories of one series before the next. The values stay between 40
    // and 159 and repeat identically at each run: category 3 of series 1 gives 40 + (111 + 53) %
    // 120 = 84.
    for (int s = 0; s < serie.size(); ++s)
        for (int c = 0; c < categorie.size(); ++c)
            righe << QVariantList{categorie[c], serie[s], double(40 + (c * 37 + s * 53) % 120)};
    return righe;
}

// Removes all white space, so a name broken over several lines compares equal to the name in one
// piece, whether or not the blank at the break was painted.
QString compatto(QString t)
{
    t.remove(QRegularExpression(QStringLiteral("\\s")));
    return t;
}

// Shoelace formula: the cross products of neighbouring corners add up to twice the area. The sign
// depends on the direction of travel, hence the absolute value; an empty polygon gives 0.
double areaPoligono(const QPolygonF& p)
{
    double a = 0;
    // The remainder joins the last corner to the first, closing the outline.
    for (int i = 0; i < p.size(); ++i)
        a += p[i].x() * p[(i + 1) % p.size()].y() - p[(i + 1) % p.size()].x() * p[i].y();
    return std::abs(a) / 2;
}

// Bounding boxes are compared first because it is cheap, but slanted labels can have crossing
// boxes and still be apart, so the true common area decides. Up to one square pixel is accepted as
// mere contact.
bool siSovrappongono(const QPolygonF& a, const QPolygonF& b)
{
    return a.boundingRect().intersects(b.boundingRect()) && areaPoligono(a.intersected(b)) > 1.0;
}

// A chart laid out from a shipped template, and its page painted on the recording device.
struct Grafico {
    crpe::GraficoModello modello;
    crpe::DatiGrafico dati;
    pagine::Documento documento;
    // The same scene the document holds among its resources; sharing it keeps the chart reachable
    // for its plot area and its series.
    std::shared_ptr<crpe::ScenaGrafico> scena;
    // The lines as painted, those inside the chart included, whereas note comes from the page's
    // own elements.
    std::vector<RigaDipinta> righe;
    QRectF riquadro;   // the chart's drawing, device pixels
    QRectF area;       // its plot area, device pixels
    QStringList note;  // the page's texts outside the chart

    // Carries a template through the whole path: read it, collect the rows, lay out the page,
    // paint it, then measure where chart and plot ended up. Gives false when the template cannot
    // be read; nothing else is filled in then.
    bool prepara(const QString& nomeModello, const QList<QVariantList>& tabella)
    {
        QString errore;
        const auto letto = crpe::leggiModello(QStringLiteral(TEMPLATE_FOLDER "/") + nomeModello, &errore);
        if (!letto)
            return false;
        modello = letto->grafico;
        // The template's own limits on label length and number of categories apply here, so the
        // tests compare labels with the names in dati and not with those they passed in.
        dati = crpe::raccogliDati(tabella, modello.lunghezzaEtichette, modello.massimoCategorie);
        documento = crpe::impaginaGrafico(modello, dati, {"Pelli per fornitore", "Asse X: Fornitore", "Asse Y: Peso", ""},
                                         QStringLiteral("STAMPA GRAFICO"));
        // The cast is not checked at run time: it relies on the chart's scene being the first
        // resource of the document.
        scena = std::static_pointer_cast<crpe::ScenaGrafico>(documento.risorse.front());
        // The preview shows the chart and the event loop runs before a PNG or PDF is saved.
        QTest::qWait(20);
        const pagine::Pagina& pagina = documento.pagine.front();
        lptest::RegistroTesti registro(QSize(int(std::lround(pagina.dimensione.width() * Scala)),
                                             int(std::lround(pagina.dimensione.height() * Scala))));
        {
            // The inner block ends the painter before the recorded lines are read and before the
            // device it paints on goes away.
            QPainter pittore(&registro);
            pagine::disegnaPagina(pittore, pagina, Scala);
        }
        righe = registro.righe();
        for (const pagine::Elemento& e : pagina.elementi) {
            if (const auto* d = std::get_if<pagine::Disegno>(&e)) {
                riquadro = QRectF(d->riquadro.topLeft() * Scala, d->riquadro.size() * Scala);
                // The plot area is in the scene's own units, while the drawing is stretched to its
                // frame on the page. If a scene 400 wide fills 800 pixels, sx is 2 and a plot
                // starting at 50 starts 100 pixels from the frame's left edge.
                const QRectF p = scena->grafico->plotArea();
                const qreal sx = riquadro.width() / scena->dimensione.width();
                const qreal sy = riquadro.height() / scena->dimensione.height();
                area = QRectF(riquadro.left() + p.left() * sx, riquadro.top() + p.top() * sy, p.width() * sx,
                              p.height() * sy);
            } else if (const auto* t = std::get_if<pagine::Testo>(&e)) {
                note << t->testo;
            }
        }
        return true;
    }
};

// The painted lines that make up the label of `categoria`: one line, whole or shortened with
// "…", or lines one under the other whose texts together are the category's. Empty: none.
std::vector<size_t> etichettaDi(const QString& categoria, const std::vector<RigaDipinta>& righe,
                                const std::vector<bool>& usate, bool* accorciata)
{
    // Search and painted texts are both compared without blanks, so where a line was broken does
    // not matter.
    const QString cercata = compatto(categoria);
    for (size_t i = 0; i < righe.size(); ++i) {
        if (usate[i])
            continue;
        QString t = compatto(righe[i].testo);
        // A shortened label is the beginning of the name followed by the ellipsis. A lone ellipsis
        // is excluded, since the empty text before it would match any category, and so is a name
        // that really ends with one.
        if (t.endsWith(QChar(0x2026)) && t.size() > 1 && cercata.startsWith(t.chopped(1)) && t != cercata) {
            *accorciata = true;
            return {i};
        }
        if (!cercata.startsWith(t))
            continue;
        // From a line that begins the name, the lines below are added as long as they continue it:
        // "Conceria" followed by "Rossi Spa" rebuilds "ConceriaRossiSpa".
        std::vector<size_t> scelte{i};
        while (t != cercata) {
            const RigaDipinta& sopra = righe[scelte.back()];
            size_t seguente = righe.size();
            for (size_t j = 0; j < righe.size(); ++j) {
                const RigaDipinta& r = righe[j];
                // The distance is measured in the text's own direction, so the same test serves
                // level, slanted and upright labels.
                const qreal salto = r.nelVerso.top() - sopra.nelVerso.bottom();
                // A continuation is a free line at nearly the same angle, less than one letter
                // height below, sharing some of the width, whose text carries the name on. Without
                // the position tests, a similar word from a neighbouring label could complete this
                // one.
                if (!usate[j] && std::abs(r.angolo - sopra.angolo) < 0.5 && salto > -1 && salto < sopra.pixel
                    && r.nelVerso.left() < sopra.nelVerso.right() && r.nelVerso.right() > sopra.nelVerso.left()
                    && cercata.startsWith(t + compatto(r.testo))) {
                    seguente = j;
                    break;
                }
            }
            // No line continues the name, so this start was a false one; the outer loop goes on
            // with the next painted line.
            if (seguente == righe.size())
                break;
            scelte.push_back(seguente);
            t += compatto(righe[seguente].testo);
        }
        if (t == cercata) {
            *accorciata = false;
            return scelte;
        }
    }
    return {};
}

struct Etichette {
    // Indexed like dati.categorie, with an empty entry for a category that has no label; the
    // numbers inside are positions in Grafico::righe.
    std::vector<std::vector<size_t>> perCategoria;   // the lines of each category's label
    std::vector<bool> accorciate;
    std::vector<bool> usate;                          // lines that belong to some label
};

// Goes through the categories in order and marks the lines each label takes, so that one painted
// line cannot serve two categories.
Etichette trovaEtichette(const Grafico& g)
{
    Etichette e;
    e.usate.assign(g.righe.size(), false);
    for (const QString& c : g.dati.categorie) {
        bool accorciata = false;
        e.perCategoria.push_back(etichettaDi(c, g.righe, e.usate, &accorciata));
        e.accorciate.push_back(accorciata);
        for (size_t i : e.perCategoria.back())
            e.usate[i] = true;
    }
    return e;
}

// Joins the boxes of all lines of a label. It starts from a null rectangle, which united ignores,
// so no corner at the origin is drawn in.
QRectF ingombro(const Grafico& g, const std::vector<size_t>& righe)
{
    QRectF r;
    for (size_t i : righe)
        r = r.united(g.righe[i].contorno.boundingRect());
    return r;
}

// Checks of every label drawn: legible, inside the chart, beside its own category, clear of
// every other text; and that the PNG has ink where it is painted.
void verificaEtichette(const Grafico& g, const Etichette& e, const QImage& png)
{
    // A failed check returns from this function and not from the test that called it: the test is
    // marked as failed but goes on with its next statement.
    const int n = int(g.dati.categorie.size());
    for (int c = 0; c < n; ++c) {
        const auto& mie = e.perCategoria[size_t(c)];
        // A missing label is no error here, because labels may be thinned out; the calling test
        // decides which ones must exist.
        if (mie.empty())
            continue;
        const QString nome = g.dati.categorie[c];
        const QRectF dove = ingombro(g, mie);
        // Middle of the category's band. In the vertical templates the first category lies at the
        // bottom: with 8 categories on a plot 400 high, number 0 is centred 375 below the top. In
        // the others it is counted from the left.
        const qreal centro = g.modello.verticale ? g.area.top() + (n - c - 0.5) * g.area.height() / n
                                                 : g.area.left() + (c + 0.5) * g.area.width() / n;
        if (g.modello.verticale) {
            QVERIFY2(dove.top() - 1 <= centro && centro <= dove.bottom() + 1, qPrintable(nome + " is not beside its bars"));
            QVERIFY2(dove.right() <= g.area.left(), qPrintable(nome + " enters the plot"));
        } else {
            QVERIFY2(dove.left() - 1 <= centro && centro <= dove.right() + 1, qPrintable(nome + " is not under its bars"));
            QVERIFY2(dove.top() >= g.area.bottom(), qPrintable(nome + " enters the plot"));
        }
        for (size_t i : mie) {
            const RigaDipinta& r = g.righe[i];
            QVERIFY2(r.pixel >= 9, qPrintable(QStringLiteral("%1: letters of %2 px").arg(nome).arg(r.pixel)));
            // The corners of the slanted outline are tested, not its bounding box, which may stick
            // out of the chart although no letter does. Half a pixel is allowed for rounding.
            for (const QPointF& p : r.contorno)
                QVERIFY2(g.riquadro.adjusted(-0.5, -0.5, 0.5, 0.5).contains(p), qPrintable(nome + " is cut by the chart's edge"));
            // Lines of the same label are left out of the comparison, since they stand close
            // together by design.
            for (size_t j = 0; j < g.righe.size(); ++j)
                if (std::find(mie.begin(), mie.end(), j) == mie.end())
                    QVERIFY2(!siSovrappongono(r.contorno, g.righe[j].contorno),
                             qPrintable(QStringLiteral("%1 overlaps \"%2\"").arg(nome, g.righe[j].testo)));
            // Clipped to the image, so the reading of pixels below stays within its bounds.
            const QRect pixel = r.contorno.boundingRect().toAlignedRect().intersected(png.rect());
            int dentro = 0, scuri = 0;
            // The middle of each pixel is tested against the slanted outline, so the background in
            // the corners of the box does not count.
            for (int y = pixel.top(); y <= pixel.bottom(); ++y)
                for (int x = pixel.left(); x <= pixel.right(); ++x)
                    if (r.contorno.containsPoint(QPointF(x + 0.5, y + 0.5), Qt::OddEvenFill)) {
                        ++dentro;
                        scuri += qGray(png.pixel(x, y)) < 160;
                    }
            // More than a twentieth of the outline must be dark: with 1000 pixels inside, at least
            // 51. This shows that the PNG has the letters where the recording device got them.
            QVERIFY2(scuri > dentro / 20, qPrintable(QStringLiteral("%1: %2 dark pixels of %3 in the PNG").arg(nome).arg(scuri).arg(dentro)));
        }
    }
}

// The values' axis spans the plot the series are drawn in: its numbers beside the plot run from
// one end of it to the other.
void verificaAsseValori(const Grafico& g)
{
    // Whole lines that are numbers, with points and an optional decimal comma, such as -20 or
    // 1.234,5. Category names containing digits do not match.
    static const QRegularExpression numero(QStringLiteral("^-?[0-9.]+(,[0-9]+)?$"));
    // The limits start crossed over, so a chart without a single axis number fails the final check
    // instead of passing unmeasured.
    qreal primo = 1e9, ultimo = -1e9;
    for (const RigaDipinta& r : g.righe) {
        const QRectF dove = r.contorno.boundingRect();
        if (!numero.match(r.testo.trimmed()).hasMatch())
            continue;
        // Axis numbers lie below the plot in the vertical templates and to its left in the others.
        if (g.modello.verticale ? dove.top() < g.area.bottom() - 1 : dove.right() > g.area.left() + 1)
            continue;   // a value written at a bar's end
        const qreal centro = g.modello.verticale ? dove.center().x() : dove.center().y();
        primo = std::min(primo, centro);
        ultimo = std::max(ultimo, centro);
    }
    const qreal da = g.modello.verticale ? g.area.left() : g.area.top();
    const qreal a = g.modello.verticale ? g.area.right() : g.area.bottom();
    // The outermost numbers must be centred on the plot's two ends within 2 pixels; an axis laid
    // out for another rectangle than the series would miss one of them.
    QVERIFY2(std::abs(primo - da) < 2 && std::abs(ultimo - a) < 2,
             qPrintable(QStringLiteral("values' axis from %1 to %2, plot from %3 to %4").arg(primo).arg(ultimo).arg(da).arg(a)));
}

} // namespace

class TestEtichetteGrafici : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots. The tests on long labels mean something only if the names
    // really have 18 characters, so a name edited to another length is caught here.
    void initTestCase()
    {
        for (const QStringList* l : {&conSpazi, &codici, &misti})
            for (const QString& c : *l)
                QCOMPARE(c.size(), 18);
    }

    // 24 templates by three sets of names make 72 rows; the template's name in the row title tells
    // which drawing failed.
    void eightLongCategoriesHaveTheirWholeLabels_data()
    {
        QTest::addColumn<QString>("modello");
        QTest::addColumn<QStringList>("categorie");
        for (const char* m : modelliConAssi) {
            QTest::addRow("%s words", m) << QString::fromLatin1(m) << conSpazi;
            QTest::addRow("%s codes", m) << QString::fromLatin1(m) << codici;
            QTest::addRow("%s mixed", m) << QString::fromLatin1(m) << misti;
        }
    }
    void eightLongCategoriesHaveTheirWholeLabels()
    {
        QFETCH(QString, modello);
        QFETCH(QStringList, categorie);
        Grafico g;
        QVERIFY(g.prepara(modello, righeGrafico(categorie)));
        // Checked before the loop, which indexes the labels of eight categories.
        QCOMPARE(g.dati.categorie.size(), 8);
        const Etichette e = trovaEtichette(g);
        for (int c = 0; c < 8; ++c) {
            QVERIFY2(!e.perCategoria[size_t(c)].empty(), qPrintable(g.dati.categorie[c] + " has no label"));
            QVERIFY2(!e.accorciate[size_t(c)], qPrintable(g.dati.categorie[c] + " is shortened"));
        }
        // The image is made at the resolution used for recording, since the outlines of the
        // recorded lines are looked up in it pixel by pixel.
        verificaEtichette(g, e, pagine::RendererImmagine::immagine(g.documento.pagine.front(), Dpi));
        // With all eight labels whole, the page must not carry the note that announces left-out
        // labels.
        QVERIFY(!g.note.join(' ').contains(QStringLiteral("Etichette")));
        verificaAsseValori(g);
    }

    void fewOrManyCategoriesKeepTheirLabelsLegible_data()
    {
        QTest::addColumn<QString>("modello");
        QTest::addColumn<int>("quante");
        for (const char* m : {"QGr11N.RPT", "QGr11VN.RPT", "QGr12N3.RPT", "QGr12VN3.RPT", "QGr13P.RPT", "QGr16VP3.RPT",
                              "QGr17L.RPT", "QGr17VL.RPT", "QGr18VA.RPT", "QGr04B3.RPT"})
            for (int n : {1, 3, 12, 40, 80, 200})
                QTest::addRow("%s %d", m, n) << QString::fromLatin1(m) << n;
    }
    void fewOrManyCategoriesKeepTheirLabelsLegible()
    {
        QFETCH(QString, modello);
        QFETCH(int, quante);
        QStringList categorie;
        // The number is padded to three digits, giving names like "Lotto 001 Conceria". Without
        // the zeros, "Lotto 1" would be the beginning of "Lotto 10" as well, and painted pieces
        // could be matched to the wrong category.
        for (int c = 0; c < quante; ++c)
            categorie << QStringLiteral("Lotto %1 Conceria").arg(c + 1, 3, 10, QLatin1Char('0'));
        Grafico g;
        QVERIFY(g.prepara(modello, righeGrafico(categorie)));
        const Etichette e = trovaEtichette(g);
        // The labelled categories: the first, then one every `passo`.
        int passo = quante;
        // The second labelled category gives the step. If only the first has a label, the step
        // stays equal to the number of categories, and the check below then expects a label at 0
        // alone.
        for (int c = 1; c < quante; ++c)
            if (!e.perCategoria[size_t(c)].empty()) {
                passo = c;
                break;
            }
        // Checks both directions: with a step of 2, categories 0, 2 and 4 must have a label and 1
        // and 3 must have none. An irregular gap fails as much as an extra label.
        for (int c = 0; c < quante; ++c)
            QVERIFY2(e.perCategoria[size_t(c)].empty() == (c % passo != 0),
                     qPrintable(QStringLiteral("%1 labelled with a step of %2").arg(categorie[c]).arg(passo)));
        const QString nota = QStringLiteral("Etichette mostrate: una categoria ogni %1").arg(passo);
        // Up to 40 categories all labels must be there, without a note. Beyond that labels may be
        // thinned out, provided that the page states the step actually found.
        if (quante <= 40) {
            QCOMPARE(passo, 1);
            QVERIFY(!g.note.join(' ').contains(QStringLiteral("Etichette")));
        } else if (passo > 1) {
            QVERIFY2(g.note.join(' ').contains(nota), qPrintable(g.note.join(" | ")));
        }
        verificaEtichette(g, e, pagine::RendererImmagine::immagine(g.documento.pagine.front(), Dpi));
        verificaAsseValori(g);
    }

    void onePieWritesEachSliceLabelWhole_data()
    {
        QTest::addColumn<int>("quante");
        QTest::newRow("8 slices") << 8;
        QTest::newRow("20 slices, some thin") << 20;
        QTest::newRow("24 slices, the most labelled") << 24;
    }
    void onePieWritesEachSliceLabelWhole()
    {
        QFETCH(int, quante);
        Grafico g;
        QList<QVariantList> righe;
        // Every third value is 5 against at least 60 for the rest, so thin slices stand between
        // wide ones and their labels compete for room. The first eight names come from misti, the
        // others are numbered.
        for (int c = 0; c < quante; ++c)
            righe << QVariantList{c < misti.size() ? misti[c] : QStringLiteral("Lotto %1 Conceria").arg(c, 3, 10, QLatin1Char('0')),
                                  "PESO", double(c % 3 == 0 ? 5 : 60 + (c * 37) % 120)};
        QVERIFY(g.prepara(QStringLiteral("QGr05T.RPT"), righe));
        for (const QString& c : g.dati.categorie) {
            std::vector<const RigaDipinta*> trovate;
            // A slice's text is the name followed by its share, as in "name (12%)". Matching both
            // ends leaves the figure free while requiring the name to be whole.
            for (const RigaDipinta& r : g.righe)
                if (r.testo.startsWith(c + QStringLiteral(" (")) && r.testo.endsWith(QStringLiteral("%)")))
                    trovate.push_back(&r);
            QVERIFY2(trovate.size() == 2, qPrintable(c));   // beside its slice and in the key
            for (const RigaDipinta* r : trovate) {
                QVERIFY2(r->pixel >= 9, qPrintable(c));
                for (const QPointF& p : r->contorno)
                    QVERIFY2(g.riquadro.contains(p), qPrintable(c + " is cut by the chart's edge"));
                // Compared by address and not by text, because the same text is rightly painted
                // twice and the two copies must not overlap either.
                for (const RigaDipinta& altra : g.righe)
                    if (&altra != r)
                        QVERIFY2(!siSovrappongono(r->contorno, altra.contorno), qPrintable(c + " overlaps " + altra.testo));
            }
        }
        QVERIFY(!g.note.join(' ').contains(QStringLiteral("Legenda")));
    }

    // The key names each series, or in the pies each category with a slice, in its colour; what
    // it cannot hold is told below the chart.
    void theKeyNamesEveryEntryOrTellsWhatItLeftOut_data()
    {
        QTest::addColumn<QString>("modello");
        QTest::addColumn<int>("quante");
        // For the two templates with axes the number of categories changes while the key keeps its
        // three series, so a crowded axis must not cost the key an entry.
        for (const char* m : {"QGr20TF.RPT", "QGr21TP.RPT", "QGr11N.RPT", "QGr17VL.RPT"})
            for (int n : {3, 20, 40, 60, 200})
                QTest::addRow("%s %d", m, n) << QString::fromLatin1(m) << n;
        for (int n : {40, 60, 200})   // one pie: its key names the categories once its slices have no labels
            QTest::addRow("QGr05T.RPT %d", n) << "QGr05T.RPT" << n;
    }
    void theKeyNamesEveryEntryOrTellsWhatItLeftOut()
    {
        QFETCH(QString, modello);
        QFETCH(int, quante);
        QStringList categorie;
        for (int c = 0; c < quante; ++c)
            categorie << QStringLiteral("Lotto %1 Conceria").arg(c + 1, 3, 10, QLatin1Char('0'));
        Grafico g;
        QVERIFY(g.prepara(modello, righeGrafico(categorie)));
        // Decides what the key lists: categories for the pies, recognised here by their template's
        // name, and series for the others.
        const bool torte = modello.startsWith(QLatin1String("QGr2")) || modello == QLatin1String("QGr05T.RPT");
        const QStringList voci = torte ? g.dati.categorie : g.dati.serie;
        int mostrate = 0;
        for (const QString& v : voci) {
            const auto r = std::find_if(g.righe.begin(), g.righe.end(), [&](const RigaDipinta& r) { return r.testo == v; });
            // Counts the entries up to the first one missing. The key must therefore fill in
            // order, since an entry shown after a gap would not be counted and the number in the
            // note would disagree.
            if (r == g.righe.end())
                break;
            ++mostrate;
            QVERIFY2(r->pixel >= 9, qPrintable(v));
            for (const QPointF& p : r->contorno)
                QVERIFY2(g.riquadro.contains(p), qPrintable(v + " is cut by the chart's edge"));
            for (const RigaDipinta& altra : g.righe)
                if (&altra != &*r)
                    QVERIFY2(!siSovrappongono(r->contorno, altra.contorno), qPrintable(v + " overlaps " + altra.testo));
        }
        // With 45 of 60 entries found, the page must say "Legenda: mostrate 45 voci di 60". The
        // number comes from what was painted, so a note computed separately from the drawing is
        // caught.
        const QString nota = QStringLiteral("Legenda: mostrate %1 voci di %2").arg(mostrate).arg(voci.size());
        if (mostrate < voci.size())
            QVERIFY2(g.note.join(' ').contains(nota), qPrintable(nota + " | " + g.note.join(" | ")));
        else
            QVERIFY(!g.note.join(' ').contains(QStringLiteral("Legenda")));
        // Up to 40 entries none may be missing; above that the key may leave some out but must
        // still show at least 40.
        if (voci.size() <= 40)
            QCOMPARE(mostrate, voci.size());
        else
            QVERIFY2(mostrate >= 40, qPrintable(QString::number(mostrate)));
    }

    void sixtyEntriesHaveSixtyColours()
    {
        // The set drops equal colours, so two indices from 0 to 59 sharing one would leave fewer
        // than 60 in it.
        QSet<QRgb> colori;
        for (int i = 0; i < 60; ++i)
            colori.insert(crpe::coloreGrafico(i).rgb());
        QCOMPARE(colori.size(), 60);
    }

    void anAreaChartLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("modello");
        QTest::newRow("horizontal") << "QGr18A.RPT";
        QTest::newRow("vertical") << "QGr18VA.RPT";
    }
    void anAreaChartLeavesNothingBehind()
    {
        QFETCH(QString, modello);
        // A QPointer becomes null when its object is destroyed and does not keep it alive, so the
        // list can be examined after the chart is gone.
        QList<QPointer<QObject>> oggetti;
        {
            Grafico g;
            QVERIFY(g.prepara(modello, righeGrafico(conSpazi)));
            for (QAbstractSeries* s : g.scena->grafico->series()) {
                // An area series refers to two line series that are separate objects, so all three
                // are tracked; watching the area alone would miss lines left behind.
                auto* zona = qobject_cast<QAreaSeries*>(s);
                QVERIFY(zona && zona->upperSeries() && zona->lowerSeries());
                oggetti << zona << zona->upperSeries() << zona->lowerSeries();
            }
            QCOMPARE(oggetti.size(), 9);   // three series, each an area between two lines
        }
        // Objects released with deleteLater are destroyed only when this event is delivered, and
        // no event loop runs at this point, so it is sent by hand before the pointers are
        // examined.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The message names the class of a surviving object and reads it only if the pointer is
        // still set.
        for (const QPointer<QObject>& o : oggetti)
            QVERIFY2(o.isNull(), o ? o->metaObject()->className() : "");
    }
};

// A full application is needed here, unlike in a test without painting, because charts are
// graphics widgets and the labels are laid out with real fonts.
QTEST_MAIN(TestEtichetteGrafici)
#include "tst_etichettegrafici.moc"
