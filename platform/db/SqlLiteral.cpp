/*
 * Builds pieces of SQL text by doubling the delimiter inside a value and, except in
 * doubledApostrophes(), wrapping the result in that delimiter.
 */
#include "platform/db/SqlLiteral.h"

namespace lp::sql {

QString doubledApostrophes(const QString& text)
{
    QString t = text;
    // The text L'Aquila becomes L''Aquila here, and quoted() then gives 'L''Aquila'. An empty text
    // gives two apostrophes, an empty literal.
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return t;
}

QString quoted(const QString& text) { return QLatin1Char('\'') + doubledApostrophes(text) + QLatin1Char('\''); }

QString quotedIdentifier(const QString& name)
{
    QString t = name;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QString asText(const QString& expression)
{
    return QStringLiteral("CAST(") + expression + QStringLiteral(" AS VARCHAR(32) CHARACTER SET NONE)");
}

bool isPlainIdentifier(const QString& name)
{
    if (name.isEmpty() || name.size() > 31)
        return false;
    // QChar counts accented letters and non-Latin digits as letters and numbers, so the ASCII test
    // has to accompany isLetter() and isLetterOrNumber().
    const auto ascii = [](QChar c) { return c.unicode() < 128; };
    if (!ascii(name.front()) || !name.front().isLetter())
        return false;
    for (QChar c : name)
        if (!ascii(c) || !(c.isLetterOrNumber() || c == u'_' || c == u'$'))
            return false;
    return true;
}

QStringList creationParams(const QString& user, const QString& password)
{
    return {QStringLiteral("USER ") + quotedIdentifier(user), QStringLiteral("PASSWORD ") + quotedIdentifier(password),
            QStringLiteral("PAGE_SIZE 4096")};
}

} // namespace lp::sql
