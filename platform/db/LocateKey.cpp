/*
 * Converts the search values once, on construction, so that each record is then only compared part
 * by part. A failed conversion leaves the key invalid, and callers must ask valid() first, because
 * matches() does not check it and finds a match when there are no parts.
 */
#include "platform/db/LocateKey.h"

#include "platform/db/DatabaseError.h"

namespace lp {

LocateKey::LocateKey(const std::vector<Field*>& fields, const QVariantList& values, LocateOptions options)
    : m_options(options)
{
    if (fields.empty() || int(fields.size()) > values.size())
        return;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field* f = fields[i];
        const QVariant& v = values[int(i)];
        QVariant target;
        try {
            // Text skips convert(), which would cut it to the field's size and turn "" into null:
            // "ABCDEFG" would then match a stored "ABCDE".
            if (isTextKind(f->kind()))
                target = v.isNull() ? QVariant() : QVariant(v.toString());
            else
                target = f->convert(v);
        } catch (const DatabaseError&) {
            return;   // a value the field cannot hold matches no record
        }
        m_parts.push_back({f->fieldNo(), f->kind(), target});
    }
    m_valid = true;
}

bool LocateKey::partMatches(const Part& part, const QVariant& v) const
{
    const QVariant& t = part.target;
    if (t.isNull() || v.isNull())
        return t.isNull() && v.isNull();
    if (isTextKind(part.kind)) {
        const Qt::CaseSensitivity cs = m_options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        const QString s = v.toString(), k = t.toString();
        return m_options.partialKey ? s.startsWith(k, cs) : s.compare(k, cs) == 0;
    }
    // Compared as doubles, so an integer 5 equals a stored 5.0 although the variant types differ.
    if (isNumericKind(part.kind))
        return v.toDouble() == t.toDouble();
    return v == t;
}

} // namespace lp
