// lp_failing_steps [FUNCTION]: dialogs worked by a ModalScript whose work fails in each of the
// ways a test's can, one function each; every function must end at once with its failure (the
// dialogs closed, the later ones cancelled), and the program must go on to its end. A step that
// would still run after the failure waits ten minutes.

#include "platform/Dialogs.h"
#include "tests/support/ModalScript.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <stdexcept>

using lptest::ModalScript;

namespace {

constexpr int DieciMinuti = 600000;

// A dialog with an OK button, as the program's dialogs close.
class PlantedDialog : public QDialog {
public:
    PlantedDialog()
    {
        setObjectName(QStringLiteral("PlantedDialog"));
        setWindowTitle(QStringLiteral("Planted"));
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("ButtonOK"));
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        (new QVBoxLayout(this))->addWidget(ok);
    }
};

int waitsTenMinutes(QDialog&)
{
    qInfo("a step ran after the failure");
    QTest::qWait(DieciMinuti);
    return QDialog::Accepted;
}

} // namespace

class FailingSteps : public QObject {
    Q_OBJECT

private slots:
    // A dialog that a library runs in its own event loop, whose driver fails before closing it.
    void aCheckFailsInTheDriverOfAWatchedDialog()
    {
        ModalScript watcher(ModalScript::Watching);
        watcher.driver = [](QDialog& d) {
            QVERIFY2(d.windowTitle() == QLatin1String("another title"), "planted check in the driver");
            d.accept();
        };
        PlantedDialog dialog;
        dialog.exec();
    }

    // A step of a dialog the program opens fails; the program opens another one.
    void aCheckFailsInAStepThroughTheProgram()
    {
        ModalScript script;
        script.then([](QDialog& d) {
            [&] { QVERIFY2(d.windowTitle() == QLatin1String("another title"), "planted check in the step"); }();
            return int(QDialog::Accepted);
        });
        script.then(waitsTenMinutes);
        PlantedDialog first;
        lp::execModal(first);
        PlantedDialog second;
        lp::execModal(second);
    }

    // A check of the test failed before the program opens its dialog.
    void aCheckFailedBeforeTheDialogOpens()
    {
        ModalScript script;
        script.then(waitsTenMinutes);
        [&] { QVERIFY2(false, "planted check before the dialog"); }();
        PlantedDialog dialog;
        lp::execModal(dialog);
    }

    // A step raises through the program's dialog function.
    void aStepRaises()
    {
        ModalScript script;
        script.then([](QDialog&) -> int { throw std::runtime_error("planted exception"); });
        script.then(waitsTenMinutes);
        PlantedDialog first;
        lp::execModal(first);
        PlantedDialog second;
        lp::execModal(second);
    }

    // A watched file chooser given a folder for its file moves into it and stays open.
    void aFileChooserTakesAFolderForItsFile()
    {
        ModalScript watcher(ModalScript::Watching);
        watcher.files << QDir::tempPath();
        QFileDialog chooser(nullptr, QStringLiteral("Salva"), QDir::homePath());
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        chooser.setFileMode(QFileDialog::AnyFile);
        chooser.setOption(QFileDialog::DontUseNativeDialog, true);
        chooser.exec();
    }

    // A driver that does not close its watched dialog.
    void aDriverLeavesItsDialogOpen()
    {
        ModalScript watcher(ModalScript::Watching);
        watcher.driver = [](QDialog&) {};
        PlantedDialog dialog;
        dialog.exec();
    }

    // Watched: a handler's dialog opens one whose handler fails, then another one.
    void aCheckFailsInADialogAHandlerOpened()
    {
        ModalScript watcher(ModalScript::Watching);
        watcher.on(QStringLiteral("PlantedDialog"), [](QDialog& d) {
            QDialog inner(&d);
            inner.setObjectName(QStringLiteral("Inner"));
            inner.exec();
            QDialog later(&d);
            later.setObjectName(QStringLiteral("Later"));
            later.exec();
        });
        watcher.on(QStringLiteral("Inner"), [](QDialog& d) {
            QVERIFY2(d.windowTitle() == QLatin1String("another title"), "planted check in the inner handler");
        });
        watcher.on(QStringLiteral("Later"), [](QDialog& d) { waitsTenMinutes(d); });
        PlantedDialog dialog;
        dialog.exec();
    }

    // Nothing planted: the dialogs are worked and closed as the steps say.
    void nothingPlanted()
    {
        ModalScript script;
        script.then([](QDialog& d) {
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonOK")), Qt::LeftButton);
            return d.result();
        });
        PlantedDialog first;
        QCOMPARE(lp::execModal(first), int(QDialog::Accepted));
        ModalScript watcher(ModalScript::Watching);
        watcher.driver = [](QDialog& d) {
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonOK")), Qt::LeftButton);
        };
        PlantedDialog second;
        QCOMPARE(second.exec(), int(QDialog::Accepted));
        QVERIFY(!script.failed());
        QVERIFY(!watcher.failed());
    }
};

QTEST_MAIN(FailingSteps)
#include "failing_steps.moc"
