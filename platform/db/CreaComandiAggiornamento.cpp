/*
 * Builds the text of an UPDATE or INSERT statement from the result columns of a query. A temporary
 * copy of the query is opened to learn the field names, then the names become a list of short SQL
 * lines assigned to the update object. Because the assignment comes last, an open that raises
 * leaves the update object as it was.
 */
#include "platform/db/CreaComandiAggiornamento.h"

#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/UpdateSql.h"

namespace lp {

namespace {
// "A,", "B,", "C": the list with a comma after every item but the last.
QStringList elencoConVirgole(const QStringList& items)
{
    QStringList out;
    for (qsizetype i = 0; i < items.size(); ++i)
        out << (i + 1 < items.size() ? items[i] + u',' : items[i]);
    return out;
}
} // namespace

void CreaComandiAggiornamento(Query& query, const QString& nomeTabella, const QString& tipo,
                              UpdateSql& aggiornamento)
{
    const QString kind = tipo.toUpper();
    if (kind != QLatin1String("UPDATE") && kind != QLatin1String("INSERT"))
        return;

    // The copy is opened instead of the caller's query, so that one's cursor and current record
    // stay put; it reads in the caller's active transaction.
    Query copia;
    copia.database = query.database;
    copia.transaction = query.activeTransaction();
    copia.sql = query.sql;
    copia.open();
    QStringList nomi;
    for (int i = 0; i < copia.fieldCount(); ++i)
        nomi << copia.field(i)->fieldName();
    copia.close();

    const QString tabella = u'"' + nomeTabella + u'"';
    // With table T and fields ID and NOME the lines are: UPDATE "T" / SET / ID=:ID, / NOME=:NOME.
    if (kind == QLatin1String("UPDATE")) {
        QStringList assegnazioni;
        for (const QString& nome : nomi)
            assegnazioni << nome + QStringLiteral("=:") + nome;
        aggiornamento.modifySql = QStringList{QStringLiteral("UPDATE ") + tabella, QStringLiteral("SET")}
                                + elencoConVirgole(assegnazioni);
    } else {
        QStringList parametri;
        for (const QString& nome : nomi)
            parametri << u':' + nome;
        aggiornamento.insertSql = QStringList{QStringLiteral("INSERT INTO ") + tabella, QStringLiteral("(")}
                                + elencoConVirgole(nomi)
                                + QStringList{QStringLiteral(")"), QStringLiteral("VALUES"), QStringLiteral("(")}
                                + elencoConVirgole(parametri) + QStringList{QStringLiteral(")")};
    }
}

} // namespace lp
