/*
 * Lets one dataset show either a server query or an in-memory copy of a local work table.
 * MostraTabellaLocale takes the copy, sets m_locale and reopens; the open, close and fetch
 * overrides then answer from m_righe through the index list m_ordine instead of passing the call
 * to lp::Query. UsaServer drops the copy and switches back. Both close the dataset before changing
 * m_locale, so that internalClose takes the same branch as the open it ends.
 */
#include "query/engine/RisultatoQuery.h"

#include "platform/LocalTable.h"
#include "platform/db/DatabaseError.h"
#include "query/model/OrdinamentoRisultato.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>
#include <numeric>

namespace query {

namespace {

// Ascending order of two values as the server sorts them: empty values first.
int confronta(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    // Values with no defined order between them count as equal, and the stable sort leaves them in
    // table order.
    const QPartialOrdering o = QVariant::compare(a, b);
    if (o == QPartialOrdering::Less)
        return -1;
    if (o == QPartialOrdering::Greater)
        return 1;
    return 0;
}

} // namespace

void RisultatoQuery::MostraTabellaLocale(const QString& cartella, const QString& nomeFile)
{
    lp::LocalTable tabella(cartella, nomeFile);
    if (!tabella.openExclusive())
        throw lp::DatabaseError(QStringLiteral("La tabella %1 non è leggibile").arg(tabella.filePath()));
    MostraTabellaLocale(tabella);
}

void RisultatoQuery::MostraTabellaLocale(const lp::LocalTable& tabella)
{
    close();
    std::vector<Colonna> colonne;
    for (const lp::LocalColumn& c : tabella.columns())
        colonne.push_back({c.name, c.kind, c.size, c.required});
    // Columns and rows are read into locals first, so an error while reading leaves the previous
    // copy whole, although the dataset is already closed.
    QList<QVariantList> righe = tabella.rows(lp::RowOrder::Insertion);
    const QString nomeFile = tabella.fileName();
    m_colonne = std::move(colonne);
    m_righe = std::move(righe);
    m_locale = true;
    sql = QStringList{QStringLiteral("SELECT * FROM ") + nomeFile};
    open();
}

void RisultatoQuery::UsaServer()
{
    close();
    m_locale = false;
    m_colonne.clear();
    m_righe.clear();
    m_ordine.clear();
}

void RisultatoQuery::internalOpen()
{
    if (!m_locale) {
        lp::Query::internalOpen();
        return;
    }
    bool ok = true;
    const std::vector<ChiaveOrdinamento> chiave = LeggiOrderBy(sql, &ok);
    if (!ok)
        throw lp::DatabaseError(QStringLiteral("Ordinamento non valido: ") + sql.mid(1).join(QLatin1Char(' ')));
    // Column numbers start at 1: with 4 columns, 4 reads index 3 and 5 is refused.
    for (const ChiaveOrdinamento& k : chiave)
        if (k.colonna > int(m_colonne.size()))
            throw lp::DatabaseError(QStringLiteral("Invalid column position used in the ORDER BY clause"));
    for (const Colonna& c : m_colonne)
        addField(c.nome, c.tipo, c.dimensione)->required = c.richiesto;
    // Only indexes are sorted and m_righe keeps the table's order: values 3, 1, 2 in the key
    // column give m_ordine 1, 2, 0.
    m_ordine.resize(size_t(m_righe.size()));
    std::iota(m_ordine.begin(), m_ordine.end(), 0);
    if (!chiave.empty())
        std::stable_sort(m_ordine.begin(), m_ordine.end(), [&](int a, int b) {
            // The first key that differs decides; a descending key reverses the test, which also
            // puts empty values last.
            for (const ChiaveOrdinamento& k : chiave) {
                const int c = confronta(m_righe[a].value(k.colonna - 1), m_righe[b].value(k.colonna - 1));
                if (c != 0)
                    return k.decrescente ? c > 0 : c < 0;
            }
            return false;
        });
    m_letti = 0;
}

void RisultatoQuery::internalClose()
{
    if (!m_locale) {
        lp::Query::internalClose();
        return;
    }
    // The copied columns and rows stay, so the dataset can be reopened with another ORDER BY
    // without reading the work table again.
    m_ordine.clear();
    m_letti = 0;
}

bool RisultatoQuery::fetchRow()
{
    if (!m_locale)
        return lp::Query::fetchRow();
    if (m_letti >= int(m_ordine.size()))
        return false;
    ++m_letti;
    return true;
}

QVariant RisultatoQuery::fetchedValue(int row, int fieldNo) const
{
    if (!m_locale)
        return lp::Query::fetchedValue(row, fieldNo);
    // Rows that fetchRow has not yet counted give an empty value, as do negative positions.
    if (row < 0 || row >= m_letti)
        return QVariant();
    return m_righe[m_ordine[size_t(row)]].value(fieldNo);
}

bool RisultatoQuery::fetchedIsNull(int row, int fieldNo) const
{
    if (!m_locale)
        return lp::Query::fetchedIsNull(row, fieldNo);
    return fetchedValue(row, fieldNo).isNull();
}

} // namespace query
