#pragma once
// What a locate looks for: the values given, converted to the kinds of their fields, and how a
// record's values match them.

#include "platform/db/Field.h"

#include <QVariantList>
#include <vector>

namespace lp {

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;
};

class LocateKey {
public:
    // A key that matches nothing (valid() false) when there are no fields, fewer values than
    // fields, or a value that its field cannot hold.
    LocateKey(const std::vector<Field*>& fields, const QVariantList& values, LocateOptions options);
    bool valid() const { return m_valid; }

    // valueOf(fieldNo) gives the record's value of a field. Texts compare as the options say
    // (a partial key matches the start), numbers as numbers, NULL only with NULL.
    template <class ValueOf>
    bool matches(ValueOf&& valueOf) const
    {
        for (size_t i = 0; i < m_parts.size(); ++i)
            if (!partMatches(m_parts[i], valueOf(m_parts[i].fieldNo)))
                return false;
        return true;
    }

private:
    struct Part {
        int fieldNo;
        FieldKind kind;
        QVariant target;
    };
    bool partMatches(const Part& part, const QVariant& value) const;

    std::vector<Part> m_parts;
    LocateOptions m_options;
    bool m_valid = false;
};

} // namespace lp
