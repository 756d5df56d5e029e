#include "services/TabX.h"

#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Field.h"
#include "platform/db/SqlStatement.h"
#include "services/AperturaDatabase.h"
#include "platform/CartellaProgramma.h"
#include "platform/db/SqlLiteral.h"
#include "services/TabScript.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServizi, "lottipel.services")

namespace lp {

QString testoQuotato(const QString& valore) { return sql::quoted(valore); }

TTabXForm::TTabXForm(QWidget* owner)
    : QWidget(owner), MemTabX(new MemoryTable(this))
{
    setObjectName(QStringLiteral("TabXForm"));
    MemTabX->setObjectName(QStringLiteral("MemTabX"));

    IBDatabase1.sqlDialect = 3;
    IBTransaction1.params = QStringList{QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
    IBTransaction1.setDatabase(&IBDatabase1);
    IBDatabase1.setDefaultTransaction(&IBTransaction1);

    IBDatabaseUser.sqlDialect = 3;
    TransazioneUser.setDatabase(&IBDatabaseUser);
    IBDatabaseUser.setDefaultTransaction(&TransazioneUser);
    QueryPlemora.setObjectName(QStringLiteral("QueryPlemora"));
    QueryPlemora.database = &IBDatabaseUser;
    QueryPlemora.transaction = &TransazioneUser;

    const QString cartellaUtenti = cartellaProgramma() + QStringLiteral("user") + pathSeparator();
    forceDirectories(cartellaUtenti);
    if (!ApriOCreaDatabase(IBDatabaseUser, cartellaUtenti, QStringLiteral("user.fdb"), QString(), QString(), this))
        messageBox(MessageKind::Error, QStringLiteral("Errore inizializzazione database utenti"));
    else
        assicuraTabScript(QueryPlemora);

    creaMemTabX();
}

TTabXForm::~TTabXForm()
{
    // Each connection is closed even when the one before failed, and nothing leaves the
    // destructor: a list closing on a lost connection fails to save what it keeps on closing.
    chiudiSenzaErrori([this] { QueryPlemora.close(); });
    chiudiSenzaErrori([this] { IBDatabase1.close(); });
    chiudiSenzaErrori([this] { IBDatabaseUser.close(); });
}

void TTabXForm::chiudiSenzaErrori(const std::function<void()>& chiusura) noexcept
{
    try {
        chiusura();
    } catch (const Error& e) {
        qCWarning(lcServizi).noquote() << "chiusura non riuscita:" << e.message();
    } catch (...) {
        qCWarning(lcServizi) << "chiusura non riuscita";
    }
}

void TTabXForm::riavviaTransazioneUtenti()
{
    if (TransazioneUser.inTransaction())
        TransazioneUser.rollback();
    TransazioneUser.start();
}

QString TTabXForm::primoValore(const QStringList& sql)
{
    QueryPlemora.close();
    QueryPlemora.sql = sql;
    QueryPlemora.open();
    const QString valore = QueryPlemora.eof() ? QString() : QueryPlemora.field(0)->asString();
    QueryPlemora.close();
    return valore;
}

void TTabXForm::SetUserPerNum(qint32 numero)
{
    NumeroUtente = numero;
    NomeUtente = NomeDaCodice(numero);
    Ditta = DittaDaNome(NomeDaCodice(numero));
}

QString TTabXForm::NomeDaCodice(qint32 numero)
{
    return primoValore({QStringLiteral("SELECT NOMEUTENTE FROM UTENTI"),
                        QStringLiteral("WHERE (CODICE=") + testoQuotato(QString::number(numero)) + u')'});
}

QString TTabXForm::DittaDaNome(const QString& nome)
{
    riavviaTransazioneUtenti();
    return primoValore({QStringLiteral("SELECT DITTA FROM UTENTI"),
                        QStringLiteral("WHERE (NOMEUTENTE=") + testoQuotato(nome) + u')'});
}

QString TTabXForm::CaricaParametro(const QString& nome)
{
    return primoValore({QStringLiteral("SELECT VALORE FROM TABPLEMORA WHERE"),
                        QStringLiteral("(UTENTE=") + testoQuotato(QString::number(NumeroUtente)) + QStringLiteral(")AND"),
                        QStringLiteral("(INTESTAZIONE=") + testoQuotato(Ditta) + QStringLiteral(")AND"),
                        QStringLiteral("(PARAMETRO=") + testoQuotato(nome) + u')'});
}

bool TTabXForm::ScritturaHandleDiApertura(qint32 idFinestra, quint64 handle)
{
    try {
        riavviaTransazioneUtenti();
        QueryPlemora.close();
        QueryPlemora.sql = QStringList{
            QStringLiteral("UPDATE VELCALOGFUNZ SET HANDLEFINESTRA='") + QString::number(handle) + u'\'',
            QStringLiteral("WHERE IDFINESTRA='") + QString::number(idFinestra) + u'\''};
        QueryPlemora.execSql();
        TransazioneUser.commitRetaining();
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

QString TTabXForm::ValoreGeneratore(const QString& nomeGeneratore)
{
    SqlStatement statement(&IBDatabase1, IBDatabase1.defaultTransaction());
    statement.sql = QStringList{QStringLiteral("SELECT GEN_ID(") + nomeGeneratore + QStringLiteral(",1) FROM RDB$DATABASE;")};
    statement.execQuery();
    return QString::number(statement.value(0).toLongLong());
}

bool TTabXForm::ConnettiDatabase1(const QString& nomeParametro)
{
    const SplitPath archivio = splitPath(GetV(nomeParametro));
    if (ApriOCreaDatabase(IBDatabase1, archivio.folder, archivio.fileName, QString(), QString(), this))
        return true;
    messageBox(MessageKind::Error, QStringLiteral("Errore apertura archivio"));
    return false;
}

} // namespace lp
