#pragma once
// The paint floor of the benchmarks: what a list shows on its screen, painted by a plain
// QTableView in a window of the same size and font, and the raw fetch of a statement followed by
// that paint, in a process of its own (the floor of a step that reads rows and shows them).

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QStringList>

class QAbstractItemModel;
class QTableView;
class QWidget;

namespace bench {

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
double plainPaint(QWidget& window, QTableView& list);
// A window like the list's made, shown and painted with the plain view showing the screen's texts,
// timed from its making to the view's first paint: the floor of a window's opening.
double plainWindow(const PlainScreen& screen);

// The floor of a step that reads rows and shows them, measured in a process of its own.
struct FetchAndPaint {
    double fetchMs = 0;   // the raw fetch
    double paintMs = 0;   // the plain paint
    long rows = 0;
    long peakKiB = 0;     // the process's peak memory
    double ms() const { return fetchMs + paintMs; }
};
enum class Fetch { Cold, Warm };                     // Warm: run once, then timed on the same connection
enum class Paint { FirstOfProcess, AfterAnother };   // AfterAnother: one untimed plain paint first
// The raw fetch of up to limit rows of sql (all with -1) on the client library, then the plain
// paint of the screen saved in screenFile (no paint when screenFile is empty).
FetchAndPaint fetchAndPaint(const QByteArray& path, const QByteArray& sql, long limit, const QString& screenFile,
                            Fetch fetch, Paint paint);

} // namespace bench
