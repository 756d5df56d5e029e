/*
 * Turns the choices of the chart dialog into what the chart template needs. A group and an item
 * index select a template name from two tables, the typed texts become quoted formulas, and the
 * result's values become GRAFTMP records. RigheGrafTmp drives the last part: it fixes the width of
 * the row numbers once for all series, then has RigaGrafico build one record per series and row.
 */
#include "output/report/SceltaGrafico.h"

#include <array>
#include <cmath>

namespace lp {

namespace {

struct Modelli {
    const char* orizzontale;
    const char* verticale;
};

// The position in the table is the item index, so the rows must keep the order of VociGraficoXY.
// The last two types name the same template for both orientations.
constexpr std::array<Modelli, 5> ModelliXY{{
    {"QGr01N.RPT", "QGr01VN.RPT"},
    {"QGr02N3.RPT", "QGr02VN3.RPT"},
    {"QGr03L.RPT", "QGr03VL.RPT"},
    {"QGr04B3.RPT", "QGr04B3.RPT"},
    {"QGr05T.RPT", "QGr05T.RPT"},
}};

// Same rule as above, with the order of VociGraficoXYZ; an item added to one list needs its row at
// the same place in the other.
constexpr std::array<Modelli, 11> ModelliXYZ{{
    {"QGr11N.RPT", "QGr11VN.RPT"},
    {"QGr12N3.RPT", "QGr12VN3.RPT"},
    {"QGr13P.RPT", "QGr13VP.RPT"},
    {"QGr14P3.RPT", "QGr14VP3.RPT"},
    {"QGr15P.RPT", "QGr15VP.RPT"},
    {"QGr16P3.RPT", "QGr16VP3.RPT"},
    {"QGr17L.RPT", "QGr17VL.RPT"},
    {"QGr18A.RPT", "QGr18VA.RPT"},
    {"QGr19B.RPT", "QGr19B.RPT"},
    {"QGr20TF.RPT", "QGr20TF.RPT"},
    {"QGr21TP.RPT", "QGr21TP.RPT"},
}};

// Only the typed text has its apostrophes doubled, so prima must not contain one. "L'anno" after
// "Asse X: " gives 'Asse X: L''anno'. An empty text returns vuota as it is, quotes included, and
// the prefix is dropped.
QString Formula(const QString& prima, const QString& testo, const QString& vuota)
{
    if (testo.isEmpty())
        return vuota;
    QString t = testo;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + prima + t + QLatin1Char('\'');
}

} // namespace

QStringList VociGraficoXY()
{
    return {QStringLiteral("Normale"), QStringLiteral("Normale 3D"), QStringLiteral("A linee"),
            QStringLiteral("A barre"), QStringLiteral("A torta")};
}

QStringList VociGraficoXYZ()
{
    return {QStringLiteral("Normale"),
            QStringLiteral("Normale 3D"),
            QStringLiteral("In pila"),
            QStringLiteral("In pila 3D"),
            QStringLiteral("Percentuali"),
            QStringLiteral("Percentuali 3D"),
            QStringLiteral("A linee"),
            QStringLiteral("Area"),
            QStringLiteral("A barre 3D"),
            QStringLiteral("A torta con torte a dim. fissa"),
            QStringLiteral("A torta con torte a dim. proporz.")};
}

QString ModelloGrafico(GruppoGrafico gruppo, int voce, bool verticale)
{
    // The index is checked against the table of its own group: item 7 is valid for XYZ but leaves
    // m null for XY, which gives the empty name.
    const Modelli* m = nullptr;
    if (gruppo == GruppoGrafico::XY && voce >= 0 && voce < int(ModelliXY.size()))
        m = &ModelliXY[size_t(voce)];
    else if (gruppo == GruppoGrafico::XYZ && voce >= 0 && voce < int(ModelliXYZ.size()))
        m = &ModelliXYZ[size_t(voce)];
    if (!m)
        return QString();
    return QString::fromLatin1(verticale ? m->verticale : m->orizzontale);
}

std::vector<FormulaGrafico> FormuleGrafico(const TestiGrafico& testi)
{
    const QString vuota = QStringLiteral("' '");
    return {
        {QStringLiteral("Titolo"), Formula(QString(), testi.titolo, QStringLiteral("'Senza titolo '"))},
        {QStringLiteral("DescrizioneX"), Formula(QStringLiteral("Asse X: "), testi.asseX, vuota)},
        {QStringLiteral("DescrizioneY"), Formula(QStringLiteral("Asse Y: "), testi.asseY, vuota)},
        {QStringLiteral("DescrizioneZ"), Formula(QStringLiteral("Asse Z: "), testi.asseZ, vuota)},
    };
}

int CifreNumerazione(int righe)
{
    if (righe <= 99)
        return 2;
    if (righe <= 999)
        return 3;
    return 4;
}

RigaGrafTmp RigaGrafico(int n, int cifre, const QString& x, const QString& serie, const QVariant& valore)
{
    RigaGrafTmp r;
    QString d = x;
    // Row 7 with 3 digits and the text "Rossi" becomes "007.Rossi". The x text is added after arg
    // has run, so a "%1" inside it is not taken for a placeholder.
    if (cifre > 0)
        d = QStringLiteral("%1.").arg(n, cifre, 10, QLatin1Char('0')) + x;
    // The cut comes after the number is put in front, so with 3 digits and the point only 16
    // characters of the x text remain.
    r.Descrizione1 = d.left(LunghezzaTestiGrafTmp);
    r.Descrizione2 = serie.left(LunghezzaTestiGrafTmp);
    if (!valore.isNull() && valore.isValid()) {
        bool ok = false;
        const double v = valore.toDouble(&ok);
        // Text that is not a number, and NaN, leave Valore as the null it was created with, so the
        // record still exists but has no value.
        if (ok && !std::isnan(v))
            r.Valore = v;
    }
    return r;
}

std::vector<RigaGrafTmp> RigheGrafTmp(const QStringList& x, const std::vector<SerieGrafico>& serie, bool originale)
{
    std::vector<RigaGrafTmp> righe;
    // Zero digits means no numbering. The width depends on the row count, so that numbers padded
    // with zeros sort as text in row order: with 120 rows, "002." comes before "010.".
    const int cifre = originale ? CifreNumerazione(int(x.size())) : 0;
    // The rows of x set the length of every series: a shorter one gives null values through
    // value(i), and extra values are ignored.
    for (const SerieGrafico& s : serie)
        for (int i = 0; i < x.size(); ++i)
            righe.push_back(RigaGrafico(i + 1, cifre, x.at(i), s.nome, s.valori.value(i)));
    return righe;
}

} // namespace lp
