#pragma once
// The statements of a grid's remembered settings as functions of plain values: the per-user
// settings (SETGRID), the layout memory switch (TABX), the column layout rows (STOASP1), the
// search dialog's memory (STOPOS1) and the personalization form's rows. Plus the decision of what
// a store of the layout has to write.

#include "grid/model/OrdinamentoSql.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kbx {

// The rows of one grid of one user: situation code (negative while memory is disabled), user,
// project code.
struct ChiaveGriglia {
    int situazione = 0;
    int utente = 0;
    int progetto = 0;
};

// SETGRID: "SELECT * FROM "T"", "WHERE (CodiceUtente=U)", "AND (CodiceProgetto=P)".
QStringList RigheImpostazioni(const QString& tabella, int utente, int progetto);

// TABX: the user's "DisabilitaMemPosGriglie" parameter.
QStringList RigheMemoriaDisabilitata(int utente);

// "SELECT * FROM "T"" and the three key lines: the layout rows, or the search dialog's memory row
// when T is the window position table.
QStringList RigheLeggi(const QString& tabella, const ChiaveGriglia& k);

// The layout rows in position order.
QStringList RigheLeggiAspetto(const QString& tabella, const ChiaveGriglia& k);

// "DELETE FROM "T"" and the three key lines.
QStringList RigheCancella(const QString& tabella, const ChiaveGriglia& k);

// The prepared insert of one layout row, parameters NOMECAMPO, LARGHEZZA, POSIZIONE, NOMECOLONNA,
// ORDINAMENTO, VISIBILE, COLORECOLONNA, ORIGINE.
QStringList RigheInserisciAspetto(const QString& tabella, const ChiaveGriglia& k);

// The prepared update of the ordering of one layout row, parameters ORDINAMENTO and POSIZIONE.
QStringList RigheAggiornaOrdinamento(const QString& tabella, const ChiaveGriglia& k);

// The personalization form's rows, and the WHERE part of its update statement.
QStringList RigheGrigliaPersonalizzazione(const QString& tabella, const ChiaveGriglia& k);
QStringList RigheDovePersonalizzazione(const ChiaveGriglia& k);

// A stored layout row.
struct RigaAspetto {
    QString nomeCampo;
    int larghezza = 0;
    int posizione = 0;
    QString nomeColonna;
    int coloreColonna = 0;
    int visibile = 0;
    int ordinamento = 0;     // NULL read as 0
    QString origine;
};

// A column of the grid as it is on screen.
struct ColonnaGriglia {
    QString nomeCampo;       // upper case, cut to the stored length
    int larghezza = 0;
};

// What a store of the layout writes.
struct ScritturaAspetto {
    enum Tipo { Niente, Ordinamento, Tutto } tipo = Niente;
    // For Ordinamento: the rows (by position) whose ORDINAMENTO changes, with the new value (0 NULL).
    std::vector<std::pair<int, int>> ordinamenti;
};

// Everything is written again when the rows and the columns differ in number, name, position or
// width; otherwise only the rows whose ordering value differs from the grid's ordering.
ScritturaAspetto ConfrontaAspetto(const std::vector<RigaAspetto>& righe, const std::vector<ColonnaGriglia>& colonne,
                                  const StatoOrdinamento& s);

// The ordering stored in the layout rows, as the opening of the list reads it: a value beyond 2
// marks the column list (when the mode is still undecided); the single column is the first row
// with a value; the list is the rows with a value by absolute value.
StatoOrdinamento OrdinamentoDaRighe(const std::vector<RigaAspetto>& righe, int modo, const QStringList& campiPersonalizzati,
                                    const QStringList& decodifica);

} // namespace kbx
