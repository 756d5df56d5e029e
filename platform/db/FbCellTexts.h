#pragma once
// The texts of a statement's values, made from the stored bytes without a QVariant: a list turns
// many values into text, one after another.

#include "platform/db/FbRecordLayout.h"

#include <QString>
#include <vector>

namespace lp {

class FbCellTexts {
public:
    // Forgets every kept text: the statement has new columns.
    void reset(size_t columns) { m_lastTexts.assign(columns, LastText{}); }

    // The value's text as Field::textOf gives it for the column's own kind (empty for NULL),
    // written into out, whose buffer is written over when it is out's own (a loop that fills one
    // string again and again allocates nothing). A decimal's text is its stored digits exactly.
    // False, out untouched, for blobs and arrays.
    bool textCompact(const FbRecordLayout& layout, const char* compact, int column, QString& out) const;
    // The same of a fetched record.
    bool textOf(const FbRecordLayout& layout, const char* record, int column, QString& out) const;

private:
    void makeText(const FbColumn& c, const char* p, const char* text, int textLength, QString& out) const;
    // The text of a value (empty for NULL) for textCompact and textOf: makeText() into out when
    // out's buffer is its own; otherwise out shares the column's kept text (see LastText).
    bool writeText(int column, const FbColumn& c, bool null, const char* p, const char* text, int textLength,
                   QString& out) const;

    // The last text made of each column, with the value's bytes and the conventions it was made
    // with (values longer than the key are not compared). A value like the last one shares its
    // text; another is written into the kept string when no view holds it any more, so that
    // turning values into texts one after another allocates nothing. A column whose values keep
    // changing is not compared for a while, then looked at again.
    struct LastText {
        static constexpr int kKey = 24;
        static constexpr int kMissesBeforeRest = 8;
        static constexpr int kRest = 256;
        char bytes[kKey];
        int size = -1;   // -1: nothing to compare with
        int misses = 0;
        int rest = 0;
        quint64 settings = 0;
        QString text;
    };
    mutable std::vector<LastText> m_lastTexts;
};

} // namespace lp
