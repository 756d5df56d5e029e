#include "tools/SuiteDemo.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlStatement.h"
#include "platform/ImpostazioniSuite.h"
#include "platform/MotoreIncorporato.h"
#include "services/TabScript.h"
#include "tools/CompanySchema.h"
#include "tools/DatiCampione.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QFile>
#include <QFileInfo>

namespace demo {

namespace {

struct Utente {
    int codice;
    const char* nome;
    const char* ditta;
};
const Utente Utenti[] = {{1, "ROSSI", "ALFA"}, {2, "BIANCHI", "ALFA"}, {3, "VERDI", "BETA"}};

QString dentro(const QString& cartella, const QString& relativo) { return lp::joinPath(cartella, relativo); }

// The suite's databases are made with the password of its own settings file.
QString passwordSuite(const QString& cartella)
{
    return lp::passwordDatabase(dentro(cartella, QStringLiteral("plemora.ini")));
}

// A new database file with the given tables, left connected.
void creaDatabase(lp::Database& db, const QString& file, const QString& password,
                  const std::vector<QStringList>& tabelle)
{
    db.databaseName = file;
    db.params = {QStringLiteral("USER \"SYSDBA\""), QStringLiteral("PASSWORD \"%1\"").arg(password),
                 QStringLiteral("PAGE_SIZE 4096")};
    db.createDatabase();
    schema::create(db, tabelle);
}

void esegui(lp::Database& db, const QStringList& sql, const std::vector<std::pair<QString, QVariant>>& parametri)
{
    lp::Transaction tr(&db);
    tr.start();
    lp::SqlStatement st(&db, &tr);
    st.sql = sql;
    for (const auto& [nome, valore] : parametri)
        st.setParam(nome, valore);
    st.execQuery();
    tr.commit();
}

// dati.ini beside a database: a local database, every key present and empty.
bool scriviDatiIni(const QString& cartella)
{
    lp::IniFile ini(dentro(cartella, QStringLiteral("dati.ini")));
    bool ok = true;
    for (const char* chiave : {"Nome Server", "Alias", "PercorsoDatabase", "Percorso Nel Server", "Lettera Disco Server"})
        ok = ini.writeString(QStringLiteral("CONFIG"), QString::fromLatin1(chiave), QString()) && ok;
    return ok;
}

// The suite's programs, beside the host: the host, the library and every library the program loads
// by name ("Brenix.dll", "crpe32.dll", "Halvorin.dll", "Plivacon.dll"); then those a build may not
// have made yet ("CM32L6.DLL"), left out when missing as an installation without them is.
const char* const ProgrammiSuite[] = {"lottipel-host", "liblottipel.so", "libBrenix.so",
                                      "libcrpe32.so",  "libHalvorin.so", "libPlivacon.so"};
const char* const ProgrammiFacoltativi[] = {"libCM32L6.so"};

bool copiaFile(const QString& sorgente, const QString& destinazione, QString& errore)
{
    if (!QFile::copy(sorgente, destinazione)) {
        errore = QStringLiteral("impossibile copiare %1 in %2").arg(sorgente, destinazione);
        return false;
    }
    return true;
}

bool copiaProgrammi(const QString& da, const QString& a, QString& errore)
{
    for (const char* programma : ProgrammiSuite) {
        const QString sorgente = dentro(da, QString::fromLatin1(programma));
        if (!QFileInfo(sorgente).isFile()) {
            errore = QStringLiteral("manca %1: costruire prima i programmi della suite").arg(sorgente);
            return false;
        }
        if (!copiaFile(sorgente, dentro(a, QString::fromLatin1(programma)), errore))
            return false;
    }
    for (const char* programma : ProgrammiFacoltativi) {
        const QString sorgente = dentro(da, QString::fromLatin1(programma));
        if (QFileInfo(sorgente).isFile() && !copiaFile(sorgente, dentro(a, QString::fromLatin1(programma)), errore))
            return false;
    }
    return true;
}

// The print engine's templates ("report\TEXT.rpt", "report\QGr11N.RPT"): every template of the
// "report" folder beside the programs, into the "report" folder of the suite's "Directory bin".
bool copiaModelli(const QString& da, const QString& a, QString& errore)
{
    const QString origine = dentro(da, QStringLiteral("report"));
    QFileInfoList modelli;
    for (const QFileInfo& voce : QDir(origine).entryInfoList(QDir::Files))
        if (voce.suffix().compare(QLatin1String("rpt"), Qt::CaseInsensitive) == 0)
            modelli.append(voce);
    if (modelli.isEmpty()) {
        errore = QStringLiteral("mancano i modelli di stampa in %1: costruire prima crpe32_templates").arg(origine);
        return false;
    }
    for (const QFileInfo& modello : modelli)
        if (!copiaFile(modello.filePath(), dentro(a, modello.fileName()), errore))
            return false;
    return true;
}

QString archivioDi(const QString& cartella, const QString& ditta)
{
    return dentro(cartella, QStringLiteral("dati/") + ditta + QStringLiteral("/archivio.fdb"));
}

void creaDatabaseUtenti(const QString& cartella)
{
    lp::Database db;
    std::vector<QStringList> tabelle = schema::usersDatabase();
    tabelle.push_back(lp::creazioneTabScript());
    creaDatabase(db, dentro(cartella, QStringLiteral("user/user.fdb")), passwordSuite(cartella), tabelle);

    const QString programmi = lp::includeTrailingSeparator(cartella);
    for (const Utente& u : Utenti) {
        const QString ditta = QString::fromLatin1(u.ditta);
        esegui(db, {"INSERT INTO UTENTI (CODICE, NOMEUTENTE, DITTA) VALUES (:CODICE, :NOME, :DITTA)"},
               {{"CODICE", u.codice}, {"NOME", QString::fromLatin1(u.nome)}, {"DITTA", ditta}});
        const std::pair<const char*, QString> parametri[] = {
            {"Archivio", archivioDi(cartella, ditta)},
            {"Directory bin", programmi},
            {"Directory tabelle temporanee", lp::includeTrailingSeparator(dentro(cartella, QStringLiteral("temp")))},
        };
        for (const auto& [parametro, valore] : parametri)
            esegui(db,
                   {"INSERT INTO TABPLEMORA (UTENTE, INTESTAZIONE, PARAMETRO, VALORE)",
                    "VALUES (:UTENTE, :DITTA, :PARAMETRO, :VALORE)"},
                   {{"UTENTE", u.codice}, {"DITTA", ditta}, {"PARAMETRO", QString::fromLatin1(parametro)}, {"VALORE", valore}});
    }
}

void creaAzienda(const QString& cartella, const QString& ditta, int lotti, quint32 seme)
{
    lp::Database db;
    creaDatabase(db, archivioDi(cartella, ditta), passwordSuite(cartella), schema::companyDatabase());
    riempiAzienda(db, lotti, seme);
}

// The suite's settings file: the shipped one, then one section per company.
bool scriviImpostazioni(const QString& cartella)
{
    const QString file = dentro(cartella, QStringLiteral("plemora.ini"));
    QFile spedito(QStringLiteral(":/shipped/plemora.ini"));
    if (!spedito.open(QIODevice::ReadOnly))
        return false;
    const QByteArray righe = spedito.readAll();
    QFile impostazioni(file);
    if (!impostazioni.open(QIODevice::WriteOnly) || impostazioni.write(righe) != righe.size() || !impostazioni.flush())
        return false;
    impostazioni.close();
    lp::IniFile ini(file);
    bool ok = true;
    for (const char* ditta : {"ALFA", "BETA"}) {
        const QString sezione = QString::fromLatin1(ditta);
        const std::pair<const char*, QString> chiavi[] = {
            {"Directory bin", lp::includeTrailingSeparator(cartella)},
            {"Directory di lavoro", lp::includeTrailingSeparator(dentro(cartella, QStringLiteral("lavoro")))},
            {"Directory tabelle temporanee", lp::includeTrailingSeparator(dentro(cartella, QStringLiteral("temp")))},
            {"RigheStampaQuery", QStringLiteral("50")},
            {"StampaMemoEstesi", QStringLiteral("No")},
        };
        for (const auto& [chiave, valore] : chiavi)
            ok = ini.writeString(sezione, QString::fromLatin1(chiave), valore) && ok;
    }
    return ok;
}

} // namespace

namespace {
bool creaContenuto(const QString& cartella, const OpzioniSuite& opzioni, QString& errore);

// What a failed creation made is removed: the folder was missing or empty before.
void svuota(const QString& cartella)
{
    QDir dir(cartella);
    for (const QFileInfo& voce : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (voce.isDir() && !voce.isSymLink())
            QDir(voce.filePath()).removeRecursively();
        else
            QFile::remove(voce.filePath());
    }
}
} // namespace

bool creaSuiteDemo(const OpzioniSuite& opzioni, QString& errore)
{
    const QString cartella = QDir(opzioni.cartella).absolutePath();
    if (QDir(cartella).exists() && !QDir(cartella).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        errore = QStringLiteral("la cartella %1 esiste e non è vuota").arg(cartella);
        return false;
    }
    if (creaContenuto(cartella, opzioni, errore))
        return true;
    svuota(cartella);
    return false;
}

namespace {
// The lot feature's icon: a tanned hide on a light square, at the sizes a window uses.
bool scriviIcona(const QString& file)
{
    QImage icona(32, 32, QImage::Format_ARGB32);
    icona.fill(Qt::transparent);
    QPainter p(&icona);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xF2, 0xE6, 0xD0));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(1, 1, 30, 30, 5, 5);
    QPainterPath pelle;
    pelle.moveTo(8, 6);
    pelle.cubicTo(12, 9, 20, 9, 24, 6);
    pelle.cubicTo(27, 12, 25, 20, 27, 26);
    pelle.cubicTo(20, 23, 12, 23, 5, 26);
    pelle.cubicTo(7, 20, 5, 12, 8, 6);
    p.setBrush(QColor(0x8B, 0x5A, 0x2B));
    p.setPen(QPen(QColor(0x5C, 0x3A, 0x1A), 1.2));
    p.drawPath(pelle);
    p.end();
    return icona.save(file, "ICO");
}

bool creaContenuto(const QString& cartella, const OpzioniSuite& opzioni, QString& errore)
{
    // "Report" holds the report definitions, "report" the print engine's templates: two folders
    // here, where the letter case of a name counts.
    for (const char* sotto : {"", "user", "dati/ALFA", "dati/BETA", "temp", "lavoro", "Grafica", "Report", "report"})
        if (!lp::forceDirectories(dentro(cartella, QString::fromLatin1(sotto)))) {
            errore = QStringLiteral("impossibile creare %1").arg(dentro(cartella, QString::fromLatin1(sotto)));
            return false;
        }
    // "Directory bin" of every company and user is the suite folder.
    if (!copiaProgrammi(opzioni.cartellaProgrammi, cartella, errore)
        || !copiaModelli(opzioni.cartellaProgrammi, dentro(cartella, QStringLiteral("report")), errore))
        return false;

    // The settings and the engine's configuration come first: the databases are made with them.
    if (!scriviImpostazioni(cartella)) {
        errore = QStringLiteral("impossibile scrivere plemora.ini");
        return false;
    }
    if (!lp::scriviConfigurazioneMotore(cartella)) {
        errore = QStringLiteral("impossibile scrivere la configurazione del motore in %1").arg(cartella);
        return false;
    }
    if (opzioni.usaMotoreSuite)
        lp::applicaConfigurazioneMotore(cartella);
    try {
        creaDatabaseUtenti(cartella);
        creaAzienda(cartella, QStringLiteral("ALFA"), opzioni.lotti, 20240527u);
        creaAzienda(cartella, QStringLiteral("BETA"), std::max(1, opzioni.lotti / 3), 527u);
    } catch (const lp::DatabaseError& e) {
        errore = e.message();
        return false;
    }
    for (const char* sotto : {"user", "dati/ALFA", "dati/BETA"})
        if (!scriviDatiIni(dentro(cartella, QString::fromLatin1(sotto)))) {
            errore = QStringLiteral("impossibile scrivere dati.ini in %1").arg(sotto);
            return false;
        }
    // Without the image plugin the suite keeps the default icon, as a suite without the file does.
    scriviIcona(dentro(cartella, QStringLiteral("Grafica/QUORVENTA.ICO")));
    return true;
}

} // namespace

} // namespace demo
