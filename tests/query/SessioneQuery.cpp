/*
 * Drives a modal window from a callback: apri registers a handler under the window's object name,
 * opens the table and calls the routine that shows the window, and the handler runs the test's
 * script and closes the window if it is still visible. The static helpers work on the form handed
 * to that script. Typing and key presses go to the widget that has the focus, so a row is selected
 * with vaiARiga before a key is sent to it.
 */
#include "tests/query/SessioneQuery.h"

#include "platform/DBGrid.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "query/ui/FinestraQuery.h"

#include <QtTest>

namespace querytest {

// dialoghi and dialoghiVisti are references into m_modali, which must stay declared ahead of them
// so that it is constructed first.
SessioneQuery::SessioneQuery(lp::Database& database, const QString& tabella, const QString& ditta)
    : dialoghi(m_modali.handlers), dialoghiVisti(m_modali.dialogs()), m_database(database), m_tabella(tabella), m_ditta(ditta)
{
}

SessioneQuery::~SessioneQuery() = default;

bool SessioneQuery::apri(const std::function<void(query::TIBLQueryForm&)>& script)
{
    m_mostrata = false;
    const QString nomeFinestra = QStringLiteral("IBLQueryForm");
    // The handler holds script by reference, so it must not outlive this call: it is erased below
    // once the window has closed.
    m_modali.handlers[nomeFinestra] = [this, &script](QDialog& d) -> int {
        auto* finestra = qobject_cast<query::TIBLQueryForm*>(&d);
        if (!finestra)
            return QDialog::Rejected;
        m_mostrata = true;
        QCoreApplication::processEvents();
        script(*finestra);
        if (d.isVisible())
            d.close();
        return d.result();
    };
    lp::Table tabella;
    tabella.database = &m_database;
    tabella.transaction = m_database.defaultTransaction();
    tabella.tableName = m_tabella;
    tabella.open();
    query::ApriFinestraQuery(tabella, m_database, QString(), QString(), m_ditta, eseguiAllApertura, QStringLiteral("plemora.ini"), 1);
    tabella.close();
    m_modali.handlers.erase(nomeFinestra);
    return m_mostrata && !m_modali.failed();
}

QString SessioneQuery::condizione(query::TIBLQueryForm& f, int riga) { return f.TabIntTmp.ValoreA(riga, f.TabIntTmp.Condizione()).toString(); }
int SessioneQuery::mostra(query::TIBLQueryForm& f, int riga) { return f.TabIntTmp.ValoreA(riga, f.TabIntTmp.Mostra()).toInt(); }
int SessioneQuery::righe(query::TIBLQueryForm& f) { return f.TabIntTmp.recordCount(); }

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
    // The model has one column ahead of the fields, hence the + 1. The field's index is read at
    // each call, so a moved column is still found.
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
    QWidget* editor = QApplication::focusWidget();
    // Focus still on the grid means that no cell editor opened; the text would then go to the grid
    // itself.
    if (!editor || editor == g) {
        qWarning("no cell editor");
        return;
    }
    QTest::keyClicks(editor, testo);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

void SessioneQuery::tasto(query::TIBLQueryForm& f, Qt::Key tasto)
{
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w ? w : static_cast<QWidget*>(f.DBGrid1), tasto);
    QCoreApplication::processEvents();
}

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
