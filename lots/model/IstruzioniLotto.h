#pragma once
// Every statement the lot window sends, as pure functions of plain values: the form reads its
// boxes (or the list's current row) into these values, the functions return the lines, the form
// runs them. Lot ids are the texts of integer ids (the list's ID column or the generator's value).

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>
#include <vector>

namespace lp {

enum class TipoCodice { Articolo, Fornitore };

// What the edit frame's boxes hold, as typed: the text of each column's box, keyed by column
// name (NUMEROCONTRATTO ... NOTE; a missing column counts as an empty box), and "In uso".
struct ValoriLotto {
    QHash<QString, QString> testi;
    bool inUso = false;
    QString testo(const QString& colonna) const { return testi.value(colonna); }
};

// Lines and the values of their ":NAME" parameters.
struct IstruzioneSql {
    QStringList righe;
    std::vector<std::pair<QString, QVariant>> parametri;
};

// The first failed field check of a save, in the fixed order (Camion, Data arrivo, ...), as its
// message; empty when every field that is not empty is valid.
QString PrimoErroreLotto(const ValoriLotto& valori);

// The one UPDATE of Memorizza: a line per column from NUMEROCONTRATTO to NOTE (empty box: NULL;
// typed text with "´" for "'"; integers as read; dates 'mm/dd/yyyy'; decimals '12.5'; INUSO 0 or
// 1). The notes travel as the blob parameter NOTE, so a note of any length is saved. Values that
// do not pass PrimoErroreLotto are written as NULL: callers check first.
IstruzioneSql IstruzioneMemorizzaLotto(const ValoriLotto& valori, const QString& id);

// The list of the lot window: every lot with an id.
QStringList IstruzioneListaLotti();
// One lot as the list reads it, for refreshing its row in place.
QStringList IstruzioneRigaLotto(const QString& id);
// True when the list's statement (as the grid opened it) is the window's own, with no search
// condition and ordered by nothing but the lot's id: a lot the window changed or deleted then
// keeps its place, and refreshing its row in place gives the very list a new reading would.
bool ListaConOrdineDiChiave(const QStringList& istruzione);
// The same, and ordered by the id ascending ("ORDER BY LOTTIPEL.ID"): a new lot with an id above
// every listed one then comes last.
bool ListaPerChiaveCrescente(const QStringList& istruzione);
// Nuovo: the article and supplier of the lot with the highest id.
QStringList IstruzioneUltimoLotto();
// Nuovo: the new row with only its id, article and supplier (NULL when empty).
QStringList IstruzioneNuovoLotto(const QString& id, const QString& articolo, const QString& fornitore);
// What the edit frame reads of a new lot: INUSO, CODICEARTICOLO, CODICEFORNITORE.
QStringList IstruzioneLeggiNuovoLotto(const QString& id);
// Elimina, Annulla of a new lot, and the removal of a new lot whose save failed.
QStringList IstruzioneEliminaLotto(const QString& id);
// The lot's INUSO as stored now.
QStringList IstruzioneLeggiInUso(const QString& id);
// Metti in uso: the lot's row of LOTTI (its values as stored in the lot), matched on the key.
QStringList IstruzioneCopiaInLotti(const QString& id, const QString& numeroLotto, const QString& articolo,
                                   const QString& fornitore);
// Metti in uso: the lot marked as in use.
QStringList IstruzioneMettiInUso(const QString& id);
// The lock test: a no-change update that marks the row as changed by the lock transaction.
QStringList IstruzioneLockLotto(const QString& id);
// The description of an article (DESCRIZIONE1 of ANAMAG) or a supplier (RAGSOC of FORNITO).
QStringList IstruzioneDescrizione(TipoCodice tipo, const QString& codice);
// A supplier's name on one line: CR LF, then CR, then LF become one blank each.
QString DescrizioneSuUnaRiga(QString testo);

// The current row of the list as Metti in uso looks at it.
struct LottoDaMettereInUso {
    QString inUso;          // as text: "1" in use; empty (null) or "0" not
    QString numeroLotto;
    QString articolo;
    QString fornitore;
};
// The warning that stops Metti in uso before its confirmation, in its order; empty when the lot
// can be put in use.
QString ControlloMettiInUso(const LottoDaMettereInUso& lotto);

} // namespace lp
