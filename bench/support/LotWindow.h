#pragma once
// The lot window's list as the benchmarks drive it: the tests' lot list (the search grid bound with
// the lot feature's codes, the query rebuilt by its before-open handler and the layout kept by its
// before-close handler), in a window of the lot window's size and font with the list in its place
// (under the 353-pixel page of the lot frames).

#include "bench/support/PlainPaint.h"
#include "grid/KBXGrid.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/support/lotlist/ListaLotti.h"

#include <QStringList>
#include <QWidget>

namespace bench {

// The list's base statement: the tests' lot list's.
inline const QStringList& kLotListSql = lptest::ListaLotti::kSqlLotti;

// The connection of the benchmark's lot window, open before the list is bound to it; without
// keepLayout, the layout rows of earlier runs are removed.
struct LotWindowConnection {
    lp::Database db;
    lp::Transaction tr;
    LotWindowConnection(const QString& path, bool keepLayout);
};

struct LotWindow : LotWindowConnection {
    lptest::ListaLotti list;
    QWidget& window;
    lp::Query& query;
    TKBXGrid* grid;
    PaintCounter* painted;

    struct Options {
        bool searchTimer = true;   // false: a search runs on every key
        bool keepLayout = false;   // false: every run starts from the designed layout
    };
    LotWindow(const QString& path, Options options);
    explicit LotWindow(const QString& path, bool searchTimer = true) : LotWindow(path, Options{searchTimer, false}) {}

    // Returns once the view has read the rows of its screen and one paint of the list has
    // followed; nothing is painted on purpose.
    void showScreen();
};

} // namespace bench
