/*
 * Drives the query window from a test with no user present. The constructor installs a modal
 * driver; apri then opens the table and calls ApriFinestraQuery, and when the query window reaches
 * the driver the caller's script runs on it. Other dialogs are answered by the handlers registered
 * in dialoghi under their object names. The static helpers read TabIntTmp and TabRispTmp or send
 * focus and keys to the grid, so they are meant to be called from inside the script.
 */
#include "tests/query/SessioneQuery.h"

#include "platform/DBGrid.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "query/ui/FinestraQuery.h"

#include <QtTest>

namespace querytest {

SessioneQuery::SessioneQuery(lp::Database& database, const QString& tabella, const QString& ditta)
    : m_database(database), m_tabella(tabella), m_ditta(ditta)
{
    // The lambda keeps this, so the object must stay where it is until the destructor puts the
    // previous driver back.
    m_precedente = lp::setModalDriver([this](QDialog& d) -> int {
        dialoghiVisti << d.objectName();
        if (auto* finestra = qobject_cast<query::TIBLQueryForm*>(&d); finestra && m_script) {
            m_mostrata = true;
            m_finestra = finestra;
            d.show();
            if (!QTest::qWaitForWindowExposed(&d))
                qWarning("query window not exposed");
            d.activateWindow();
            (void)QTest::qWaitForWindowActive(&d);
            QCoreApplication::processEvents();
            (*m_script)(*finestra);
            m_finestra = nullptr;
            // The script may have closed the window itself; the result is read after either way of
            // closing.
            if (d.isVisible())
                d.close();
            return d.result();
        }
        const auto h = dialoghi.find(d.objectName());
        // A dialog without a handler is rejected without being shown, but its name is already in
        // dialoghiVisti.
        if (h == dialoghi.end())
            return QDialog::Rejected;
        d.show();
        QCoreApplication::processEvents();
        const int esito = h->second(d);
        d.hide();
        // The window is active again once its dialog has closed.
        if (m_finestra) {
            m_finestra->activateWindow();
            (void)QTest::qWaitForWindowActive(m_finestra);
        }
        return esito;
    });
}

// Sessions that overlap must end in reverse order, or a driver whose object is gone could be put
// back.
SessioneQuery::~SessioneQuery() { lp::setModalDriver(std::move(m_precedente)); }

// Returns true only if the query window reached the driver. The script is kept by address, so it
// is cleared before returning.
bool SessioneQuery::apri(const std::function<void(query::TIBLQueryForm&)>& script)
{
    m_script = &script;
    m_mostrata = false;
    lp::Table tabella;
    tabella.database = &m_database;
    tabella.transaction = m_database.defaultTransaction();
    tabella.tableName = m_tabella;
    tabella.open();
    query::ApriFinestraQuery(tabella, m_database, QString(), QString(), m_ditta, eseguiAllApertura, QStringLiteral("plemora.ini"), 1);
    tabella.close();
    m_script = nullptr;
    return m_mostrata;
}

QString SessioneQuery::condizione(query::TIBLQueryForm& f, int riga) { return f.TabIntTmp.ValoreA(riga, f.TabIntTmp.Condizione()).toString(); }
int SessioneQuery::mostra(query::TIBLQueryForm& f, int riga) { return f.TabIntTmp.ValoreA(riga, f.TabIntTmp.Mostra()).toInt(); }
int SessioneQuery::righe(query::TIBLQueryForm& f) { return f.TabIntTmp.recordCount(); }

// Gives the first row with that name, or -1 if there is none.
int SessioneQuery::rigaDi(query::TIBLQueryForm& f, const QString& nome)
{
    for (int i = 0; i < righe(f); ++i)
        if (f.TabIntTmp.ValoreA(i, f.TabIntTmp.Nome()).toString() == nome)
            return i;
    return -1;
}

void SessioneQuery::vaiARiga(query::TIBLQueryForm& f, int riga)
{
    lp::DBGrid* g = f.DBGrid1;
    // The model has one column before the fields, so field 0 is in column 1.
    const QModelIndex cella = g->model()->index(riga, f.TabIntTmp.Condizione()->index() + 1);
    g->setFocus();
    g->scrollTo(cella);
    g->setCurrentIndex(cella);
    QCoreApplication::processEvents();
}

void SessioneQuery::scrivi(query::TIBLQueryForm& f, int riga, const QString& testo)
{
    vaiARiga(f, riga);
    lp::DBGrid* g = f.DBGrid1;
    g->edit(g->currentIndex());
    // If focus is still on the grid no editor opened, and the keys would go to the grid instead.
    QWidget* editor = QApplication::focusWidget();
    if (!editor || editor == g) {
        qWarning("no cell editor");
        return;
    }
    QTest::keyClicks(editor, testo);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The key goes to whatever has focus, such as an open cell editor, and to the grid when nothing
// has it.
void SessioneQuery::tasto(query::TIBLQueryForm& f, Qt::Key tasto)
{
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w ? w : static_cast<QWidget*>(f.DBGrid1), tasto);
    QCoreApplication::processEvents();
}

// Collects the display text of field 0 for each row counted; no rows give an empty list.
QStringList SessioneQuery::primaColonna(query::TIBLQueryForm& f)
{
    QStringList valori;
    lp::Query& r = f.TabRispTmp;
    const int n = r.recordCount();
    for (int i = 0; i < n; ++i)
        valori << r.displayTextAt(i, 0);
    return valori;
}

} // namespace querytest
