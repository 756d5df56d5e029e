#include "lots/DescrizioneCodice.h"

#include "platform/Dialogs.h"
#include "platform/db/DatabaseError.h"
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

QStringList DescrizioneCodice::istruzione(TipoCodice tipo, const QString& codice)
{
    QString valore = codice;
    valore.replace(QLatin1Char('\''), QChar(0x00B4));
    const bool articolo = tipo == TipoCodice::Articolo;
    return {QStringLiteral("SELECT"), articolo ? QStringLiteral("  DESCRIZIONE1") : QStringLiteral("  RAGSOC"),
            QStringLiteral("FROM"), articolo ? QStringLiteral("  ANAMAG") : QStringLiteral("  FORNITO"),
            QStringLiteral("WHERE"), QStringLiteral("  CODICE='") + valore + QLatin1Char('\'')};
}

QString DescrizioneCodice::suUnaRiga(QString testo)
{
    testo.replace(QLatin1String("\r\n"), QLatin1String(" "));
    testo.replace(QLatin1Char('\r'), QLatin1Char(' '));
    testo.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return testo;
}

void DescrizioneCodice::codiceCambiato()
{
    m_timer->stop();
    m_descrizione->clear();
    m_timer->start();
}

void DescrizioneCodice::scaduto()
{
    m_timer->stop();
    const QString codice = m_codice->text();
    if (codice.isEmpty() || !m_servizi || !m_servizi->IBDatabase1.connected())
        return;
    try {
        SqlStatement query(&m_servizi->IBDatabase1, &m_servizi->IBTransaction1);
        query.sql = istruzione(m_tipo, codice);
        query.execQuery();
        if (!query.eof()) {
            const QString valore = query.value(0).toString();
            m_descrizione->setText(m_tipo == TipoCodice::Fornitore ? suUnaRiga(valore) : valore);
            m_descrizione->setCursorPosition(0);
        }
    } catch (const DatabaseError& e) {
        // Nothing here can mend it: the user is told, as for any unexpected error of a window.
        messageBox(MessageKind::Error, e.message(), Buttons::Ok, m_codice->window());
    }
}

} // namespace lp
