/*
 * Looks widgets up by object name at each call and keeps nothing but the window pointer, so
 * assigning finestra moves the helper to another window. Page 0 shows the current lot, which
 * idCorrente reads; page 1 holds the boxes that casella and scrivi work on. clic and scrivi send
 * real mouse and key events.
 */
#pragma once
// A lot window opened by a test, worked through its widgets: its two pages, their boxes and
// buttons, the grid; a click answers the boxes it shows and returns them.

#include "tests/support/ModalScript.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>
#include <functional>

namespace lptest {

struct FinestraLotti {
    QWidget* finestra = nullptr;

    QWidget* pagina(int n) const
    {
        return finestra->findChild<QWidget*>(n == 0 ? QStringLiteral("LottiPelEditFrame1") : QStringLiteral("LottiPelEditFrame2"));
    }
    // Null when the page has no child of that name and type.
    template <typename T>
    T* in(int n, const char* nome) const { return pagina(n)->findChild<T*>(QLatin1String(nome)); }
    QLineEdit* casella(const char* nome) const { return in<QLineEdit>(1, nome); }
    QAbstractButton* bottone(int n, const char* nome) const { return in<QAbstractButton>(n, nome); }
    int paginaCorrente() const { return finestra->findChild<QStackedWidget*>(QStringLiteral("NotebookEdit"))->currentIndex(); }
    QTableView* griglia() const { return finestra->findChild<QTableView*>(QStringLiteral("GridLottiPel")); }
    QString idCorrente() const { return in<QLineEdit>(0, "EditID")->text(); }

    QStringList clic(QAbstractButton* b, const QStringList& risposte = {}, std::function<void(QDialog&)> driver = {}) const
    {
        // Stands before the click, so that it sees the boxes opened while mouseClick is still
        // running.
        ModalScript watcher(ModalScript::Watching);
        watcher.answers = risposte;
        watcher.driver = std::move(driver);
        QTest::mouseClick(b, Qt::LeftButton);
        return watcher.boxes();
    }

    void scrivi(const char* nome, const QString& testo) const
    {
        QLineEdit* b = casella(nome);
        b->setFocus();
        // The old text is removed first; an empty testo leaves the box empty.
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, testo);
    }

    void scegliRiga(int riga) const
    {
        const QModelIndex index = griglia()->model()->index(riga, 1);
        // A row out of view has no place in the viewport to click, so it is scrolled in first.
        griglia()->scrollTo(index);
        QTest::mouseClick(griglia()->viewport(), Qt::LeftButton, {}, griglia()->visualRect(index).center());
    }
};

} // namespace lptest
