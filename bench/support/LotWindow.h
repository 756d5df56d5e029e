#pragma once
// The lot window's list as the benchmarks drive it: the tests' lot list (the search grid bound with
// the lot feature's codes, the query rebuilt by its before-open handler and the layout kept by its
// before-close handler), in a window of the lot window's size and font with the list in its place
// (under the 353-pixel page of the lot frames).

#include "grid/KBXGrid.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "tests/support/lotlist/ListaLotti.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QAbstractItemModel;
class QTableView;

namespace bench {

// The list's base statement: the tests' lot list's.
inline const QStringList& kLotListSql = lptest::ListaLotti::kSqlLotti;

// Counts the paint events of a view's viewport, and which of them follow the model's last change.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget* viewport, QAbstractItemModel* model);
    int paints = 0;
    int paintsAtChange = 0;   // paints when the model last changed
    // Returns after the first paint that follows the model's last change (at once when it has
    // already happened); gives up after five seconds.
    void waitForPaint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The connection of the benchmark's lot window, open before the list is bound to it; without
// keepLayout, the layout rows of earlier runs are removed.
struct LotWindowConnection {
    lp::Database db;
    lp::Transaction tr;
    LotWindowConnection(const QString& path, bool keepLayout);
};

// What a list shows on its screen (texts, column widths, its place and its window's size and
// font), for a plain view to show the same in a process of its own.
struct PlainScreen {
    int rows = 0;
    int columns = 0;
    QStringList texts;   // row by row
    QList<int> widths;
    QRect place;
    QSize windowSize;
    QFont font;
    void save(const QString& file) const;
    static PlainScreen load(const QString& file);
};
PlainScreen screenOf(QWidget& window, QTableView& list);

// One paint of a plain QTableView in the list's place in a window like the list's, showing the
// texts the list shows on its screen, timed from the model being set to the paint: the floor a
// user's eye sets. In a fresh process it is a first paint, as a list's first opening is.
double plainPaint(const PlainScreen& screen);
inline double plainPaint(QWidget& window, QTableView& list) { return plainPaint(screenOf(window, list)); }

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
