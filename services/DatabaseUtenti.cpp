#include "services/DatabaseUtenti.h"

#include "platform/CartellaProgramma.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/SqlLiteral.h"
#include "services/AperturaDatabase.h"
#include "services/TabScript.h"

namespace lp {

DatabaseUtenti::DatabaseUtenti()
{
    connessione.sqlDialect = 3;
    transazione.setDatabase(&connessione);
    connessione.setDefaultTransaction(&transazione);
    query.setObjectName(QStringLiteral("QueryPlemora"));
    query.database = &connessione;
    query.transaction = &transazione;
}

void DatabaseUtenti::apri(QWidget* proprietario)
{
    const QString cartellaUtenti = cartellaProgramma() + QStringLiteral("user") + pathSeparator();
    forceDirectories(cartellaUtenti);
    if (!ApriOCreaDatabase(connessione, cartellaUtenti, QStringLiteral("user.fdb"), QString(), QString(), proprietario))
        messageBox(MessageKind::Error, QStringLiteral("Errore inizializzazione database utenti"));
    else
        assicuraTabScript(query);
}

void DatabaseUtenti::riavviaTransazione()
{
    if (transazione.inTransaction())
        transazione.rollback();
    transazione.start();
}

QString DatabaseUtenti::primoValore(const QStringList& sql)
{
    query.close();
    query.sql = sql;
    query.open();
    const QString valore = query.eof() ? QString() : query.field(0)->asString();
    query.close();
    return valore;
}

QString DatabaseUtenti::NomeDaCodice(qint32 numero)
{
    return primoValore({QStringLiteral("SELECT NOMEUTENTE FROM UTENTI"),
                        QStringLiteral("WHERE (CODICE=") + sql::quoted(QString::number(numero)) + u')'});
}

QString DatabaseUtenti::DittaDaNome(const QString& nome)
{
    riavviaTransazione();
    return primoValore({QStringLiteral("SELECT DITTA FROM UTENTI"),
                        QStringLiteral("WHERE (NOMEUTENTE=") + sql::quoted(nome) + u')'});
}

QString DatabaseUtenti::CaricaParametro(qint32 numeroUtente, const QString& ditta, const QString& nome)
{
    return primoValore({QStringLiteral("SELECT VALORE FROM TABPLEMORA WHERE"),
                        QStringLiteral("(UTENTE=") + sql::quoted(QString::number(numeroUtente)) + QStringLiteral(")AND"),
                        QStringLiteral("(INTESTAZIONE=") + sql::quoted(ditta) + QStringLiteral(")AND"),
                        QStringLiteral("(PARAMETRO=") + sql::quoted(nome) + u')'});
}

bool DatabaseUtenti::ScritturaHandleDiApertura(qint32 idFinestra, quint64 handle)
{
    try {
        riavviaTransazione();
        query.close();
        query.sql = QStringList{
            QStringLiteral("UPDATE VELCALOGFUNZ SET HANDLEFINESTRA='") + QString::number(handle) + u'\'',
            QStringLiteral("WHERE IDFINESTRA='") + QString::number(idFinestra) + u'\''};
        query.execSql();
        transazione.commitRetaining();
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

} // namespace lp
