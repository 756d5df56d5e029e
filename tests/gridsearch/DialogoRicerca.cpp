/*
 * Drives the grid and its search dialog with key presses and mouse clicks, and reads back what a
 * search did to the records and the SQL. f5 sets up the script before it presses the key, and the
 * step it is given works the dialog. In that step formDi turns the dialog into the form that
 * tipoRicerca, tipoOrdinamento and upper take.
 */
#include "tests/gridsearch/DialogoRicerca.h"

#include "grid/RadioGroup.h"
#include "platform/db/DataSet.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>
#include <QtTest>

namespace ricercatest {

TRKBXGridForm& formDi(QDialog& dialogo)
{
    auto* form = qobject_cast<TRKBXGridForm*>(&dialogo);
    if (!form)
        qFatal("the dialog that opened is %s, not the search dialog", dialogo.metaObject()->className());
    return *form;
}

QStringList f5(TKBXGrid& grid, const QString& campo, lptest::ModalScript::Step passo)
{
    lptest::ModalScript script;
    script.then(std::move(passo));
    const int colonna = gridtest::colonnaDi(grid, campo);
    if (colonna < 0)
        qFatal("no column of %s", qPrintable(campo));
    grid.setSelectedIndex(colonna);
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_F5);
    return script.opened();
}

void f6(TKBXGrid& grid)
{
    grid.setFocus();
    QTest::keyClick(&grid, Qt::Key_F6);
}

// Clicks 6 pixels from the left edge: the default spot, the centre, can miss the reacting part of
// a wide button with a short text.
void clic(QAbstractButton* bottone) { QTest::mouseClick(bottone, Qt::LeftButton, {}, QPoint(6, bottone->height() / 2)); }

void tipoRicerca(TRKBXGridForm& form, int indice) { clic(form.EditTipoRicerca->Bottone(indice)); }

void tipoOrdinamento(TRKBXGridForm& form, int indice) { clic(form.EditOrdinamento->Bottone(indice)); }

void upper(TRKBXGridForm& form, bool spuntato)
{
    // A click toggles the box, so none is sent when the state is already right.
    if (form.EditUpper->isChecked() != spuntato)
        clic(form.EditUpper);
}

void incolla(QWidget* casella, const QString& testo)
{
    QGuiApplication::clipboard()->setText(testo);
    QTest::keyClick(casella, Qt::Key_V, Qt::ControlModifier);
}

QList<int> idMostrati(lp::DataSet& dataSet)
{
    QList<int> out;
    if (!dataSet.active())
        return out;
    lp::Field* id = dataSet.fieldByName(QStringLiteral("ID"));
    for (dataSet.first(); !dataSet.eof(); dataSet.next())
        out << id->asInteger();
    // Leaves the data set on its first record, wherever it stood before.
    dataSet.first();
    return out;
}

QStringList righeDopo(const QStringList& sql, const QStringList& base)
{
    // With 3 base lines and 5 in sql the last 2 come back; an sql shorter than the base fails this
    // comparison too.
    if (sql.mid(0, base.size()) != base)
        return {QStringLiteral("<the base statement is not there>")};
    return sql.mid(base.size());
}

} // namespace ricercatest
