#include "services/FormatiTesto.h"

#include "platform/Conversions.h"

namespace lp {

QString FormatoDueDecimali(double value)
{
    return value == 0 ? QString() : formatNumber(value, 2);
}

QString FormatoSenzaDecimali(double value)
{
    return value == 0 ? QString() : formatNumber(value, 0);
}

QString AllineaADestra(const QString& text, int width)
{
    if (width < 0)
        width = 0;
    if (text.size() >= width)
        return text.left(width);
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

QString TogliRitorniACapo(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return out;
}

QString TogliSpaziFinali(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ')
        --end;
    return text.left(end);
}

namespace {
bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }
} // namespace

RigaMemo SpezzaRigaMemo(const QString& text, int offset, int width)
{
    const qsizetype size = text.size();
    auto atEnd = [&](qsizetype p) { return p < 0 || p >= size; };

    RigaMemo result;
    int& consumed = result.consumati;
    qsizetype p = offset;
    for (;;) {
        if (!atEnd(p) && !isLineBreak(text[p]) && text[p] != u' ') {
            result.riga += text[p];
            ++p;
            ++consumed;
        }
        if (atEnd(p))
            break;
        if (text[p] == u'\r') {
            // CR LF is one line break; a CR alone is one too and takes nothing after it.
            consumed += (!atEnd(p + 1) && text[p + 1] == u'\n') ? 2 : 1;
            break;
        }
        if (text[p] == u'\n') {
            // A line feed alone, as multi-line boxes of this platform write line breaks.
            consumed += 1;
            break;
        }
        if (text[p] == u' ') {
            int word = 0;
            for (qsizetype q = p + 1; word < width && !atEnd(q) && !isLineBreak(text[q]) && text[q] != u' '; ++q)
                ++word;
            if (consumed + word < width) {
                result.riga += u' ';
                ++p;
                ++consumed;
            } else {
                consumed += 1;
                break;
            }
        }
        if (consumed >= width)
            break;
    }
    return result;
}

} // namespace lp
