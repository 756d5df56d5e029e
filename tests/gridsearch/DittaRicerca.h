#pragma once
// The company database of the search tests: the lots of the grid tests, a few lots whose notes
// the searches look for, the dialog memory columns of the window position table, and a count of
// the updates of that table.

#include "tests/grid/CompanyFixture.h"

#include <functional>

namespace ricercatest {

class DittaRicerca : public gridtest::CompanyFixture {
public:
    static constexpr int kLottiBase = 200;

    // Notes written over those of some lots: the ids and the texts.
    static inline const QList<QPair<int, QString>> kNote{
        {1, "Rosa chiara"}, {2, "ROSMARINO"}, {4, "prosa"}, {5, " rosa"}, {7, "rOSa"}, {8, "O'Brien"},
        {10, QString::fromUtf8("l\u00B4orso")}, {11, "C:\\dati\\"}, {13, "a;b;c"}, {14, "100% rosso"}};

    explicit DittaRicerca(int lotti = kLottiBase);

    // Empties the tables the grid writes its settings and memory to.
    void pulisci();
    // The grid settings row of user 1: search timer and F5 on every column.
    void impostazioni(bool timer, bool f5Sempre = false);
    // Updates of STOPOS1 since the database was made.
    int aggiornamentiPosizioni();

    // Ids of the lots, and their notes (null when none), read with a statement of their own.
    QList<QPair<int, QString>> noteDeiLotti();
    QList<int> idDove(const std::function<bool(const QVariantList&)>& condizione, const QString& colonne);
};

} // namespace ricercatest
