/*
 * Looks up the description of a code while it is typed, waiting for a pause so that the database
 * is not queried at every keystroke. A change of the code empties the description and restarts the
 * timer; the timeout runs the query, provided setServizi has supplied the connection.
 */
#include "lots/DescrizioneCodice.h"

#include "platform/HandlerGuard.h"
#include "platform/db/SqlStatement.h"
#include "services/TabX.h"

#include <QLineEdit>
#include <QTimer>

namespace lp {

DescrizioneCodice::DescrizioneCodice(TipoCodice tipo, QLineEdit* codice, QLineEdit* descrizione, QTimer* timer,
                                     QObject* parent)
    : QObject(parent), m_tipo(tipo), m_codice(codice), m_descrizione(descrizione), m_timer(timer)
{
    m_timer->setInterval(200);
    m_timer->setSingleShot(true);
    m_timer->stop();
    connect(m_codice, &QLineEdit::textChanged, this, &DescrizioneCodice::codiceCambiato);
    connect(m_timer, &QTimer::timeout, this, &DescrizioneCodice::scaduto);
}

void DescrizioneCodice::codiceCambiato()
{
    m_timer->stop();
    m_descrizione->clear();
    // Changes at 0 and 150 ms give a single query at about 350 ms, for the last text.
    m_timer->start();
}

void DescrizioneCodice::scaduto()
{
    m_timer->stop();
    const QString codice = m_codice->text();
    // A timer does not attach again a connection the server lost: the user's next command does.
    if (codice.isEmpty() || !m_servizi || !m_servizi->IBDatabase1.connected() || m_servizi->IBDatabase1.lost())
        return;
    lp::guarded(m_codice->window(), [&] {
        SqlStatement query(&m_servizi->IBDatabase1, &m_servizi->IBTransaction1);
        query.sql = IstruzioneDescrizione(m_tipo, codice);
        query.execQuery();
        // An unknown code returns no row, and the box stays empty as codiceCambiato left it.
        if (!query.eof()) {
            const QString valore = query.value(0).toString();
            m_descrizione->setText(m_tipo == TipoCodice::Fornitore ? DescrizioneSuUnaRiga(valore) : valore);
            // A description wider than the box shows from its beginning.
            m_descrizione->setCursorPosition(0);
        }
    });
}

} // namespace lp
