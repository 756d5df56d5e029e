// The tests' script of the modal dialogs. A file chooser takes the file given to it whenever the
// script meets it: before it is active or after, when its file name box already has the focus
// (where a chooser given its file by selection alone moves into the folder and stays open). A
// handler takes its dialog by object name, or by title when no handler has the name. Watched, a
// handler's dialog brings up further boxes and dialogs that the same script works, at any depth,
// and a script made inside a step takes the dialogs over while it lives. A
// check that fails while a dialog is worked ends the test with its failure at once: the planted
// failures of lp_failing_steps, run as a child process that must end by itself within a minute
// (a step still run after a failure would wait ten), each reported, the program going on to its
// end.

#include "platform/Dialogs.h"
#include "tests/support/ModalScript.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using lptest::ModalScript;

namespace {

// A dialog of that object name and title, as the program's dialogs are.
std::unique_ptr<QDialog> dialogo(const QString& nome, const QString& titolo)
{
    auto d = std::make_unique<QDialog>();
    d->setObjectName(nome);
    d->setWindowTitle(titolo);
    d->resize(200, 100);
    return d;
}

// Runs the dialog as the code under test does on the script's route.
int esegui(QDialog& d, bool watching) { return watching ? d.exec() : lp::execModal(d); }

// Cancels a dialog that the script under test leaves waiting for a minute, so that such a fault
// fails the test instead of holding it.
class Guardia {
public:
    Guardia()
    {
        m_timer.setInterval(60000);
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                QTest::qFail(qPrintable(QStringLiteral("nothing worked the dialog ") + d->objectName() + u' '
                                        + d->windowTitle()), __FILE__, __LINE__);
                d->reject();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace

class TestModalScript : public QObject {
    Q_OBJECT

private slots:
    void aHandlerTakesItsDialogByNameOrTitle_data()
    {
        QTest::addColumn<bool>("watching");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");        // what the handler is registered for
        QTest::addColumn<bool>("taken");
        for (const bool watching : {false, true}) {
            const char* route = watching ? "watched" : "through the program";
            QTest::addRow("%s, by name", route) << watching << "DialogoNome" << "DialogoNome" << true;
            QTest::addRow("%s, by title, no name", route) << watching << "" << "Titolo" << true;
            QTest::addRow("%s, by title, a name no handler has", route) << watching << "DialogoNome" << "Titolo" << true;
            QTest::addRow("%s, neither", route) << watching << "DialogoNome" << "Altro" << false;
        }
    }

    void aHandlerTakesItsDialogByNameOrTitle()
    {
        Guardia guardia;
        QFETCH(bool, watching);
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(bool, taken);
        ModalScript script(watching ? ModalScript::Watching : ModalScript::ThroughTheProgram);
        QStringList worked;
        script.on(key, [&](QDialog& d) { worked << d.windowTitle(); });   // left open: cancelled
        script.on(QStringLiteral("Accettato"), [&](QDialog& d) { d.accept(); });
        const auto d = dialogo(name, QStringLiteral("Titolo"));
        QCOMPARE(esegui(*d, watching), int(QDialog::Rejected));
        QCOMPARE(worked, taken ? QStringList{QStringLiteral("Titolo")} : QStringList());
        QVERIFY(!d->isVisible());
        // The name comes before the title: a dialog named for one handler, titled for another.
        const auto accettato = dialogo(QStringLiteral("Accettato"), key);
        QCOMPARE(esegui(*accettato, watching), int(QDialog::Accepted));
        QCOMPARE(worked.size(), taken ? 1 : 0);
        QCOMPARE(script.dialogs(), QStringList({name, QStringLiteral("Accettato")}));
        QVERIFY(!script.failed());
    }

    // Watched: the dialog of a handler opens another dialog, whose handler opens a box and a
    // dialog that nothing waits for; each is worked by the same script, innermost first.
    void aHandlersDialogOpensFurtherDialogs()
    {
        Guardia guardia;
        ModalScript script(ModalScript::Watching);
        QStringList ordine;
        int interno = -1, ignoto = -1;
        script.answers << QStringLiteral("No");
        script.on(QStringLiteral("Esterno"), [&](QDialog& d) {
            const auto figlio = dialogo(QString(), QStringLiteral("Interno"));
            figlio->setParent(&d, Qt::Dialog);
            interno = figlio->exec();
            ordine << QStringLiteral("esterno");
            d.accept();
        });
        script.on(QStringLiteral("Interno"), [&](QDialog& d) {
            const auto risposta = QMessageBox::question(&d, QStringLiteral("Domanda"), QStringLiteral("Procedo?"));
            ordine << (risposta == QMessageBox::No ? QStringLiteral("no") : QStringLiteral("altro"));
            const auto nessuno = dialogo(QStringLiteral("Nessuno"), QStringLiteral("Nessuno"));
            ignoto = nessuno->exec();
            ordine << QStringLiteral("interno");
            d.accept();
        });
        const auto esterno = dialogo(QStringLiteral("Esterno"), QStringLiteral("Esterno"));
        QCOMPARE(esterno->exec(), int(QDialog::Accepted));
        QCOMPARE(interno, int(QDialog::Accepted));
        QCOMPARE(ignoto, int(QDialog::Rejected));
        QCOMPARE(ordine, QStringList({"no", "interno", "esterno"}));
        QCOMPARE(script.boxes(), QStringList{QStringLiteral("Confirmation: Procedo?")});
        QCOMPARE(script.dialogs(), QStringList({"Esterno", "", "Nessuno"}));
        QVERIFY(!script.failed());
    }

    // A script made inside a step works the dialogs the step brings up while it lives; the
    // older script takes them again once it is gone.
    void aScriptMadeInsideAStepTakesOver()
    {
        Guardia guardia;
        ModalScript esterno(ModalScript::Watching);
        QStringList lavorati;
        esterno.driver = [&](QDialog& d) {
            lavorati << QStringLiteral("esterno: ") + d.objectName();
            if (d.objectName() == QLatin1String("Primo")) {
                {
                    ModalScript interno(ModalScript::Watching);
                    interno.driver = [&](QDialog& q) {
                        lavorati << QStringLiteral("interno: ") + q.objectName();
                        q.accept();
                    };
                    const auto secondo = dialogo(QStringLiteral("Secondo"), QStringLiteral("Secondo"));
                    QCOMPARE(secondo->exec(), int(QDialog::Accepted));
                }
                const auto terzo = dialogo(QStringLiteral("Terzo"), QStringLiteral("Terzo"));
                QCOMPARE(terzo->exec(), int(QDialog::Accepted));
            }
            d.accept();
        };
        const auto primo = dialogo(QStringLiteral("Primo"), QStringLiteral("Primo"));
        QCOMPARE(primo->exec(), int(QDialog::Accepted));
        QCOMPARE(lavorati, QStringList({"esterno: Primo", "interno: Secondo", "esterno: Terzo"}));
        QCOMPARE(esterno.dialogs(), QStringList({"Primo", "Terzo"}));
        QVERIFY(!esterno.failed());
    }

    void aFileChooserTakesItsFile_data()
    {
        QTest::addColumn<bool>("watching");
        QTest::addColumn<bool>("activeFirst");   // the chooser is active before the script meets it
        QTest::addColumn<bool>("existing");      // a file to open, else a new file to save
        for (const bool watching : {false, true})
            for (const bool activeFirst : {false, true})
                for (const bool existing : {false, true}) {
                    if (!watching && activeFirst)
                        continue;   // through the program the script shows the chooser itself
                    QTest::addRow("%s, %s, %s", watching ? "watched" : "through the program",
                                  activeFirst ? "active first" : "met at once", existing ? "open" : "save")
                        << watching << activeFirst << existing;
                }
    }

    void aFileChooserTakesItsFile()
    {
        QFETCH(bool, watching);
        QFETCH(bool, activeFirst);
        QFETCH(bool, existing);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("scelta.pdf"));
        if (existing) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QFileDialog chooser(nullptr, QStringLiteral("Scegli"), QDir::homePath(), QStringLiteral("Documenti PDF (*.pdf)"));
        chooser.setAcceptMode(existing ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        chooser.setFileMode(existing ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        chooser.setOption(QFileDialog::DontUseNativeDialog, true);
        chooser.setObjectName(QStringLiteral("DialogoSceltaFile"));
        std::unique_ptr<ModalScript> script;
        if (!watching) {
            script = std::make_unique<ModalScript>();
            script->files << file;
        }
        // Watched: the chooser runs its own event loop; the script comes when it is shown, or
        // once it is active and its file name box has the focus.
        QTimer arriva;
        arriva.setSingleShot(true);
        arriva.setInterval(0);
        connect(&arriva, &QTimer::timeout, this, [&] {
            if (activeFirst && (!chooser.isActiveWindow() || !QApplication::focusWidget())) {
                arriva.start();
                return;
            }
            script = std::make_unique<ModalScript>(ModalScript::Watching);
            script->files << file;
        });
        if (watching)
            arriva.start();
        const int result = watching ? chooser.exec() : lp::execModal(chooser);
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(chooser.selectedFiles(), QStringList{file});
        QVERIFY(script && !script->failed());
        QVERIFY(script->files.isEmpty());
        QCOMPARE(script->dialogs(), QStringList{QStringLiteral("DialogoSceltaFile")});
    }

    void aFailureEndsTheTestAtOnce_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("message");
        QTest::newRow("a check fails in the driver of a watched dialog")
            << "aCheckFailsInTheDriverOfAWatchedDialog" << "planted check in the driver";
        QTest::newRow("a check fails in a step through the program")
            << "aCheckFailsInAStepThroughTheProgram" << "planted check in the step";
        QTest::newRow("a check failed before the dialog opens")
            << "aCheckFailedBeforeTheDialogOpens" << "planted check before the dialog";
        QTest::newRow("a step raises") << "aStepRaises" << "raised: planted exception";
        QTest::newRow("a file chooser takes a folder for its file")
            << "aFileChooserTakesAFolderForItsFile" << "stayed open after the test worked it";
        QTest::newRow("a driver leaves its dialog open")
            << "aDriverLeavesItsDialogOpen" << "stayed open after the test worked it";
        QTest::newRow("a check fails in a dialog that a handler's dialog opened")
            << "aCheckFailsInADialogAHandlerOpened" << "planted check in the inner handler";
        QTest::newRow("nothing planted") << "nothingPlanted" << "";
    }

    void aFailureEndsTheTestAtOnce()
    {
        QFETCH(QString, function);
        QFETCH(QString, message);
        QProcess fixture;
        fixture.setProcessChannelMode(QProcess::MergedChannels);
        fixture.start(QCoreApplication::applicationDirPath() + QStringLiteral("/lp_failing_steps"), {function});
        QVERIFY2(fixture.waitForStarted(), qPrintable(fixture.errorString()));
        const bool ended = fixture.waitForFinished(60000);
        if (!ended) {
            fixture.kill();
            fixture.waitForFinished();
        }
        const QString output = QString::fromLocal8Bit(fixture.readAll());
        QVERIFY2(ended, qPrintable(QStringLiteral("the run did not end by itself:\n") + output));
        QCOMPARE(fixture.exitStatus(), QProcess::NormalExit);
        const bool planted = !message.isEmpty();
        QCOMPARE(fixture.exitCode(), planted ? 1 : 0);
        const QString verdict = (planted ? QStringLiteral("FAIL!  : FailingSteps::") : QStringLiteral("PASS   : FailingSteps::"))
                                + function + QStringLiteral("()");
        QVERIFY2(output.contains(verdict), qPrintable(output));
        QVERIFY2(output.contains(message), qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("a step ran after the failure")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : FailingSteps::cleanupTestCase()")), qPrintable(output));
    }
};

QTEST_MAIN(TestModalScript)
#include "tst_modalscript.moc"
