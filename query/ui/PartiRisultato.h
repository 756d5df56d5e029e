#pragma once
// What the result view's helpers (VistaRisultato, AspettoRisultato) work on of the query window:
// the result and its two tables, the engine (column codes, ordering, private connection), the
// result grid and the window's fields they read and change. The window hands them these parts
// and nothing else of itself.

#include <QString>
#include <functional>

class QFont;
class QWidget;

namespace lp {
class DBGrid;
class MemoryTable;
} // namespace lp

namespace query {

class MotoreQuery;
class RisultatoQuery;
class TabellaInterrogazione;

struct PartiRisultato {
    QWidget& finestra;                       // owner of their dialogs and boxes
    lp::DBGrid& griglia;                     // DBGrid2
    RisultatoQuery& risultato;               // RISPTMP
    lp::MemoryTable& aspetto;                // ASPRTMP
    lp::MemoryTable& recordSingolo;          // RECTMP
    TabellaInterrogazione& interrogazione;   // INTTMP, for the grouped sum
    MotoreQuery& motore;
    const QString& nomeTabella;              // NomeTabella
    bool& reportAggiornato;                  // ReportAggiornato
    bool& vistaRecord;                       // VistaRecord
    int& lunghezzaMassimaDato;               // LunghezzaMassimaDato
    QFont& fontDialogo;                      // FontDialog1
    QFont& fontFinestra;                     // FontFinestra
    // The window's own controls for the one-record view shown (true) or left (false).
    std::function<void(bool vistaRecord)> controlliVistaRecord;
};

} // namespace query
