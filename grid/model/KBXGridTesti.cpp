/*
 * Finds the table name inside the text of a statement and holds one message for the user.
 */
#include "grid/model/KBXGridTesti.h"

namespace kbx {

const QString kCampoNonIndicizzato = QStringLiteral(
    "Attenzione: Non è possibile eseguire la ricerca su un campo non indicizzato di una tabella di grandi dimensioni");

// The lines are joined without a separator and FROM is matched in upper case only. A missing FROM
// or quote gives an empty name.
QString nomeTabellaDaSQL(const QStringList& sql)
{
    QString testo = sql.join(QString());
    const int from = testo.indexOf(QLatin1String("FROM"));
    if (from < 0)
        return QString();
    testo = testo.mid(from + 4);
    const int apertura = testo.indexOf(QLatin1Char('"'));
    if (apertura < 0)
        return QString();
    testo = testo.mid(apertura + 1);
    const int chiusura = testo.indexOf(QLatin1Char('"'));
    return chiusura < 0 ? QString() : testo.left(chiusura);
}

} // namespace kbx
