// The export command of the query window ("&Esporta"): the dialog "Esporta - Ditta: ALFA" with
// the company's settings, its kind rules and buttons; each kind's file or table read back by a
// reader we did not write (byte comparison and iconv for text, xlrd and openpyxl for
// spreadsheets, isql-fb for the table); the fallback writer; the spreadsheet program started
// with the file; and bad input leaving no file reported as written and the window usable.

#include "tests/exportui/CartellaEsportazione.h"
#include "tests/exportui/FinestraEsportazione.h"
#include "tests/exportlibs/LetturaFoglio.h"
#include "tests/grid/CompanyFixture.h"
#include "tests/query/SessioneQuery.h"

#include "grid/RadioGroup.h"
#include "output/ui/ButtonEsportaClick.h"
#include "output/ui/TAvanzamentoForm.h"
#include "output/ui/TQIBEspForm.h"
#include "platform/IniFile.h"
#include "platform/db/Database.h"
#include "query/ui/TIBFQuerForm.h"
#include "query/ui/TIBLQueryForm.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <optional>
#include <unistd.h>

using exportuitest::clic;
using exportuitest::Copione;
using exportuitest::digita;
using exportuitest::scegliTipo;
using lp::TQIBEspForm;
using query::TIBLQueryForm;
using querytest::SessioneQuery;

namespace {

// Gives the whole file, or the marker "<missing>" when it cannot be opened. The marker keeps a
// file that was not written apart from one written with no bytes, which textBytes expects for a
// table without rows and without a header.
QByteArray leggi(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Notes the window's EsportazioneInCorso when the progress window "Avanzamento" is first shown,
// and, for each time it is shown, the bar's values that a timer of the window's thread finds
// while it is open (a timer runs only while the screen is let repaint).
class SguardoAvanzamento : public QObject {
public:
    // The progress window does not exist yet when the watcher is made, so the event filter goes on
    // the application, which sees the events of every object of this thread. Make the watcher in
    // the script before the export starts, or the first showing is missed.
    explicit SguardoAvanzamento(const TIBLQueryForm& finestra) : m_finestra(finestra)
    {
        QCoreApplication::instance()->installEventFilter(this);
        // With an interval of zero the timer fires each time the event loop has nothing else to
        // do, so it samples as often as the exporter lets events through.
        m_timer.setInterval(0);
        // The lambda holds this without a context object. That is sound because the sender,
        // m_timer, is a member: the connection ends with the watcher.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The form is looked up anew at every tick instead of being kept, because it comes and
            // goes with each export and a stored pointer could dangle.
            const auto* a = m_finestra.findChild<lp::TAvanzamentoForm*>(QStringLiteral("Avanzamento"));
            // A value is added only when it differs from the last one in the current list, so
            // ticks that find 0, 0, 40, 40, 100 leave 0, 40, 100. The test on valori comes before
            // back(), which is undefined on an empty vector.
            if (a && a->isVisible() && !valori.empty() && (valori.back().isEmpty() || valori.back().constLast() != a->ProgressBar1->value()))
                valori.back().append(a->ProgressBar1->value());
        });
        m_timer.start();
    }
    // The application outlives the watcher, which is a local of a test's script, so the filter is
    // taken off as the script ends.
    ~SguardoAvanzamento() override { QCoreApplication::instance()->removeEventFilter(this); }
    // Empty until the first showing, which keeps "the window was not shown" apart from "shown with
    // the flag down". Tests check has_value() before they read it.
    std::optional<bool> visto;
    std::vector<QList<int>> valori;   // one list for each time the window was shown

protected:
    // Recognises the progress window by its object name. A Show event opens a new list in valori,
    // so the size of valori is the number of showings and back() belongs to the latest one.
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && oggetto->objectName() == QLatin1String("Avanzamento")) {
            // Only the first showing sets the flag's value; a second one, as "Excel L" gives,
            // leaves it as it was.
            if (!visto)
                visto = m_finestra.EsportazioneInCorso;
            // The list is opened here, before the timer can look at the bar, so values of two
            // showings do not mix.
            valori.emplace_back();
        }
        // False lets the event go on to its receiver; true would swallow it and the progress
        // window would not be shown properly.
        return false;
    }

private:
    // Held by reference: the query window must outlive the watcher, as it does when the watcher is
    // a local of the script run on that window.
    const TIBLQueryForm& m_finestra;
    QTimer m_timer;
};

} // namespace

// QtTest runs the slots in the order they are declared, all against one database built in
// initTestCase, while folders and settings are new for each test. Rows or tables changed by one
// test are therefore seen by those after it: a test that alters PROVA has to put it back, and a
// new table needs a name no other test uses.
class TestExportCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;
    std::unique_ptr<exportuitest::CartellaEsportazione> m_cartella;   // each test's folders and settings

    // Writes keys into the settings of the current test. A failed QVERIFY returns from this helper
    // only, so the calling test is marked as failed but goes on.
    void impostazioni(const std::map<QString, QString>& chiavi) { QVERIFY(m_cartella->imposta(chiavi)); }

    // Opens the window on the table, runs the query and runs the script in the result view.
    void suRisultato(SessioneQuery& s, const std::function<void(TIBLQueryForm&)>& script)
    {
        // The messages collected by the session become the failure text, since they usually tell
        // why the window did not reach its result. As above, a failure here does not stop the
        // calling test.
        QVERIFY2(exportuitest::suRisultato(s, script), qPrintable(s.messaggi.texts().join('\n')));
    }

    // "&Esporta" with each opening of the dialog worked by the next script (the last one repeats);
    // the window's export flag is down again afterwards.
    static void esporta(SessioneQuery& s, TIBLQueryForm& f, std::vector<Copione> copioni, int* aperture = nullptr)
    {
        // The helper returns how many times the dialog opened. One press of the button can open it
        // twice, when the first writer fails and the older one takes over.
        const int n = exportuitest::esporta(s, f, std::move(copioni));
        if (aperture)
            *aperture = n;
        // Checked after every export, whether it succeeded, failed or was cancelled, so each test
        // that exports also proves that the flag does not stay up.
        QVERIFY(!f.EsportazioneInCorso);
    }

    // A text export to the output folder with the given name; tweaks run before OK.
    static Copione testo(const QString& nome, const Copione& prima = {})
    {
        // Name and tweak are captured by value: the script runs later, when the arguments of this
        // call may be gone.
        return [nome, prima](TQIBEspForm& d) {
            // The name goes in before the tweak runs, so a tweak sees the dialog with its final
            // name and may still change it.
            digita(d.EditNomeFile, nome);
            // The default tweak is an empty function, which must not be called.
            if (prima)
                prima(d);
            clic(d.OKBtn);
        };
    }

    // Meant to be called inside the script, while the window is open. It asks that the result view
    // is still shown, that another export can be started, and that the result set was not closed
    // by the last one.
    static void finestraUsabile(TIBLQueryForm& f)
    {
        QVERIFY(f.isVisible());
        QVERIFY(f.Panel2->isVisible());
        QVERIFY(f.ButtonEsporta->isEnabled());
        QVERIFY(f.TabRispTmp.active());
    }

private slots:
    void initTestCase()
    {
        // The 25 lots are counted on later: spreadsheetsOfTheLots expects 25 rows and a sheet of
        // 26 with its header.
        m_ditta = std::make_unique<gridtest::CompanyFixture>(25);
        // One column for each kind of value the writers treat differently. The lengths 10 and 20
        // come back in tableCopy, which reads them from the copy's system tables.
        m_ditta->exec("CREATE TABLE PROVA (CODICE VARCHAR(10), DESCR VARCHAR(20), QTA INTEGER, "
                      "PREZZO DOUBLE PRECISION, NOTE BLOB SUB_TYPE 1)");
        // The memo holds both a semicolon, the default separator, and a line break, so it would
        // split a field and a line if written as it is. The price has two decimals that a double
        // holds exactly, which lets it be compared with equality.
        m_ditta->exec("INSERT INTO PROVA VALUES ('A', 'rosso', 2, 1234.25, 'uno;due' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'tre')");
        // The second row carries the empty cases: a price of zero, which some groupings print as
        // blank, and a NULL memo.
        m_ditta->exec("INSERT INTO PROVA VALUES ('B', 'verde', 3, 0, NULL)");
        // Stays without rows, for the exports that give a header alone or an empty file.
        m_ditta->exec("CREATE TABLE VUOTA (CODICE VARCHAR(10), QTA INTEGER)");
        m_ditta->exec("CREATE TABLE MOLTE (N INTEGER, TESTO VARCHAR(20))");
        // A single block run by the server inserts the 4,500 rows, in place of as many statements
        // sent one by one.
        m_ditta->exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 4500) DO BEGIN "
                      "INSERT INTO MOLTE VALUES (:I, 'riga ' || :I); I = I + 1; END END");
        lp::RegistraEsportaQuery();
    }

    // QtTest calls this before each data row too, not just before each function, so every row
    // starts with an empty output folder and its own settings.
    void init()
    {
        m_cartella = std::make_unique<exportuitest::CartellaEsportazione>();
        QVERIFY(m_cartella->pronta());
    }

    // Runs after a failed or skipped test as well. Whatever a test put on or over these folders,
    // such as a mount or removed permissions, must be undone before it returns.
    void cleanup() { m_cartella.reset(); }

    void cleanupTestCase()
    {
        m_ditta.reset();
    }

    // The dialog as it opens and as its kinds change it; Cancel writes nothing.
    void dialogRules()
    {
        // Written before the window opens and before the dialog reads them. Each value differs
        // from a blank default, so the checks below prove that it came from the settings.
        impostazioni({{"StampaMemoEstesi", "Si"}, {"StampaMemoEstesiTag", "<br>"}, {"Directory bin", "/bin/"},
                      {"Programma riferimento Excel", "/usr/bin/foglio"}, {"Excel Preimpostato", "/p/m.xls"}});
        SessioneQuery s(m_ditta->db, "PROVA");
        suRisultato(s, [&](TIBLQueryForm& f) {
            // A check that fails inside a script returns from the script alone: the steps after
            // it, the closing click on Cancel included, do not run.
            esporta(s, f, {[&](TQIBEspForm& d) {
                        QCOMPARE(d.windowTitle(), QString("Esporta - Ditta: ALFA"));
                        QCOMPARE(d.EditNomeFile->text(), QString("PROVA.TXT"));
                        QCOMPARE(d.EditSeparatore->text(), QString(";"));
                        // The limits hold what the user types, not what the program proposes.
                        QTest::keyClicks(d.EditSeparatore, ",");
                        // The field already holds its one character, so the typed comma is refused
                        // and the semicolon stays.
                        QCOMPARE(d.EditSeparatore->text(), QString(";"));
                        d.EditNomeFile->setFocus();
                        // Puts the cursor after the last character without selecting; typing over
                        // a selection would replace the name instead of extending it.
                        d.EditNomeFile->end(false);
                        QTest::keyClicks(d.EditNomeFile, "ABCDEFGHIJ");
                        // The limit is 12 characters: PROVA.TXT has 9, so A, B and C fit and the
                        // other seven are dropped. A proposed name may be longer, as LOTTIPEL.xlsx
                        // with 13 in spreadsheetsOfTheLots.
                        QCOMPARE(d.EditNomeFile->text(), QString("PROVA.TXTABC"));
                        // Puts the proposed name back, since the checks on the kinds below expect
                        // to find it again.
                        digita(d.EditNomeFile, "PROVA.TXT");
                        QCOMPARE(d.EditPercorso->text(), m_cartella->uscita());
                        QCOMPARE(d.EditEseguibileExcel->text(), QString("/usr/bin/foglio"));
                        QCOMPARE(d.EditExcelPreimpostato->text(), QString("/p/m.xls"));
                        QCOMPARE(d.EditTagSostRitornoCapo->text(), QString("<br>"));
                        QVERIFY(d.CheckStampaMemoEstesi->isChecked());
                        QVERIFY(d.CheckRTFInChiaro->isVisible());
                        QCOMPARE(d.EditTipoExport->ItemIndex(), 0);
                        QCOMPARE(d.CheckSaltaIntestazioni->text(), QString("Non riportare le intestazioni colonne"));
                        // The memo box shows and hides the rich-text box.
                        clic(d.CheckStampaMemoEstesi);
                        QVERIFY(!d.CheckRTFInChiaro->isVisible());
                        clic(d.CheckStampaMemoEstesi);
                        QVERIFY(d.CheckRTFInChiaro->isVisible());
                        // The separator swap.
                        clic(d.ButtonLunghezzaFissa);
                        // The button swaps the semicolon and the bar, one click each way.
                        QCOMPARE(d.EditSeparatore->text(), QString("|"));
                        clic(d.ButtonLunghezzaFissa);
                        QCOMPARE(d.EditSeparatore->text(), QString(";"));
                        digita(d.EditSeparatore, ",");
                        clic(d.ButtonLunghezzaFissa);
                        // A separator of the user's own is left alone by both clicks: the swap
                        // concerns the semicolon and the bar, not whatever the field holds.
                        QCOMPARE(d.EditSeparatore->text(), QString(","));
                        clic(d.ButtonLunghezzaFissa);
                        QCOMPARE(d.EditSeparatore->text(), QString(","));
                        // The kinds.
                        scegliTipo(d, 1);
                        // Kind 1 writes a table, so the same field now holds a table name and
                        // everything about folder, separator and header goes away.
                        QCOMPARE(d.EditNomeFile->text(), QString("EXPORT"));
                        QCOMPARE(d.ButtonNomeFile->text(), QString("Nome Tabella"));
                        // The element type is spelled out because the widgets are of different
                        // classes: a plain braced list of them has no common type to deduce.
                        for (QWidget* w : std::initializer_list<QWidget*>{d.EditSeparatore, d.ButtonLunghezzaFissa,
                                                                          d.CheckStampaMemoEstesi, d.EditPercorso,
                                                                          d.ButtonPercorso, d.CheckSaltaIntestazioni})
                            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
                        // Disabled as well as hidden; going back to kind 0 must undo both.
                        QVERIFY(!d.EditPercorso->isEnabled());
                        scegliTipo(d, 0);
                        // The file name proposed for text comes back after the visit to the table
                        // kind, and EXPORT does not stick.
                        QCOMPARE(d.EditNomeFile->text(), QString("PROVA.TXT"));
                        QCOMPARE(d.ButtonNomeFile->text(), QString("Nome del File"));
                        QVERIFY(d.EditPercorso->isVisible() && d.EditPercorso->isEnabled());
                        QVERIFY(d.CheckSaltaIntestazioni->isVisible());
                        scegliTipo(d, 2);
                        QCOMPARE(d.EditNomeFile->text(), QString("PROVA.xls"));
                        QVERIFY(!d.EditSeparatore->isVisible());
                        QVERIFY(d.EditPercorso->isVisible());
                        scegliTipo(d, 3);
                        QCOMPARE(d.EditNomeFile->text(), QString("PROVA.xlsx"));
                        scegliTipo(d, 4);
                        // Coming from kind 3 the name stays PROVA.xlsx, although this kind ends
                        // with an .xls file, as excelLConvertsTheCsv shows.
                        QCOMPARE(d.EditNomeFile->text(), QString("PROVA.xlsx"));
                        clic(d.CancelBtn);
                        // Scelta tells how the dialog was left: 2 after Cancel, 8 after "Apri
                        // Excel", and still 0 when that button was refused.
                        QCOMPARE(d.Scelta, 2);
                    }});
            // Cancelling creates no file, not even an empty one, and the stored tag below keeps
            // its value.
            QCOMPARE(QDir(m_cartella->uscita()).entryList(QDir::Files), QStringList{});
            QCOMPARE(lp::IniFile(m_cartella->impostazioni()).readString("ALFA", "StampaMemoEstesiTag"), QString("<br>"));
            finestraUsabile(f);
        });
        QCOMPARE(s.messaggi.texts(), QStringList{});
    }

    // OK saves the four keys; the folder chooser saves its key at once; "Apri Excel" without a
    // program tells so and exports nothing.
    void dialogSavesAndApriExcelWithoutProgram()
    {
        SessioneQuery s(m_ditta->db, "PROVA");
        // A folder other than the default output folder, so the place of the written file shows
        // which of the two was used. It must exist before the chooser can accept it.
        const QString scelta = m_cartella->base() + "/scelta";
        QVERIFY(QDir().mkpath(scelta));
        // The session answers dialogs by their object name: this handler plays the user and
        // returns the dialog's result.
        s.dialoghi["SelezionaPercorso"] = [&](QDialog& d) {
            auto& fd = static_cast<QFileDialog&>(d);
            fd.setDirectory(scelta);
            // "fileNameEdit" is the line edit inside Qt's own file dialog. A native dialog has no
            // such child, and the handler then rejects instead of using a null pointer.
            auto* casella = fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!casella)
                return int(QDialog::Rejected);
            casella->setText(scelta);
            QTest::keyClick(casella, Qt::Key_Return);
            // Waits at most 100 times 20 ms, two seconds, for the dialog to close, and lets events
            // run meanwhile.
            for (int i = 0; i < 100 && fd.isVisible(); ++i)
                QTest::qWait(20);
            return fd.result();
        };
        int aperture = 0;
        suRisultato(s, [&](TIBLQueryForm& f) {
            esporta(s, f, {[&](TQIBEspForm& d) {
                        clic(d.ButtonPercorso);
                        // The chosen folder gets a trailing slash, because the file name is
                        // appended to this text directly.
                        QCOMPARE(d.EditPercorso->text(), scelta + "/");
                        QCOMPARE(lp::IniFile(m_cartella->impostazioni()).readString("ALFA", "Directory export Query"), scelta + "/");
                        // Choosing a folder stores that key alone: the memo setting is still
                        // missing while the dialog is open.
                        QVERIFY(lp::IniFile(m_cartella->impostazioni()).readString("ALFA", "StampaMemoEstesi").isEmpty());
                        clic(d.BitBtnApriExcel);
                        // With no program set the button is refused and no choice is recorded, so
                        // no export follows.
                        QCOMPARE(d.Scelta, 0);
                    }},
                    &aperture);
            QCOMPARE(s.messaggi.texts(), QStringList{"Impostare prima l'eseguibile Excel"});
            QCOMPARE(QDir(scelta).entryList(QDir::Files), QStringList{});
            // The list of messages grows over the whole session; it is emptied so that old ones do
            // not mix with those of the next exports.
            s.messaggi.clear();
            // This opening makes the same edits as the next one but ends with Cancel, so any of
            // them that were stored would upset what follows.
            esporta(s, f, {[&](TQIBEspForm& d) {
                QCOMPARE(d.EditPercorso->text(), scelta + "/");
                clic(d.CheckStampaMemoEstesi);
                digita(d.EditTagSostRitornoCapo, "##");
                digita(d.EditEseguibileExcel, "/opt/x");
                digita(d.EditExcelPreimpostato, "/opt/m.xls");
                clic(d.CancelBtn);
            }});
            // One click on the memo box must turn it on. Had the cancelled dialog saved its "Si",
            // the box would open checked, this click would clear it, and the check for "Si" below
            // would fail.
            esporta(s, f, {[&](TQIBEspForm& d) {
                clic(d.CheckStampaMemoEstesi);
                digita(d.EditTagSostRitornoCapo, "##");
                digita(d.EditEseguibileExcel, "/opt/x");
                digita(d.EditExcelPreimpostato, "/opt/m.xls");
                clic(d.OKBtn);
            }});
        });
        QCOMPARE(aperture, 1);
        const lp::IniFile ini(m_cartella->impostazioni());
        QCOMPARE(ini.readString("ALFA", "StampaMemoEstesi"), QString("Si"));
        QCOMPARE(ini.readString("ALFA", "StampaMemoEstesiTag"), QString("##"));
        QCOMPARE(ini.readString("ALFA", "Programma riferimento Excel"), QString("/opt/x"));
        QCOMPARE(ini.readString("ALFA", "Excel Preimpostato"), QString("/opt/m.xls"));
        // The file lies in the folder picked in the first opening, which proves that the stored
        // folder served the later ones.
        QVERIFY(QFile::exists(scelta + "/PROVA.TXT"));
    }

    // The text writer byte for byte.
    void textBytes_data()
    {
        QTest::addColumn<QString>("tabella");
        // Goes into the grouping code of the price column; the other columns keep theirs.
        QTest::addColumn<int>("raggruppamento");
        QTest::addColumn<bool>("fissa");
        QTest::addColumn<bool>("memo");
        QTest::addColumn<bool>("senzaIntestazioni");
        QTest::addColumn<QByteArray>("atteso");
        // Without the memo option the memo is cut to 10 characters, with CR and LF each turned
        // into a blank: "uno;due", two blanks and "t". Its semicolon stays as it is. The price is
        // written with a decimal comma and no grouping.
        QTest::newRow("plain") << "PROVA" << 0 << false << false << false
                               << QByteArray("CODICE;DESCR;QTA;PREZZO;NOTE\r\n"
                                             "A;rosso;2;1234,25;uno;due  t\r\n"
                                             "B;verde;3;0;\r\n");
        // Fixed width pads every cell to its column: 10, 20, 11, 22 and 10 characters. Grouping 1
        // gives 1.234,25, right-aligned in 22, and leaves a zero blank, so row B shows no price.
        QTest::newRow("fixed, grouping 1") << "PROVA" << 1 << true << false << false
                                           << QByteArray("CODICE    |DESCR               |QTA        |PREZZO                |NOTE      \r\n"
                                                         "A         |rosso               |2          |              1.234,25|uno;due  t\r\n"
                                                         "B         |verde               |3          |                      |          \r\n");
        // The grouped price keeps its 22 characters even with a semicolon as separator, while a
        // zero becomes an empty cell, here two separators in a row.
        QTest::newRow("grouping 1, zero empty") << "PROVA" << 1 << false << false << false
                                                << QByteArray("CODICE;DESCR;QTA;PREZZO;NOTE\r\n"
                                                              "A;rosso;2;              1.234,25;uno;due  t\r\n"
                                                              "B;verde;3;;\r\n");
        // Grouping 2 drops the decimals, so 1234.25 becomes 1.234. With the memo option the whole
        // memo is written: its semicolon turns into a comma and its line break into the tag.
        QTest::newRow("grouping 2, memo with tag, no header") << "PROVA" << 2 << false << true << true
                                                              << QByteArray("A;rosso;2;                 1.234;uno,due<br>tre\r\n"
                                                                            "B;verde;3;;\r\n");
        QTest::newRow("zero rows") << "VUOTA" << 0 << false << false << false << QByteArray("CODICE;QTA\r\n");
        // Neither header nor rows: the file must still be created, with a length of zero.
        QTest::newRow("zero rows, no header") << "VUOTA" << 0 << false << false << true << QByteArray();
    }
    void textBytes()
    {
        QFETCH(QString, tabella);
        QFETCH(int, raggruppamento);
        QFETCH(bool, fissa);
        QFETCH(bool, memo);
        QFETCH(bool, senzaIntestazioni);
        QFETCH(QByteArray, atteso);
        SessioneQuery s(m_ditta->db, tabella);
        suRisultato(s, [&](TIBLQueryForm& f) {
            // Index 3 is PREZZO, counting from zero. The code is set here, in the result view,
            // after the query has run and before the dialog opens.
            f.Motore()->Motore.CodiciColonna[3] = raggruppamento;
            esporta(s, f, {testo("T.TXT", [&](TQIBEspForm& d) {
                        // The first click on this button turns the semicolon into the bar, the
                        // separator seen in the expected bytes.
                        if (fissa)
                            clic(d.ButtonLunghezzaFissa);
                        if (memo) {
                            clic(d.CheckStampaMemoEstesi);
                            digita(d.EditTagSostRitornoCapo, "<br>");
                        }
                        if (senzaIntestazioni)
                            clic(d.CheckSaltaIntestazioni);
                    })});
            finestraUsabile(f);
        });
        QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU FILE TERMINATO !!!"});
        QCOMPARE(leggi(m_cartella->uscita() + "T.TXT"), atteso);
        QCOMPARE(QDir(m_cartella->uscita()).entryList(QDir::Files), QStringList{"T.TXT"});   // no temporary file left
    }

    // While the text writer runs the window's activation handling rests: EsportazioneInCorso is
    // set on the window while "Avanzamento" is shown, and cleared once the file is written.
    void exportInProgressWhileTheTextWriterRuns()
    {
        SessioneQuery s(m_ditta->db, "PROVA");
        suRisultato(s, [&](TIBLQueryForm& f) {
            SguardoAvanzamento sguardo(f);
            esporta(s, f, {testo("T.TXT")});
            // Comes first because reading an empty optional is undefined: it fails if the progress
            // window did not appear at all.
            QVERIFY(sguardo.visto.has_value());
            QVERIFY(*sguardo.visto);
        });
        QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU FILE TERMINATO !!!"});
    }

    // Texts of the code page reach the file as Windows-1252, as iconv reads them.
    void textIsWindows1252()
    {
        // The euro sign tells Windows-1252 from Latin-1, which has no place for it; the accented
        // letter alone would read the same in both.
        m_ditta->exec(QString::fromUtf8("UPDATE PROVA SET DESCR = 'd\u00B4Arno \u00E8 \u20AC' WHERE CODICE = 'B'"));
        SessioneQuery s(m_ditta->db, "PROVA");
        suRisultato(s, [&](TIBLQueryForm& f) { esporta(s, f, {testo("W.TXT")}); });
        // The database is shared and textBytes expects 'verde', so the row is put back at once,
        // before any check that could end this test.
        m_ditta->exec("UPDATE PROVA SET DESCR = 'verde' WHERE CODICE = 'B'");
        QProcess iconv;
        iconv.start("iconv", {"-f", "WINDOWS-1252", "-t", "UTF-8", m_cartella->uscita() + "W.TXT"});
        QVERIFY(iconv.waitForFinished(30000));
        // iconv ends with an error on bytes it cannot convert, so a zero exit code already says
        // that the whole file could be read.
        QCOMPARE(iconv.exitCode(), 0);
        const QString letto = QString::fromUtf8(iconv.readAllStandardOutput());
        QVERIFY2(letto.contains(QString::fromUtf8("B;d\u00B4Arno \u00E8 \u20AC;3;0;\r\n")), qPrintable(letto));
    }

    // A failing count statement abandons the writer: the older one runs on the grid, whose hidden
    // last column leaves a separator after the last cell.
    void fallbackOnFailingCount()
    {
        SessioneQuery s(m_ditta->db, "PROVA");
        int aperture = 0;
        suRisultato(s, [&](TIBLQueryForm& f) {
            // A result column without a name: the statement runs, a derived table of it does not.
            f.TabRispTmp.close();
            f.TabRispTmp.sql = QStringList{"SELECT CODICE, QTA, QTA + 1", "FROM PROVA"};
            f.TabRispTmp.open();
            // Hidden but still the last column of the grid, which is what leaves the separator at
            // the end of each line.
            f.TabRispTmp.field(2)->setVisible(false);
            esporta(s, f, {testo("V.TXT")}, &aperture);
            finestraUsabile(f);
        });
        // A single script serves both openings because the last one repeats: the same name goes
        // into the first dialog and into the older writer's.
        QCOMPARE(aperture, 2);
        // The first writer's failure is told before the older writer's dialog opens.
        QCOMPARE(s.messaggi.texts().size(), 2);
        QVERIFY2(s.messaggi.texts().constFirst().startsWith("Esportazione non riuscita:\r"), qPrintable(s.messaggi.texts().join('|')));
        QCOMPARE(s.messaggi.texts().constLast(), QString("EXPORT SU FILE TERMINATO !!!"));
        const QByteArray file = leggi(m_cartella->uscita() + "V.TXT");
        QVERIFY2(file.startsWith("CODICE;QTA;"), file.constData());
        // Two cells and a closing separator in every line: the value of the hidden column is left
        // out, its separator is not.
        QVERIFY2(file.contains("\r\nA;2;\r\nB;3;\r\n"), file.constData());
    }

    // "Excel" and "Excel X" of the lot list: every cell's kind and value as the database holds it,
    // a bold header of the column names.
    void spreadsheetsOfTheLots_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("Excel") << 2 << "LOTTIPEL.xls";
        QTest::newRow("Excel X") << 3 << "LOTTIPEL.xlsx";
    }
    void spreadsheetsOfTheLots()
    {
        QFETCH(int, tipo);
        QFETCH(QString, nome);
        if (!exporttest::lettoreDisponibile(nome))
            QSKIP("the reader of this format (python3-xlrd, python3-openpyxl) is not installed");
        // Gives the sheet numbers, dates, texts and NULLs to compare. A lot with ID 5 gets 6.25,
        // 2020-02-05 and the text, while one with ID 6 gets a NULL text.
        m_ditta->exec(QString::fromUtf8("UPDATE LOTTIPEL SET PREZZOACQUISTO = ID * 1.25, DATARINVERDIMENTO = DATE '2020-01-31' + ID, "
                                        "CARICATORE = IIF(MOD(ID, 5) = 0, 'Conc. d\u00B4Arno', NULL)"));
        SessioneQuery s(m_ditta->db, "LOTTIPEL");
        QStringList sql;
        suRisultato(s, [&](TIBLQueryForm& f) {
            // The statement is taken from the window itself, so the rows fetched below come from
            // the same query that was exported.
            sql = f.TabRispTmp.sql;
            esporta(s, f, {[&](TQIBEspForm& d) {
                scegliTipo(d, tipo);
                QCOMPARE(d.EditNomeFile->text(), nome);
                clic(d.OKBtn);
            }});
            finestraUsabile(f);
        });
        QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU FILE EXCEL TERMINATO !!!"});
        // The fixture runs that statement again on its own, which makes the database, and not the
        // export, the source of the expected values.
        const auto righe = m_ditta->rows(sql.join("\n"));
        QCOMPARE(righe.size(), 25);
        const auto fogli = exporttest::leggiFoglio(m_cartella->uscita() + nome);
        QVERIFY(fogli);
        const exporttest::Foglio& foglio = fogli->front();
        QCOMPARE(foglio.righe.size(), size_t(26));
        QCOMPARE(foglio.cella(0, 0).valore.toString(), QString("ID"));
        QVERIFY(foglio.cella(0, 0).grassetto);
        int confrontate = 0;
        for (int r = 0; r < righe.size(); ++r)
            for (int c = 0; c < righe[r].size(); ++c) {
                const QVariant atteso = righe[r][c];
                const exporttest::Cella& cella = foglio.cella(r + 1, c);
                // Row and column go into the failure text, since a bare mismatch among hundreds of
                // cells would say little.
                const QString dove = QString("row %1 column %2: %3").arg(r + 1).arg(c).arg(cella.valore.toString());
                // A NULL and an empty text look alike in a sheet: both must give a cell without a
                // type. They are not counted as compared.
                if (atteso.isNull() || (atteso.typeId() == QMetaType::QString && atteso.toString().isEmpty())) {
                    QVERIFY2(cella.tipo.isEmpty(), qPrintable(dove));
                    continue;
                }
                ++confrontate;
                switch (atteso.typeId()) {
                case QMetaType::QDate:
                    QVERIFY2(cella.tipo == "d", qPrintable(dove));
                    // The reader gives a date as date and time, so midnight is added to the
                    // expected day.
                    QCOMPARE(cella.valore.toString(), atteso.toDate().toString(Qt::ISODate) + "T00:00:00");
                    break;
                case QMetaType::QString:
                    QVERIFY2(cella.tipo == "s", qPrintable(dove));
                    QCOMPARE(cella.valore.toString(), atteso.toString());
                    break;
                default:
                    QVERIFY2(cella.tipo == "n", qPrintable(dove));
                    // The tolerance grows with the value but does not fall below 1e-12: for 31.25
                    // it is about 3.1e-11, enough for rounding and far too small to hide a wrong
                    // digit.
                    QVERIFY2(qAbs(cella.valore.toDouble() - atteso.toDouble()) <= 1e-12 * qMax(1.0, qAbs(atteso.toDouble())),
                             qPrintable(dove));
                }
            }
        // Guards against a loop that passes because it skipped nearly everything: more than 200
        // cells, over 8 for each of the 25 rows on average, must really have been compared.
        QVERIFY(confrontate > 25 * 8);
    }

    // "Excel L": the CSV is converted and removed, the ".xls" reads back with numbers as numbers.
    void excelLConvertsTheCsv()
    {
        if (!exporttest::lettoreDisponibile("x.xls"))
            QSKIP("python3-xlrd is not installed");
        SessioneQuery s(m_ditta->db, "PROVA");
        suRisultato(s, [&](TIBLQueryForm& f) {
            esporta(s, f, {[&](TQIBEspForm& d) {
                scegliTipo(d, 4);
                clic(d.OKBtn);
            }});
        });
        QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU FILE EXCEL TERMINATO !!!"});
        QCOMPARE(s.messaggi.records().constFirst().kind, lp::MessageKind::Information);
        // One file in the folder: the CSV written on the way has been removed after the
        // conversion.
        QCOMPARE(QDir(m_cartella->uscita()).entryList(QDir::Files), QStringList{"PROVA.xls"});
        const auto fogli = exporttest::leggiFoglio(m_cartella->uscita() + "PROVA.xls");
        QVERIFY(fogli);
        const exporttest::Foglio& foglio = fogli->front();
        QCOMPARE(foglio.cella(0, 3).valore.toString(), QString("PREZZO"));
        QCOMPARE(foglio.cella(1, 0).valore.toString(), QString("A"));
        // In the CSV the price is text with a decimal comma; the type "n" and the value 1234.25
        // show that the converter took it for a number and did not keep the text.
        QCOMPARE(foglio.cella(1, 3).tipo, QString("n"));
        QCOMPARE(foglio.cella(1, 3).valore.toDouble(), 1234.25);
        QCOMPARE(foglio.cella(2, 2).valore.toDouble(), 3.0);
    }

    // The spreadsheet libraries on 4,500 rows: "Avanzamento" is shown while the library writes,
    // with the window's export flag set; its bar moves through the rows as the library tells them
    // and ends full; the window is gone afterwards and the file holds every row. "Excel L" shows
    // it twice: the text writer's, then the converter's.
    void spreadsheetLibrariesShowTheirProgress_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("nome");
        // How many times the progress window is shown during one export, equal to the number of
        // lists the watcher collects.
        QTest::addColumn<int>("finestre");
        QTest::newRow("Excel") << 2 << "MOLTE.xls" << 1;
        QTest::newRow("Excel X") << 3 << "MOLTE.xlsx" << 1;
        QTest::newRow("Excel L") << 4 << "MOLTE.xls" << 2;
    }
    void spreadsheetLibrariesShowTheirProgress()
    {
        QFETCH(int, tipo);
        QFETCH(QString, nome);
        QFETCH(int, finestre);
        SessioneQuery s(m_ditta->db, "MOLTE");
        suRisultato(s, [&](TIBLQueryForm& f) {
            SguardoAvanzamento sguardo(f);
            esporta(s, f, {[&](TQIBEspForm& d) {
                scegliTipo(d, tipo);
                clic(d.OKBtn);
            }});
            QVERIFY(sguardo.visto.has_value());
            QVERIFY(*sguardo.visto);
            QCOMPARE(int(sguardo.valori.size()), finestre);
            // The last list belongs to the library: with "Excel L" the one before it is the text
            // writer's.
            const QList<int>& libreria = sguardo.valori.back();
            // A value strictly between the ends proves that the bar moved while rows were being
            // written. It also proves that the list is not empty, which constLast() below relies
            // on.
            QVERIFY2(std::any_of(libreria.begin(), libreria.end(), [](int v) { return v > 0 && v < 100; }),
                     qPrintable(QString("bar values seen: %1").arg(libreria.size())));
            // The bar may not go backwards during the run.
            QVERIFY(std::is_sorted(libreria.begin(), libreria.end()));
            QCOMPARE(libreria.constLast(), 100);
            QVERIFY(!f.findChild<lp::TAvanzamentoForm*>(QStringLiteral("Avanzamento")));
            finestraUsabile(f);
        });
        QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU FILE EXCEL TERMINATO !!!"});
        // A plain return and not a skip: what the test says about progress has been checked by
        // now, and only the reading back needs the external reader.
        if (!exporttest::lettoreDisponibile(nome))
            return;
        const auto fogli = exporttest::leggiFoglio(m_cartella->uscita() + nome);
        QVERIFY(fogli);
        QCOMPARE(fogli->front().righe.size(), size_t(4501));
        // Row 0 is the header, so row 4500 is the last record. Its text shows that the rows are
        // complete and in order up to the end.
        QCOMPARE(fogli->front().cella(4500, 1).valore.toString(), QString("riga 4500"));
    }

    // A library that answers with failure: the error message, no success, the window usable.
    void libraryFailure()
    {
        SessioneQuery s(m_ditta->db, "PROVA");
        suRisultato(s, [&](TIBLQueryForm& f) {
            esporta(s, f, {[&](TQIBEspForm& d) {
                scegliTipo(d, 3);
                // The folder does not exist, and the export must report that instead of creating
                // it.
                digita(d.EditPercorso, m_cartella->base() + "/manca/");
                clic(d.OKBtn);
            }});
            finestraUsabile(f);
        });
        // The message says why, below the program's text: the library's reason and its result.
        QCOMPARE(s.messaggi.texts(), QStringList{"ERRORE NELL' EXPORT SU FILE EXCEL!!!\r\rFile non creato: " + m_cartella->base() +
                                                 "/manca/PROVA.xlsx\rCartella inesistente\rRisultato di ExportXlsXAnsi: -4"});
        QVERIFY(!QFile::exists(m_cartella->base() + "/manca/PROVA.xlsx"));
    }

    // "IB": the table with the mapped column types, as isql-fb reads them from the system tables,
    // and the result's rows; the same name again fails with the message and leaves "queryib.sql".
    void tableCopy_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("EXPORT") << "EXPORT";
        // A reserved word and a name with both kinds of quote can be table names only if the
        // export quotes the identifier correctly.
        QTest::newRow("keyword") << "SELECT";
        QTest::newRow("quote") << "A\"B'C";
    }
    void tableCopy()
    {
        QFETCH(QString, nome);
        SessioneQuery s(m_ditta->db, "PROVA");
        suRisultato(s, [&](TIBLQueryForm& f) {
            // The first round creates the table and the second meets it already there, so the two
            // expected messages come in this order.
            for (int volta = 0; volta < 2; ++volta)
                esporta(s, f, {[&](TQIBEspForm& d) {
                    scegliTipo(d, 1);
                    // The proposal is EXPORT in the second round too: the name typed in the first
                    // is not remembered.
                    QCOMPARE(d.EditNomeFile->text(), QString("EXPORT"));
                    digita(d.EditNomeFile, nome);
                    clic(d.OKBtn);
                }});
            finestraUsabile(f);
        });
        QCOMPARE(s.messaggi.texts(), (QStringList{"EXPORT SU TABELLA IN FORMATO INTERBASE TERMINATO !!!",
                                                  "E' avvenuto un errore durante l'esportazione"}));
        // The error, the second message, is asked with OK and Cancel.
        QCOMPARE(s.messaggi.records().at(1).buttons, lp::Buttons::OkCancel);
        QString identificatore = nome;
        // Inside a quoted identifier a double quote is doubled: A"B'C is written "A""B'C". The
        // saved statement must begin with that very form.
        identificatore.replace("\"", "\"\"");
        QVERIFY(leggi(m_cartella->base() + "/queryib.sql").startsWith("CREATE TABLE \"" + identificatore.toUtf8() + "\""));
        QString letterale = nome;
        // In a text literal the single quote is the one to double: the same name becomes 'A"B''C'.
        // The queries below need both forms, one to look the name up and one to select from the
        // table.
        letterale.replace("'", "''");
        QProcess isql;
        isql.start("isql-fb", {"-q", "-user", "SYSDBA", m_ditta->db.databaseName});
        QVERIFY(isql.waitForStarted(30000));
        isql.write(("SET HEADING OFF;\n"
                    "SELECT TRIM(RF.RDB$FIELD_NAME) || ':' || F.RDB$FIELD_TYPE || ':' || COALESCE(F.RDB$FIELD_SUB_TYPE, 0) || ':' || "
                    "COALESCE(F.RDB$CHARACTER_LENGTH, 0) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                    "WHERE RF.RDB$RELATION_NAME = '" + letterale + "' ORDER BY RF.RDB$FIELD_POSITION;\n"
                    "SELECT COUNT(*) || ' righe, ' || SUM(QTA) || ', ' || LIST(CODICE) FROM \"" + identificatore + "\";\n"
                    "QUIT;\n").toUtf8());
        // Ends the input, so isql-fb stops even if it did not get as far as QUIT.
        isql.closeWriteChannel();
        QVERIFY(isql.waitForFinished(30000));
        // Error output is added so that it appears in the failure text. simplified() turns line
        // ends and runs of blanks into single blanks, which lets the checks below match several
        // output lines as one string.
        const QString uscita = QString::fromUtf8(isql.readAllStandardOutput() + isql.readAllStandardError()).simplified();
        // Types 37 VARCHAR, 8 INTEGER, 27 DOUBLE PRECISION, 261 BLOB (sub-type 1).
        QVERIFY2(uscita.contains("CODICE:37:0:10 DESCR:37:0:20 QTA:8:0:0 PREZZO:27:0:0 NOTE:261:1:0"), qPrintable(uscita));
        // The sum is 2 + 3 = 5, and two rows mean that the failed second export added none. LIST
        // promises no order, so both are accepted.
        QVERIFY2(uscita.contains("2 righe, 5, A,B") || uscita.contains("2 righe, 5, B,A"), qPrintable(uscita));
    }

    // "Apri Excel": the named program gets the file's full path as its only argument.
    void apriExcelStartsTheProgram_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("file");
        QTest::newRow("text") << 0 << "PROVA.TXT";
        QTest::newRow("Excel L gives the xls") << 4 << "PROVA.xls";
    }
    void apriExcelStartsTheProgram()
    {
        QFETCH(int, tipo);
        QFETCH(QString, file);
        // Blank, semicolon and dollar sign would split or change the path if a shell took it
        // apart, so this folder proves that it is passed on as it is.
        const QString cartella = m_cartella->base() + "/con spazio;$x/";
        QVERIFY(QDir().mkpath(cartella));
        const QString registro = m_cartella->base() + "/argomenti";
        const QString programma = m_cartella->base() + "/foglio";
        {
            QFile p(programma);
            QVERIFY(p.open(QIODevice::WriteOnly));
            // The script writes the number of its arguments and then each one to a temporary file,
            // and renames it when complete. The test waits for the final name to exist, so it
            // cannot read a half-written list.
            p.write("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + registro.toUtf8() + ".tmp\"\nmv \"" +
                    registro.toUtf8() + ".tmp\" \"" + registro.toUtf8() + "\"\n");
            p.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        SessioneQuery s(m_ditta->db, "PROVA");
        // The program is picked in its chooser: "File exe" first, every file too, so a program
        // without an extension can be chosen.
        QString titolo;
        QStringList filtri;
        s.dialoghi["OpenDialogExcel"] = [&](QDialog& d) {
            auto& fd = static_cast<QFileDialog&>(d);
            titolo = fd.windowTitle();
            filtri = fd.nameFilters();
            // Picks the second filter, since the program has no extension and the first lists
            // *.exe only. value() gives an empty string if the filter is missing, where operator[]
            // would go out of range.
            fd.selectNameFilter(filtri.value(1));
            fd.setDirectory(m_cartella->base());
            auto* casella = fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!casella)
                return int(QDialog::Rejected);
            casella->setText(programma);
            QTest::keyClick(casella, Qt::Key_Return);
            for (int i = 0; i < 100 && fd.isVisible(); ++i)
                QTest::qWait(20);
            return fd.result();
        };
        suRisultato(s, [&](TIBLQueryForm& f) {
            esporta(s, f, {[&](TQIBEspForm& d) {
                scegliTipo(d, tipo);
                digita(d.EditPercorso, cartella);
                clic(d.ButtonEsegExcel);
                QCOMPARE(d.EditEseguibileExcel->text(), programma);
                clic(d.BitBtnApriExcel);
                QCOMPARE(d.Scelta, 8);
            }});
        });
        // Once the program has been started no "TERMINATO" message is expected: the opened file
        // speaks for itself.
        QCOMPARE(s.messaggi.texts(), QStringList{});
        QCOMPARE(titolo, QString("Eseguibile Excel"));
        QCOMPARE(filtri, (QStringList{"File exe (*.exe)", "Tutti i file (*)"}));
        // The chosen program is stored as well, ready for the next opening.
        QCOMPARE(lp::IniFile(m_cartella->impostazioni()).readString("ALFA", "Programma riferimento Excel"), programma);
        // The program runs on its own and may still be starting when the export returns: up to 200
        // waits of 50 ms, ten seconds in all.
        for (int i = 0; i < 200 && !QFile::exists(registro); ++i)
            QTest::qWait(50);
        // A count of 1 followed by the full path: blank, semicolon and dollar sign arrived
        // unchanged within a single argument.
        QCOMPARE(leggi(registro), ("1\n" + cartella + file + "\n").toUtf8());
        QVERIFY(QFile::exists(cartella + file));
    }

    // A missing library and a library without the function give their exact messages: a copy of
    // this program in a folder of its own, where the libraries are missing or stand-ins without
    // the functions, runs childExport.
    void missingLibraries_data()
    {
        QTest::addColumn<QString>("libreria");
        QTest::addColumn<int>("tipo");
        // The expected messages in their order, joined by a bar; childExport joins the ones it
        // gets in the same way.
        QTest::addColumn<QString>("attesi");
        QTest::newRow("no Halvorin") << "" << 2 << "Non trovato il file Halvorin.dll|ERRORE NELL' EXPORT SU FILE EXCEL!!!";
        QTest::newRow("no ExportXlsAnsi") << "libHalvorin.so" << 2
                                          << "Non trovata funzione ExportXlsAnsi nel file Halvorin.dll|ERRORE NELL' EXPORT SU FILE EXCEL!!!";
        QTest::newRow("no ExportXlsXAnsi") << "libHalvorin.so" << 3
                                           << "Non trovata funzione ExportXlsXAnsi nel file Halvorin.dll|ERRORE NELL' EXPORT SU FILE EXCEL!!!";
        // Kind 4 stops at one message, while kinds 2 and 3 add the general export error to the
        // specific one.
        QTest::newRow("no Plivacon") << "" << 4 << "Attenzione: file \"Plivacon.dll\" mancante";
        QTest::newRow("no CSVToXLS") << "libPlivacon.so" << 4
                                     << "Attenzione: funzione \"CSVToXLS\" non trovata nel file \"Plivacon.dll\"";
    }
    void missingLibraries()
    {
        QFETCH(QString, libreria);
        QFETCH(int, tipo);
        QFETCH(QString, attesi);
        QTemporaryDir copia;
        const QString programma = copia.filePath("tst_exportcommand");
        // The copy gives the program another folder of its own, without touching the libraries
        // beside the real one.
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), programma));
        QVERIFY(QFile(programma).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (!libreria.isEmpty())
            QVERIFY(QFile::copy(QStringLiteral(LP_LIBRERIA_SENZA_FUNZIONI), copia.filePath(libreria)));
        QProcess figlio;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // This variable carries the kind and also tells childExport that it runs as the child.
        env.insert("LP_EXPORT_FIGLIO", QString::number(tipo));
        env.insert("LP_EXPORT_ATTESI", attesi);
        figlio.setProcessEnvironment(env);
        figlio.setProcessChannelMode(QProcess::MergedChannels);
        // Naming the slot limits the child to that test, but initTestCase still runs there, so the
        // child builds its own fixture.
        figlio.start(programma, {"childExport"});
        QVERIFY(figlio.waitForFinished(120000));
        const QByteArray uscita = figlio.readAll();
        // The exit code alone is not enough: a skipped childExport ends with zero too, hence the
        // search for its PASS line.
        QVERIFY2(figlio.exitCode() == 0 && uscita.contains("PASS   : TestExportCommand::childExport()"), uscita.constData());
    }
    void childExport()
    {
        const QByteArray tipo = qgetenv("LP_EXPORT_FIGLIO");
        // In the normal run of the whole program the variable is not set, and the test steps
        // aside.
        if (tipo.isEmpty())
            QSKIP("run by missingLibraries in a copy of this program");
        SessioneQuery s(m_ditta->db, "PROVA");
        suRisultato(s, [&](TIBLQueryForm& f) {
            esporta(s, f, {[&](TQIBEspForm& d) {
                scegliTipo(d, tipo.toInt());
                clic(d.OKBtn);
            }});
            finestraUsabile(f);
        });
        QCOMPARE(s.messaggi.texts().join('|'), QString::fromUtf8(qgetenv("LP_EXPORT_ATTESI")));
        // Without the converter the CSV stays; no spreadsheet is there.
        QCOMPARE(QDir(m_cartella->uscita()).entryList({"*.xls", "*.xlsx"}, QDir::Files), QStringList{});
    }

    // Rich-text memos to plain text: paragraphs joined by the tag; a malformed document gives the
    // text read up to the fault; the line is never broken.
    void rtfMemos()
    {
        m_ditta->exec("CREATE TABLE NOTERTF (CODICE VARCHAR(4), NOTE BLOB SUB_TYPE 1)");
        // The doubled quote is SQL's way of writing one, so the memo holds \'e8, the RTF escape
        // for the byte E8, which the file must contain.
        m_ditta->exec("INSERT INTO NOTERTF VALUES ('A', '{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 ciao;\\par mondo \\''e8}')");
        // Broken in two ways: the groups are left open, and the last escape has one hex digit
        // where two belong.
        m_ditta->exec("INSERT INTO NOTERTF VALUES ('B', '{\\rtf1 rotto {\\b grassetto \\''e')");
        SessioneQuery s(m_ditta->db, "NOTERTF");
        suRisultato(s, [&](TIBLQueryForm& f) {
            esporta(s, f, {testo("R.TXT", [&](TQIBEspForm& d) {
                        // The memo box goes first: the rich-text box is visible only while it is
                        // on.
                        clic(d.CheckStampaMemoEstesi);
                        clic(d.CheckRTFInChiaro);
                        digita(d.EditTagSostRitornoCapo, "<br>");
                    })});
            finestraUsabile(f);
        });
        QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU FILE TERMINATO !!!"});
        // The semicolon in the memo becomes a comma and \par becomes the tag. In row B the text
        // before the broken escape is kept, and the line still ends as it should.
        QCOMPARE(leggi(m_cartella->uscita() + "R.TXT"), QByteArray("CODICE;NOTE\r\nA;ciao,<br>mondo \xE8\r\nB;rotto grassetto\r\n"));
    }

    // A folder that does not exist or cannot be written, a name with "..": a clear message, no
    // file, the window usable.
    void badDestinations_data()
    {
        QTest::addColumn<QString>("cartella");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("solaLettura");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("motivo");   // the system's reason, in Italian
        // Messages: a writer's failure is told, then the older writer's dialog fails the same way.
        QTest::addColumn<int>("messaggi");
        QTest::newRow("missing folder") << "manca/" << "X.TXT" << false << "Impossibile creare il file" << "Cartella inesistente" << 2;
        QTest::newRow("read-only folder") << "out/" << "X.TXT" << true << "Impossibile creare il file" << "Accesso negato" << 2;
        QTest::newRow("a file in place of the folder") << "blocco/" << "X.TXT" << false << "Impossibile creare il file"
                                                      << "Percorso non valido: una sua parte non è una cartella" << 2;
        // Refused for its name, with a single message: here the older writer's dialog does not
        // follow.
        QTest::newRow("dot dot") << "out/" << "../X.TXT" << false << "Nome del file non valido" << "" << 1;
    }
    void badDestinations()
    {
        QFETCH(QString, cartella);
        QFETCH(QString, nome);
        QFETCH(bool, solaLettura);
        QFETCH(QString, messaggio);
        QFETCH(QString, motivo);
        QFETCH(int, messaggi);
        // Root is not held back by permission bits, so the export would succeed and the row would
        // prove nothing.
        if (solaLettura && ::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        // Reading and entering stay allowed and only writing is taken away, so the folder is found
        // but no file can be created in it.
        if (solaLettura)
            QVERIFY(QFile(m_cartella->uscita()).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
        {
            // Made for every row though one uses it: a plain file where the path expects a folder.
            QFile blocco(m_cartella->base() + "/blocco");
            QVERIFY(blocco.open(QIODevice::WriteOnly));
        }
        SessioneQuery s(m_ditta->db, "PROVA");
        suRisultato(s, [&](TIBLQueryForm& f) {
            esporta(s, f, {testo(nome, [&](TQIBEspForm& d) { digita(d.EditPercorso, m_cartella->base() + "/" + cartella); })});
            finestraUsabile(f);
            QCOMPARE(s.messaggi.texts().size(), messaggi);
            QVERIFY2(s.messaggi.texts().constLast().startsWith(messaggio), qPrintable(s.messaggi.texts().join('|')));
            QVERIFY2(s.messaggi.texts().constLast().endsWith(motivo), qPrintable(s.messaggi.texts().join('|')));
            // With two messages, the first is the heading "Esportazione non riuscita:" followed by
            // the same text that the second gives, so both writers must name the same cause.
            if (messaggi == 2)
                QVERIFY2(s.messaggi.texts().constFirst().startsWith("Esportazione non riuscita:\r" + s.messaggi.texts().constLast()),
                         qPrintable(s.messaggi.texts().join('|')));
            for (const QString& detto : s.messaggi.texts())
                QVERIFY(!detto.contains("TERMINATO"));
            // The window still exports.
            s.messaggi.clear();
            // Goes to the base folder, which no row makes unusable, so a failure here would mean
            // that the window itself was left in a bad state.
            esporta(s, f, {testo("OK.TXT", [&](TQIBEspForm& d) { digita(d.EditPercorso, m_cartella->base() + "/"); })});
            QCOMPARE(s.messaggi.texts(), QStringList{"EXPORT SU FILE TERMINATO !!!"});
        });
        // Write permission comes back before the checks that can end the test. A check failing
        // inside the script returns from the script only, so this line is still reached.
        QFile(m_cartella->uscita()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::exists(m_cartella->base() + "/OK.TXT"));
        // From out/ the name ../X.TXT would land exactly here, so this also catches a file that
        // escaped from the output folder.
        QVERIFY(!QFile::exists(m_cartella->base() + "/X.TXT"));
        QCOMPARE(QDir(m_cartella->uscita()).entryList(QDir::Files), QStringList{});
    }

    // A disk that fills up while the file is written: the writer's message, no file left (nor
    // its temporary file), nothing reported as exported, and the window exports again once there
    // is room. The full disk is a small memory file system of its own (mounting needs root).
    void fullDisk_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("messaggio");
        QTest::addColumn<QString>("fatto");
        // Messages: the text writer's failure is told, then the older writer's dialog fails the same way.
        QTest::addColumn<int>("messaggi");
        QTest::newRow("text") << 0 << "LOTTI.TXT" << "Impossibile scrivere il file" << "EXPORT SU FILE TERMINATO !!!" << 2;
        QTest::newRow("Excel") << 2 << "LOTTI.xls" << "" << "EXPORT SU FILE EXCEL TERMINATO !!!" << 1;
        QTest::newRow("Excel X") << 3 << "LOTTI.xlsx" << "" << "EXPORT SU FILE EXCEL TERMINATO !!!" << 1;
    }
    void fullDisk()
    {
        QFETCH(int, tipo);
        QFETCH(QString, nome);
        QFETCH(QString, messaggio);
        QFETCH(QString, fatto);
        QFETCH(int, messaggi);
        const QString pieno = m_cartella->base() + QStringLiteral("/pieno");
        QVERIFY(QDir().mkpath(pieno));
        // The user is tested first, so mount is not even tried without root. The 16k size makes
        // the disk small enough to fill at once.
        if (::geteuid() != 0 || QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=16k", "tmpfs", pieno}) != 0)
            QSKIP("a small file system can be mounted by root only");
        // Unmounts on every way out of the test, a failed check included, and before cleanup()
        // drops the folder that holds the mount point. The session is declared later, so it is
        // destroyed earlier.
        struct Smonta {
            QString cartella;
            ~Smonta() { QProcess::execute(QStringLiteral("umount"), {cartella}); }
        } smonta{pieno};
        {
            // All the space taken but the last few bytes of its last page.
            QFile riempi(pieno + QStringLiteral("/riempi"));
            QVERIFY(riempi.open(QIODevice::WriteOnly));
            // 16,384 - 16 = 16,368 bytes: the 16 that remain lie in a page this file already
            // holds. Another file can be created but gets no room for its data, so the failure
            // comes while writing and not while opening.
            QCOMPARE(riempi.write(QByteArray(16 * 1024 - 16, 'x')), qint64(16 * 1024 - 16));
        }
        // The same script serves the failed and the repeated export, so the free space is the one
        // thing that differs between them.
        auto copione = [&](TQIBEspForm& d) {
            scegliTipo(d, tipo);
            digita(d.EditPercorso, pieno + "/");
            digita(d.EditNomeFile, nome);
            clic(d.OKBtn);
        };
        SessioneQuery s(m_ditta->db, "LOTTIPEL");
        suRisultato(s, [&](TIBLQueryForm& f) {
            esporta(s, f, {copione});
            finestraUsabile(f);
            QCOMPARE(s.messaggi.texts().size(), messaggi);
            const QString detto = s.messaggi.texts().constLast();
            // Whatever the wording, the last message must not be the one that reports success.
            QVERIFY2(detto != fatto, qPrintable(detto));
            QVERIFY2(detto.startsWith(messaggio), qPrintable(detto));
            if (tipo == 0)
                QVERIFY(detto.endsWith("Spazio su disco esaurito"));
            // The filler is the only file left: neither a truncated export nor a temporary file
            // stays behind to take up the scarce space.
            QCOMPARE(QDir(pieno).entryList(QDir::Files), QStringList{"riempi"});
            // Removing the filler frees the disk, and the window, still open, must now export with
            // the same input.
            QFile::remove(pieno + QStringLiteral("/riempi"));
            s.messaggi.clear();
            esporta(s, f, {copione});
            QCOMPARE(s.messaggi.texts(), QStringList{fatto});
        });
        // The size of a missing file is 0, so this asks both that the file exists and that it has
        // content.
        QVERIFY(QFile(pieno + "/" + nome).size() > 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code is included after
// it, where the full definition is known.
QTEST_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
