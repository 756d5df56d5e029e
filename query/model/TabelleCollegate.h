#pragma once
// Joining a further table to a query: the rows "&Riporta" appends (a header, one link row per
// linked pair, one field row per chosen field), the letter of the new table, and the removal of a
// joined table with its refusal.

#include "query/model/RigaInterrogazione.h"

#include <QStringList>
#include <optional>

namespace query {

// The join modes of "Modalità Join", in the order of the radio group.
enum class ModoJoin { Left = 0, Right = 1, LeftCondizioniPrima = 2 };

// A linked pair: a field of the query and a field of the new table.
struct CoppiaCollegamento {
    QString campoQuery;
    QString campoTabella;
    bool operator==(const CoppiaCollegamento&) const = default;
};

// "Campi tabella principale": the Nome of every field row (kinds 1 and 0), in table order.
QStringList CampiTabellaPrincipale(const RigheInterrogazione& righe);
// A left-join header (kind 9, empty condition) already names this table.
bool TabellaGiaPresente(const RigheInterrogazione& righe, const QString& nomeTabella);
// The table name of a join header: its Nome without " = " and the letter.
QString TabellaDiIntestazione(const QString& nomeIntestazione);
// The letter of the next joined table: the character after the first one of the last row's Nome
// when that Nome has "." as its second character, else "A".
QChar LetteraNuovaTabella(const RigheInterrogazione& righe);
// "Aggiungi alla tabella": a pair already listed is removed, any other appended.
void CambiaCollegamento(std::vector<CoppiaCollegamento>& collegamenti, const CoppiaCollegamento& coppia);
// The refusal of "&Riporta" (empty when the join can be written).
QString RifiutoRiporta(const QString& nomeTabella, const std::vector<CoppiaCollegamento>& collegamenti,
                       const QStringList& campiScelti);
// The rows "&Riporta" appends after the last row, numbered on from it.
RigheInterrogazione RigheJoin(const RigheInterrogazione& righe, const QString& nomeTabella, ModoJoin modo,
                              const std::vector<CoppiaCollegamento>& collegamenti, const QStringList& campiScelti);

// "Tabella da eliminare": the Nome of every join header (kinds 9 and 3), in table order.
QStringList IntestazioniJoin(const RigheInterrogazione& righe);
// Another join is linked to a field of the table of this header.
bool TabellaConCollegamenti(const RigheInterrogazione& righe, const QString& intestazione);
QString MessaggioCancellazioneImpossibile();
// The rows without the header, its links and its field rows; the other rows keep their Numero.
RigheInterrogazione EliminaTabellaCollegata(const RigheInterrogazione& righe, const QString& intestazione);

} // namespace query
