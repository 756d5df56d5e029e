/*
 * Turns plain values into the SQL the export needs, as lists of text lines, and into the bytes of
 * the file that holds them. Nothing here runs a statement; callers get the lines back. A table
 * copy takes two statements: the creation, which asks the type mapping for each column and throws
 * if one has no type, and then an insert that relies on the created columns standing in the same
 * order as the result's.
 */
#include "output/model/IstruzioniEsportazione.h"

#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/db/SqlLiteral.h"

namespace lp {

QStringList IstruzioneConteggioEsportazione(const QStringList& sqlRisultato)
{
    // The result's SQL becomes a derived table, so it has to be valid inside parentheses; a
    // closing semicolon in it would break the count.
    QStringList righe{QStringLiteral("SELECT COUNT(*) AS TOT FROM (")};
    righe += sqlRisultato;
    righe << QStringLiteral(")");
    return righe;
}

QStringList IstruzioneNomeFileDatabase()
{
    return {QStringLiteral("SELECT MON$DATABASE_NAME AS FILENAME"), QStringLiteral("FROM MON$DATABASE")};
}

QString TipoColonnaTabellaExport(const ColonnaTabellaExport& c)
{
    switch (c.tipo) {
    // A size of 0 or less still gives VARCHAR(1), since a column cannot have length zero.
    case FieldKind::String: return QStringLiteral("VARCHAR(%1)").arg(std::max(1, c.dimensione));
    case FieldKind::SmallInt: case FieldKind::Word: case FieldKind::Boolean: return QStringLiteral("SMALLINT");
    case FieldKind::Integer: case FieldKind::AutoInc: return QStringLiteral("INTEGER");
    case FieldKind::Float: case FieldKind::Currency: return QStringLiteral("DOUBLE PRECISION");
    case FieldKind::BCD:
        // The scale is always 4 and only the precision varies: precision 9 gives Numeric(9, 4),
        // precision 0 gives Numeric(18, 4).
        return c.precisione > 0 ? QStringLiteral("Numeric(%1, 4)").arg(c.precisione) : QStringLiteral("Numeric(18, 4)");
    case FieldKind::LargeInt: return QStringLiteral("Numeric(18, 0)");
    case FieldKind::Date: return QStringLiteral("DATE");
    case FieldKind::Time: return QStringLiteral("TIME");
    case FieldKind::DateTime: return QStringLiteral("TIMESTAMP");
    case FieldKind::Memo: case FieldKind::Blob: return QStringLiteral("BLOB SUB_TYPE 1");
    case FieldKind::Graphic: return QStringLiteral("BLOB SUB_TYPE 0");
    default: return QString();
    }
}

QStringList IstruzioneCreaTabellaExport(const QString& nomeTabella, const std::vector<ColonnaTabellaExport>& colonne)
{
    QStringList righe{QStringLiteral("CREATE TABLE ") + sql::quotedIdentifier(nomeTabella) + QStringLiteral(" (")};
    for (size_t i = 0; i < colonne.size(); ++i) {
        const QString tipo = TipoColonnaTabellaExport(colonne[i]);
        // Throwing here means no half-built statement is ever returned.
        if (tipo.isEmpty())
            throw Error(QStringLiteral("Tipo del campo %1 non esportabile in tabella").arg(colonne[i].nome));
        // With three columns, the first two lines end in a comma and the third does not.
        righe << QStringLiteral("  ") + sql::quotedIdentifier(colonne[i].nome) + QLatin1Char(' ') + tipo +
                     (i + 1 < colonne.size() ? QStringLiteral(",") : QString());
    }
    righe << QStringLiteral(")");
    return righe;
}

QStringList IstruzioneInserimentoExport(const QString& nomeTabella, const QStringList& sqlRisultato)
{
    // No column list is written, so values go in by position: the table must have been created
    // from the same columns in the same order.
    return {QStringLiteral("INSERT INTO ") + sql::quotedIdentifier(nomeTabella) + QLatin1Char(' '),
            sqlRisultato.join(QStringLiteral("\r\n"))};
}

QByteArray TestoFileIstruzione(const QStringList& righe)
{
    QByteArray testo;
    for (const QString& r : righe)
        testo += toWin1252(r) + QByteArrayLiteral("\r\n");
    return testo;
}

} // namespace lp
