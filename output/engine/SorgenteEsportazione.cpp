/*
 * Runs a result statement again and hands out its rows one at a time as cell values for an export.
 * The constructor binds and starts the transaction, executes the statement and builds two parallel
 * lists, one Field and one column description per result column. prossima then fetches each record
 * into one shared buffer and decodes it by column index, so a row must be used before the next
 * call overwrites it.
 */
#include "output/engine/SorgenteEsportazione.h"

#include "output/report/ColonnaStampa.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbStatement.h"
#include "platform/db/Field.h"

namespace lp {

ValoreEsportazione ValoreCella(const Field& campo, const QVariant& valore, bool memoCompleti)
{
    ValoreEsportazione v;
    v.testo = campo.textOf(valore);
    if (isNumericKind(campo.kind()) && !valore.isNull())
        v.numero = valore.toDouble();
    // The whole text is a copy of the edit text just made; without memoCompleti it stays empty.
    if (memoCompleti && isBlobKind(campo.kind()))
        v.testoCompleto = v.testo;
    return v;
}

SorgenteEsportazione::SorgenteEsportazione(Database& database, Transaction& transaction, const QStringList& sql,
                                           const std::vector<int>& codici)
{
    if (!database.connected())
        throw DatabaseError(QStringLiteral("Database non connesso"));
    if (transaction.database() != &database)
        transaction.setDatabase(&database);
    if (!transaction.inTransaction())
        transaction.start();
    m_statement = std::make_unique<FbStatement>(database, transaction);
    m_statement->prepare(sql.join(QLatin1Char('\n')));
    if (!m_statement->isSelect())
        throw DatabaseError(QStringLiteral("L'istruzione non restituisce record"));
    m_statement->execute();
    // At least 8 bytes, so the buffer has real storage even if the record size is 0.
    m_record.assign(size_t(std::max(8, m_statement->recordSize())), '\0');
    int n = 0;
    for (const auto& c : m_statement->columns()) {
        auto campo = std::make_unique<Field>(nullptr, n, c.name, c.kind, c.size);
        ColonnaEsportazione col;
        col.nome = c.name;
        col.tipo = c.kind;
        col.larghezza = larghezzaEsportazione(campo->displayWidth(), campo->displayLabel());
        // Columns beyond the end of codici get 0: with 3 codes and 5 columns, columns 3 and 4 are
        // left ungrouped.
        col.raggruppamento = size_t(n) < codici.size() ? TipoRaggruppamento(codici[size_t(n)]) : 0;
        m_colonne.push_back(col);
        m_campi.push_back(std::move(campo));
        ++n;
    }
}

SorgenteEsportazione::~SorgenteEsportazione() = default;

bool SorgenteEsportazione::prossima(std::vector<ValoreEsportazione>& valori, bool memoCompleti)
{
    if (!m_statement->fetch(m_record.data()))
        return false;
    // A vector that already has this size keeps its elements and their strings, which is what lets
    // the loop reuse them.
    valori.resize(m_campi.size());
    const char* record = m_record.data();
    for (size_t i = 0; i < m_campi.size(); ++i) {
        const Field& campo = *m_campi[i];
        // A plain value's text straight from the record; its number only for numeric columns.
        // Each value's text is written over the row before's, in the same string.
        ValoreEsportazione& v = valori[i];
        if (m_statement->textOf(record, int(i), v.testo)) {
            // The element still carries the previous row's cell, so both members are reset;
            // otherwise a NULL number would show the value of the row above.
            v.numero = 0;
            v.testoCompleto.clear();
            if (isNumericKind(campo.kind()) && !m_statement->isNull(record, int(i)))
                v.numero = m_statement->decode(record, int(i)).toDouble();
            continue;
        }
        // Reached when the statement gives no direct text for the column; the cell is then decoded
        // and replaced as a whole, so nothing needs resetting.
        valori[i] = ValoreCella(campo, m_statement->decode(record, int(i)), memoCompleti);
    }
    return true;
}

} // namespace lp
