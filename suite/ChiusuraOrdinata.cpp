#include "suite/ChiusuraOrdinata.h"

#include <QApplication>
#include <QDialog>
#include <QLoggingCategory>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <thread>

Q_DECLARE_LOGGING_CATEGORY(lcHost)

namespace lp {

namespace {
// Ends the process when the orderly end takes too long (a call that does not come back). The
// thread is left to the process: a normal end before the delay ends it with the process.
void sorvegliaFine(int codice)
{
    std::thread([codice] {
        std::this_thread::sleep_for(std::chrono::seconds(5));
        std::_Exit(codice);
    }).detach();
}
} // namespace

ChiusuraOrdinata::ChiusuraOrdinata(QWidget* finestraHost, QObject* parent)
    : QObject(parent), m_finestraHost(finestraHost)
{
    m_passi.setInterval(20);
    connect(&m_passi, &QTimer::timeout, this, &ChiusuraOrdinata::passo);
}

void ChiusuraOrdinata::richiedi(int segnale)
{
    if (m_segnale != 0)
        return;
    m_segnale = segnale;
    qCInfo(lcHost) << "fine richiesta dal segnale" << segnale << "- chiusura ordinata";
    sorvegliaFine(128 + segnale);
    m_passi.start();
    passo();
}

void ChiusuraOrdinata::passo()
{
    // A pop-up menu or a modal dialog runs its own loop: it is cancelled, and the code that
    // opened it goes on with its "no" answer.
    if (QWidget* menu = QApplication::activePopupWidget()) {
        menu->close();
        return;
    }
    if (QWidget* modale = QApplication::activeModalWidget()) {
        qCInfo(lcHost).noquote() << "annullata la finestra modale" << modale->objectName();
        if (auto* dialogo = qobject_cast<QDialog*>(modale))
            dialogo->reject();
        else
            modale->close();
        return;
    }
    // Every loop ends; the windows are released once the host's loop has returned, when no code
    // of theirs is running.
    if (!m_uscitaChiesta) {
        m_uscitaChiesta = true;
        QApplication::exit(128 + m_segnale);
    }
}

void ChiusuraOrdinata::rilasciaFinestre()
{
    if (m_segnale == 0)
        return;
    m_passi.stop();
    // Only the windows that own themselves are released here: the library's windows. Releasing
    // one may release others: each is looked at only while it still exists.
    QList<QPointer<QWidget>> finestre;
    for (QWidget* finestra : QApplication::topLevelWidgets())
        finestre << finestra;
    for (const QPointer<QWidget>& finestra : finestre) {
        if (!finestra || finestra == m_finestraHost || !finestra->isVisible() || finestra->parentWidget())
            continue;
        const QString nome = finestra->objectName();
        delete finestra.data();
        qCInfo(lcHost).noquote() << "finestra rilasciata:" << nome;
    }
    if (m_finestraHost)
        m_finestraHost->close();
    qCInfo(lcHost) << "chiusura ordinata terminata";
}

} // namespace lp
