// Locating and opening a database from its folder and the folder's dati.ini: the connection
// strings tried, the messages, the dialog that asks for the server and what is remembered.

#include "controls/TIxoIn2Form.h"
#include "platform/IniFile.h"
#include "platform/db/Database.h"
#include "platform/db/SystemTables.h"
#include "services/AperturaDatabase.h"
#include "tests/support/CompanyFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/SettingsFileScope.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace lp;

namespace {

// Runs ApriOCreaDatabase over a table of folders, dati.ini contents and prepared files, and tests
// the server dialog separately. For each row a temporary folder is filled, a modal driver is ready
// to answer the dialog, and a log handler collects the connection strings tried. The attempts,
// message boxes, dialog, remaining CONFIG keys and result are then compared with the row. Row
// texts hold placeholders such as {DIR}, expanded only when the row runs, because the folder name
// is not known earlier.
enum class Preparazione { Niente, FileNonDatabase, DatabaseEsistente, AliasSenzaFile };

// How the server dialog is answered: not expected at all, cancelled, or confirmed with two texts.
struct Risposta {
    // Compared with whether a dialog really appeared, so both an unexpected dialog and a missing
    // one fail the row.
    bool attesa = false;
    bool conferma = false;
    QString server;
    QString lettera;
};

// The default members give attesa = false, and the other fields then have no effect unless a
// dialog appears after all.
Risposta nessunDialogo() { return {}; }
Risposta annulla() { return {true, false, {}, {}}; }
Risposta conferma(const QString& server, const QString& lettera) { return {true, true, server, lettera}; }

// Every attempt as the log tells it ("connessione non riuscita: NAME - reason"), recorded as
// "open NAME" or "create NAME".
class Tentativi {
public:
    // Qt's message handler is a plain function pointer without user data, so the list has to be
    // static and two objects of this class must not live at the same time.
    Tentativi()
    {
        // The static list outlives the object, so the attempts of the previous row are dropped
        // here.
        s_list.clear();
        m_previous = qInstallMessageHandler(&Tentativi::handler);
    }
    ~Tentativi() { qInstallMessageHandler(m_previous); }
    const QStringList& list() const { return s_list; }

private:
    // Messages are not passed on to the previous handler, so log output stays silent while an
    // object of this class lives.
    static void handler(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        // The category pointer may be null, so it is tested before the comparison.
        if (!context.category || QByteArray(context.category) != "lottipel.database")
            return;
        // The name ends at the first " - ", and the optional "non " lets successes and failures
        // match alike. "connessione non riuscita: SRV:D:\dati\archivio.fdb - reason" becomes "open
        // SRV:D:\dati\archivio.fdb". The dot has to match line breaks too, or a reason of several
        // lines would keep the message from matching.
        static const QRegularExpression line(QStringLiteral("^(connessione|creazione) (?:non )?riuscita: (.*?)(?: - .*)?$"),
                                             QRegularExpression::DotMatchesEverythingOption);
        const QRegularExpressionMatch m = line.match(message);
        if (m.hasMatch())
            s_list << (m.captured(1) == QLatin1String("connessione") ? QStringLiteral("open ") : QStringLiteral("create "))
                          + m.captured(2);
    }
    static inline QStringList s_list;
    QtMessageHandler m_previous;
};

// Gives the CONFIG section as "key=value" texts in the order keysOf returns them, so a comparison
// covers order and values as well as the key names. A missing file gives an empty list.
QStringList chiaviConfig(const QString& iniPath)
{
    if (!QFile::exists(iniPath))
        return {};
    IniFile ini(iniPath);
    QStringList out;
    for (const QString& key : ini.keysOf(QStringLiteral("CONFIG")))
        out << key + u'=' + ini.readString(QStringLiteral("CONFIG"), key);
    return out;
}

} // namespace

// QTest::addColumn and QFETCH carry these types through QVariant, which needs them declared as
// metatypes. The macro specialises a Qt template and so must stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Preparazione)
Q_DECLARE_METATYPE(Risposta)

class TestAperturaDatabase : public QObject {
    Q_OBJECT

    lptest::SettingsFileScope m_fileImpostazioni;

private slots:
    void initTestCase()
    {
        // The suite's database password is the server's SYSDBA password in this run.
        qputenv("LOTTIPEL_DB_PASSWORD", lptest::testPassword().toUtf8());
        // With a path that does not exist, no settings file of the machine can influence the run,
        // and the password comes from the environment.
        m_fileImpostazioni.use(QStringLiteral("/nonexistent/plemora.ini"));
    }

    void apriOCreaDatabase_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("nomeFile");
        QTest::addColumn<QByteArray>("datiIni");
        QTest::addColumn<Preparazione>("preparazione");
        QTest::addColumn<Risposta>("risposta");
        // In the order tried. An open that fails is normally followed by a create with the same
        // name.
        QTest::addColumn<QStringList>("tentativi");
        QTest::addColumn<QStringList>("messaggi");
        // The whole CONFIG section after the call, so a row also fails when a key is written that
        // should not be.
        QTest::addColumn<QStringList>("chiaviDopo");
        QTest::addColumn<bool>("aperto");

        // {DIR}: a new folder /tmp/NAME; {UNC}: the same folder written as the network folder
        // \\tmp\NAME (server "tmp", share NAME), which this system reads as /tmp/NAME.
        const QString fallita = QStringLiteral("Apertura / creazione del database non riuscita!");
        const QString nonTrovato = QStringLiteral("Non trovato dati.ini");
        const QString creata = QStringLiteral("Effettuata creazione data base");
        const QString percorsoDiRete = QStringLiteral(
            "Errore: nonostante le configurazioni, il particolare percorso di rete sta rendendo impossibile "
            "l'attivazione del database");

        QTest::newRow("network folder, drive shared by its letter")
            << "\\\\SRV\\D\\dati\\" << "" << QByteArray() << Preparazione::Niente << annulla()
            << QStringList{"open SRV:D:\\dati\\archivio.fdb", "create SRV:D:\\dati\\archivio.fdb"}
            << QStringList{nonTrovato, fallita} << QStringList{} << false;

        QTest::newRow("network folder, named share with its path on the server")
            << "{UNC}\\" << "" << QByteArray("[CONFIG]\r\nPercorso Nel Server=E:\\archivi\\\r\n")
            << Preparazione::Niente << nessunDialogo()
            << QStringList{"open tmp:E:\\archivi\\archivio.fdb", "create tmp:E:\\archivi\\archivio.fdb"}
            << QStringList{percorsoDiRete} << QStringList{"Percorso Nel Server=E:\\archivi\\"} << false;

        // Without a path on the server no connection string can be formed, so the call ends with
        // the warning before a single attempt.
        QTest::newRow("network folder, named share without its path on the server")
            << "{UNC}\\" << "archivio.fdb" << QByteArray() << Preparazione::Niente << nessunDialogo()
            << QStringList{}
            << QStringList{"Attenzione: il disco con gli archivi è stato condiviso in rete con un nome - {NAME} - e "
                           "non con la lettera che lo identifica. Si consiglia di correggere la condivisione oppure "
                           "di correggere manualmente la sezione Percorso Nel Server nel file Dati.ini accanto al "
                           "database"}
            << QStringList{} << false;

        // Nome Server and PercorsoDatabase together give a path with forward slashes: SRV and
        // D\dati become //SRV/D/dati/, and the given folder is not used. The failure shows neither
        // message nor dialog.
        QTest::newRow("network path below the server named in dati.ini")
            << "{DIR}/" << "user.fdb"
            << QByteArray("[CONFIG]\r\nNome Server=SRV\r\nPercorsoDatabase=D\\dati\r\n") << Preparazione::Niente
            << nessunDialogo()
            << QStringList{"open //SRV/D/dati/user.fdb", "create //SRV/D/dati/user.fdb"} << QStringList{}
            << QStringList{"Nome Server=SRV", "PercorsoDatabase=D\\dati"} << false;

        // After the local attempts fail the user is asked. The letter takes the place of the
        // path's first character, so /tmp/NAME/archivio.fdb with D is sent as
        // SRV:Dtmp/NAME/archivio.fdb. The answer is stored in dati.ini even though the server
        // could not be reached with it.
        QTest::newRow("local file that is no database, user names the server")
            << "{DIR}/" << "" << QByteArray() << Preparazione::FileNonDatabase << conferma("SRV", "D")
            << QStringList{"open {DIR}/archivio.fdb", "create {DIR}/archivio.fdb", "open SRV:D{DIR-1}/archivio.fdb",
                           "create SRV:D{DIR-1}/archivio.fdb"}
            << QStringList{nonTrovato} << QStringList{"Nome Server=SRV", "Lettera Disco Server=D"} << false;

        // An empty Nome Server counts as not named, so the dialog still appears although dati.ini
        // exists. Without a letter the path keeps its first character, and no Lettera Disco Server
        // key is written.
        QTest::newRow("local file that is no database, user gives no drive letter")
            << "{DIR}/" << "" << QByteArray("[CONFIG]\r\nNome Server=\r\n") << Preparazione::FileNonDatabase
            << conferma("127.0.0.1/1", "")
            << QStringList{"open {DIR}/archivio.fdb", "create {DIR}/archivio.fdb", "open 127.0.0.1/1:{DIR}/archivio.fdb",
                           "create 127.0.0.1/1:{DIR}/archivio.fdb"}
            << QStringList{nonTrovato} << QStringList{"Nome Server=127.0.0.1/1"} << false;

        // Same attempts as in the previous row, but the server comes from dati.ini, so neither the
        // message nor the dialog appears and the stored keys stay as they were.
        QTest::newRow("server remembered in dati.ini that does not answer")
            << "{DIR}/" << "" << QByteArray("[CONFIG]\r\nNome Server=127.0.0.1/1\r\nLettera Disco Server=\r\n")
            << Preparazione::FileNonDatabase << nessunDialogo()
            << QStringList{"open {DIR}/archivio.fdb", "create {DIR}/archivio.fdb", "open 127.0.0.1/1:{DIR}/archivio.fdb",
                           "create 127.0.0.1/1:{DIR}/archivio.fdb"}
            << QStringList{} << QStringList{"Nome Server=127.0.0.1/1", "Lettera Disco Server="} << false;

        // The failed open is harmless here: the create that follows succeeds, and the user is told
        // that a new database was made.
        QTest::newRow("local folder without the file: created empty")
            << "{DIR}/" << "user.fdb" << QByteArray() << Preparazione::Niente << nessunDialogo()
            << QStringList{"open {DIR}/user.fdb", "create {DIR}/user.fdb"} << QStringList{creata} << QStringList{}
            << true;

        // A successful open ends the search, so there is no create and no message.
        QTest::newRow("local database opens at once")
            << "{DIR}/" << "" << QByteArray() << Preparazione::DatabaseEsistente << nessunDialogo()
            << QStringList{"open {DIR}/archivio.fdb"} << QStringList{} << QStringList{} << true;

        // The doubled slash goes into the connection string unchanged and does not make the folder
        // count as a network path.
        QTest::newRow("doubled separator inside a local folder")
            << "{DIR}//" << "" << QByteArray() << Preparazione::DatabaseEsistente << nessunDialogo()
            << QStringList{"open {DIR}//archivio.fdb"} << QStringList{} << QStringList{} << true;

        // The explicit length is needed because the data holds a zero byte, where a plain C string
        // would end.
        QTest::newRow("garbage dati.ini reads as none")
            << "{DIR}/" << "" << QByteArray("\x01\xff[CONF\r\nNome Server\r\n=Alias=x\r\n[]]\r\n\xfe\x00zz", 40)
            << Preparazione::DatabaseEsistente << nessunDialogo() << QStringList{"open {DIR}/archivio.fdb"}
            << QStringList{} << QStringList{} << true;

        // With an alias the string is server:alias and the folder plays no part. A fall back to
        // the folder would show as extra attempts with {DIR} in their names.
        QTest::newRow("server and alias that do not answer: no local file tried or made")
            << "{DIR}/" << "" << QByteArray("[CONFIG]\r\nNome Server=127.0.0.1/1\r\nAlias=alfa\r\n")
            << Preparazione::Niente << nessunDialogo()
            << QStringList{"open 127.0.0.1/1:alfa", "create 127.0.0.1/1:alfa"} << QStringList{}
            << QStringList{"Nome Server=127.0.0.1/1", "Alias=alfa"} << false;

        // The server and alias are filled in from the test environment when the row runs, and the
        // row is skipped if either is empty.
        QTest::newRow("alias on the server, file not there yet: created")
            << "{DIR}/" << "" << QByteArray("[CONFIG]\r\nNome Server={SERVER}\r\nAlias={ALIAS}\r\n")
            << Preparazione::AliasSenzaFile << nessunDialogo()
            << QStringList{"open {SERVER}:{ALIAS}", "create {SERVER}:{ALIAS}"} << QStringList{creata}
            << QStringList{"Nome Server={SERVER}", "Alias={ALIAS}"} << true;
    }

    // Prepares the folder, calls ApriOCreaDatabase with the dialog answered by the row's Risposta,
    // cleans up, and only then compares.
    void apriOCreaDatabase()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, nomeFile);
        QFETCH(QByteArray, datiIni);
        QFETCH(Preparazione, preparazione);
        QFETCH(Risposta, risposta);
        QFETCH(QStringList, tentativi);
        QFETCH(QStringList, messaggi);
        QFETCH(QStringList, chiaviDopo);
        QFETCH(bool, aperto);

        const QString server = lptest::testServer();
        const QString alias = qEnvironmentVariable("LOTTIPEL_TEST_ALIAS");
        const QString aliasPath = qEnvironmentVariable("LOTTIPEL_TEST_ALIAS_PATH");
        if (preparazione == Preparazione::AliasSenzaFile && (server.isEmpty() || alias.isEmpty()))
            QSKIP("needs the test server and its alias");

        // The folder must lie directly in /tmp, because {UNC} writes it as \\tmp\NAME and that
        // form is read back as /tmp/NAME.
        QTemporaryDir dir(QStringLiteral("/tmp/lpapri-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString name = QFileInfo(dir.path()).fileName();
        auto expand = [&](QString text) {
            return text.replace(QLatin1String("{DIR-1}"), dir.path().mid(1))
                .replace(QLatin1String("{DIR}"), dir.path())
                .replace(QLatin1String("{UNC}"), QStringLiteral("\\\\tmp\\") + name)
                .replace(QLatin1String("{NAME}"), name)
                .replace(QLatin1String("{SERVER}"), server)
                .replace(QLatin1String("{ALIAS}"), alias);
        };
        auto expandAll = [&](QStringList list) {
            for (QString& s : list)
                s = expand(s);
            return list;
        };

        const QString iniPath = dir.filePath(QStringLiteral("dati.ini"));
        // Empty content means no dati.ini at all, which is a different case from an empty file.
        if (!datiIni.isEmpty()) {
            QFile ini(iniPath);
            QVERIFY(ini.open(QIODevice::WriteOnly));
            // Latin-1 maps each byte to one character and back, so the placeholders can be
            // expanded without changing the garbage bytes. The file is closed at the end of this
            // block, before the code under test reads it.
            ini.write(expand(QString::fromLatin1(datiIni)).toLatin1());
        }
        // Repeats the default name that an empty nomeFile leads to, so the prepared file is the
        // one that will be looked for.
        const QString archivio = dir.filePath(nomeFile.isEmpty() ? QStringLiteral("archivio.fdb") : nomeFile);
        switch (preparazione) {
        case Preparazione::FileNonDatabase: {
            QFile file(archivio);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file exists but has no database header, so the open fails and the create finds
            // its name already taken.
            file.write(QByteArray(8192, 'x'));
            break;
        }
        case Preparazione::DatabaseEsistente:
            lptest::createDatabaseFile(archivio, {});
            break;
        case Preparazione::AliasSenzaFile:
            // A file left by an earlier run would let the open succeed, and the expected create
            // would never happen.
            QFile::remove(aliasPath);
            break;
        case Preparazione::Niente:
            break;
        }

        lptest::MessageRecorder boxes;
        bool dialogShown = false;
        // The driver answers in place of a user and captures locals by reference, so it must be
        // replaced by the previous one before this function ends.
        const ModalDriver previous = setModalDriver([&](QDialog& dialog) {
            dialogShown = true;
            auto* form = qobject_cast<TIxoIn2Form*>(&dialog);
            // A dialog of another type is rejected, but dialogShown is already true and still
            // counts in the comparison below.
            if (!form)
                return int(QDialog::Rejected);
            if (risposta.conferma) {
                form->Edit1->setText(risposta.server);
                form->Edit2->setText(risposta.lettera);
                form->OKBtn->click();
            } else {
                form->CancelBtn->click();
            }
            return dialog.result();
        });
        // Installed after the preparation, so log lines from creating the fixture database cannot
        // enter the list.
        Tentativi tried;
        bool result = false;
        {
            // The inner block destroys the connection before the alias file is removed.
            Database db;
            result = ApriOCreaDatabase(db, expand(cartella), nomeFile, QString(), QString(), nullptr);
            QCOMPARE(db.connected(), result);
            if (result && preparazione == Preparazione::AliasSenzaFile) {
                Transaction tr(&db);
                // The connection string held only the alias, so the name reported by the engine
                // shows that the server resolved it to the expected file.
                QCOMPARE(monDatabaseName(db, tr), aliasPath);
            }
        }
        setModalDriver(previous);
        if (preparazione == Preparazione::AliasSenzaFile)
            QFile::remove(aliasPath);

        // A failed QCOMPARE leaves the function at once, so these comparisons stand after the
        // driver has been restored and the alias file removed.
        QCOMPARE(tried.list(), expandAll(tentativi));
        QCOMPARE(boxes.texts(), expandAll(messaggi));
        QCOMPARE(dialogShown, risposta.attesa);
        QCOMPARE(chiaviConfig(iniPath), expandAll(chiaviDopo));
        QCOMPARE(result, aperto);
    }

    // Checks how the dialog looks when ChiediServerDatabase shows it, what the typed answer
    // returns, and that a second call for the same folder answers without asking.
    void theServerDialogAsAsked()
    {
        QTemporaryDir dir;
        lptest::MessageRecorder boxes;
        QString caption, label, edit1, edit2, family;
        int labelY = 0, designedLabelY = 0, pointSize = 0;
        QSize size;
        // Taken from an untouched form, because the dialog as asked moves the label and the test
        // checks the shift of 10 rather than an absolute position.
        designedLabelY = TIxoIn2Form().Label1->y();
        const ModalDriver previous = setModalDriver([&](QDialog& dialog) {
            // The cast to a reference throws if another dialog appears, so the wrong form cannot
            // be read by mistake.
            auto& form = dynamic_cast<TIxoIn2Form&>(dialog);
            caption = form.windowTitle();
            label = form.Label1->text();
            labelY = form.Label1->y();
            family = form.Label1->font().family();
            pointSize = form.Label1->font().pointSize();
            // Both fields are read before the typing below, so they hold what the user first sees.
            edit1 = form.Edit1->text();
            edit2 = form.Edit2->text();
            size = form.size();
            QTest::keyClicks(form.Edit1, QStringLiteral("SRV"));
            QTest::keyClicks(form.Edit2, QStringLiteral("E"));
            QTest::mouseClick(form.OKBtn, Qt::LeftButton);
            return form.result();
        });
        const ServerDatabase answer = ChiediServerDatabase(dir.path() + u'/', nullptr);
        setModalDriver(previous);

        // The plain message comes exactly once, and the dialog repeats its text as caption.
        QCOMPARE(boxes.records().size(), 1);
        QCOMPARE(boxes.records().front().kind, MessageKind::Plain);
        QCOMPARE(boxes.records().front().text, QStringLiteral("Non trovato dati.ini"));
        QCOMPARE(caption, QStringLiteral("Non trovato dati.ini"));
        QCOMPARE(label, QStringLiteral("Inserire il nome del computer e la lettera della sua\r\nunità disco dove "
                                       "risulta ospitato (o sarà ospitato) il database"));
        QCOMPARE(labelY, designedLabelY - 10);
        QCOMPARE(family, QStringLiteral("Arial"));
        QCOMPARE(pointSize, 8);
        // The form is designed with "Edit1" in this field, so an empty text shows that it was
        // cleared before being shown.
        QCOMPARE(edit1, QString());
        QCOMPARE(edit2, QString());
        QCOMPARE(size, QSize(329, 148));
        QCOMPARE(answer.server, QStringLiteral("SRV"));
        QCOMPARE(answer.letteraDisco, QStringLiteral("E"));

        // Once remembered, the server is not asked for again.
        const ServerDatabase again = ChiediServerDatabase(dir.path() + u'/', nullptr);
        QCOMPARE(again.server, QStringLiteral("SRV"));
        QCOMPARE(again.letteraDisco, QStringLiteral("E"));
        // Still the single record of the first call, so the message was not repeated either.
        QCOMPARE(boxes.records().size(), 1);
    }

    // "how" is the object name of the button to click, and an empty name means the Escape key.
    // Escape leaves Scelta at 0, which tells it apart from Cancel with 2.
    void theTwoFieldDialogTellsHowItClosed_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("scelta");
        QTest::newRow("OK") << "OKBtn" << 1;
        QTest::newRow("Cancel") << "CancelBtn" << 2;
        QTest::newRow("Escape") << "" << 0;
    }

    void theTwoFieldDialogTellsHowItClosed()
    {
        QFETCH(QString, how);
        QFETCH(int, scelta);
        TIxoIn2Form form;
        QCOMPARE(form.Label1->text(), QStringLiteral("Inserisci data e numero:"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("Edit1"));
        QCOMPARE(form.Edit2->text(), QString());
        bool focusOnEdit1 = false;
        // execModal blocks until the form closes, so the input is queued beforehand and runs once
        // its event loop starts.
        QTimer::singleShot(0, &form, [&] {
            // Focus is only meaningful in an active window. If the window never becomes active the
            // flag stays false and the test fails below, but the form is still closed and
            // execModal returns.
            if (QTest::qWaitForWindowActive(&form))
                focusOnEdit1 = form.Edit1->hasFocus();
            if (how.isEmpty())
                QTest::keyClick(&form, Qt::Key_Escape);
            else
                QTest::mouseClick(form.findChild<QPushButton*>(how), Qt::LeftButton);
        });
        execModal(form);
        QCOMPARE(form.Scelta, scelta);
        QVERIFY(focusOnEdit1);
    }
};

QTEST_MAIN(TestAperturaDatabase)
#include "tst_aperturadatabase.moc"
