/*
 * Reads and edits ini files as a list of lines. Each read or write loads an IniDocument, which
 * splits the file into raw bytes, line end and parsed form; searches use the parsed form, and save
 * writes only the bytes and ends. The IniFile object itself keeps just the file name, so a change
 * is a full round of load, edit and save. Names are compared without regard to case and with outer
 * blanks removed.
 */
#include "platform/IniFile.h"
#include "platform/SaveFile.h"

#include "platform/CodePage.h"
#include "platform/Conversions.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace lp {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QStringView trimBlanks(QStringView s)
{
    while (!s.isEmpty() && isBlank(s.front()))
        s = s.mid(1);
    while (!s.isEmpty() && isBlank(s.back()))
        s.chop(1);
    return s;
}

// Strips one matching pair: "a" in double quotes reads as a, while a lone quote mark, too short
// for a pair, or a value with two different marks stays as it is.
QString unquoted(QStringView value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        return value.mid(1, value.size() - 2).toString();
    return value.toString();
}

enum class LineKind { Blank, Comment, Section, Key, Garbage };

struct ParsedLine {
    LineKind kind = LineKind::Garbage;
    QString name;      // section or key name
    QString value;     // key value as read
};

// Classifies in a fixed order, so ";a=1" is a comment and "[a]=1" a section. The section name runs
// to the last "]", and what follows it is ignored: "[a]b] x" is named "a]b". The first "=" splits
// a key, so "a=b=c" has the value "b=c". Other lines without "=", or with nothing before it, stay
// Garbage and are merely carried along.
ParsedLine parseLine(const QString& text)
{
    ParsedLine p;
    const QStringView s = trimBlanks(text);
    if (s.isEmpty()) {
        p.kind = LineKind::Blank;
    } else if (s.front() == u';') {
        p.kind = LineKind::Comment;
    } else if (s.front() == u'[' && s.lastIndexOf(u']') > 0) {
        p.kind = LineKind::Section;
        p.name = trimBlanks(s.mid(1, s.lastIndexOf(u']') - 1)).toString();
    } else if (const qsizetype eq = text.indexOf(u'='); eq >= 0) {
        p.name = trimBlanks(QStringView(text).left(eq)).toString();
        if (!p.name.isEmpty()) {
            p.kind = LineKind::Key;
            p.value = unquoted(trimBlanks(QStringView(text).mid(eq + 1)));
        }
    }
    return p;
}

// The file as lines of bytes, each with the line end it had, so that untouched lines are written
// back exactly as read.
class IniDocument {
public:
    // parsed is derived from bytes and must be renewed whenever they change: lookups trust parsed,
    // while save ignores it.
    struct Line {
        QByteArray bytes;
        QByteArray end;
        ParsedLine parsed;
    };

    static IniDocument load(const QString& fileName)
    {
        IniDocument doc;
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return doc;
        const QByteArray data = file.readAll();
        qsizetype start = 0;
        // A byte-order mark that an editor put before the first section must not hide it; the
        // mark stays in the file.
        const bool bom = data.startsWith("\xEF\xBB\xBF");
        // A line ends at CR LF, LF or a CR alone, as Windows reads it.
        while (start < data.size()) {
            qsizetype at = start;
            while (at < data.size() && data[at] != '\n' && data[at] != '\r')
                ++at;
            Line line;
            line.bytes = data.mid(start, at - start);
            // CR LF is taken as one end; otherwise "a\r\nb" would gain an empty line between a and
            // b. A last line without an end keeps an empty one.
            if (at < data.size() && data[at] == '\r' && at + 1 < data.size() && data[at + 1] == '\n')
                line.end = "\r\n";
            else if (at < data.size())
                line.end = QByteArray(1, data[at]);
            start = at + line.end.size();
            // Only the text to parse loses the mark's three bytes, and only for the first line;
            // bytes keeps them.
            doc.append(std::move(line), bom && doc.m_lines.isEmpty() ? 3 : 0);
        }
        return doc;
    }

    bool save(const QString& fileName) const
    {
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        for (const Line& line : m_lines) {
            file.write(line.bytes);
            file.write(line.end);
        }
        return commitWhole(file);
    }

    const QList<Line>& lines() const { return m_lines; }

    // Index of the header of the first section of that name, or -1.
    qsizetype findSection(const QString& section, qsizetype from = 0) const
    {
        for (qsizetype i = from; i < m_lines.size(); ++i)
            if (m_lines[i].parsed.kind == LineKind::Section && sameName(m_lines[i].parsed.name, section))
                return i;
        return -1;
    }

    // One past the last line of the section whose header is at `header`.
    qsizetype sectionEnd(qsizetype header) const
    {
        // Blank and comment lines before the next header belong to this section; the last section
        // ends at the line count.
        qsizetype i = header + 1;
        while (i < m_lines.size() && m_lines[i].parsed.kind != LineKind::Section)
            ++i;
        return i;
    }

    qsizetype findKey(const QString& section, const QString& key) const
    {
        // Only the first section of that name is searched, and the first of duplicate keys wins; a
        // key above every header is not found.
        const qsizetype header = findSection(section);
        if (header < 0)
            return -1;
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i)
            if (m_lines[i].parsed.kind == LineKind::Key && sameName(m_lines[i].parsed.name, key))
                return i;
        return -1;
    }

    void replace(qsizetype index, const QString& text)
    {
        Line& line = m_lines[index];
        line.bytes = toWin1252(text);
        line.parsed = parseLine(text);
    }

    // Inserts a line before `index`, making sure the line before it is ended.
    void insert(qsizetype index, const QString& text)
    {
        // In a file that ends in "a=1" without a line end, the new line would otherwise run on as
        // "a=1b=2".
        if (index > 0 && m_lines[index - 1].end.isEmpty())
            m_lines[index - 1].end = kLineEnd;
        Line line;
        line.bytes = toWin1252(text);
        line.end = kLineEnd;
        line.parsed = parseLine(text);
        m_lines.insert(index, std::move(line));
    }

    void remove(qsizetype from, qsizetype count) { m_lines.remove(from, count); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    qsizetype size() const { return m_lines.size(); }

private:
    void append(Line line, qsizetype skip)
    {
        line.parsed = parseLine(fromWin1252(line.bytes.mid(skip)));
        m_lines.append(std::move(line));
    }

    QList<Line> m_lines;
};

QString withoutLineBreaks(QString value)
{
    value.remove(u'\r');
    value.remove(u'\n');
    return value;
}

// Refuses names that would read back as something else: ";x" as a comment, "[x]" as a section,
// "a=b" as key "a". An empty section name passes, since "[]" parses as a section.
bool storableNames(const QString& section, const QString& key)
{
    const QString k = trimBlanks(key).toString();
    return !section.contains(u']') && !section.contains(u'\n') && !section.contains(u'\r') && !k.isEmpty()
        && !k.contains(u'=') && !k.contains(u'\n') && !k.contains(u'\r') && !k.startsWith(u'[')
        && !k.startsWith(u';');
}

} // namespace

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

namespace {
// Names are read from the file without the blanks around them; so are the names asked for.
QString bare(const QString& name) { return trimBlanks(name).toString(); }
} // namespace

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const IniDocument doc = IniDocument::load(m_fileName);
    const qsizetype i = doc.findKey(bare(section), bare(key));
    return i < 0 ? defaultValue : doc.lines()[i].parsed.value;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    return strToInt(readString(section, key)).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString& sectionName, const QString& key, const QString& value)
{
    const QString section = bare(sectionName);
    // What the file's code page cannot hold is not written as something else.
    if (!storableNames(section, key) || !fitsWin1252(section) || !fitsWin1252(key) || !fitsWin1252(value))
        return false;
    // A line break left in the value would split it into a second line on the next load. Outer
    // blanks are written but dropped on reading.
    const QString v = withoutLineBreaks(value);
    IniDocument doc = IniDocument::load(m_fileName);
    // Tries in turn an existing key, an existing section, then a new section. Rewriting a key
    // drops the blanks around "=": "Key = 1" becomes "Key=2".
    if (const qsizetype i = doc.findKey(section, bare(key)); i >= 0) {
        // The key keeps the spelling it has in the file.
        doc.replace(i, doc.lines()[i].parsed.name + u'=' + v);
    } else if (const qsizetype header = doc.findSection(section); header >= 0) {
        // After the section's last non-blank line, so that blank lines before the next section stay.
        qsizetype at = doc.sectionEnd(header);
        // With the header at 0, a key at 1, blanks at 2 and 3 and the next header at 4, at goes
        // from 4 to 2. The bound keeps it below the header when the section holds only blanks.
        while (at > header + 1 && doc.lines()[at - 1].parsed.kind == LineKind::Blank)
            --at;
        doc.insert(at, trimBlanks(key).toString() + u'=' + v);
    } else {
        // One blank line separates the new section from what precedes it, unless the file is empty
        // or already ends in a blank line.
        if (!doc.isEmpty() && doc.lines().last().parsed.kind != LineKind::Blank)
            doc.insert(doc.size(), QString());
        doc.insert(doc.size(), u'[' + section + u']');
        doc.insert(doc.size(), trimBlanks(key).toString() + u'=' + v);
    }
    return doc.save(m_fileName);
}

bool IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    return writeString(section, key, intToStr(value));
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList IniFile::sectionNames() const
{
    const IniDocument doc = IniDocument::load(m_fileName);
    QStringList names;
    for (const auto& line : doc.lines())
        if (line.parsed.kind == LineKind::Section && !names.contains(line.parsed.name, Qt::CaseInsensitive))
            names.append(line.parsed.name);
    return names;
}

QStringList IniFile::keysOf(const QString& section) const
{
    const IniDocument doc = IniDocument::load(m_fileName);
    QStringList keys;
    // Keys under a later section of the same name are not listed, in line with findKey.
    const qsizetype header = doc.findSection(bare(section));
    if (header < 0)
        return keys;
    const qsizetype end = doc.sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const ParsedLine& p = doc.lines()[i].parsed;
        if (p.kind == LineKind::Key && !keys.contains(p.name, Qt::CaseInsensitive))
            keys.append(p.name);
    }
    return keys;
}

bool IniFile::sectionExists(const QString& section) const
{
    return IniDocument::load(m_fileName).findSection(bare(section)) >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return IniDocument::load(m_fileName).findKey(bare(section), bare(key)) >= 0;
}

bool IniFile::eraseSection(const QString& sectionName)
{
    const QString section = bare(sectionName);
    IniDocument doc = IniDocument::load(m_fileName);
    bool changed = false;
    // After a removal the following lines move up to header, so the search resumes there and not
    // one further: two adjacent sections of that name both go.
    for (qsizetype header = doc.findSection(section); header >= 0; header = doc.findSection(section, header)) {
        doc.remove(header, doc.sectionEnd(header) - header);
        changed = true;
    }
    // Nothing found counts as success and leaves the file unwritten.
    return !changed || doc.save(m_fileName);
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    IniDocument doc = IniDocument::load(m_fileName);
    const qsizetype i = doc.findKey(bare(section), bare(key));
    if (i < 0)
        return true;
    doc.remove(i, 1);
    return doc.save(m_fileName);
}

} // namespace lp
