#pragma once
// The visible-fields tool: which fields of the main table and of the left-joined tables are
// listed as rows of the interrogation table, and the rebuild of the rows from the user's choice.

#include "query/model/RigaInterrogazione.h"

#include <QStringList>

namespace query {

// Codes of the field list.
enum SelezioneCampo : int { NonElencato = 0, Elencato = 1, Fisso = 2, IntestazioneTabella = 9 };

// A row of the table list: the main table (no letter) or a left-joined table.
struct TabellaQuery {
    QString NomeTabella;
    QString PercorsoTabella;   // the Condizione of the table's join header
    QString Lettera;           // empty for the main table
    int Selezione = 0;         // 1 chosen, 0 not
    bool operator==(const TabellaQuery&) const = default;
};

struct CampoVisibile {
    QString NomeCampo;
    int Selezione = NonElencato;
    bool operator==(const CampoVisibile&) const = default;
};

// The tables of the query: the main table, then one per left-join header (kind 9) in table order.
std::vector<TabellaQuery> TabelleQuery(const RigheInterrogazione& righe, const QString& tabellaPrincipale);

// The header of a table in the field list: the name, " = " and the letter when it has one.
QString IntestazioneCampi(const TabellaQuery& tabella);

// The field list of one chosen table: its header (9), then each of its fields in the table's
// order, named as in the interrogation rows, with 2 (shown or with a condition), 1 (listed) or 0.
std::vector<CampoVisibile> CampiDellaTabella(const RigheInterrogazione& righe, const TabellaQuery& tabella,
                                             const QStringList& campiTabella);

// "Aggiorna e chiudi": the rebuilt rows, numbered 1, 2, 3 ... Chosen tables take their field
// rows from the field list; the others keep their section unchanged. Right-join headers, their
// links and fields travel with the section they stand in, also when it is rebuilt.
RigheInterrogazione RicostruisciInterrogazione(const RigheInterrogazione& righe, const std::vector<TabellaQuery>& tabelle,
                                               const std::vector<CampoVisibile>& campi);

} // namespace query
