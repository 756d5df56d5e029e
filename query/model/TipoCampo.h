#pragma once
// Field kinds (TipoCampo) of the query's fields, and the three classes that decide how a value
// typed by the user is written: numeric without quotes, date and every other kind in quotes.

#include "platform/db/Field.h"
#include "query/model/RigaInterrogazione.h"

#include <functional>

namespace query {

using TipoCampo = lp::FieldKind;

enum class ClasseValore { Numerica, Data, Altra };

// Small integer, integer, word, float: numeric; date, time, date-time: date; the rest: other.
ClasseValore classeDi(TipoCampo tipo);
// Date and date-time: the kinds that get date boxes in the dialogs.
bool tipoConCaselleData(TipoCampo tipo);
// Memo and blob: the kinds a plain-text condition matches without a cast.
bool tipoMemoOBlob(TipoCampo tipo);
// Small integer, integer, float, currency and BCD decimal: the kinds whose values are summed
// ("So&mma", the totals of the order dialog and of a printout) and that a report aligns right.
bool tipoSommabile(TipoCampo tipo);

// The table and the column a row's Nome names: the main table (tabella empty) or a joined table,
// found from the nearest join header at or above the row of that name.
struct CampoDiTabella {
    bool trovato = false;   // false for a joined field whose row or header is missing
    QString tabella;        // empty for the main table
    QString campo;
};
CampoDiTabella campoDelNome(const RigheInterrogazione& righe, const QString& nome);

// The name of the joined table of a join header's Nome ("CLIENTI = B" gives "CLIENTI").
QString tabellaDellIntestazione(const QString& nome);

// The kind of a column of a table (empty table name: the main table); none when there is none.
using TipoInTabella = std::function<TipoCampo(const QString& tabella, const QString& campo)>;

// DeterminaTipoCampo: the kind of the column a row's Nome names.
TipoCampo DeterminaTipoCampo(const RigheInterrogazione& righe, const QString& nome, const TipoInTabella& tipoInTabella);

} // namespace query
