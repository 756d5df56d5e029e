#pragma once
// The ordering and totals of the result as plain values: the lists of the dialog "Ordinamento e
// Totali" from the result's fields and codes, the codes recomputed by "&Aggiorna", and the
// ORDER BY lines written at the end of the result statement.

#include "query/model/TipoCampo.h"

#include <QStringList>
#include <vector>

namespace query {

// A result field in field-definition order (its column number is its place plus 1).
struct CampoRisultato {
    QString nome;
    TipoCampo tipo = TipoCampo::String;
    int codice = 0;
};

// At most this many fields make the ordering key.
constexpr int MassimoCampiChiave = 31;

// The dialog's lists, as places in the field list.
struct ListeOrdinamento {
    std::vector<int> disponibili;   // "Campi disponibili:": no order position, no blob, memo or graphic
    std::vector<int> chiave;        // "Chiave:": with an order position, in position order
    std::vector<int> numerici;      // "Campi numerici:": the summable kinds (tipoSommabile) without totals
    std::vector<int> totali;        // "Campi con totali:": with the totals digit, any kind
    bool decrescente = false;       // "Decrescente" preset when any code is above 9999
};

ListeOrdinamento ListeIniziali(const std::vector<CampoRisultato>& campi);

// The new code of every field after "&Aggiorna": the key's order and criterion, the totals list.
std::vector<int> CodiciAggiornati(const std::vector<CampoRisultato>& campi, const std::vector<int>& chiave,
                                  const std::vector<int>& totali, bool decrescente);

// The ORDER BY lines of the codes (one per field in field-definition order): "ORDER BY", then the
// column numbers of the key slots 1..31 in slot order, each line but the last followed by ", ",
// then "DESCENDING" when any code is above 9999. Empty when no code is 100 or more.
QStringList RigheOrderBy(const std::vector<int>& codici);

// The statement without its previous ordering: the last line is deleted again and again until a
// line containing "ORDER BY" has been deleted, or the statement is empty.
QStringList TogliOrdinamento(QStringList righe);

// An ORDER BY at the end of a statement as column numbers from 1; a column may carry DESCENDING.
struct ChiaveOrdinamento {
    int colonna = 0;
    bool decrescente = false;
};
// Reads the key after the last "ORDER BY" line of lines like those RigheOrderBy writes; empty
// when there is none. ok becomes false for a key that is not made of column numbers.
std::vector<ChiaveOrdinamento> LeggiOrderBy(const QStringList& righe, bool* ok = nullptr);

} // namespace query
