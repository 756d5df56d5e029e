/*
 * Measures how long a plain table view takes to paint the texts another list shows. screenOf
 * copies the visible cells and geometry into a PlainScreen, which save and load carry between
 * processes through a file; plainPaint and plainWindow rebuild it with a QStandardItemModel and
 * time it. PaintCounter tells them when the paint has happened, by comparing the paints seen with
 * the number noted at the last change. fetchAndPaint puts a raw fetch before the paint, in a child
 * process.
 */
#include "bench/support/PlainPaint.h"

#include "bench/support/BenchSupport.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace bench {

PaintCounter::PaintCounter(QWidget* viewport, QAbstractItemModel* model) : QObject(viewport)
{
    viewport->installEventFilter(this);
    // Notes the paints so far: with 3 paints at the change, the wait ends at the fourth.
    auto changed = [this] { paintsAtChange = paints; };
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::layoutChanged, this, changed);
    connect(model, &QAbstractItemModel::dataChanged, this, changed);
    connect(model, &QAbstractItemModel::columnsInserted, this, changed);
    connect(model, &QAbstractItemModel::headerDataChanged, this, changed);
}

void PaintCounter::waitForPaint()
{
    QElapsedTimer guard;
    guard.start();
    // The 5 ms cap keeps one call from running on through a stream of events, so the five-second
    // guard is checked often.
    while (paints <= paintsAtChange && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The count rises before the viewport paints, but waitForPaint looks again after processEvents
// returns, when the event has been handled. Returning false lets the event go on to the viewport.
bool PaintCounter::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++paints;
    return false;
}

PlainScreen screenOf(QWidget& finestra, QTableView& griglia)
{
    QAbstractItemModel* m = griglia.model();
    PlainScreen s;
    // One row more than fits covers the row cut off at the bottom; a shorter model gives fewer.
    s.rows = std::min(m->rowCount(), griglia.viewport()->height() / griglia.verticalHeader()->defaultSectionSize() + 1);
    s.columns = m->columnCount();
    for (int r = 0; r < s.rows; ++r)
        for (int c = 0; c < s.columns; ++c)
            s.texts << m->data(m->index(r, c)).toString();
    for (int c = 0; c < s.columns; ++c)
        s.widths << griglia.columnWidth(c);
    // The place is in window coordinates, because the plain view is put there with setGeometry,
    // without a layout.
    s.place = QRect(griglia.mapTo(&finestra, QPoint(0, 0)), griglia.size());
    s.windowSize = finestra.size();
    s.font = finestra.font();
    return s;
}

// The fields go out in the order load reads them; change both together. A file that cannot be
// opened is skipped without a message.
void PlainScreen::save(const QString& file) const
{
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QDataStream out(&f);
    out << rows << columns << texts << widths << place << windowSize << font;
}

// A file that cannot be opened gives a default screen of 0 rows and 0 columns.
PlainScreen PlainScreen::load(const QString& file)
{
    PlainScreen s;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return s;
    QDataStream in(&f);
    in >> s.rows >> s.columns >> s.texts >> s.widths >> s.place >> s.windowSize >> s.font;
    return s;
}

// The window is shown with an empty view and its events handled before the clock starts, so
// neither building the texts nor opening the window is in the figure.
double plainPaint(const PlainScreen& screen)
{
    QStandardItemModel texts(screen.rows, screen.columns);
    // The texts lie row by row: with 5 columns, row 2 and column 3 are at 2 * 5 + 3 = 13. The
    // model takes ownership of the items.
    for (int r = 0; r < screen.rows; ++r)
        for (int c = 0; c < screen.columns; ++c)
            texts.setItem(r, c, new QStandardItem(screen.texts.value(r * screen.columns + c)));
    QWidget window;
    window.setFont(screen.font);
    window.resize(screen.windowSize);
    QTableView view(&window);
    view.setGeometry(screen.place);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    QCoreApplication::processEvents();
    PaintCounter painted(view.viewport(), &texts);
    QElapsedTimer t;
    t.start();
    view.setModel(&texts);
    for (int c = 0; c < screen.columns; ++c)
        view.setColumnWidth(c, screen.widths.value(c));
    // Setting a model on a view emits none of the model signals the counter listens to, so the
    // change is marked by hand.
    painted.paintsAtChange = painted.paints;
    painted.waitForPaint();
    return t.nsecsElapsed() / 1e6;
}

// Here the clock also covers filling the model and making the window. The counter is installed
// before show(), so the first paint ends the wait.
double plainWindow(const PlainScreen& screen)
{
    QElapsedTimer t;
    t.start();
    QStandardItemModel texts(screen.rows, screen.columns);
    for (int r = 0; r < screen.rows; ++r)
        for (int c = 0; c < screen.columns; ++c)
            texts.setItem(r, c, new QStandardItem(screen.texts.value(r * screen.columns + c)));
    QWidget window;
    window.setFont(screen.font);
    window.resize(screen.windowSize);
    QTableView view(&window);
    view.setGeometry(screen.place);
    view.setModel(&texts);
    for (int c = 0; c < screen.columns; ++c)
        view.setColumnWidth(c, screen.widths.value(c));
    PaintCounter painted(view.viewport(), &texts);
    window.show();
    painted.waitForPaint();
    return t.nsecsElapsed() / 1e6;
}

double plainPaint(QWidget& window, QTableView& list) { return plainPaint(screenOf(window, list)); }

FetchAndPaint fetchAndPaint(const QByteArray& path, const QByteArray& sql, long limit, const QString& screenFile,
                            Fetch fetch, Paint paint)
{
    return inChild<FetchAndPaint>([&] {
        const auto app = offscreenApplication("floor");
        FetchAndPaint r;
        {
            RawConnection c(path);
            // The untimed run comes first on the same connection, so the timed one finds whatever
            // the first left cached.
            if (fetch == Fetch::Warm)
                rawFetch(c, sql, limit);
            const RawResult raw = rawFetch(c, sql, limit);
            r.fetchMs = raw.ms;
            r.rows = raw.rows;
        }
        if (!screenFile.isEmpty()) {
            const PlainScreen screen = PlainScreen::load(screenFile);
            if (paint == Paint::AfterAnother)
                plainPaint(screen);
            r.paintMs = plainPaint(screen);
        }
        // Read last, so the peak covers the fetch and any paints.
        r.peakKiB = statusKiB("VmHWM:");
        return r;
    });
}

} // namespace bench
