/*
 * Checks a suite folder step by step and gathers the findings as Italian sentences, split into
 * problems and notes. controllaSuite fills one Controllo and runs its steps in turn; they share
 * its folder, group, password and result. The settings step must come before the engine step,
 * which compares the lock folder's group with the one found there, and before the users step,
 * which opens databases with the password read there. The users step leads from the users' rows to
 * their companies and on to the company databases. A step that fails records why, and the next one
 * still runs.
 */
#include "tools/ControlloSuite.h"

#include "platform/GroupAccess.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/SqlStatement.h"
#include "platform/ImpostazioniSuite.h"
#include "platform/MotoreIncorporato.h"
#include "tools/AggiornamentoSchema.h"
#include "tools/CartellaSuite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

namespace installazione {

namespace {

QString dentro(const QString& cartella, const QString& relativo) { return lp::joinPath(cartella, relativo); }

// The value of a key of firebird.conf ("ServerMode = SuperClassic"), the last one that counts.
QString valoreConf(const QString& file, const QString& chiave)
{
    QFile f(file);
    // An unreadable file gives the same empty string as an absent key, so motore tests first that
    // the file exists.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString valore;
    for (const QByteArray& riga : f.readAll().split('\n')) {
        // The part after a # is cut off before the = is looked for, so a commented-out setting
        // does not count: "ServerMode = SuperClassic # nota" keeps its value, while "#ServerMode =
        // Super" becomes an empty line.
        const QString testo = QString::fromLatin1(riga).section(u'#', 0, 0).trimmed();
        const qsizetype uguale = testo.indexOf(u'=');
        // A line without = gives -1 and one that begins with it gives 0; neither has a key, so
        // both are passed over. The loop does not stop at a match, because a later line must be
        // able to replace the value.
        if (uguale > 0 && testo.left(uguale).trimmed().compare(chiave, Qt::CaseInsensitive) == 0)
            valore = testo.mid(uguale + 1).trimmed();
    }
    return valore;
}

// The state of one run. gruppo and password start empty and are set by impostazioni; if the
// settings file is missing they stay empty, and the later steps still run with the empty values.
struct Controllo {
    EsitoControllo esito;
    QString cartella;
    QString gruppo;     // the group of the suite's settings file
    QString password;

    void problema(const QString& testo) { esito.problemi.append(testo); }
    void nota(const QString& testo) { esito.note.append(testo); }

    void programmi()
    {
        // The missing names are collected first so that they make a single problem. The print
        // library and the templates are tested apart from them, since their sentences concern
        // printing.
        QStringList mancanti;
        for (const QString& programma : programmiSuite())
            if (!QFileInfo(dentro(cartella, programma)).isFile())
                mancanti.append(programma);
        if (!mancanti.isEmpty())
            problema(QStringLiteral("Mancano i programmi della suite: %1. Ricreare la suite o copiarli da %2.")
                         .arg(mancanti.join(QStringLiteral(", ")), cartellaProgrammiInstallati()));
        else
            nota(QStringLiteral("programmi presenti"));
        if (!QFileInfo(dentro(cartella, QStringLiteral("libCM32L6.so"))).isFile())
            problema(QStringLiteral("Manca la libreria di stampa libCM32L6.so: la stampa con i report non è disponibile."));
        const QDir modelli(dentro(cartella, QStringLiteral("report")));
        // TEXT.rpt alone stands for the templates; the other files of the report folder are not
        // looked at.
        if (!QFileInfo(modelli.filePath(QStringLiteral("TEXT.rpt"))).isFile())
            problema(QStringLiteral("Mancano i modelli di stampa nella cartella %1.").arg(modelli.path()));
    }

    void motore()
    {
        const lp::ConfigurazioneMotore c = lp::configurazioneMotore(cartella);
        const QString conf = dentro(c.radice, QStringLiteral("firebird.conf"));
        if (!QFileInfo(conf).isFile()) {
            problema(QStringLiteral("Manca la configurazione del motore %1: più utenti non possono lavorare "
                                    "insieme sugli archivi. Crearla con la riga \"ServerMode = SuperClassic\".")
                         .arg(conf));
        } else if (valoreConf(conf, QStringLiteral("ServerMode")).compare(QLatin1String("SuperClassic"),
                                                                           Qt::CaseInsensitive) != 0) {
            // An absent ServerMode reads as empty and lands here too, just like a different value.
            // Upper and lower case make no difference.
            problema(QStringLiteral("La configurazione del motore %1 non ha \"ServerMode = SuperClassic\": "
                                    "gli utenti non possono aprire gli stessi archivi insieme.")
                         .arg(conf));
        }
        if (!QFileInfo(dentro(c.radice, QStringLiteral("databases.conf"))).isFile())
            problema(QStringLiteral("Manca il file %1 (può essere vuoto).").arg(dentro(c.radice, QStringLiteral("databases.conf"))));
        // The lock folder's tests form a chain in which the first failure is the one reported: it
        // exists and is a folder, the suite's group may write in it, and this user may write in
        // it.
        const lp::AccessBits blocchi = lp::accessBits(c.blocchi);
        if (!blocchi.exists || !blocchi.folder) {
            problema(QStringLiteral("Manca la cartella dei blocchi %1: crearla, scrivibile dagli utenti della suite.")
                         .arg(c.blocchi));
        } else if (!(blocchi.otherWrite || (blocchi.groupWrite && blocchi.group == gruppo))) {
            // Write access for everybody is enough by itself. Otherwise the group must have write
            // access and also be the settings file's group, so a folder with mode 2770 that
            // belongs to another group is reported here.
            problema(QStringLiteral("La cartella dei blocchi %1 non è scrivibile dal gruppo %2 degli utenti della "
                                    "suite: chgrp %2 e chmod 2770.")
                         .arg(c.blocchi, gruppo));
        } else if (!QFileInfo(c.blocchi).isWritable()) {
            // The mode can be right while the user who runs the check is not in the group.
            // isWritable answers for that user, not for the suite's users in general.
            problema(QStringLiteral("La cartella dei blocchi %1 non è scrivibile da questo utente: aggiungerlo al "
                                    "gruppo %2.")
                         .arg(c.blocchi, blocchi.group));
        } else {
            nota(QStringLiteral("configurazione del motore e cartella dei blocchi a posto"));
        }
    }

    void impostazioni()
    {
        const QString file = dentro(cartella, QStringLiteral("plemora.ini"));
        const lp::AccessBits bits = lp::accessBits(file);
        if (!bits.exists) {
            problema(QStringLiteral("Manca il file delle impostazioni %1.").arg(file));
            return;
        }
        // The group that owns the settings file is taken as the group of the suite's users. The
        // lock folder and the local company databases are later compared with it.
        gruppo = bits.group;
        if (bits.otherRead)
            problema(QStringLiteral("Il file %1 è leggibile da tutti gli utenti del computer e contiene la password "
                                    "degli archivi: chmod o-rwx.")
                         .arg(file));
        if (!bits.groupRead)
            problema(QStringLiteral("Il file %1 non è leggibile dal gruppo %2: chmod g+rw.").arg(file, bits.group));
        // The test is on the key as it is written in the file. The password that apri uses comes
        // from passwordDatabase and is set even when this test has failed.
        if (lp::IniFile(file).readString(QStringLiteral("Database"), QStringLiteral("Password")).isEmpty())
            problema(QStringLiteral("Nel file %1 manca la password degli archivi (sezione [Database], chiave Password).")
                         .arg(file));
        password = lp::passwordDatabase(file);
    }

    // Records the reason itself when the database does not open, so callers simply return on false
    // and must not add a second problem.
    bool apri(lp::Database& db, const QString& nome)
    {
        QString errore;
        if (apriDatabaseSuite(db, nome, password, errore))
            return true;
        problema(QStringLiteral("L'archivio %1 non si apre: %2").arg(nome, errore));
        return false;
    }

    // The connection string the program uses for a database file of a data folder, without creating
    // anything and without asking for a server: an alias of a server, then the local file, then
    // the server stored in dati.ini.
    QString connessione(const QString& archivio)
    {
        // dati.ini is looked for beside the database file, so each data folder can name its own
        // server.
        const lp::SplitPath parti = lp::splitPath(archivio);
        const lp::IniFile dati(dentro(parti.folder, QStringLiteral("dati.ini")));
        const QString server = dati.readString(QStringLiteral("CONFIG"), QStringLiteral("Nome Server"));
        const QString alias = dati.readString(QStringLiteral("CONFIG"), QStringLiteral("Alias"));
        // Both keys are needed, and together they win over a local file that exists: "SRV" and
        // "AZIENDA" give "SRV:AZIENDA". An alias without a server is ignored.
        if (!server.isEmpty() && !alias.isEmpty())
            return server + u':' + alias;
        if (lp::fileExists(archivio))
            return archivio;
        if (!server.isEmpty()) {
            QString nome = archivio;
            const QString lettera = dati.readString(QStringLiteral("CONFIG"), QStringLiteral("Lettera Disco Server"));
            // Only the first character is replaced, so the key holds a bare letter: with server
            // SRV and letter D, "C:\dati\a.fdb" becomes "SRV:D:\dati\a.fdb". Without a letter the
            // path follows the server's name unchanged.
            if (!lettera.isEmpty())
                nome = lettera + nome.mid(1);
            return server + u':' + nome;
        }
        // No local file and no server: archivio takes the empty string as its sign to report the
        // problem without trying to connect.
        return QString();
    }

    void archivio(const QString& ditta, const QString& archivio)
    {
        const QString nome = connessione(archivio);
        if (nome.isEmpty()) {
            problema(QStringLiteral("L'archivio %1 della ditta %2 non esiste e il suo dati.ini non nomina un server.")
                         .arg(archivio, ditta));
            return;
        }
        lp::Database db;
        if (!apri(db, nome))
            return;
        try {
            // The three lists of missing things go into one sentence. The database is noted as
            // reached only when all of them are empty.
            const schema::Mancanze m = schema::mancanzeAzienda(db);
            QStringList cosa;
            for (const schema::Oggetto& o : m.oggetti)
                cosa.append(o.nome);
            cosa.append(m.colonne);
            cosa.append(m.nonCreabili);
            if (!cosa.isEmpty())
                problema(QStringLiteral("All'archivio %1 della ditta %2 mancano: %3. Eseguire: lottipel-suite upgrade %1")
                             .arg(nome, ditta, cosa.join(QStringLiteral(", "))));
            else
                nota(QStringLiteral("archivio della ditta %1 raggiunto: %2").arg(ditta, nome));
        } catch (const lp::DatabaseError& e) {
            // A failed read does not end the method; the permissions of the file are still checked
            // below.
            problema(QStringLiteral("Lettura dell'archivio %1 non riuscita: %2").arg(nome, e.message().simplified()));
        }
        // A colon marks a connection string with a server, as connessione builds it. It is not a
        // local path, so there are no permissions to read; a local file follows the same group
        // rule as the lock folder.
        if (!nome.contains(u':')) {
            const lp::AccessBits bits = lp::accessBits(nome);
            if (!(bits.otherWrite || (bits.groupWrite && bits.group == gruppo)))
                problema(QStringLiteral("L'archivio %1 non è scrivibile dal gruppo %2 degli utenti della suite: "
                                        "chgrp %2 e chmod 660.")
                             .arg(nome, gruppo));
        }
    }

    void cartellaDiLavoro(const QString& descrizione, const QString& percorso)
    {
        // An empty path passes in silence because utenti already reports the missing parameter,
        // key or section; a second sentence here would repeat it.
        if (percorso.isEmpty())
            return;
        // Existence comes first, so that a missing folder is not described as one that cannot be
        // written.
        if (!lp::directoryExists(percorso))
            problema(QStringLiteral("La cartella %1 (%2) non esiste.").arg(percorso, descrizione));
        else if (!QFileInfo(lp::excludeTrailingSeparator(lp::toNativeSeparators(percorso))).isWritable())
            problema(QStringLiteral("La cartella %1 (%2) non è scrivibile da questo utente.").arg(percorso, descrizione));
    }

    // Works in two stages: the users and their parameters are read into elenco inside one
    // transaction, then judged after it has ended. The company databases are opened in the second
    // stage, while db still holds the users database.
    void utenti()
    {
        const QString file = dentro(cartella, QStringLiteral("user/user.fdb"));
        if (!lp::fileExists(file)) {
            problema(QStringLiteral("Manca l'archivio degli utenti %1.").arg(file));
            return;
        }
        lp::Database db;
        if (!apri(db, file))
            return;
        struct Utente {
            int codice;
            QString nome;
            QString ditta;
            QMap<QString, QString> parametri;
        };
        std::vector<Utente> elenco;
        try {
            lp::Transaction tr(&db);
            // A read-only transaction is enough for the two queries and keeps the check from
            // changing the users database.
            tr.params = lp::Transaction::readOnlyParams();
            tr.start();
            lp::SqlStatement st(&db, &tr);
            st.sql = QStringList{QStringLiteral("SELECT CODICE, NOMEUTENTE, DITTA FROM UTENTI ORDER BY CODICE")};
            for (st.execQuery(); !st.eof(); st.next())
                elenco.push_back({st.value(0).toInt(), st.value(1).toString().trimmed(), st.value(2).toString().trimmed(), {}});
            // The parameters are those stored under the company in the user's own UTENTI row; rows
            // that the same user has under another company are not read.
            for (Utente& u : elenco) {
                lp::SqlStatement p(&db, &tr);
                p.sql = QStringList{QStringLiteral("SELECT PARAMETRO, VALORE FROM TABPLEMORA"),
                                    QStringLiteral("WHERE UTENTE = :UTENTE AND INTESTAZIONE = :DITTA")};
                p.setParam(QStringLiteral("UTENTE"), u.codice);
                p.setParam(QStringLiteral("DITTA"), u.ditta);
                // Parameter names are trimmed because they are looked up by exact key below;
                // values are kept as stored.
                for (p.execQuery(); !p.eof(); p.next())
                    u.parametri.insert(p.value(0).toString().trimmed(), p.value(1).toString());
            }
            tr.commit();
        } catch (const lp::DatabaseError& e) {
            problema(QStringLiteral("Lettura degli utenti non riuscita: %1").arg(e.message().simplified()));
            // Without the list of users no company is known, so the company databases are not
            // checked either.
            return;
        }
        if (elenco.empty()) {
            problema(QStringLiteral("L'archivio degli utenti non ha utenti (tabella UTENTI)."));
            return;
        }
        const lp::IniFile ini(dentro(cartella, QStringLiteral("plemora.ini")));
        QMap<QString, QString> archivi;   // company -> database file
        for (const Utente& u : elenco) {
            // A user without a company is reported and skipped, since parameters are looked up by
            // company; the remaining users are still examined.
            if (u.ditta.isEmpty()) {
                problema(QStringLiteral("L'utente %1 %2 non ha una ditta.").arg(u.codice).arg(u.nome));
                continue;
            }
            for (const char* parametro : {"Archivio", "Directory bin", "Directory tabelle temporanee"})
                if (u.parametri.value(QString::fromLatin1(parametro)).trimmed().isEmpty())
                    problema(QStringLiteral("All'utente %1 %2 manca il parametro \"%3\" (tabella TABPLEMORA, ditta %4).")
                                 .arg(QString::number(u.codice), u.nome, QString::fromLatin1(parametro), u.ditta));
            cartellaDiLavoro(QStringLiteral("Directory tabelle temporanee dell'utente ") + u.nome,
                             u.parametri.value(QStringLiteral("Directory tabelle temporanee")));
            // The map keeps one database per company, so two users of ALFA lead to one check of
            // its archive. If their values differ, the later insert replaces the earlier, and
            // elenco is ordered by CODICE.
            if (!u.parametri.value(QStringLiteral("Archivio")).isEmpty())
                archivi.insert(u.ditta, u.parametri.value(QStringLiteral("Archivio")));
        }
        // A missing section does not stop the company's check: its database is still opened. The
        // map is sorted, so companies are reported in the order of their names.
        for (auto it = archivi.cbegin(); it != archivi.cend(); ++it) {
            if (!ini.sectionExists(it.key()))
                problema(QStringLiteral("Nel file plemora.ini manca la sezione [%1] della ditta.").arg(it.key()));
            else
                for (const char* chiave : {"Directory bin", "Directory di lavoro", "Directory tabelle temporanee"})
                    if (ini.readString(it.key(), QString::fromLatin1(chiave)).isEmpty())
                        problema(QStringLiteral("Nel file plemora.ini, sezione [%1], manca \"%2\".")
                                     .arg(it.key(), QString::fromLatin1(chiave)));
            cartellaDiLavoro(QStringLiteral("Directory di lavoro della ditta ") + it.key(),
                             ini.readString(it.key(), QStringLiteral("Directory di lavoro")));
            archivio(it.key(), it.value());
        }
        nota(QStringLiteral("%1 utenti").arg(elenco.size()));
    }
};

} // namespace

EsitoControllo controllaSuite(const QString& cartella)
{
    Controllo c;
    c.cartella = QDir(cartella).absolutePath();
    // With no folder there is nothing for the other steps to examine, so this problem is returned
    // alone.
    if (!QFileInfo(c.cartella).isDir()) {
        c.problema(QStringLiteral("La cartella %1 non esiste.").arg(c.cartella));
        return c.esito;
    }
    // Has to come before utenti, which opens the first database, so that the connections work
    // under the suite's engine configuration. A false result adds nothing to the report.
    if (lp::applicaConfigurazioneMotore(c.cartella))
        c.nota(QStringLiteral("motore incorporato della suite applicato"));
    c.programmi();
    c.impostazioni();
    c.motore();
    c.utenti();
    return c.esito;
}

} // namespace installazione
