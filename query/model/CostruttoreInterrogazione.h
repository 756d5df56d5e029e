#pragma once
// The statement of a query: a pure function of the interrogation rows, the main table's name and
// a field-kind look-up, giving the list of lines that the result runs (or the clipboard shows).

#include "query/model/CondizioniProcedurali.h"
#include "query/model/RigaInterrogazione.h"
#include "query/model/TipoCampo.h"

#include <QStringList>

namespace query {

struct Interrogazione {
    QStringList righe;              // the statement, one clause part per line
    bool raggruppata = false;       // a GROUP BY was written
    bool sommeProgressive = false;  // a SOMMAPROG condition: running totals after the run
    bool partiIntere = false;       // an INTEROKBX condition: whole parts after the run
    std::vector<CondizioneProcedurale> procedurali;   // those conditions, in table order
};

// The field kind of a row's Nome, as DeterminaTipoCampo gives it.
using TipoDelNome = std::function<TipoCampo(const QString& nome)>;

// SELECT (main table as XX, each computed column after its field), FROM with the joins nesting
// left to right, WHERE of the typed conditions, GROUP BY of the shown fields and the extracted
// values when a column sums, counts or averages. A plain text is one literal, "the field contains
// this text, ignoring letter case"; a condition in parentheses is SQL as typed.
Interrogazione CostruisciInterrogazione(const RigheInterrogazione& righe, const QString& nomeTabella,
                                        const TipoDelNome& tipoDelNome);

// The clipboard form of a statement: its lines, every apostrophe doubled.
QString TestoPerClipboard(const QStringList& righe);

} // namespace query
