/*
 * Turns a table file into rows held in memory, narrowed to the requested columns. The column names
 * are resolved to positions once, before any row is read, so a missing column fails early, and a
 * LocalTableError raised while reading leaves as ErroreStampa like the other failures.
 */
#include "engines/crpe/LetturaTabella.h"

#include "engines/crpe/ErroreStampa.h"
#include "platform/LocalTable.h"
#include "platform/Paths.h"

namespace crpe {

QList<QVariantList> leggiTabella(const QString& percorso, const QStringList& campi)
{
    const lp::SplitPath parti = lp::splitPath(percorso);
    lp::LocalTable tabella(parti.folder, parti.fileName);
    if (!tabella.exists())
        throw ErroreStampa(QStringLiteral("La tabella %1 non esiste").arg(tabella.filePath()));
    if (!tabella.openExclusive())
        throw ErroreStampa(QStringLiteral("La tabella %1 è in uso o non è una tabella di lavoro").arg(tabella.filePath()));
    std::vector<int> posizioni;
    for (const QString& campo : campi) {
        const int p = tabella.columnIndex(campo);
        if (p < 0)
            throw ErroreStampa(QStringLiteral("La tabella %1 non ha il campo %2").arg(tabella.filePath(), campo));
        posizioni.push_back(p);
    }
    QList<QVariantList> righe;
    try {
        tabella.forEachRow([&](const QVariantList& riga) {
            QVariantList scelta;
            scelta.reserve(qsizetype(posizioni.size()));
            // value() gives an invalid QVariant when a row is shorter than p, so each result row
            // still has one cell per requested column.
            for (int p : posizioni)
                scelta << riga.value(p);
            righe << scelta;
        });
    } catch (const lp::LocalTableError& e) {
        throw ErroreStampa(e.message());
    }
    tabella.close();
    return righe;
}

} // namespace crpe
