#pragma once
// The chart dialog's choices as plain values: the chart types of its two groups, the template
// each type and orientation shows, the four formulas of the template, and the records of the
// chart table GRAFTMP (category, series, value) made from the result's values.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace lp {

// The two groups of chart types: one series (x/y) or several (x/y/z).
enum class GruppoGrafico { XY, XYZ };

QStringList VociGraficoXY();    // "Normale" ... "A torta"
QStringList VociGraficoXYZ();   // "Normale" ... "A torta con torte a dim. proporz."

// The template file name of the group's item (from 0) in the orientation; empty for an item
// the group does not have.
QString ModelloGrafico(GruppoGrafico gruppo, int voce, bool verticale);

// The chart's texts as typed in the dialog.
struct TestiGrafico {
    QString titolo;
    QString asseX;
    QString asseY;
    QString asseZ;
};

struct FormulaGrafico {
    QString nome;
    QString testo;
    bool operator==(const FormulaGrafico&) const = default;
};

// "Titolo", "DescrizioneX", "DescrizioneY", "DescrizioneZ", in this order, as string formulas:
// "'" + text + "'" (the axes with "Asse X: " and so on before the text), "'Senza titolo '" and
// "' '" when empty. An apostrophe of the text is doubled, so that it stays text.
std::vector<FormulaGrafico> FormuleGrafico(const TestiGrafico& testi);

// The texts of GRAFTMP are 20 characters long.
inline constexpr int LunghezzaTestiGrafTmp = 20;

// The digits of the row numbers of "Originale": 2 up to 99 rows, 3 up to 999, 4 beyond.
int CifreNumerazione(int righe);

// One record of the chart table.
struct RigaGrafTmp {
    QString Descrizione1;
    QString Descrizione2;
    QVariant Valore;   // double; null when the value is empty
    bool operator==(const RigaGrafTmp&) const = default;
};

// The record of row n (from 1) of a series: Descrizione1 the x text, with "Originale" (cifre > 0)
// after n in cifre digits, zero-padded (a longer number in full), and "."; Descrizione2 the
// series name; both cut to 20 characters. The value as a floating-point number, null when empty
// or not a number.
RigaGrafTmp RigaGrafico(int n, int cifre, const QString& x, const QString& serie, const QVariant& valore);

// One value column of the chart: its name and its values, row by row.
struct SerieGrafico {
    QString nome;
    QVariantList valori;
};

// Every record of the chart table: the series one after the other (the y column first), each
// over all rows of x.
std::vector<RigaGrafTmp> RigheGrafTmp(const QStringList& x, const std::vector<SerieGrafico>& serie, bool originale);

} // namespace lp
