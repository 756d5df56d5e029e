/*
 * Turns RTF into plain text in a single pass from left to right. plainTextFromRtf keeps the
 * settings of the current group in a GroupState, saves a copy at each opening brace and restores
 * it at the closing one, so a change made inside a group ends with it. Control words are checked
 * against isSkippedDestination, which silences the rest of the group, and then symbolOf, which
 * supplies a replacement text. A word known to neither, such as a formatting one, adds nothing.
 * Plain characters and most escapes go out through put, which also counts off fallback characters.
 */
#include "platform/RtfText.h"

#include "platform/CodePage.h"

#include <vector>

namespace lp {

namespace {

struct GroupState {
    bool skip = false;
    int unicodeFallback = 1;   // \ucN: characters that follow each \uN as its fallback
};

// Destinations whose contents are not part of the text.
bool isSkippedDestination(QStringView word)
{
    static const char* const names[] = {
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "objdata", "fldinst", "listtable",
        "listoverridetable", "revtbl", "rsidtbl", "generator", "xmlnstbl", "themedata", "colorschememapping",
        "latentstyles", "datastore", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
        "footerf", "footnote", "filetbl", "pgdsctbl", "bkmkstart", "bkmkend", "private", "nonshppict",
        "userprops", "docvar", "template", "mmathPr", "listpicture", "pntxta", "pntxtb",
    };
    for (const char* n : names)
        if (word == QLatin1String(n))
            return true;
    return false;
}

// An empty result means the word stands for no text, and the caller then ignores it.
QString symbolOf(QStringView word)
{
    struct Symbol {
        const char* word;
        char16_t text;
    };
    static const Symbol symbols[] = {
        {"par", u'\n'}, {"line", u'\n'}, {"sect", u'\n'}, {"page", u'\n'}, {"row", u'\n'},
        {"tab", u'\t'}, {"cell", u'\t'}, {"emdash", u'\u2014'}, {"endash", u'\u2013'},
        {"bullet", u'\u2022'}, {"lquote", u'\u2018'}, {"rquote", u'\u2019'}, {"ldblquote", u'\u201C'},
        {"rdblquote", u'\u201D'}, {"emspace", u' '}, {"enspace", u' '}, {"qmspace", u' '},
    };
    for (const Symbol& s : symbols)
        if (word == QLatin1String(s.word))
            return QString(QChar(s.text));
    return QString();
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

bool isLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

} // namespace

bool looksLikeRtf(QStringView text) { return text.trimmed().startsWith(QLatin1String("{\\rtf")); }

QString plainTextFromRtf(QStringView rtf)
{
    QString out;
    std::vector<GroupState> groups;
    GroupState state;
    bool started = false;
    int pendingFallback = 0;   // fallback characters still to skip after a \uN
    const qsizetype n = rtf.size();
    qsizetype i = 0;

    auto put = [&](QStringView text) {
        // The count goes down even in a silenced group, so the text after the fallback stays in
        // step.
        if (pendingFallback > 0) {
            --pendingFallback;
            return;
        }
        if (!state.skip)
            out.append(text);
    };

    while (i < n) {
        const QChar c = rtf[i];
        if (c == u'{') {
            // The new group starts with the settings of the outer one, so a group nested in a
            // skipped destination is skipped too.
            groups.push_back(state);
            started = true;
            pendingFallback = 0;
            ++i;
            continue;
        }
        if (c == u'}') {
            pendingFallback = 0;
            // A closing brace with no open group ends the reading; otherwise back() would be
            // called on an empty vector.
            if (groups.empty())
                break;
            state = groups.back();
            groups.pop_back();
            ++i;
            if (groups.empty() && started)
                break;   // the document's own group is closed
            continue;
        }
        if (c != u'\\') {
            ++i;
            // Line breaks in the source are layout, not text, and must not use up a pending
            // fallback character, so they bypass put.
            if (c == u'\r' || c == u'\n' || (c.unicode() < 0x20 && c != u'\t'))
                continue;
            put(QStringView(&c, 1));
            continue;
        }
        // A control symbol or word.
        ++i;
        if (i >= n)
            break;
        const QChar s = rtf[i];
        if (!isLetter(s)) {
            ++i;
            switch (s.unicode()) {
            case u'\\': case u'{': case u'}': put(QStringView(&s, 1)); break;
            case u'~': put(u"\u00A0"); break;
            case u'_': put(u"-"); break;
            case u'-': break;   // optional hyphen
            case u'\r': case u'\n': put(u"\n"); break;
            case u'*': state.skip = true; break;   // an ignorable destination: none holds text here
            case u'\'': {
                if (i + 1 >= n || hexDigit(rtf[i]) < 0 || hexDigit(rtf[i + 1]) < 0)
                    return out;   // truncated escape: the text so far
                // \'e8 gives 14 * 16 + 8 = 232, which is "è" in Windows-1252. The pair counts as
                // one fallback character.
                const char byte = char(hexDigit(rtf[i]) * 16 + hexDigit(rtf[i + 1]));
                i += 2;
                put(fromWin1252(&byte, 1));
                break;
            }
            default:
                if (pendingFallback > 0)
                    --pendingFallback;
                break;
            }
            continue;
        }
        const qsizetype wordStart = i;
        while (i < n && isLetter(rtf[i]))
            ++i;
        const QStringView word = rtf.mid(wordStart, i - wordStart);
        bool hasParam = false;
        qint64 param = 0;
        bool negative = false;
        // A minus is a sign only when a digit follows; otherwise it stays in the input and is read
        // as text.
        if (i < n && rtf[i] == u'-' && i + 1 < n && isDigit(rtf[i + 1])) {
            negative = true;
            ++i;
        }
        while (i < n && isDigit(rtf[i])) {
            hasParam = true;
            // The limit keeps param below 1000000000, so it cannot overflow; further digits are
            // consumed but ignored.
            if (param < 100000000)
                param = param * 10 + (rtf[i].unicode() - u'0');
            ++i;
        }
        if (negative)
            param = -param;
        if (i < n && rtf[i] == u' ')
            ++i;   // the delimiter belongs to the word

        // Handled before the fallback test, so the data is jumped over even while a fallback is
        // pending; its bytes could otherwise be read as braces or words. A length past the end
        // simply ends the loop.
        if (word == QLatin1String("bin")) {
            // Binary data of the given length, never text.
            i += hasParam && param > 0 ? qsizetype(param) : 0;
            continue;
        }
        // A whole control word counts as one fallback character and loses its effect.
        if (pendingFallback > 0) {
            --pendingFallback;
            continue;
        }
        if (word == QLatin1String("u") && hasParam) {
            const char16_t unit = char16_t(param < 0 ? param + 65536 : param);
            if (!state.skip)
                out.append(QChar(unit));
            pendingFallback = state.unicodeFallback;
            continue;
        }
        if (word == QLatin1String("uc")) {
            // Kept in the group's state, so the closing brace brings the outer count back.
            state.unicodeFallback = hasParam && param >= 0 ? int(param) : 1;
            continue;
        }
        if (isSkippedDestination(word)) {
            state.skip = true;
            continue;
        }
        const QString symbol = symbolOf(word);
        if (!symbol.isEmpty() && !state.skip)
            out.append(symbol);
    }
    return out;
}

} // namespace lp
