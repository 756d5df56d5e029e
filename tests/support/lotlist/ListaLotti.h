#pragma once
// The list of lots in a search grid, set up as the lot window sets up its own: the query's
// before-open handler rebuilds the statement and lets the grid add the user's last search, its
// before-close handler stores the layout, and the grid is bound with the lot feature's codes.
// The one lot list of the tests and benchmarks of the grid and the layers above it.

#include "grid/KBXGrid.h"
#include "platform/DataSource.h"
#include "platform/db/Query.h"

#include <QWidget>

namespace lptest {

class CompanyFixture;

class ListaLotti {
public:
    static constexpr int kProgetto = 527;
    static constexpr int kSituazione = 2;
    static inline const QStringList kSqlLotti{"SELECT", "  *", "FROM", "  LOTTIPEL", "WHERE", "  ID IS NOT NULL"};

    struct Opzioni {
        int utente = 1;
        bool tabellaPiccola = true;
        lp::PopupMenu* menuOspite = nullptr;
        QStringList sqlBase = kSqlLotti;
        QString tabellaPrincipale = QStringLiteral("LOTTIPEL");
        std::function<void(TKBXGrid&)> primaDelLegame = {};   // settings a host makes before binding
    };

    ListaLotti(CompanyFixture& ditta, Opzioni opzioni);
    explicit ListaLotti(CompanyFixture& ditta) : ListaLotti(ditta, Opzioni{}) {}
    // On a connection and its default transaction of the caller's own.
    ListaLotti(lp::Database& db, lp::Transaction& tr, Opzioni opzioni);
    ~ListaLotti();

    void mostra();        // shows the window and waits until it is on screen
    void chiudi();        // closes the list as the window does when it closes
    void apri() { QueryLottiPel.open(); }

    QWidget finestra;
    lp::Query QueryLottiPel;
    lp::DataSource SourceLottiPel;
    TKBXGrid* GridLottiPel;

    QStringList sqlAllApertura;        // the statement as it was when the list last opened
    int aperture = 0;
    QStringList eventi;                // the host's handlers, in the order they ran
};

// Points at the centre of a title and of a cell of the grid, in the coordinates of the widget
// that receives the mouse there.
QPoint centroTitolo(lp::DBGrid& grid, int colonnaGriglia);
QPoint centroCella(lp::DBGrid& grid, int riga, int colonnaGriglia);
// Index of the grid column (from 0, indicator excluded) that shows the field.
int colonnaDi(lp::DBGrid& grid, const QString& nomeCampo);
void doppioClicTitolo(lp::DBGrid& grid, const QString& nomeCampo, Qt::KeyboardModifiers tasti = {});

} // namespace lptest
