#include "services/AperturaDatabase.h"

#include "controls/TIxoIn2Form.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ImpostazioniSuite.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlLiteral.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcAperturaDatabase, "lottipel.database")

namespace lp {

namespace {

const QString SezioneConfig = QStringLiteral("CONFIG");
const QString ChiaveNomeServer = QStringLiteral("Nome Server");
const QString ChiaveAlias = QStringLiteral("Alias");
const QString ChiavePercorsoDatabase = QStringLiteral("PercorsoDatabase");
const QString ChiavePercorsoNelServer = QStringLiteral("Percorso Nel Server");
const QString ChiaveLetteraDiscoServer = QStringLiteral("Lettera Disco Server");

enum class Tentativo { Connessione, Creazione };

void registra(Tentativo tipo, const QString& nome, bool riuscito, const QString& errore = QString())
{
    const char* cosa = tipo == Tentativo::Connessione ? "connessione" : "creazione";
    if (riuscito)
        qCInfo(lcAperturaDatabase).noquote() << cosa << "riuscita:" << nome;
    else
        qCInfo(lcAperturaDatabase).noquote() << cosa << "non riuscita:" << nome << '-' << errore;
}

IniFile datiIni(const QString& cartella) { return IniFile(joinPath(cartella, QStringLiteral("dati.ini"))); }

QString conSeparatoreFinale(const QString& percorso)
{
    // An empty path does not stop here: it comes back as a lone backslash.
    if (!percorso.isEmpty() && isPathSeparator(percorso.back()))
        return percorso;
    return percorso + u'\\';
}

// A network folder starts with two backslashes ("\\SRV\D\dati\"); a doubled separator inside a
// local path ("/dati/ALFA//") is no network folder.
bool cartellaDiRete(const QString& percorso) { return percorso.startsWith(QLatin1String("\\\\")); }

// A name without "server:" is a file that the embedded engine opens: its separators are the
// platform's, or a network text such as "\\SRV\D\dati\archivio.fdb" would name a file in the
// working directory here.
QString nomeConnessione(const QString& nome)
{
    // The colon of a drive letter counts too, so "D:\dati\archivio.fdb" passes through unchanged.
    return nome.contains(u':') ? nome : toNativeSeparators(nome);
}

qsizetype primoSeparatore(const QString& testo, qsizetype da = 0)
{
    for (qsizetype i = da; i < testo.size(); ++i)
        if (isPathSeparator(testo[i]))
            return i;
    return -1;
}

} // namespace

bool ArchivioPresente(const QString& percorso)
{
    if (fileExists(percorso))
        return true;
    const IniFile ini = datiIni(splitPath(percorso).folder);
    return !ini.readString(SezioneConfig, ChiaveNomeServer).isEmpty() && !ini.readString(SezioneConfig, ChiaveAlias).isEmpty();
}

bool ApriDatabase(Database& connessione, const QString& nomeDatabase, const QString& server,
                  const QString& letteraDisco, const QString& utente, const QString& password)
{
    const QString user = utente.isEmpty() ? QStringLiteral("SYSDBA") : utente;
    const QString pass = password.isEmpty() ? passwordDatabase() : password;
    connessione.close();
    connessione.loginPrompt = false;
    const QStringList parametriConnessione{QStringLiteral("user_name=") + user, QStringLiteral("password=") + pass};
    connessione.params = parametriConnessione;

    QString nome = nomeDatabase;
    if (!server.isEmpty()) {
        if (!letteraDisco.isEmpty())
            nome = letteraDisco + nome.mid(1);
        nome = server + u':' + nome;
    }
    nome = nomeConnessione(nome);
    connessione.databaseName = nome;

    try {
        connessione.open();
        registra(Tentativo::Connessione, nome, true);
        return true;
    } catch (const DatabaseError& e) {
        registra(Tentativo::Connessione, nome, false, e.message());
    }

    connessione.params = sql::creationParams(user, pass);
    connessione.sqlDialect = 3;
    try {
        connessione.createDatabase();
    } catch (const DatabaseError& e) {
        connessione.params = parametriConnessione;
        registra(Tentativo::Creazione, nome, false, e.message());
        return false;
    }
    // A later reconnection uses the connection lines again.
    connessione.params = parametriConnessione;
    registra(Tentativo::Creazione, nome, true);
    showMessage(QStringLiteral("Effettuata creazione data base"));
    return true;
}

// For "\\SRV\D\dati\" the server ends at index 3, the rest is "D\dati\" with its separator at
// index 1, and the colon inserted there gives "SRV:D:\dati\". The first two characters are dropped
// unchecked, so the caller must already know that this is a network folder. The caller also
// presets percorso, because a folder without a share leaves it untouched.
bool ConvertiPercorsoDiRete(const QString& cartella, const QString& percorsoNelServer, QString& percorso,
                            bool& condivisioneConNome)
{
    condivisioneConNome = false;
    const QString senzaPrefisso = cartella.mid(2);
    const qsizetype fineServer = primoSeparatore(senzaPrefisso);
    const QString server = fineServer < 0 ? senzaPrefisso : senzaPrefisso.left(fineServer);
    const QString resto = fineServer < 0 ? QString() : senzaPrefisso.mid(fineServer + 1);
    const qsizetype fineCondivisione = primoSeparatore(resto);
    const QString condivisione = fineCondivisione < 0 ? resto : resto.left(fineCondivisione);

    if (condivisione.size() == 1) {
        // A drive shared under its letter: "D\dati\" is "D:\dati\" on the server.
        QString locale = resto;
        locale.insert(fineCondivisione < 0 ? locale.size() : fineCondivisione, u':');
        percorso = server + u':' + locale;
        return false;
    }
    if (condivisione.size() > 1) {
        condivisioneConNome = true;
        // The configured text replaces the share and everything after it: "\\SRV\Archivi\dati\"
        // with "D:\dati\" gives "SRV:D:\dati\". It needs its own final separator, since the caller
        // appends the file name directly. The attempt goes on, but condivisioneConNome stays true
        // so that the caller can explain a failure.
        if (!percorsoNelServer.isEmpty()) {
            percorso = server + u':' + percorsoNelServer;
            return false;
        }
        showMessage(QStringLiteral("Attenzione: il disco con gli archivi è stato condiviso in rete con un nome - ")
                    + condivisione
                    + QStringLiteral(" - e non con la lettera che lo identifica. Si consiglia di correggere la "
                                     "condivisione oppure ")
                    + QStringLiteral("di correggere manualmente la sezione Percorso Nel Server nel file Dati.ini "
                                     "accanto al database"));
        return true;
    }
    // No share at all ("\\SRV\"): the folder stays as it is.
    return false;
}

ServerDatabase ChiediServerDatabase(const QString& cartella, QWidget* proprietario)
{
    IniFile ini = datiIni(cartella);
    ServerDatabase risultato{ini.readString(SezioneConfig, ChiaveNomeServer),
                             ini.readString(SezioneConfig, ChiaveLetteraDiscoServer)};
    // A stored server name is enough to skip the dialog; the drive letter may still be empty.
    if (!risultato.server.isEmpty())
        return risultato;

    showMessage(QStringLiteral("Non trovato dati.ini"), proprietario);
    TIxoIn2Form dialogo(proprietario);
    dialogo.setWindowTitle(QStringLiteral("Non trovato dati.ini"));
    dialogo.Label1->setText(QStringLiteral("Inserire il nome del computer e la lettera della sua\r\n"
                                           "unità disco dove risulta ospitato (o sarà ospitato) il database"));
    dialogo.Label1->move(dialogo.Label1->x(), dialogo.Label1->y() - 10);
    QFont arial(QStringLiteral("Arial"), 8);
    arial.setBold(false);
    arial.setItalic(false);
    dialogo.Label1->setFont(arial);
    dialogo.Edit1->clear();
    execModal(dialogo);
    // Nothing is written on this path, so the next call asks again.
    if (dialogo.Scelta != 1)
        return {};

    risultato = {dialogo.Edit1->text(), dialogo.Edit2->text()};
    ini.writeString(SezioneConfig, ChiaveNomeServer, risultato.server);
    // An empty answer leaves the letter already in dati.ini as it is.
    if (!risultato.letteraDisco.isEmpty())
        ini.writeString(SezioneConfig, ChiaveLetteraDiscoServer, risultato.letteraDisco);
    return risultato;
}

bool ApriOCreaDatabase(Database& connessione, const QString& cartella, const QString& nomeFile,
                       const QString& utente, const QString& password, QWidget* proprietario)
{
    const QString file = nomeFile.isEmpty() ? QStringLiteral("archivio.fdb") : nomeFile;
    QString percorso = cartella;
    const IniFile ini = datiIni(cartella);
    const QString nomeServer = ini.readString(SezioneConfig, ChiaveNomeServer);
    const QString alias = ini.readString(SezioneConfig, ChiaveAlias);

    // A database that dati.ini puts on a server is reached there or not at all: a server that does
    // not answer must not leave the users working on an empty file made in the data folder.
    if (!nomeServer.isEmpty() && !alias.isEmpty())
        return ApriDatabase(connessione, nomeServer + u':' + alias, QString(), QString(), utente, password);

    const QString percorsoDatabase = ini.readString(SezioneConfig, ChiavePercorsoDatabase);
    if (!percorsoDatabase.isEmpty()) {
        percorso = conSeparatoreFinale(QStringLiteral("\\\\") + nomeServer + u'\\' + percorsoDatabase);
        return ApriDatabase(connessione, percorso + file, QString(), QString(), utente, password);
    }

    bool fermato = false;
    bool condivisioneConNome = false;
    if (cartellaDiRete(cartella))
        fermato = ConvertiPercorsoDiRete(cartella, ini.readString(SezioneConfig, ChiavePercorsoNelServer), percorso,
                                         condivisioneConNome);
    if (!fermato)
        ApriDatabase(connessione, percorso + file, QString(), QString(), utente, password);
    if (condivisioneConNome && !fermato && !connessione.connected()) {
        showMessage(QStringLiteral("Errore: nonostante le configurazioni, il particolare percorso di rete sta "
                                   "rendendo impossibile l'attivazione del database"),
                    proprietario);
        return false;
    }
    if (!connessione.connected() && !fermato) {
        const ServerDatabase server = ChiediServerDatabase(cartella, proprietario);
        if (!server.server.isEmpty())
            ApriDatabase(connessione, percorso + file, server.server, server.letteraDisco, utente, password);
        else
            showMessage(QStringLiteral("Apertura / creazione del database non riuscita!"), proprietario);
    }
    return connessione.connected();
}

} // namespace lp
