#pragma once
// Ini files read and written as Windows reads and writes them: sections and keys compared without
// regard to letter case, keys stored exactly as written (spaces included), blanks around keys and
// values dropped, a value between quotes read without them, a missing file or key read as empty.
// The text is 8-bit Windows-1252. Every call reads the file afresh, as the Windows calls do, so
// two objects on the same file always agree. A write changes only the line it must change (or
// adds one) and keeps every other byte of the file; it replaces the file in one step, so a failed
// write leaves the old file whole.

#include <QString>
#include <QStringList>

namespace lp {

class IniFile {
public:
    explicit IniFile(QString fileName);
    const QString& fileName() const { return m_fileName; }

    // The default comes back only when the key is missing; a key written "Key=" reads as empty.
    QString readString(const QString& section, const QString& key, const QString& defaultValue = QString()) const;
    // Decimal or "$"/"0x" hexadecimal text; anything else (empty included) gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue = 0) const;
    // An integer other than 0 is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue = false) const;

    // Replaces the value of an existing key in place, adds a missing key at the end of its
    // section, or a missing section at the end of the file (the file is created when missing).
    // Line breaks in the value are dropped. False when the file cannot be written, when a text holds
    // a character the code page cannot hold, or when the names
    // cannot be stored in an ini file (empty key, "=" in a key, "]" in a section name).
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);

    // Names in file order, each once, spelled as first written.
    QStringList sectionNames() const;
    QStringList keysOf(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;

    // Removes the section's header and lines (every section of that name).
    bool eraseSection(const QString& section);
    bool deleteKey(const QString& section, const QString& key);

private:
    QString m_fileName;
};

} // namespace lp
