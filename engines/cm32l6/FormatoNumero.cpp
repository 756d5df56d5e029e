/*
 * Turns numbers into printed text: through a picture of digit positions, at a fixed width, or
 * bare. The two Fstr functions first round to as many decimals as the picture has decimal
 * positions, getting unsigned integer and decimal digits as two texts; impagina then lays these
 * into the picture and adds the sign. One starts from a double, the other from digits already
 * written as text, which keeps long decimals exact. The functions share no state.
 */
#include "engines/cm32l6/FormatoNumero.h"

#include <algorithm>
#include <cmath>

namespace cm32l6 {

namespace {
// A double holds no decimal digit past this one: further places print "0".
constexpr int DecimaliSignificativi = 15;

// The digits of |n| rounded to that many decimals: integer part and decimal part as texts, the
// decimal part exactly that many digits long.
void cifre(double numero, int decimali, QString* intera, QString* decimale)
{
    decimali = std::max(0, decimali);
    const QString t = QString::number(std::fabs(numero), 'f', std::min(decimali, DecimaliSignificativi));
    const int punto = t.indexOf(QLatin1Char('.'));
    *intera = punto < 0 ? t : t.left(punto);
    *decimale = punto < 0 ? QString() : t.mid(punto + 1);
    // Past 15 decimals fewer digits were asked for than wanted; the zeros restore the length
    // impagina counts on.
    if (decimale->size() < decimali)
        *decimale = decimale->leftJustified(decimali, QLatin1Char('0'));
}

// The same of a decimal given by its digits ("1234.5", no sign): rounded half away from zero.
void cifreEsatte(const QString& numero, int decimali, QString* intera, QString* decimale)
{
    decimali = std::max(0, decimali);
    const int punto = numero.indexOf(QLatin1Char('.'));
    QString i = punto < 0 ? numero : numero.left(punto);
    QString d = punto < 0 ? QString() : numero.mid(punto + 1);
    // The first digit dropped decides alone: 0.125 at two places drops a 5 and gives 0.13.
    const bool perEccesso = d.size() > decimali && d.at(decimali) >= QLatin1Char('5');
    d = d.left(decimali).leftJustified(decimali, QLatin1Char('0'));
    if (perEccesso) {
        // One more in the last place kept, carried to the left.
        QString tutte = i + d;
        // Trailing nines turn to zero until a digit can take the one: 9.996 at two places is "999"
        // here, becomes "000" and then "1000", split below into 10 and 00.
        int k = int(tutte.size()) - 1;
        while (k >= 0 && tutte.at(k) == QLatin1Char('9'))
            tutte[k--] = QLatin1Char('0');
        if (k < 0)
            tutte.prepend(QLatin1Char('1'));
        else
            tutte[k] = QChar(tutte.at(k).unicode() + 1);
        // Split from the right, since a carry may have made the integer part one digit longer.
        i = tutte.left(tutte.size() - decimali);
        d = tutte.right(decimali);
    }
    // The last digit stays even when it is zero: impagina recognises an empty integer part by the
    // exact text "0".
    while (i.size() > 1 && i.startsWith(QLatin1Char('0')))
        i.remove(0, 1);
    *intera = i.isEmpty() ? QStringLiteral("0") : i;
    *decimale = d;
}

bool cifraFigura(QChar c) { return c == QLatin1Char('&') || c == QLatin1Char('-') || c == QLatin1Char('#') || c == QLatin1Char('*'); }

// Counts the digit positions after the point and leaves literal characters out: "##.##%" gives 2.
// impagina takes one decimal digit for each of the same characters, so both must go by cifraFigura
// or it would read past the digits.
int decimaliFigura(const QString& figura)
{
    const int punto = figura.indexOf(QLatin1Char('.'));
    int decimali = 0;
    if (punto >= 0)
        for (QChar c : figura.mid(punto + 1))
            decimali += cifraFigura(c) ? 1 : 0;
    return decimali;
}

// The picture filled with the digits of a number: its integer part, its decimal part as long as
// the picture's, its sign.
QString impagina(QString intera, const QString& decimale, bool negativo, const QString& figura, int opzioni);
} // namespace

QString formatoFstr(double numero, const QString& figura, int opzioni)
{
    if (!std::isfinite(numero))
        numero = 0;
    QString intera, decimale;
    cifre(numero, decimaliFigura(figura), &intera, &decimale);
    // The sign is judged on the rounded digits: -0.004 at two places leaves zeros and prints
    // without a minus.
    const bool negativo = numero < 0 && (intera.count(QLatin1Char('0')) != intera.size()
                                         || decimale.count(QLatin1Char('0')) != decimale.size());
    return impagina(intera, decimale, negativo, figura, opzioni);
}

QString formatoFstrEsatto(const QString& numero, const QString& figura, int opzioni)
{
    const bool segno = numero.startsWith(QLatin1Char('-'));
    const QString assoluto = segno || numero.startsWith(QLatin1Char('+')) ? numero.mid(1) : numero;
    QString intera, decimale;
    cifreEsatte(assoluto, decimaliFigura(figura), &intera, &decimale);
    const bool negativo = segno && (intera.count(QLatin1Char('0')) != intera.size()
                                    || decimale.count(QLatin1Char('0')) != decimale.size());
    return impagina(intera, decimale, negativo, figura, opzioni);
}

namespace {

// Works on one text in passes: digits from the right, digits in excess, separators, decimals,
// sign, blanks. 1234.5 in "#,###.&&" becomes 1, a mark and 234, then "1.234", then "1.234,50".
QString impagina(QString intera, const QString& decimale, bool negativo, const QString& figura, int opzioni)
{
    const int punto = figura.indexOf(QLatin1Char('.'));
    const QString parteIntera = punto < 0 ? figura : figura.left(punto);
    const QString parteDecimale = punto < 0 ? QString() : figura.mid(punto + 1);
    if (intera == QLatin1String("0"))
        intera.clear();   // no significant integer digit

    // Integer part, right to left; separators are settled once the digits are placed.
    QString risultato;
    int prossima = intera.size() - 1;   // next digit to place
    for (int i = parteIntera.size() - 1; i >= 0; --i) {
        const QChar c = parteIntera.at(i);
        if (c == QLatin1Char(','))
            risultato.prepend(QChar(0x1));
        else if (!cifraFigura(c))
            risultato.prepend(c);
        else if (prossima >= 0)
            risultato.prepend(intera.at(prossima--));
        else if (c == QLatin1Char('&'))
            risultato.prepend(QLatin1Char('0'));
        else
            risultato.prepend(c == QLatin1Char('*') ? QLatin1Char('*') : QLatin1Char(' '));
    }
    // Digits beyond the picture's positions, grouped by three when the picture groups.
    const bool raggruppa = parteIntera.contains(QLatin1Char(','));
    // Counts the digits left of the leftmost separator so that grouping goes on from there:
    // 1234567 in "#,###" has placed 4567 with one digit in the open group, takes 3 and 2, then a
    // separator and 1, for 1.234.567.
    int nelGruppo = 0;
    for (int i = 0; i < risultato.size() && risultato.at(i) != QChar(0x1); ++i)
        nelGruppo += risultato.at(i).isDigit() ? 1 : 0;
    while (prossima >= 0) {
        if (raggruppa && nelGruppo == 3) {
            risultato.prepend(QChar(0x1));
            nelGruppo = 0;
        }
        risultato.prepend(intera.at(prossima--));
        ++nelGruppo;
    }
    int primaCifra = -1;
    for (int i = 0; i < risultato.size(); ++i)
        if (risultato.at(i).isDigit()) {
            primaCifra = i;
            break;
        }
    // One character replaces each mark, so primaCifra still holds for the sign below. Before the
    // first digit a mark turns blank, or "*" after a "*": 5 in "*,***" prints ****5.
    for (int i = 0; i < risultato.size(); ++i)
        if (risultato.at(i) == QChar(0x1)) {
            const bool stella = i > 0 && risultato.at(i - 1) == QLatin1Char('*');
            risultato[i] = primaCifra >= 0 && primaCifra < i ? QLatin1Char('.') : stella ? QLatin1Char('*') : QLatin1Char(' ');
        }
    // Decimal part, left to right.
    if (punto >= 0) {
        QString dec;
        int k = 0;
        for (QChar c : parteDecimale)
            dec += cifraFigura(c) ? decimale.at(k++) : c;
        risultato += QLatin1Char(',') + dec;
    }
    if (negativo) {
        // With no integer digit the minus goes before the comma: -0.5 in "##.##" prints " -,50".
        // It takes the place of a blank if one is there, otherwise the text grows: -123 in "###"
        // prints -123.
        int dove = primaCifra < 0 ? risultato.indexOf(QLatin1Char(',')) : primaCifra;
        if (dove < 0)
            dove = risultato.size();
        if (dove > 0 && risultato.at(dove - 1) == QLatin1Char(' '))
            risultato[dove - 1] = QLatin1Char('-');
        else
            risultato.insert(dove, QLatin1Char('-'));
    }
    if (opzioni & 1) {
        int i = 0;
        while (i < risultato.size() && risultato.at(i) == QLatin1Char(' '))
            ++i;
        risultato.remove(0, i);
    }
    return risultato;
}

} // namespace

QString formatoStr(double numero, int lunghezza, int decimali)
{
    if (!std::isfinite(numero))
        numero = 0;
    QString t = QString::number(numero, 'f', std::clamp(decimali, 0, 15));
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    // True when the text is a minus, zeros and perhaps the comma: "-0,00" has 3 zeros + 1 + 1 = 5
    // characters. "-0,05" does not match and keeps its sign.
    if (t.startsWith(QLatin1String("-0")) && t.count(QLatin1Char('0')) + 1 + (decimali > 0 ? 1 : 0) == t.size())
        t.remove(0, 1);   // no "-0"
    // Text longer than lunghezza is kept whole, not cut.
    return lunghezza > 0 ? t.rightJustified(std::min(lunghezza, 255), QLatin1Char(' ')) : t;
}

QString testoNumero(double numero)
{
    if (!std::isfinite(numero))
        return QStringLiteral("0");
    if (numero == std::floor(numero) && std::fabs(numero) < 1e15)
        return QString::number(qint64(numero));
    QString t = QString::number(numero, 'f', 6);
    // Stops at the point at the latest, so the zeros of a large whole number stay; 2.5 goes from
    // "2.500000" to "2,5".
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace cm32l6
