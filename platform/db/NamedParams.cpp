/*
 * Scans a statement once from left to right, copying literals, quoted names and comments whole and
 * turning each parameter into "?". For example, "A = :id AND B = ':x'" becomes "A = ? AND B =
 * ':x'" and adds ID to the names.
 */
#include "platform/db/NamedParams.h"

namespace lp {

QString replaceNamedParams(const QString& text, QStringList& names)
{
    QString out;
    out.reserve(text.size());
    const int n = text.size();
    for (int i = 0; i < n;) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            int j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    // A doubled quote stands for one quote inside the literal, so 'it''s' does not
                    // end in the middle.
                    if (j + 1 < n && text[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed quote runs to the end of the text; qMin keeps the length within it.
            out += QStringView(text).mid(i, qMin(j + 1, n) - i);
            i = j + 1;
            continue;
        }
        if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            int j = text.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out += QStringView(text).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            int j = text.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out += QStringView(text).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u':' && i + 1 < n && (text[i + 1].isLetter() || text[i + 1] == u'_' || text[i + 1] == u'"')) {
            int j = i + 1;
            QString name;
            if (text[j] == u'"') {
                const int end = text.indexOf(u'"', j + 1);
                name = text.mid(j + 1, (end < 0 ? n : end) - j - 1);
                j = end < 0 ? n : end + 1;
            } else {
                // Unquoted names are put in upper case, while a quoted name keeps its case.
                while (j < n && (text[j].isLetterOrNumber() || text[j] == u'_' || text[j] == u'$'))
                    ++j;
                name = text.mid(i + 1, j - i - 1).toUpper();
            }
            // Added once per occurrence, repeats included, so the names line up with the "?" marks
            // by position.
            names << name;
            out += u'?';
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

} // namespace lp
