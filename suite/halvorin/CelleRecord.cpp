/*
 * Turns the raw bytes of a fetched record into typed spreadsheet cells. The constructor sorts each
 * column once into a kind of cell and notes where its value lies; scrivi then follows that plan
 * for each record, without looking at the column descriptions again. Entries of m_colonne stand in
 * the same order as the statement's columns, and that shared index is also the cell's column in
 * the sheet.
 */
#include "suite/halvorin/CelleRecord.h"

#include "platform/db/FbSqlda.h"
#include "platform/db/FbStatement.h"

#include <algorithm>
#include <cstring>

namespace halvorin {

namespace {

template <typename T>
T letto(const char* p)
{
    // Copied byte by byte because a value in the record buffer may not be aligned for its type,
    // and reading it through a cast pointer would be undefined behaviour.
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The integer a NUMERIC, DECIMAL or BIGINT value is stored as (its decimal places are the
// column's scale).
qint64 interoDi(short tipo, const char* p)
{
    switch (tipo) {
    case SQL_SHORT: return letto<short>(p);
    case SQL_LONG: return letto<ISC_LONG>(p);
    default: return letto<ISC_INT64>(p);
    }
}

// 24 * 60 * 60 * 1000: the first value that is no longer a time of day.
constexpr int MillisecondiGiorno = 86400000;

} // namespace

CelleRecord::CelleRecord(const lp::FbStatement& statement) : m_statement(statement)
{
    for (const auto& c : statement.columns()) {
        Cella cella = Cella::Nessuna;   // binary large objects and unknown kinds: left empty
        switch (c.kind) {
        case lp::FieldKind::SmallInt: case lp::FieldKind::Integer: case lp::FieldKind::Word:
        case lp::FieldKind::Float: case lp::FieldKind::Currency: case lp::FieldKind::AutoInc:
            cella = Cella::Numero;
            break;
        case lp::FieldKind::LargeInt: case lp::FieldKind::BCD:
            // Stored as an integer, the value keeps its exact digits and its scale; in any other
            // storage it is written as an ordinary number.
            cella = c.type == SQL_SHORT || c.type == SQL_LONG || c.type == SQL_INT64 ? Cella::Decimale : Cella::Numero;
            break;
        case lp::FieldKind::String: case lp::FieldKind::Memo: cella = Cella::Testo; break;
        case lp::FieldKind::Date: cella = Cella::Data; break;
        case lp::FieldKind::DateTime: cella = Cella::DataOra; break;
        case lp::FieldKind::Time: cella = Cella::Ora; break;
        case lp::FieldKind::Boolean: cella = Cella::Booleano; break;
        default: break;
        }
        // The scale is negative for decimal places: NUMERIC(10,2) has scale -2, which gives 2
        // here, so 1250 stands for 12.50.
        m_colonne.push_back({cella, c.type, c.offset, c.length, -c.scale});
    }
}

QStringList CelleRecord::nomi() const
{
    QStringList nomi;
    for (const auto& c : m_statement.columns())
        nomi << c.name;
    return nomi;
}

std::vector<int> CelleRecord::larghezze() const
{
    std::vector<int> larghezze;
    const auto& colonne = m_statement.columns();
    for (size_t i = 0; i < colonne.size(); ++i) {
        const auto& c = colonne[i];
        int w = 12;
        if (m_colonne[i].cella == Cella::Testo)
            w = c.kind == lp::FieldKind::Memo ? 40 : c.size;
        else if (m_colonne[i].cella == Cella::DataOra)
            w = 19;
        // The name plus two characters must fit, within 8 to 60: a text of 3 named CODICE gives
        // max(3, 8) = 8, a text of 100 gives 60.
        larghezze.push_back(std::clamp(std::max<int>(w, int(c.name.size()) + 2), 8, 60));
    }
    return larghezze;
}

void CelleRecord::numero(int i, const Colonna& c, const char* record, xls::TabellaFogli& tabella) const
{
    const char* p = record + c.offset;
    switch (c.tipo) {
    case SQL_SHORT: tabella.numero(i, letto<short>(p)); return;
    case SQL_LONG: tabella.numero(i, letto<ISC_LONG>(p)); return;
    case SQL_FLOAT: tabella.numero(i, double(letto<float>(p))); return;
    case SQL_DOUBLE: case SQL_D_FLOAT: tabella.numero(i, letto<double>(p)); return;
    // Storage types not read directly here go through the statement's own decoding.
    default: tabella.numero(i, m_statement.decode(record, i).toDouble()); return;
    }
}

void CelleRecord::scrivi(const char* record, xls::TabellaFogli& tabella) const
{
    for (int i = 0; i < int(m_colonne.size()); ++i) {
        const Colonna& c = m_colonne[size_t(i)];
        // Tested before the bytes are read, since a null column's bytes hold no meaningful value.
        if (c.cella == Cella::Nessuna || m_statement.isNull(record, i))
            continue;
        const char* p = record + c.offset;
        switch (c.cella) {
        case Cella::Numero: numero(i, c, record, tabella); break;
        case Cella::Decimale: tabella.decimale(i, interoDi(c.tipo, p), c.decimali); break;
        case Cella::Testo:
            if (c.tipo == SQL_VARYING) {
                // A VARCHAR starts with its length in two bytes, then the text: "ABC" in a
                // VARCHAR(10) is read as 3 bytes from p + 2.
                tabella.testoWin1252(i, p + 2, letto<short>(p));
            } else if (c.tipo == SQL_TEXT) {
                // A CHAR has no length of its own: its full width is passed, padding blanks
                // included.
                tabella.testoWin1252(i, p, c.lunghezza);
            } else if (c.tipo == SQL_BLOB) {
                // The record holds just the blob's identifier; the text itself is fetched from the
                // database here.
                const QByteArray testo = m_statement.readBlob(letto<ISC_QUAD>(p));
                tabella.testoWin1252(i, testo.constData(), testo.size());
            } else {
                tabella.testo(i, m_statement.decode(record, i).toString());
            }
            break;
        case Cella::Data: tabella.data(i, qint64(letto<ISC_DATE>(p)) + lp::fb::kDateOffset); break;
        case Cella::DataOra: {
            const auto momento = letto<ISC_TIMESTAMP>(p);
            // Firebird counts time in ten-thousandths of a second: noon is 432000000, which gives
            // 43200000 milliseconds.
            const int millisecondi = int(momento.timestamp_time / 10);
            // A time of a whole day or more leaves the cell empty.
            if (millisecondi < MillisecondiGiorno)
                tabella.dataOra(i, qint64(momento.timestamp_date) + lp::fb::kDateOffset, millisecondi);
            break;
        }
        case Cella::Ora: {
            const int millisecondi = int(letto<ISC_TIME>(p) / 10);
            if (millisecondi < MillisecondiGiorno)
                tabella.ora(i, millisecondi);
            break;
        }
        case Cella::Booleano: tabella.booleano(i, *p != 0); break;
        case Cella::Nessuna: break;
        }
    }
}

} // namespace halvorin
