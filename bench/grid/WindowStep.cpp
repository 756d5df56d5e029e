/*
 * Opens the lot window through the library's exported function and times it until its list first
 * paints with rows, then measures a floor for the same work. The opening leaves two files, the
 * statements it recorded and the list's screen, and the floor replays the first and paints the
 * second. So an opening that succeeded must come before the floor, with the same paths. Each side
 * makes its own application object and prepares the host for the same user and window.
 */
#include "bench/grid/WindowStep.h"

#include "bench/support/BenchSupport.h"
#include "bench/support/Figures.h"
#include "bench/support/LotSuite.h"
#include "bench/support/PlainPaint.h"
#include "bench/support/SentReplay.h"
#include "suite/LibreriaPerNome.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

namespace bench {

namespace {

constexpr int kUser = 1;
constexpr int kWindowId = 4242;

// The first paint of the lot list's viewport once its model holds rows, anywhere in the
// application; the time it happened on the clock given.
class FirstListPaint : public QObject {
public:
    explicit FirstListPaint(const QElapsedTimer& clock) : m_clock(clock) { qApp->installEventFilter(this); }
    double at = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the first match counts, and a grid painted while still empty is passed over.
        if (at < 0 && event->type() == QEvent::Paint)
            if (auto* area = qobject_cast<QAbstractScrollArea*>(watched->parent());
                area && area->viewport() == watched && area->objectName() == QLatin1String("GridLottiPel"))
                if (auto* view = qobject_cast<QTableView*>(area); view && view->model() && view->model()->rowCount() > 0)
                    at = m_clock.nsecsElapsed() / 1e6;
        return false;
    }

private:
    const QElapsedTimer& m_clock;
};

QWidget* lotWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("LottiPelForm"))
            return w;
    return nullptr;
}

} // namespace

WindowOpened openLotWindow(const QString& suite, const QString& logFile, const QString& screenFile)
{
    WindowOpened r;
    // Set before the application is made, since Qt reads its logging rules at startup; rules
    // already given by the user are kept.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "lottipel.*=false");   // the library's notes of its connections
    const auto app = offscreenApplication("grid_lots");
    prepareHost(suite, kUser, kWindowId);
    lp::Library library;
    if (!lp::caricaLibreriaPerNome(library, QStringLiteral("LottiPel.dll"), suite))
        return r;
    using Show = int (*)(int, int);
    const Show show = library.resolveAs<Show>("ShowLottiPelFormX");
    if (!show)
        return r;
    // A box or dialog the window shows would wait for a user: it is closed at once and counted.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&r] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++r.messages;
            modal->close();
        }
    });
    // The timer also fires inside a dialog's own event loop, so a box that blocks show() is still
    // closed.
    closer.start(50);
    QElapsedTimer t;
    // Installed before show(), which may itself paint the list.
    FirstListPaint painted(t);
    startRecording();
    resetStatements();
    t.start();
    show(kUser, kWindowId);
    QElapsedTimer guard;
    guard.start();
    // After ten seconds without such a paint the wait ends, ms stays -1 and opened stays false.
    while (painted.at < 0 && guard.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    r.ms = painted.at;
    // Figures are taken before the screen is saved and the window closed, so neither adds to them.
    r.peakKiB = peakKiB();
    r.statements = statements();
    stopRecording().save(logFile);
    QWidget* window = lotWindow();
    auto* grid = window ? window->findChild<QTableView*>(QStringLiteral("GridLottiPel")) : nullptr;
    if (grid && painted.at >= 0) {
        r.opened = true;
        r.rows = grid->model()->rowCount();
        // The extra one is for a row cut by the bottom edge: 400 pixels at 24 a row give 16 + 1 =
        // 17, or 5 if only 5 rows were read.
        r.shown = std::min<int>(int(r.rows), grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() + 1);
        screenOf(*window, *grid).save(screenFile);
    }
    if (window)
        window->close();
    // Runs pending deleteLater() deletions while the library and application objects still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return r;
}

WindowFloor lotWindowFloor(const QString& suite, const QString& logFile, const QString& screenFile)
{
    WindowFloor r;
    const auto app = offscreenApplication("grid_lots");
    prepareHost(suite, kUser, kWindowId);
    const SentLog log = SentLog::load(logFile);
    const PlainScreen screen = PlainScreen::load(screenFile);
    const Replayed sent = replay(log);   // the clock starts here
    r.sentMs = sent.ms;
    r.failures = sent.failures;
    r.paintMs = plainWindow(screen);
    r.peakKiB = peakKiB();
    return r;
}

} // namespace bench
