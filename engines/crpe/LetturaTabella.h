#pragma once
// A local work table as the report reads it: the file the location names, claimed for the time
// of the reading, the columns the template asks for, in the table's own order.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace crpe {

// Rows with the named columns in that order. Raises ErroreStampa when the file is missing,
// held by another, not a local work table, or lacks a column.
QList<QVariantList> leggiTabella(const QString& percorso, const QStringList& campi);

} // namespace crpe
