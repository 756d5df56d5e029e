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
    if (decimale->size() < decimali)
        *decimale = decimale->leftJustified(decimali, QLatin1Char('0'));
}

bool cifraFigura(QChar c) { return c == QLatin1Char('&') || c == QLatin1Char('-') || c == QLatin1Char('#') || c == QLatin1Char('*'); }
} // namespace

QString formatoFstr(double numero, const QString& figura, int opzioni)
{
    if (!std::isfinite(numero))
        numero = 0;
    const int punto = figura.indexOf(QLatin1Char('.'));
    const QString parteIntera = punto < 0 ? figura : figura.left(punto);
    const QString parteDecimale = punto < 0 ? QString() : figura.mid(punto + 1);
    int decimali = 0;
    for (QChar c : parteDecimale)
        decimali += cifraFigura(c) ? 1 : 0;
    QString intera, decimale;
    cifre(numero, decimali, &intera, &decimale);
    const bool negativo = numero < 0 && (intera.count(QLatin1Char('0')) != intera.size()
                                         || decimale.count(QLatin1Char('0')) != decimale.size());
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

QString formatoStr(double numero, int lunghezza, int decimali)
{
    if (!std::isfinite(numero))
        numero = 0;
    QString t = QString::number(numero, 'f', std::clamp(decimali, 0, 15));
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    if (t.startsWith(QLatin1String("-0")) && t.count(QLatin1Char('0')) + 1 + (decimali > 0 ? 1 : 0) == t.size())
        t.remove(0, 1);   // no "-0"
    return lunghezza > 0 ? t.rightJustified(std::min(lunghezza, 255), QLatin1Char(' ')) : t;
}

QString testoNumero(double numero)
{
    if (!std::isfinite(numero))
        return QStringLiteral("0");
    if (numero == std::floor(numero) && std::fabs(numero) < 1e15)
        return QString::number(qint64(numero));
    QString t = QString::number(numero, 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace cm32l6
