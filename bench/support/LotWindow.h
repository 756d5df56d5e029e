#pragma once
// The lot window's list as the benchmarks drive it: the search grid bound with the lot feature's
// codes, the query rebuilt by its before-open handler and the layout kept by its before-close
// handler, in a window of the lot window's size.

#include "grid/KBXGrid.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QStringList>
#include <QWidget>

namespace bench {

// The list's base statement.
extern const QStringList kLotListSql;

struct LotWindow {
    lp::Database db;
    lp::Transaction tr;
    QWidget window;
    lp::Query query;
    TKBXGrid* grid;

    // searchTimer false: a search runs on every key, so that the key's own search is timed.
    explicit LotWindow(const QString& path, bool searchTimer = true);
    // Lets the view read what it shows, then paints it.
    void showScreen();
};

} // namespace bench
