/*
 * Works the query window through its child widgets, looked up by object name at each call.
 * conQuery opens the window from the lot list, runs the caller's script inside the modal handler
 * and then closes it. Within a script the usual path is to choose fields with mostraSolo, type
 * conditions with scrivi, run with esegui and read with righeRisultato. Rows and columns are found
 * by their text, so a script does not depend on their order.
 */
#include "tests/percorsi/FinestraQuery.h"

#include "tests/percorsi/Comandi.h"

#include <QApplication>
#include <QTableView>
#include <QtTest>

namespace percorsi {

QTableView* FinestraQuery::definizione() const { return finestra->findChild<QTableView*>(QStringLiteral("DBGrid1")); }
QTableView* FinestraQuery::risultato() const { return finestra->findChild<QTableView*>(QStringLiteral("DBGrid2")); }
QAbstractButton* FinestraQuery::bottone(const char* nome) const
{
    return finestra->findChild<QAbstractButton*>(QLatin1String(nome));
}

int FinestraQuery::righe() const { return definizione()->model()->rowCount(); }

int FinestraQuery::riga(const QString& nome) const
{
    // The first row wins when a name occurs twice. colonna loads the model to its end, so rows not
    // yet fetched are found too.
    return colonna(definizione(), colonnaDi(definizione(), QStringLiteral("Nome"))).indexOf(nome);
}

QString FinestraQuery::condizione(int riga) const
{
    QTableView* g = definizione();
    return g->model()->index(riga, colonnaDi(g, QStringLiteral("Condizione"))).data().toString();
}

QString FinestraQuery::mostra(int riga) const
{
    QTableView* g = definizione();
    return g->model()->index(riga, colonnaDi(g, QStringLiteral("M"))).data().toString();
}

void FinestraQuery::scrivi(int riga, const QString& testo) const
{
    QTableView* g = definizione();
    const QModelIndex cella = g->model()->index(riga, colonnaDi(g, QStringLiteral("Condizione")));
    // After a dialog of its own the window is active again before the user types.
    finestra->activateWindow();
    (void)QTest::qWaitForWindowActive(finestra);
    g->setFocus();
    g->scrollTo(cella);
    g->setCurrentIndex(cella);
    g->edit(cella);
    // An opened cell editor takes the keyboard focus, which needs the active window ensured above.
    // Focus still on the grid means that the cell did not open.
    QWidget* editor = QApplication::focusWidget();
    if (!editor || editor == g) {
        QTest::qFail("no cell editor on the condition", __FILE__, __LINE__);
        return;
    }
    QTest::keyClicks(editor, testo);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
}

QStringList FinestraQuery::tasto(lptest::ModalScript& m, int riga, Qt::Key k, const QStringList& risposte) const
{
    QTableView* g = definizione();
    const QModelIndex cella = g->model()->index(riga, colonnaDi(g, QStringLiteral("Nome")));
    g->setFocus();
    g->scrollTo(cella);
    g->setCurrentIndex(cella);
    // Qualified, because inside the struct the plain name finds the member function and hides the
    // free one.
    return percorsi::tasto(m, g, k, risposte);
}

void FinestraQuery::mostraSolo(lptest::ModalScript& m, const QStringList& campi) const
{
    // F3 switches a field between shown and hidden, so the fields must start hidden. A name given
    // twice in campi would end up hidden again.
    clic(m, bottone("ButtonDeselezTutto"));
    for (const QString& campo : campi)
        tasto(m, riga(campo), Qt::Key_F3);
}

bool FinestraQuery::vistaRisultato() const
{
    QWidget* p = finestra->findChild<QWidget*>(QStringLiteral("Panel2"));
    return p && p->isVisible();
}

bool FinestraQuery::esegui(lptest::ModalScript& m) const
{
    // The key is the window's shortcut: the window is active again after a box of its own.
    finestra->activateWindow();
    (void)QTest::qWaitForWindowActive(finestra);
    // Row 0 just gives the key a place to land; the result does not depend on which row is
    // current.
    tasto(m, 0, Qt::Key_F12);
    return vistaRisultato();
}

int FinestraQuery::colonnaRisultato(const QString& nome) const
{
    // A title is the field's name cut to its display width.
    QAbstractItemModel* m = risultato()->model();
    int trovata = -1;
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString titolo = m->headerData(c, Qt::Horizontal).toString();
        // An exact title wins even after a shorter match: for CODICE among COD and CODICE the
        // answer is column 1. Without one, the first title that begins the name is taken, as QUANT
        // for QUANTITA.
        if (titolo == nome)
            return c;
        // Every string starts with the empty one, so an untitled column would match any name
        // without the first test.
        if (!titolo.isEmpty() && nome.startsWith(titolo) && trovata < 0)
            trovata = c;
    }
    return trovata;
}

QStringList FinestraQuery::righeRisultato(const QStringList& nomi) const
{
    QList<int> colonne;
    for (const QString& n : nomi) {
        colonne << colonnaRisultato(n);
        if (colonne.back() < 0) {
            QStringList titoli;
            for (int c = 0; c < risultato()->model()->columnCount(); ++c)
                titoli << risultato()->model()->headerData(c, Qt::Horizontal).toString();
            // The message comes back as the single row, so a failed comparison shows the missing
            // field and the titles present.
            return {QStringLiteral("<no column %1 among %2>").arg(n, titoli.join(u','))};
        }
    }
    return percorsi::righe(risultato(), colonne);
}

bool conQuery(lptest::ModalScript& m, const lptest::FinestraLotti& lotti, const std::function<void(FinestraQuery&)>& script)
{
    bool vista = false;
    // The handler holds references to vista and script, which end with this call; that is why it
    // is erased before returning.
    m.on(QStringLiteral("IBLQueryForm"), [&](QDialog& d) {
        vista = true;
        d.activateWindow();
        (void)QTest::qWaitForWindowActive(&d);
        FinestraQuery q{&d};
        script(q);
        // From the result view closing takes two steps, back to the definition and then
        // ButtonChiudi. The visibility tests skip a window that the script or the first click has
        // already closed.
        if (d.isVisible())
            QTest::mouseClick(q.bottone(q.vistaRisultato() ? "ButtonRitornaQuery" : "ButtonChiudi"), Qt::LeftButton);
        if (d.isVisible())
            QTest::mouseClick(q.bottone("ButtonChiudi"), Qt::LeftButton);
    });
    QTableView* g = lotti.griglia();
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F8);
    m.handlers.erase(QStringLiteral("IBLQueryForm"));
    return vista;
}

double numero(const QString& testo)
{
    QString t = testo.trimmed();
    // The dots must go before the comma becomes one: "1.234,50" turns into "1234,50", then
    // "1234.50". Text that is not a number gives 0.
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
}

} // namespace percorsi
