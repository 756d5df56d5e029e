/*
 * Builds the host's window in the constructor: a list of log lines in the centre, a menu with two
 * actions and a hint in the status bar. The request for a new window is passed on as a signal, so
 * whoever connects to it does the opening, while Esci closes this window directly.
 */
#include "suite/FinestraHost.h"

#include "platform/Dialogs.h"

#include <QAction>
#include <QMenuBar>
#include <QListWidget>
#include <QStatusBar>

namespace lp {

FinestraHost::FinestraHost(qint32 utente, QWidget* parent)
    : QMainWindow(parent), m_registro(new QListWidget(this))
{
    setObjectName(QStringLiteral("FinestraHost"));
    setWindowTitle(QStringLiteral("%1 - utente %2").arg(lp::programTitle()).arg(utente));
    m_registro->setObjectName(QStringLiteral("MemoRegistro"));
    // The view may measure one item and use its size for all, which keeps a long log quick; it
    // relies on lines of equal height.
    m_registro->setUniformItemSizes(true);
    setCentralWidget(m_registro);
    resize(720, 320);

    QMenu* finestre = menuBar()->addMenu(QStringLiteral("&Finestre"));
    QAction* nuova = finestre->addAction(QStringLiteral("&Nuova finestra LottiPel"));
    nuova->setObjectName(QStringLiteral("ActionNuovaFinestra"));
    nuova->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(nuova, &QAction::triggered, this, &FinestraHost::nuovaFinestraRichiesta);
    finestre->addSeparator();
    QAction* esci = finestre->addAction(QStringLiteral("&Esci"));
    esci->setObjectName(QStringLiteral("ActionEsci"));
    esci->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(esci, &QAction::triggered, this, &QWidget::close);
    statusBar()->showMessage(QStringLiteral("Ctrl+N apre un'altra finestra LottiPel"));
}

void FinestraHost::aggiungiRiga(const QString& riga)
{
    // A list of lines, not a text box: what the program logs is shown as it is, never edited.
    m_registro->addItem(riga);
    m_registro->scrollToBottom();
}

} // namespace lp
