#pragma once
// The lines of the text listing of a query result: the column header line, one or more lines
// per row with the columns between "|" (memo texts wrapped over several lines), and the totals
// line. No line is longer than 137 characters.

#include "output/report/ColonnaStampa.h"
#include "output/report/ImpaginatoreListino.h"
#include "output/report/PagineInMemoria.h"

#include <QString>
#include <functional>
#include <vector>

namespace lp {

constexpr int LunghezzaMassimaRigaListino = 137;

// One value of a row: its edit text (for a memo column the memo text, whole) and, for the
// number columns, its value (0 when empty).
struct CellaStampa {
    QString testo;
    double valore = 0;
};
// The values of one row, one per column of the printed dataset, in column order.
using RigaStampa = std::vector<CellaStampa>;
// Gives the next row; false after the last one.
using SorgenteRighe = std::function<bool(RigaStampa&)>;

struct OpzioniListino {
    QString titolo;
    QString note;
    bool memoEstesi = false;          // the print dialog's memo choice is "Si"
    bool vistaRecord = false;         // the one-record view is printed
    int lunghezzaMassimaDato = 100;   // width of its value column (position 1) while it is printed
};

// The listing width of the column at position (from 0) of the printed dataset.
int LarghezzaListino(const ColonnaStampa& colonna, int posizione, const OpzioniListino& opzioni);

// The line with the cell and a "|" appended, within 137 characters: a cell that does not fit
// is cut to what fits, and nothing is appended when not even one character fits.
QString AccodaCella(const QString& riga, const QString& cella);

// Every line of the memo text wrapped at the width (SpezzaRigaMemo), empty lines included.
std::vector<QString> RigheMemo(const QString& testo, int larghezza);

// The largest number of listing lines among the memo columns of the row (hidden ones included):
// a memo takes its wrapped lines up to its last non-empty one, empty lines between them
// included; 0 when there is no memo column.
int DeterminaNumeroMassimoRighe(const std::vector<ColonnaStampa>& colonne, const RigaStampa& riga,
                                const OpzioniListino& opzioni);

class ProduzioneListino {
public:
    ProduzioneListino(std::vector<ColonnaStampa> colonne, OpzioniListino opzioni);

    // Title, notes, empty, header line H, dashes.
    const TestataListino& testata() const { return m_testata; }
    const QString& intestazione() const { return m_testata[3]; }
    // Some visible column is totalled.
    bool ciSonoTotali() const { return m_ciSonoTotali; }
    const std::vector<double>& TotaliColonne() const { return m_totali; }

    // The listing lines of one row; adds its values to the totals. Raises Error when the row
    // does not have one value per column.
    std::vector<QString> righeDi(const RigaStampa& riga);
    // The dashes line and the totals line when there are totals, else nothing.
    std::vector<QString> righeFinali() const;

private:
    std::vector<ColonnaStampa> m_colonne;
    OpzioniListino m_opzioni;
    std::vector<int> m_larghezze;
    TestataListino m_testata;
    bool m_ciSonoTotali = false;
    std::vector<double> m_totali;
};

// Every row of the source through the production into aggiungiRiga, then the final lines.
void ProduciListino(ProduzioneListino& produzione, const SorgenteRighe& sorgente,
                    const std::function<void(const QString&)>& aggiungiRiga);

// The whole listing in memory, page by page.
std::vector<PaginaListino> ImpaginaListino(const std::vector<ColonnaStampa>& colonne,
                                           const std::vector<RigaStampa>& righe, const OpzioniListino& opzioni,
                                           int righePerPagina, bool numeraPagine);

} // namespace lp
