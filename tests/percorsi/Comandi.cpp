/*
 * Drives Qt widgets with simulated mouse and keyboard input and reads tables back through their
 * models. clic and tasto share one pattern: note how many boxes the ModalScript holds, queue the
 * answers, send the event, then return the boxes added since. The table functions work on column
 * numbers, which colonnaDi finds from a title.
 */
#include "tests/percorsi/Comandi.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QRadioButton>
#include <QtTest>

namespace percorsi {

QStringList clic(lptest::ModalScript& m, QAbstractButton* b, const QStringList& risposte)
{
    if (!b) {
        QTest::qFail("no such button", __FILE__, __LINE__);
        return {QStringLiteral("<no button>")};
    }
    const int prima = int(m.boxes().size());
    // Set before the click, because a modal box can open and be answered before mouseClick
    // returns.
    m.answers = risposte;
    const bool casella = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    // A null point means the widget's centre, which can miss a check or radio button stretched
    // wider than its caption. Its box is hit 6 pixels from the left at half height: (6, 10) for a
    // height of 20.
    QTest::mouseClick(b, Qt::LeftButton, {}, casella ? QPoint(6, b->height() / 2) : QPoint());
    QCoreApplication::processEvents();
    return m.boxes().mid(prima);
}

QStringList tasto(lptest::ModalScript& m, QWidget* w, Qt::Key k, const QStringList& risposte)
{
    const int prima = int(m.boxes().size());
    m.answers = risposte;
    QTest::keyClick(w, k);
    QCoreApplication::processEvents();
    return m.boxes().mid(prima);
}

void digita(QLineEdit* casella, const QString& testo)
{
    if (!casella) {
        QTest::qFail("no such box", __FILE__, __LINE__);
        return;
    }
    casella->setFocus();
    casella->selectAll();
    // Needed for an empty testo: keyClicks then sends nothing, and this key alone clears the box.
    QTest::keyClick(casella, Qt::Key_Delete);
    QTest::keyClicks(casella, testo);
}

QAbstractButton* bottoneDi(QWidget* in, const QString& testo)
{
    if (!in)
        return nullptr;
    for (QAbstractButton* b : in->findChildren<QAbstractButton*>())
        if (b->text().remove(QLatin1Char('&')) == QString(testo).remove(QLatin1Char('&')))
            return b;
    return nullptr;
}

int colonnaDi(QTableView* griglia, const QString& titolo)
{
    QAbstractItemModel* m = griglia->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString().compare(titolo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

namespace {
void leggiTutto(QAbstractItemModel* m)
{
    // rowCount counts just the rows loaded so far, so a model that reads in batches would
    // otherwise give a cut list.
    while (m->canFetchMore(QModelIndex()))
        m->fetchMore(QModelIndex());
}
} // namespace

QStringList colonna(QTableView* griglia, int colonna)
{
    QAbstractItemModel* m = griglia->model();
    leggiTutto(m);
    QStringList valori;
    for (int r = 0; r < m->rowCount(); ++r)
        valori << m->index(r, colonna).data().toString();
    return valori;
}

QStringList righe(QTableView* griglia, const QList<int>& colonne)
{
    QAbstractItemModel* m = griglia->model();
    leggiTutto(m);
    QStringList valori;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList celle;
        for (int c : colonne)
            celle << m->index(r, c).data().toString();
        // An empty cell keeps its place: A, nothing and 3 give "A||3".
        valori << celle.join(QLatin1Char('|'));
    }
    return valori;
}

void vaiA(QTableView* griglia, int riga, int colonna)
{
    const QModelIndex cella = griglia->model()->index(riga, colonna);
    griglia->setFocus();
    griglia->scrollTo(cella);
    // visualRect is in viewport coordinates, so it is taken after the scroll and the click goes to
    // the viewport.
    QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, griglia->visualRect(cella).center());
    QCoreApplication::processEvents();
}

void doppioClicTitolo(QTableView* griglia, int colonna)
{
    QHeaderView* titoli = griglia->horizontalHeader();
    griglia->scrollTo(griglia->model()->index(0, colonna));
    // Measured after the scroll, since the position is relative to the viewport. A section at 120,
    // 80 wide, in a header 24 high is clicked at (160, 12).
    const QPoint centro(titoli->sectionViewportPosition(colonna) + titoli->sectionSize(colonna) / 2, titoli->height() / 2);
    QTest::mouseDClick(titoli->viewport(), Qt::LeftButton, {}, centro);
    QCoreApplication::processEvents();
}

} // namespace percorsi
