#pragma once
// One row of the interrogation table INTTMP: a field of the query or a marker (join, link, lock,
// side-by-side header), with its kind in Mostra and the condition or join data in Condizione.

#include <QString>
#include <vector>

namespace query {

// Row kinds held in Mostra.
enum TipoRiga : int {
    NonMostrato = 0,       // field, not shown
    Mostrato = 1,          // field, shown
    RightJoin = 3,         // right-join header
    Marcatore = 4,         // marker row
    MostratoAffiancato = 6,// field, shown, of a query with a side-by-side copy
    Blocco = 7,            // lock row "QUERY BLOCCATA"
    Collegamento = 8,      // join link
    LeftJoin = 9,          // left-join header, also side-by-side header
};

// The width of Nome: the longest text a row holds, a join header's table name of 31 characters
// (the longest name the server allows) followed by " = " and the table's letter. A field of a
// joined table (the letter, "." and a name of 31) fits as well.
constexpr int LunghezzaNome = 31 + 4;

struct RigaInterrogazione {
    int Numero = 0;
    QString Nome;
    int Mostra = Mostrato;
    QString Condizione;

    bool operator==(const RigaInterrogazione&) const = default;
};

using RigheInterrogazione = std::vector<RigaInterrogazione>;

// Kinds 1, 0 and 6: rows that name a field and take a typed condition.
bool rigaDiCampo(int mostra);
// Kinds 1 and 6: fields shown in the result.
bool rigaMostrata(int mostra);
// Kinds 9 and 3: join headers.
bool intestazioneJoin(int mostra);
// Kinds 9, 3, 8, 7 and 4: rows the user may not edit.
bool rigaProtetta(int mostra);

// The name as the statement writes it: "XX." + name for a field of the main table, the name
// unchanged for a field of a joined table (its second character is ".").
QString campoInSql(const QString& nome);

} // namespace query
