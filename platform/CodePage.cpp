/*
 * Converts between Qt's UTF-16 text and Windows-1252 bytes, one byte for each UTF-16 unit.
 * Decoding looks up kHigh for 0x80 to 0x9F, and byteOf reverses it for the checks and the
 * encoders. The encoders differ only in what they do when byteOf fails: toWin1252Exact throws, the
 * other two write "?".
 */
#include "platform/CodePage.h"

#include "platform/WritableText.h"

namespace lp {

namespace {
// 0x80..0x9F; 0 marks the five undefined bytes, which map to the C1 control of the same value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QString fromWin1252(const char* data, qsizetype size)
{
    QString out;
    fromWin1252(data, size, out);
    return out;
}

void fromWin1252(const char* data, qsizetype size, QString& out)
{
    QChar* dst = writableText(out, size);
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0)
            dst[i] = QChar(kHigh[b - 0x80]);
        else
            dst[i] = QChar(b);
    }
}

namespace {
// Leaves byte untouched when it returns false.
bool byteOf(char16_t c, char& byte)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = char(c);
        return true;
    }
    // The euro sign 0x20AC is found at k = 0 and gives byte 0x80. The control 0x81 matches the
    // empty slot k = 1 and gives 0x81, so every decoded byte encodes back to itself. The control
    // 0x80 has no match, its slot being taken by the euro sign.
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == c || (kHigh[k] == 0 && c == 0x80 + k)) {
            byte = char(0x80 + k);
            return true;
        }
    return false;
}
} // namespace

bool fitsWin1252(QStringView text)
{
    char byte;
    for (QChar c : text)
        if (!byteOf(c.unicode(), byte))
            return false;
    return true;
}

QString outsideWin1252(QStringView text)
{
    QString out;
    char byte;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (byteOf(text[i].unicode(), byte))
            continue;
        // A character beyond the first 65,536 is two halves that belong together.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QStringView one = text.mid(i, n);
        if (!out.contains(one))
            out += one;
        // Skips the second half of a pair, which would otherwise be listed again on its own.
        i += n - 1;
    }
    return out;
}

QString outsideWin1252Message(QStringView text)
{
    QString list;
    const QString chars = outsideWin1252(text);
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const qsizetype n = chars[i].isHighSurrogate() && i + 1 < chars.size() ? 2 : 1;
        if (!list.isEmpty())
            list += QStringLiteral(" ");
        list += QStringLiteral("\"") + chars.mid(i, n) + QStringLiteral("\"");
        i += n - 1;
    }
    return QStringLiteral("Carattere non ammesso: ") + list +
           QStringLiteral(".\r\nSi possono usare solo le lettere, le cifre e i segni dell'alfabeto "
                          "dell'Europa occidentale (codice Windows-1252).");
}

QByteArray toWin1252Exact(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!byteOf(text[i].unicode(), dst[i]))
            throw CodePageError(outsideWin1252Message(text));
    return out;
}

void appendWin1252(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    // Taken after the resize, which may move the buffer.
    char* dst = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!byteOf(text[i].unicode(), dst[i]))
            dst[i] = '?';
}

QByteArray toWin1252(QStringView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    char* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!byteOf(text[i].unicode(), dst[i]))
            dst[i] = '?';
    return out;
}

} // namespace lp
