/*
 * Runs a SELECT on a given connection and transaction and turns each fetched record into export
 * cells. The constructor prepares, executes and describes the columns; prossima then reuses one
 * record buffer for each row. Cells take the cheapest form the statement offers, falling back on
 * ValoreCella, which RigheRisultatoEsportazione also uses for its rows.
 */
#include "output/engine/SorgenteEsportazione.h"

#include "output/model/RigheTestoEsportazione.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/FbStatement.h"
#include "platform/db/Field.h"
#include "query/model/CodiciColonna.h"

namespace lp {

namespace {

// The number of a cell: the value of a numeric column, 0 for NULL and for every other column.
// Whether it is NULL, and the value, are read only when they are needed.
template <class Nullo, class Valore>
double NumeroCella(FieldKind tipo, Nullo&& nullo, Valore&& valore)
{
    // The order of the tests saves work: a text column calls neither function, and a NULL number
    // gives 0 without its value being decoded.
    return isNumericKind(tipo) && !nullo() ? valore().toDouble() : 0.0;
}

} // namespace

ValoreEsportazione ValoreCella(const Field& campo, const QVariant& valore, bool memoCompleti)
{
    ValoreEsportazione v;
    v.testo = campo.textOf(valore);
    v.numero = NumeroCella(campo.kind(), [&] { return valore.isNull(); }, [&] { return valore; });
    if (memoCompleti && isBlobKind(campo.kind()))
        v.testoCompleto = v.testo;
    return v;
}

ColonnaEsportazione ColonnaEsportazioneDi(const Field& campo, const std::vector<int>& codici)
{
    ColonnaEsportazione col;
    col.nome = campo.fieldName();
    col.tipo = campo.kind();
    col.larghezza = larghezzaEsportazione(campo.displayWidth(), campo.displayLabel());
    col.visibile = campo.visible();
    const int numero = campo.fieldNo();
    // With three codes, field 2 takes the third, while field 3 or a negative number gets 0 instead
    // of reading outside the vector.
    col.raggruppamento =
        numero >= 0 && size_t(numero) < codici.size() ? query::TipoRaggruppamento(codici[size_t(numero)]) : 0;
    return col;
}

SorgenteEsportazione::SorgenteEsportazione(Database& database, Transaction& transaction, const QStringList& sql,
                                           const std::vector<int>& codici)
{
    if (!database.connected())
        throw DatabaseError(QStringLiteral("Database non connesso"));
    // The transaction has to belong to this database before it is started and handed to the
    // statement.
    if (transaction.database() != &database)
        transaction.setDatabase(&database);
    if (!transaction.inTransaction())
        transaction.start();
    m_statement = std::make_unique<FbStatement>(database, transaction);
    m_statement->prepareSelect(sql.join(QLatin1Char('\n')));
    m_statement->execute();
    // At least 8 bytes, so that data() points at real storage even for a very small record size.
    m_record.assign(size_t(std::max(8, m_statement->recordSize())), '\0');
    m_cifre.resize(m_statement->columns().size());
    int n = 0;
    for (const auto& c : m_statement->columns()) {
        // Numbered from 0 in the statement's order, which is how codici is indexed. The field has
        // no dataset behind it, so its width and label come from its own name, kind and size.
        auto campo = std::make_unique<Field>(nullptr, n, c.name, c.kind, c.size);
        m_colonne.push_back(ColonnaEsportazioneDi(*campo, codici));
        m_numeroInCella.push_back(NumeroInCella(m_colonne.back()));
        m_campi.push_back(std::move(campo));
        ++n;
    }
}

// Defined here because the header only declares FbStatement and Field, and unique_ptr needs the
// complete types to delete them.
SorgenteEsportazione::~SorgenteEsportazione() = default;

bool SorgenteEsportazione::prossima(std::vector<ValoreEsportazione>& valori, bool memoCompleti)
{
    if (!m_statement->fetch(m_record.data()))
        return false;
    valori.resize(m_campi.size());
    const char* record = m_record.data();
    for (size_t i = 0; i < m_campi.size(); ++i) {
        const Field& campo = *m_campi[i];
        ValoreEsportazione& v = valori[i];
        // A plain value's text as its bytes straight from the record, or else its text written
        // over the row before's in the same string; its number only where the cells show it.
        if (m_statement->bytesOf(record, int(i), m_cifre[i].testo, v.byte)) {
            // v.testo is not cleared in this case and may still hold an earlier row's text, so
            // inByte tells the reader which of the two counts.
            v.inByte = true;
        } else if (m_statement->textOf(record, int(i), v.testo)) {
            v.inByte = false;
        } else {
            // Replaces the whole cell, number and full memo text included, so the steps after the
            // branches are skipped.
            valori[i] = ValoreCella(campo, m_statement->decode(record, int(i)), memoCompleti);
            continue;
        }
        v.numero = m_numeroInCella[i] ? NumeroCella(
                                            campo.kind(), [&] { return m_statement->isNull(record, int(i)); },
                                            [&] { return m_statement->decode(record, int(i)); })
                                      : 0.0;
        // The caller passes the same vector for each row, so a full text left by an earlier one
        // has to be removed.
        v.testoCompleto.clear();
    }
    return true;
}

} // namespace lp
