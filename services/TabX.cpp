#include "services/TabX.h"

#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/Paths.h"
#include "platform/db/SqlStatement.h"
#include "services/AperturaDatabase.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServizi, "lottipel.services")

namespace lp {

TTabXForm::TTabXForm(QWidget* owner)
    : QWidget(owner), m_parametri(this), IBDatabaseUser(m_utenti.connessione),
      TransazioneUser(m_utenti.transazione), QueryPlemora(m_utenti.query), MemTabX(m_parametri.tabella())
{
    setObjectName(QStringLiteral("TabXForm"));

    IBDatabase1.sqlDialect = 3;
    IBTransaction1.params = QStringList{QStringLiteral("isc_tpb_concurrency"), QStringLiteral("isc_tpb_nowait")};
    IBTransaction1.setDatabase(&IBDatabase1);
    IBDatabase1.setDefaultTransaction(&IBTransaction1);

    m_utenti.apri(this);
}

TTabXForm::~TTabXForm()
{
    // Each connection is closed even when the one before failed, and nothing leaves the
    // destructor: a list closing on a lost connection fails to save what it keeps on closing.
    chiudiSenzaErrori([this] { QueryPlemora.close(); });
    // The statement is closed before the connections, since it works on IBDatabaseUser.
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

// The company is found through the name, not the number. A number without a row leaves the name
// empty, and DittaDaNome then searches for that empty name.
void TTabXForm::SetUserPerNum(qint32 numero)
{
    NumeroUtente = numero;
    NomeUtente = NomeDaCodice(numero);
    Ditta = DittaDaNome(NomeDaCodice(numero));
}

QString TTabXForm::NomeDaCodice(qint32 numero) { return m_utenti.NomeDaCodice(numero); }

QString TTabXForm::DittaDaNome(const QString& nome) { return m_utenti.DittaDaNome(nome); }

QString TTabXForm::CaricaParametro(const QString& nome) { return m_utenti.CaricaParametro(NumeroUtente, Ditta, nome); }

bool TTabXForm::ScritturaHandleDiApertura(qint32 idFinestra, quint64 handle)
{
    return m_utenti.ScritturaHandleDiApertura(idFinestra, handle);
}

QString TTabXForm::GetV(const QString& nome) { return m_parametri.GetV(nome); }

void TTabXForm::Inserisci(const QString& tipo, const QString& nome, const QString& numero, const QString& testo,
                          const QString& data, const QString& memo, const QString& livello1,
                          const QString& livello2, const QString& utente)
{
    m_parametri.Inserisci(tipo, nome, numero, testo, data, memo, livello1, livello2, utente);
}

QString TTabXForm::ValoreGeneratore(const QString& nomeGeneratore)
{
    SqlStatement statement(&IBDatabase1, IBDatabase1.defaultTransaction());
    // RDB$DATABASE has exactly one row, so the generator advances by one per call. Generators
    // stand outside transactions: a rollback does not give the number back, and gaps are normal.
    statement.sql = QStringList{QStringLiteral("SELECT GEN_ID(") + nomeGeneratore + QStringLiteral(",1) FROM RDB$DATABASE;")};
    statement.execQuery();
    return QString::number(statement.value(0).toLongLong());
}

bool TTabXForm::ConnettiDatabase1(const QString& nomeParametro)
{
    // GetV returns an empty text for an unknown parameter, and folder and file name are then split
    // from that.
    const SplitPath archivio = splitPath(GetV(nomeParametro));
    if (ApriOCreaDatabase(IBDatabase1, archivio.folder, archivio.fileName, QString(), QString(), this))
        return true;
    messageBox(MessageKind::Error, QStringLiteral("Errore apertura archivio"));
    return false;
}

} // namespace lp
