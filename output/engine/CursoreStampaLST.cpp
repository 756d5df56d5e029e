/*
 * Runs a result's SQL a second time and hands its rows out one by one, so a long print need not
 * hold them. Possibile has to be true before construction, because the constructor dereferences
 * the result's database and transaction unchecked. Each prossima call overwrites the single record
 * buffer and fills the caller's row through the result's own fields, so the Query must outlive the
 * cursor.
 */
#include "output/engine/CursoreStampaLST.h"

#include "output/engine/DatabaseEsportazione.h"
#include "platform/db/Database.h"
#include "platform/db/FbStatement.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

namespace lp {

bool CursoreStampaLST::Possibile(const Query& risultato)
{
    const Transaction* t = risultato.activeTransaction();
    return risultato.active() && !risultato.allFetched() && risultato.readError().isEmpty() && risultato.database
           && risultato.database->connected() && t && t->database() == risultato.database && t->inTransaction();
}

CursoreStampaLST::CursoreStampaLST(Query& risultato) : m_risultato(risultato)
{
    Database& database = *risultato.database;
    Transaction& transaction = *risultato.activeTransaction();
    m_statement = std::make_unique<FbStatement>(database, transaction);
    m_statement->prepareSelect(risultato.sql.join(QLatin1Char('\n')));
    m_statement->execute();
    // Sized only after prepareSelect, which fixes the record's layout; a record of 3 bytes still
    // gets 8.
    m_record.assign(size_t(std::max(8, m_statement->recordSize())), '\0');
}

CursoreStampaLST::~CursoreStampaLST() = default;

qint64 CursoreStampaLST::numero()
{
    return ContaRecordEsportazione(*m_risultato.database, m_risultato.activeTransaction(), m_risultato.sql);
}

bool CursoreStampaLST::prossima(RigaCampiLST& riga)
{
    const char* record = m_record.data();
    if (!m_statement->fetch(m_record.data()))
        return false;
    const auto& colonne = m_statement->columns();
    const int campi = m_risultato.fieldCount();
    riga.resize(size_t(campi));
    for (int i = 0; i < campi; ++i) {
        // The field's text, number and date as the result gives them on the same row: a plain
        // value's text straight from the record, any other from its value.
        const Field& f = *m_risultato.field(i);
        const int n = f.fieldNo();
        // A field with no column in the statement gets an empty value, so later fields keep their
        // positions.
        if (n < 0 || size_t(n) >= colonne.size()) {
            riga[size_t(i)] = ValoreCampoLST{};
            continue;
        }
        const bool nullo = m_statement->isNull(record, n);
        const bool conValore = !nullo && (isNumericKind(f.kind()) || f.kind() == FieldKind::Date);
        const QVariant valore = conValore ? m_statement->decode(record, n) : QVariant();
        QString testo;
        // The direct text is tried only for a non-blob whose column kind matches the field's;
        // otherwise the field formats the value, decoding here only what was not decoded above,
        // such as a non-null string.
        if (isBlobKind(f.kind()) || colonne[size_t(n)].kind != f.kind() || !m_statement->textOf(record, n, testo))
            testo = f.textOf(conValore || nullo ? valore : m_statement->decode(record, n));
        riga[size_t(i)] = ValoreCampoDi(f, testo, nullo, valore);
    }
    return true;
}

} // namespace lp
