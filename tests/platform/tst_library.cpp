// Libraries loaded by their Windows names from a folder, from the executable's folder and from the
// library path; the sample libraries are built beside this test.

#include "platform/Library.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

using lp::Library;

namespace {
using Twice = int (*)(int);
// SAMPLE_FOLDER has to be defined by the build as a quoted string, because QStringLiteral accepts
// a literal and nothing else.
const QString kSamples = QStringLiteral(SAMPLE_FOLDER);

// Whether the process still holds the library file.
bool isResident(const QString& file)
{
    // RTLD_NOLOAD returns a handle if the file is already loaded and otherwise loads nothing. A
    // returned handle still counts as one more reference, so it must be closed below, or the check
    // itself would keep the library resident.
    void* h = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (h)
        dlclose(h);
    return h != nullptr;
}
} // namespace

class TestLibrary : public QObject {
    Q_OBJECT

private slots:
    // Pairs each requested name with the file it must resolve to in the sample folder, with or
    // without the "lib" prefix.
    void loadsByWindowsName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("lib prefix") << "SampleLib.dll" << "libSampleLib.so";
        QTest::newRow("upper-case extension") << "SampleLib.DLL" << "libSampleLib.so";
        QTest::newRow("without prefix") << "BareSample.dll" << "BareSample.so";
        // The Windows folder is dropped and the bare name is looked up in the folder passed to the
        // constructor.
        QTest::newRow("Windows folder in the name") << "C:\\suite\\SampleLib.dll" << "libSampleLib.so";
        QTest::newRow("no extension") << "SampleLib" << "libSampleLib.so";
    }
    void loadsByWindowsName()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        Library library(name, kSamples);
        QVERIFY2(library.isLoaded(), qPrintable(library.errorString()));
        QCOMPARE(library.fileName(), kSamples + u'/' + file);
        // The pointer is usable only while the library stays loaded, so the call must come before
        // the Library object goes out of scope.
        const Twice twice = library.resolveAs<Twice>("sampleTwice");
        QVERIFY(twice);
        QCOMPARE(twice(21), 42);
    }

    void unloadsWhenReleased()
    {
        const QString file = kSamples + QStringLiteral("/libSampleLib.so");
        {
            Library library("SampleLib.dll", kSamples);
            QVERIFY(library.isLoaded());
            QVERIFY(isResident(file));
            // The move hands over the loaded library and leaves the source unloaded. Both objects
            // are destroyed at the closing brace, after which no reference may remain.
            Library moved = std::move(library);
            QVERIFY(!library.isLoaded());
            QVERIFY(moved.isLoaded());
            QCOMPARE(moved.resolveAs<Twice>("sampleTwice")(2), 4);
        }
        QVERIFY(!isResident(file));
    }

    // With no folder argument, the search uses the folder of the running executable.
    void executableFolderByDefault()
    {
        // A copy of the sample beside this test's executable, under a name of its own.
        const QString name = QStringLiteral("PlatformProbe%1").arg(QCoreApplication::applicationPid());
        // The process id in the name keeps parallel runs from colliding on the same file.
        const QString copy = QCoreApplication::applicationDirPath() + "/lib" + name + ".so";
        QVERIFY(QFile::copy(kSamples + "/libSampleLib.so", copy));
        // The guard also runs when a QVERIFY returns early. It is declared before the library, so
        // the library is unloaded first and the file removed afterwards.
        auto cleanup = qScopeGuard([&] { QFile::remove(copy); });
        Library library(name + ".dll");
        QVERIFY2(library.isLoaded(), qPrintable(library.errorString()));
        QCOMPARE(library.fileName(), copy);
        QCOMPARE(library.resolveAs<Twice>("sampleTwice")(5), 10);
    }

    void libraryPathAfterFolder()
    {
        // Not in the (empty) folder: found by the loader under its "lib" name.
        QTemporaryDir empty;
        // Needs the Firebird client installed where the system loader can find it.
        Library library("fbclient.dll", empty.path());
        QVERIFY2(library.isLoaded(), qPrintable(library.errorString()));
        // A library found through the loader's own search is reported by its bare name, not by a
        // full path.
        QCOMPARE(library.fileName(), QString("libfbclient.so"));
        QVERIFY(library.resolve("isc_attach_database"));
    }

    // The error must quote the name asked for and list both paths tried in the folder. Resolving
    // on an unloaded library gives null.
    void missingLibrary()
    {
        QTemporaryDir empty;
        Library library("Brenix.dll", empty.path());
        QVERIFY(!library.isLoaded());
        const QString error = library.errorString();
        QVERIFY2(error.contains("\"Brenix.dll\""), qPrintable(error));
        QVERIFY2(error.contains(empty.path() + "/libBrenix.so"), qPrintable(error));
        QVERIFY2(error.contains(empty.path() + "/Brenix.so"), qPrintable(error));
        QVERIFY(!library.resolve("ShowKBXRicercheFormY"));
    }

    void brokenLibraryReportsTheLoadersReason()
    {
        QTemporaryDir folder;
        QFile broken(folder.filePath("libBroken.so"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a shared library");
        // Closing flushes the text to disk before the loader opens the file.
        broken.close();
        Library library("Broken.dll", folder.path());
        QVERIFY(!library.isLoaded());
        const QString error = library.errorString();
        // The file exists but is no valid library, so the message must carry the loader's own
        // text, which starts with the path and a colon.
        QVERIFY2(error.contains(folder.path() + "/libBroken.so:"), qPrintable(error));
    }

    // A failed lookup sets the error text but leaves the library loaded, so a later lookup still
    // succeeds.
    void missingFunction()
    {
        Library library("SampleLib.dll", kSamples);
        QVERIFY(library.isLoaded());
        QVERIFY(!library.resolve("noSuchFunction"));
        QVERIFY2(library.errorString().contains("noSuchFunction"), qPrintable(library.errorString()));
        QVERIFY(library.resolve("sampleTwice"));
    }

    void loadReplacesThePreviousLibrary()
    {
        Library library("SampleLib.dll", kSamples);
        QVERIFY(library.load("BareSample.dll", kSamples));
        QCOMPARE(library.fileName(), kSamples + "/BareSample.so");
        // Loading another library must release the first. This holds only if no other object in
        // the process still has it open.
        QVERIFY(!isResident(kSamples + "/libSampleLib.so"));
        // A failed load also gives up the library held before, leaving the object unloaded and
        // without a file name.
        QVERIFY(!library.load("Missing.dll", kSamples));
        QVERIFY(!library.isLoaded());
        QVERIFY(library.fileName().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLibrary)
#include "tst_library.moc"
