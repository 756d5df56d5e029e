/*
 * Serves rows either from the server or from an in-memory copy of a local table, with m_locale
 * choosing the branch in each override. Showing a local table copies its rows to m_righe and
 * reopens; opening builds m_ordine, a list of row indexes, and sorts that instead of the rows.
 * Fetching then only advances m_letti, the count of rows handed out, and values are reached
 * through m_ordine.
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

// Ascending order of two rows' values of a column as the server sorts them: empty values first.
int confronta(const lp::LocalTableRows& righe, int a, int b, int colonna)
{
    // Two empty values count as equal, so the next key decides.
    const bool vuotoA = righe.isNull(a, colonna), vuotoB = righe.isNull(b, colonna);
    if (vuotoA || vuotoB)
        return vuotoA == vuotoB ? 0 : (vuotoA ? -1 : 1);
    return righe.compare(a, b, colonna);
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
    // Closed before m_locale changes, because internalClose uses it to tell how the result was
    // opened.
    close();
    // The rows shown before are let go before the table's are read.
    m_righe = lp::LocalTableRows();
    lp::LocalTableRows righe = tabella.compactRows(lp::RowOrder::Insertion);
    const QString nomeFile = tabella.fileName();
    m_righe = std::move(righe);
    m_locale = true;
    // The rows come from m_righe; the statement matters for the ORDER BY that may be appended to
    // it and is read by internalOpen.
    sql = QStringList{QStringLiteral("SELECT * FROM ") + nomeFile};
    open();
}

void RisultatoQuery::UsaServer()
{
    close();
    m_locale = false;
    m_righe = lp::LocalTableRows();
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
    const std::vector<lp::LocalColumn>& colonne = m_righe.columns();
    // Columns are numbered from 1: with 4 columns, key 4 sorts by index 3 and key 5 is refused.
    for (const ChiaveOrdinamento& k : chiave)
        if (k.colonna > int(colonne.size()))
            throw lp::DatabaseError(QStringLiteral("Invalid column position used in the ORDER BY clause"));
    for (const lp::LocalColumn& c : colonne)
        addField(c.name, c.kind, c.size)->required = c.required;
    m_ordine.resize(size_t(m_righe.rowCount()));
    std::iota(m_ordine.begin(), m_ordine.end(), 0);
    // The stable sort leaves rows with equal keys in insertion order, and without keys that order
    // stays as it is.
    if (!chiave.empty())
        std::stable_sort(m_ordine.begin(), m_ordine.end(), [&](int a, int b) {
            for (const ChiaveOrdinamento& k : chiave) {
                const int c = confronta(m_righe, a, b, k.colonna - 1);
                // Descending reverses the test, so empty values come last.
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
    // Rows not yet fetched read as empty.
    if (row < 0 || row >= m_letti)
        return QVariant();
    // With m_ordine holding 2, 0, 1, row 0 shows stored row 2.
    return m_righe.value(m_ordine[size_t(row)], fieldNo);
}

bool RisultatoQuery::fetchedIsNull(int row, int fieldNo) const
{
    if (!m_locale)
        return lp::Query::fetchedIsNull(row, fieldNo);
    if (row < 0 || row >= m_letti)
        return true;
    return m_righe.isNull(m_ordine[size_t(row)], fieldNo);
}

} // namespace query
