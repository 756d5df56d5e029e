// The private server of scripts/lib/firebird.sh, as every test run and the tests that stop their
// own server start it: several started in the same moment (the free port each one sees is the
// same) each answer their own password, on a port of their own.

#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

namespace {

// Starts three servers side by side through bash, asks each one whether it accepts its own
// password, stops them and only then judges the answers. Every step runs in a new shell, so this
// function puts the loading of the library before the commands. Address and password travel from
// the starting shell to the checking one as two printed lines.
QString script(const QString& comandi)
{
    return QStringLiteral("source '%1/scripts/lib/firebird.sh'; %2").arg(QStringLiteral(LP_SOURCE_DIR), comandi);
}

} // namespace

class TestServerPrivati : public QObject {
    Q_OBJECT

private slots:
    void serversStartedAtOnceAreEachTheirOwn()
    {
        constexpr int Quanti = 3;
        std::vector<std::unique_ptr<QTemporaryDir>> stati;
        std::vector<std::unique_ptr<QProcess>> avvii;
        for (int i = 0; i < Quanti; ++i) {
            stati.push_back(std::make_unique<QTemporaryDir>());
            QVERIFY(stati.back()->isValid());
            // QTemporaryDir gives access to its owner alone; others are let in to read before the
            // start, so that a process of another user can reach the folder.
            QFile::setPermissions(stati.back()->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                           | QFileDevice::ReadOther | QFileDevice::ExeOther);
            // No start is waited for inside this loop, otherwise the servers would come up one
            // after another and never compete for a port.
            auto p = std::make_unique<QProcess>();
            p->start(QStringLiteral("bash"),
                     {QStringLiteral("-c"), script(QStringLiteral("fb_server_start '%1' >/dev/null && echo \"$LOTTIPEL_TEST_SERVER\" "
                                                                  "&& echo \"$LOTTIPEL_TEST_PASSWORD\"")
                                                       .arg(stati.back()->path()))});
            avvii.push_back(std::move(p));
        }
        QStringList servers, passwords;
        for (auto& p : avvii) {
            QVERIFY(p->waitForFinished(120000));
            const QStringList righe = QString::fromLocal8Bit(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            // The commands are chained with &&, so a failed start does not print both lines. It is
            // left out here and makes the count of servers fall short below.
            if (righe.size() == 2) {
                servers << righe[0];
                passwords << righe[1];
            }
        }
        QStringList nonNostri;
        for (int i = 0; i < servers.size(); ++i) {
            QProcess prova;
            prova.start(QStringLiteral("bash"), {QStringLiteral("-c"),
                                                 script(QStringLiteral("fb_server_ours '%1' '%2'").arg(servers[i], passwords[i]))});
            if (!prova.waitForFinished(60000) || prova.exitCode() != 0)
                nonNostri << servers[i];
        }
        // Servers are stopped before the comparisons, because a failing QCOMPARE leaves the
        // function at once and would leave them running.
        std::vector<std::unique_ptr<QProcess>> arresti;
        for (const auto& stato : stati) {
            arresti.push_back(std::make_unique<QProcess>());
            arresti.back()->start(QStringLiteral("bash"),
                                  {QStringLiteral("-c"), script(QStringLiteral("fb_server_stop '%1'").arg(stato->path()))});
        }
        for (auto& p : arresti)
            p->waitForFinished(60000);
        QCOMPARE(servers.size(), Quanti);
        // A set drops equal addresses, so two servers on one port would give 2 instead of 3.
        QCOMPARE(QSet<QString>(servers.begin(), servers.end()).size(), Quanti);
        QVERIFY2(nonNostri.isEmpty(), qPrintable(QStringLiteral("answering another run's password: ") + nonNostri.join(u' ')));
    }
};

QTEST_GUILESS_MAIN(TestServerPrivati)
#include "tst_serverprivati.moc"
