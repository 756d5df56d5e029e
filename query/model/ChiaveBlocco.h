#pragma once
// The key of a query lock: six characters, not all the same, kept only in scrambled form (six
// numbers 0..255 separated by single spaces, each mixing two neighbouring characters).

#include <QByteArray>
#include <QString>

namespace query {

// The program's fixed 8-bit mask A; its complement B takes the other bits.
inline constexpr unsigned char MascheraChiave = 0xA5;

// Outcome of the key rule, in the order the checks run.
enum class EsitoChiave { Valida, Vuota, LunghezzaErrata, CaratteriUguali };

EsitoChiave ControllaChiave(const QString& chiave);
// The message of a failed check ("&Accetta chiave"); empty for a valid key.
QString MessaggioChiave(EsitoChiave esito);

// The scrambled form of six 8-bit characters c1..c6: number 1 is ~((c6 & A) | (c1 & B)), number i
// ~((c(i-1) & A) | (ci & B)), all within 8 bits. Empty text when the key is not six characters.
QString ChiaveCriptata(const QByteArray& caratteri);

} // namespace query
