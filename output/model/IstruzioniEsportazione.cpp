/*
 * Builds the export's Firebird statements as lists of lines and runs none of them. For a table
 * copy the pieces follow one another: the decimals' precision is looked up, the table is created
 * with types derived from the field kinds, then filled by one INSERT from the result's SQL or row
 * by row with parameters, and dropped if the copy fails. The functions share no state; a kind
 * without a column type stops the creation with an error.
 */
#include "output/model/IstruzioniEsportazione.h"

#include "platform/CodePage.h"
#include "platform/Error.h"
#include "platform/db/SqlLiteral.h"

#include <algorithm>

namespace lp {

QStringList IstruzioneConteggioEsportazione(const QStringList& sqlRisultato)
{
    // The result's SQL goes in unchanged as a derived table, so it must not end with a semicolon.
    // The closing bracket has a line of its own, so a "--" comment on the last SQL line cannot
    // swallow it.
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
    // VARCHAR(0) is not valid, so a size of zero or less becomes 1.
    case FieldKind::String: return QStringLiteral("VARCHAR(%1)").arg(std::max(1, c.dimensione));
    case FieldKind::SmallInt: case FieldKind::Word: return QStringLiteral("SMALLINT");
    case FieldKind::Boolean: return QStringLiteral("BOOLEAN");
    case FieldKind::Integer: case FieldKind::AutoInc: return QStringLiteral("INTEGER");
    case FieldKind::Float: case FieldKind::Currency: return QStringLiteral("DOUBLE PRECISION");
    case FieldKind::BCD: {
        // The scale is limited first because it is the lower bound of the precision. Precision 5
        // with 2 decimals gives Numeric(5, 2), precision 2 with 4 decimals gives Numeric(4, 4),
        // and an unknown precision with 2 decimals gives Numeric(18, 2).
        const int scala = std::clamp(c.dimensione, 0, 18);
        const int precisione = c.precisione > 0 ? std::clamp(c.precisione, std::max(1, scala), 18) : 18;
        return QStringLiteral("Numeric(%1, %2)").arg(precisione).arg(scala);
    }
    case FieldKind::LargeInt: return QStringLiteral("Numeric(18, 0)");
    case FieldKind::Date: return QStringLiteral("DATE");
    case FieldKind::Time: return QStringLiteral("TIME");
    case FieldKind::DateTime: return QStringLiteral("TIMESTAMP");
    case FieldKind::Memo: case FieldKind::Blob: return QStringLiteral("BLOB SUB_TYPE 1");
    case FieldKind::Graphic: return QStringLiteral("BLOB SUB_TYPE 0");
    default: return QString();
    }
}

QStringList IstruzionePrecisioneDecimali(const QStringList& tabelle)
{
    QStringList nomi;
    // The names become string literals compared with the system tables, so they need the stored
    // upper or lower case. The list must not be empty, as "IN ()" is not valid SQL.
    for (const QString& t : tabelle)
        nomi << sql::quoted(t);
    // Firebird stores decimal places as a negative scale, so columns without decimals give no row.
    // TRIM removes the padding of system names.
    return {QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME) AS TABELLA, TRIM(RF.RDB$FIELD_NAME) AS CAMPO,"),
            QStringLiteral("  F.RDB$FIELD_PRECISION AS PRECISIONE"),
            QStringLiteral("FROM RDB$RELATION_FIELDS RF"),
            QStringLiteral("JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"),
            QStringLiteral("WHERE F.RDB$FIELD_SCALE < 0 AND RF.RDB$RELATION_NAME IN (") + nomi.join(QStringLiteral(", ")) +
                QLatin1Char(')')};
}

QStringList IstruzioneCreaTabellaExport(const QString& nomeTabella, const std::vector<ColonnaTabellaExport>& colonne)
{
    QStringList righe{QStringLiteral("CREATE TABLE ") + sql::quotedIdentifier(nomeTabella) + QStringLiteral(" (")};
    for (size_t i = 0; i < colonne.size(); ++i) {
        const QString tipo = TipoColonnaTabellaExport(colonne[i]);
        // Raised while the text is still being built, so no incomplete statement reaches the
        // caller.
        if (tipo.isEmpty())
            throw Error(QStringLiteral("Tipo del campo %1 non esportabile in tabella").arg(colonne[i].nome));
        righe << QStringLiteral("  ") + sql::quotedIdentifier(colonne[i].nome) + QLatin1Char(' ') + tipo +
                     (i + 1 < colonne.size() ? QStringLiteral(",") : QString());
    }
    righe << QStringLiteral(")");
    return righe;
}

QStringList IstruzioneInserimentoExport(const QString& nomeTabella, const QStringList& sqlRisultato)
{
    // There is no column list: values are matched by position, so the SELECT has to give its
    // columns in the order used to create the table.
    return {QStringLiteral("INSERT INTO ") + sql::quotedIdentifier(nomeTabella) + QLatin1Char(' '),
            sqlRisultato.join(QStringLiteral("\r\n"))};
}

QStringList IstruzioneInserimentoRigaExport(const QString& nomeTabella, int colonne)
{
    QStringList segnaposti;
    // Three columns give "VALUES (?, ?, ?)".
    for (int i = 0; i < colonne; ++i)
        segnaposti << QStringLiteral("?");
    return {QStringLiteral("INSERT INTO ") + sql::quotedIdentifier(nomeTabella),
            QStringLiteral("VALUES (") + segnaposti.join(QStringLiteral(", ")) + QLatin1Char(')')};
}

QStringList IstruzioneEliminaTabellaExport(const QString& nomeTabella)
{
    return {QStringLiteral("DROP TABLE ") + sql::quotedIdentifier(nomeTabella)};
}

QByteArray TestoFileIstruzione(const QStringList& righe)
{
    QByteArray testo;
    for (const QString& r : righe)
        testo += toWin1252(r) + QByteArrayLiteral("\r\n");
    return testo;
}

} // namespace lp
