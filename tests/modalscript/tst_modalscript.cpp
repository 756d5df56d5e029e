// The tests' script of the modal dialogs. A file chooser takes the file given to it whenever the
// script meets it: before it is active or after, when its file name box already has the focus
// (where a chooser given its file by selection alone moves into the folder and stays open). A
// check that fails while a dialog is worked ends the test with its failure at once: the planted
// failures of lp_failing_steps, run as a child process that must end by itself within a minute
// (a step still run after a failure would wait ten), each reported, the program going on to its
// end.

#include "platform/Dialogs.h"
#include "tests/support/ModalScript.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using lptest::ModalScript;

class TestModalScript : public QObject {
    Q_OBJECT

private slots:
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
