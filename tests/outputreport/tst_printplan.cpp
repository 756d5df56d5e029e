// The print command's decisions on plain values: the program directory, the length limit of
// the one-record view, the proposed title, the places of definitions and templates, and the six
// print settings with their defaults.

#include "output/report/PianoStampa.h"
#include "platform/Error.h"
#include "platform/IniFile.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace lp;

// Checks the print command's decisions as functions from plain values to plain values, with no
// window involved. Directory, length limit, title and paths are compared with exact strings and
// numbers. The settings test works on one temporary file and is a single sequence: it reads
// defaults from a missing file, then odd values, then a full set written and read back, and last a
// refused write, so each step relies on what the earlier ones left in the file.
class TestPrintPlan : public QObject {
    Q_OBJECT

private slots:
    void programDirectory_data()
    {
        QTest::addColumn<QString>("bin");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("empty") << "" << "/srv/suite\\";
        // Only this exact spelling is replaced by the program's own directory plus a backslash;
        // lower case or a final separator is enough to keep the value as given.
        QTest::newRow("launcher's default") << "C:\\WINDOWS" << "/srv/suite\\";
        QTest::newRow("lower case stays") << "c:\\windows" << "c:\\windows";
        QTest::newRow("with separator stays") << "C:\\WINDOWS\\" << "C:\\WINDOWS\\";
        QTest::newRow("a folder") << "/opt/plemora/" << "/opt/plemora/";
    }

    void programDirectory()
    {
        QFETCH(QString, bin);
        QFETCH(QString, atteso);
        QCOMPARE(DirectoryProgrammaStampa(bin, QStringLiteral("/srv/suite")), atteso);
    }

    void lengthLimit()
    {
        // The result is held between 45 and 100: 44 and -5 rise to 45, 70 passes unchanged, 101
        // drops to 100. The first element names std::pair so that the braced ones after it take
        // its type.
        for (auto [dato, atteso] : {std::pair{0, 45}, {44, 45}, {45, 45}, {70, 70}, {100, 100}, {101, 100}, {-5, 45}})
            QCOMPARE(LimitaLunghezzaMassimaDato(dato), atteso);
    }

    void titleAndPlaces()
    {
        QCOMPARE(TitoloStampa("ALFA", "LOTTIPEL", QDate(2006, 3, 7)),
                 QStringLiteral("Ditta: ALFA Tabella: LOTTIPEL  Data: 07/03/2006"));
        // Empty names leave their labels and spaces in place, hence two spaces after "Ditta:" and
        // three after "Tabella:".
        QCOMPARE(TitoloStampa("", "", QDate(2006, 12, 31)), QStringLiteral("Ditta:  Tabella:   Data: 31/12/2006"));
        const QString p = QStringLiteral("/opt/s\\");
        QCOMPARE(CartellaReport(p), QStringLiteral("/opt/s\\Report"));
        QCOMPARE(ReportLSTNominato(p, "MIO"), QStringLiteral("/opt/s\\Report\\MIO.lst"));
        // This name and the next differ only in the case of the extension, so on a case-sensitive
        // disk they meet in one file only if the lookup ignores case.
        QCOMPARE(KBXTempDaGenerare(p), QStringLiteral("/opt/s\\Report\\KBXTemp.Lst"));
        QCOMPARE(KBXTempDaStampare(p), QStringLiteral("/opt/s\\Report\\KBXTemp.lst"));
        QCOMPARE(ModelloCrystal(p, "TEXT"), QStringLiteral("/opt/s\\report\\TEXT.rpt"));
        // An emptied name box: the folder followed directly by ".rpt".
        QCOMPARE(ModelloCrystal(p, ""), QStringLiteral("/opt/s\\report\\.rpt"));
    }

    // Missing keys give the defaults; numbers that are no numbers give 0; the section is the company's.
    void settingsReadAndWritten()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("plemora.ini");
        const ImpostazioniStampa vuote = LeggiImpostazioniStampa(file, "ALFA");
        QCOMPARE(vuote.RigheStampaQuery, QStringLiteral("50"));
        QCOMPARE(vuote.ReportQuery, QString());
        QCOMPARE(vuote.NoteStampaDefault, QString());
        QCOMPARE(vuote.StampaMemoEstesi, QStringLiteral("No"));
        QCOMPARE(vuote.TipoStampa, 0);
        QCOMPARE(vuote.OrientamentoStampa, 0);
        IniFile ini(file);
        QVERIFY(ini.writeString("ALFA", "TipoStampa", "due"));
        QVERIFY(ini.writeString("ALFA", "RigheStampaQuery", "abc"));
        QVERIFY(ini.writeString("BETA", "TipoStampa", "2"));
        // The section was written as "ALFA". Reading "abc" instead of the default "50" proves that
        // it is found whatever its case; the 0 for TipoStampa would not, being the default too.
        const ImpostazioniStampa strane = LeggiImpostazioniStampa(file, "alfa");
        QCOMPARE(strane.TipoStampa, 0);
        QCOMPARE(strane.RigheStampaQuery, QStringLiteral("abc"));
        ImpostazioniStampa i;
        i.RigheStampaQuery = "60";
        i.ReportQuery = "Vendite";
        i.NoteStampaDefault = QString::fromUtf8("Città – note");
        i.StampaMemoEstesi = "Si";
        i.TipoStampa = 2;
        i.OrientamentoStampa = 1;
        ScriviImpostazioniStampa(file, "ALFA", i);
        QCOMPARE(ini.readString("ALFA", "TipoStampa"), QStringLiteral("2"));
        QCOMPARE(ini.readString("ALFA", "OrientamentoStampa"), QStringLiteral("1"));
        const ImpostazioniStampa lette = LeggiImpostazioniStampa(file, "ALFA");
        QCOMPARE(lette.NoteStampaDefault, i.NoteStampaDefault);
        QCOMPARE(lette.ReportQuery, i.ReportQuery);
        // Writing ALFA's settings must leave the other company's section as it was.
        QCOMPARE(LeggiImpostazioniStampa(file, "BETA").TipoStampa, 2);
        // A note the settings file cannot hold is refused with the file's name, not half written.
        i.NoteStampaDefault = QString::fromUtf8("Привет");
        // Changed together with the bad note: if the keys were written one by one until the
        // refusal, "Acquisti" could already be in the file.
        i.ReportQuery = "Acquisti";
        bool rifiutata = false;
        try {
            ScriviImpostazioniStampa(file, "ALFA", i);
        } catch (const Error& e) {
            rifiutata = e.message().contains(file);
        }
        QVERIFY(rifiutata);
        QCOMPARE(LeggiImpostazioniStampa(file, "ALFA").NoteStampaDefault, QString::fromUtf8("Città – note"));
        QCOMPARE(LeggiImpostazioniStampa(file, "ALFA").ReportQuery, QStringLiteral("Vendite"));
    }
};

QTEST_GUILESS_MAIN(TestPrintPlan)
#include "tst_printplan.moc"
