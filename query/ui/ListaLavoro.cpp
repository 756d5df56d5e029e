/*
 * Builds a read-only grid with four navigation buttons over an in-memory table and keeps its
 * columns fitted to the view. The owner adds the field definitions, then calls apri, which opens
 * the table and binds the grid. A reset of the grid's model and a resize of its viewport both lead
 * to the same fitting method, which has to cope with being entered again by the resize it causes.
 */
#include "query/ui/ListaLavoro.h"

#include "platform/DBGrid.h"
#include "platform/DBGridModel.h"
#include "platform/DataSource.h"
#include "platform/HandlerGuard.h"
#include "platform/db/Field.h"
#include "query/ui/ColonneGriglia.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace query {

namespace {
QToolButton* pulsante(QWidget* parent, const QString& nome, const QString& testo)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(testo);
    return b;
}
} // namespace

ListaLavoro::ListaLavoro(const QString& nome, QWidget* parent) : QWidget(parent)
{
    setObjectName(nome);
    Tabella.setObjectName(nome + QStringLiteral("Tab"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    Griglia = new lp::DBGrid(this);
    Griglia->setObjectName(nome + QStringLiteral("Grid"));
    Griglia->setReadOnly(true);
    auto* nav = new QHBoxLayout;
    nav->setSpacing(0);
    Primo = pulsante(this, nome + QStringLiteral("Primo"), QStringLiteral("|<"));
    Precedente = pulsante(this, nome + QStringLiteral("Precedente"), QStringLiteral("<"));
    Successivo = pulsante(this, nome + QStringLiteral("Successivo"), QStringLiteral(">"));
    Ultimo = pulsante(this, nome + QStringLiteral("Ultimo"), QStringLiteral(">|"));
    for (QToolButton* b : {Primo, Precedente, Successivo, Ultimo})
        nav->addWidget(b);
    nav->addStretch();
    l->addLayout(nav);
    l->addWidget(Griglia, 1);
    // The step is a pointer to a data set method, so one lambda serves the four buttons; on a
    // closed table a click does nothing.
    auto muovi = [this](void (lp::DataSet::*passo)()) {
        lp::guarded(this, [&] {
            if (Tabella.active())
                (Tabella.*passo)();
        });
    };
    // Captured by value, since muovi is a local of the constructor and the connections outlive it.
    connect(Primo, &QToolButton::clicked, this, [=] { muovi(&lp::DataSet::first); });
    connect(Precedente, &QToolButton::clicked, this, [=] { muovi(&lp::DataSet::prior); });
    connect(Successivo, &QToolButton::clicked, this, [=] { muovi(&lp::DataSet::next); });
    connect(Ultimo, &QToolButton::clicked, this, [=] { muovi(&lp::DataSet::last); });
    // The toggle is looked up when the event comes, so it may be set after construction; without
    // one, or with no row to act on, nothing happens.
    Griglia->onDblClick = [this](lp::DBGrid&) {
        if (commuta && Tabella.active() && !Tabella.isEmpty())
            lp::guarded(this, commuta);
    };
    Griglia->onKeyUp = [this](lp::DBGrid&, QKeyEvent& e) {
        if (e.key() == Qt::Key_F3 && commuta && Tabella.active() && !Tabella.isEmpty())
            lp::guarded(this, commuta);
    };
    // False leaves the cell to the grid's own painting; true means that it has been drawn here.
    Griglia->onDrawColumnCell = [this](QPainter& p, const QStyleOptionViewItem& o, lp::Field& f, int riga) {
        const auto c = colore ? colore(riga) : std::nullopt;
        if (!c)
            return false;
        // Keeps the black pen from carrying over to the cells painted next.
        p.save();
        p.fillRect(o.rect, lp::toQColor(*c));
        p.setPen(Qt::black);
        p.drawText(o.rect.adjusted(2, 2, -1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   f.displayTextOf(Tabella.valueAt(riga, f.index())));
        p.restore();
        return true;
    };
    // After the grid has laid out its new columns.
    connect(Griglia->gridModel(), &lp::DBGridModel::reset, this, &ListaLavoro::riempiLarghezza);
    Griglia->viewport()->installEventFilter(this);
}

bool ListaLavoro::eventFilter(QObject* watched, QEvent* event)
{
    // The view changes its size with the list and when a scroll bar comes or goes.
    if (watched == Griglia->viewport() && event->type() == QEvent::Resize)
        riempiLarghezza();
    return QWidget::eventFilter(watched, event);
}

void ListaLavoro::riempiLarghezza()
{
    // Fitting the columns may take a scroll bar away or bring it, which resizes the view again:
    // fitted once more with the view as it then is, a few times at most.
    if (m_riempiendo) {
        // A nested call only leaves a note: the loop already running below makes the new pass, so
        // the calls do not pile up.
        m_ancora = true;
        return;
    }
    m_riempiendo = true;
    // If the view is resized during pass 1, pass 2 fits the columns to the new width and, with no
    // further resize, ends the loop. The limit of 3 stops a scroll bar that comes and goes at each
    // fitting from keeping it running.
    for (int volte = 0; volte < 3; ++volte) {
        m_ancora = false;
        for (int i = 0; i < Griglia->columnCount(); ++i)
            if (Griglia->column(i).visible()) {
                RiempiLarghezza(*Griglia, i);
                break;
            }
        if (!m_ancora)
            break;
    }
    m_riempiendo = false;
}

// Tabella is a member and is destroyed before the QWidget base deletes the child grid, so the grid
// must let go of it first.
ListaLavoro::~ListaLavoro() { Griglia->setDataSource(nullptr); }

// The table is opened before the grid is bound to it, and the default columns are asked for last,
// when its fields are there.
void ListaLavoro::apri()
{
    Tabella.open();
    Griglia->dataSource()->setDataSet(&Tabella);
    Griglia->restoreDefaultColumns();
}

} // namespace query
