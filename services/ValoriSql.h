#pragma once
// The suite's own rules for values written into SQL, in one place: text typed by users keeps no
// apostrophe (it becomes the acute accent "´", as the suite's data hold it), key values and names
// have their apostrophes doubled, an empty value is NULL, a date is 'mm/dd/yyyy', a decimal is
// quoted text with "." as decimal point, and a remembered setting is keyed by situation, user and
// project.

#include <QDate>
#include <QString>
#include <QStringList>

namespace lp {

// The acute accent "´" (byte 180 in the suite's code page) that stands for a typed apostrophe.
QChar AccentoAcuto();

// The text with every apostrophe replaced by "´".
QString AccentoAlPostoDellApostrofo(const QString& testo);

// Text typed by a user as an SQL literal: 'text' with every apostrophe replaced by "´".
QString TestoUtenteSQL(const QString& testo);

// Text typed by a user as an SQL literal, or NULL when it is empty.
QString TestoUtenteONull(const QString& testo);

// A key value or a name read from the database as an SQL literal: apostrophes doubled.
QString TestoChiaveSQL(const QString& testo);

// A key value or a name as an SQL literal, or NULL when it is empty.
QString TestoChiaveONull(const QString& testo);

// A date as the quoted literal 'mm/dd/yyyy'; NULL for a null date.
QString DataONull(const QDate& data);

// A decimal typed with "," as decimal point ("12,5") as the quoted literal '12.5'; NULL when empty.
QString DecimaleONull(const QString& testo);

// The three lines that key a remembered setting (window position, grid settings and layout):
// "WHERE (CodiceSituazione=S)", "AND (CodiceUtente=U)", "AND (CodiceProgetto=P)".
QStringList RigheChiaveSituazione(int situazione, int utente, int progetto);

} // namespace lp
