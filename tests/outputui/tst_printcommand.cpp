// The print command of the query window ("&Stampa"): the dialog "Dialog" with the company's
// stored settings, the kinds' controls, the browse rule, the definition kept or regenerated, the
// program directory rule, and each kind reaching its library: the definition files and the text
// listing's tables written, the report library's and the engine's own answers.

#include "tests/grid/CompanyFixture.h"
#include "tests/outputui/CartellaStampa.h"
#include "tests/query/SessioneQuery.h"

#include "grid/RadioGroup.h"
#include "output/report/DefinizioneReportLST.h"
#include "output/report/ScritturaDefinizione.h"
#include "output/ui/ButtonStampaClick.h"
#include "output/ui/TTitStForm.h"
#include "platform/IniFile.h"
#include "platform/Library.h"
#include "platform/LocalTable.h"
#include "platform/Paths.h"
#include "query/ui/TIBLQueryForm.h"
#include "tests/support/TableHolder.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <unistd.h>

using lp::TTitStForm;
using query::TIBLQueryForm;
using querytest::SessioneQuery;
using Chiavi = QMap<QString, QString>;

using lptest::TableHolder;

namespace {

// What the print command says when it hands a valid definition to the report library (built
// beside the tests): nothing, the library's options dialog is left unanswered here (cancelled).
const QStringList kNessunMessaggio;
// Stands for the library's refusal of the named definition, whose path a row cannot know.
const QString kNonValido = QStringLiteral("<non valido>");
const QString kCrw = QStringLiteral("ATTENZIONE: directory bin errata o CRW non inizializzato");
const QString kDomanda = QStringLiteral("Report di tipo LST non trovato. Stampo con tracciati standard?");

QByteArray leggi(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void scrivi(const QString& file, const QByteArray& byte)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(byte);
}

void clic(QAbstractButton* b)
{
    QVERIFY(b);
    // A check or radio button takes the click on its box and text, not on the rest of its width.
    const bool casella = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, casella ? QPoint(6, b->height() / 2) : QPoint());
    QCoreApplication::processEvents();
}

void digita(QLineEdit* e, const QString& testo)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    bool ascii = true;
    for (QChar c : testo)
        ascii = ascii && c.unicode() < 128;
    if (ascii) {
        QTest::keyClicks(e, testo);
    } else {
        // What an input method commits: the key events of the test library carry ASCII only.
        QInputMethodEvent evento;
        evento.setCommitString(testo);
        QCoreApplication::sendEvent(e, &evento);
    }
}

// The lines of the listing's line table, page by page.
QStringList righeListino(const QString& w, const QString& file = QStringLiteral("RIGHET.DB"))
{
    lp::LocalTable t(w + QStringLiteral("STAMPE/TEXT/RIGHET"), file);
    QStringList righe;
    if (!t.openExclusive())
        return {QStringLiteral("<tabella non leggibile>")};
    t.forEachRow([&](const QVariantList& r) { righe << r.value(3).toString(); });
    return righe;
}

QStringList fileTabelle(const QString& cartella)
{
    return QDir(cartella).entryList({QStringLiteral("*.DB")}, QDir::Files, QDir::Name);
}

} // namespace

class TestPrintCommand : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;
    std::unique_ptr<outputuitest::CartellaStampa> m_cartella;   // each test's folders and settings

    // The generator names it "KBXTemp.Lst", the printer "KBXTemp.lst": one file, whatever its case.
    QString kbxTemp() const { return lp::PercorsoSenzaMaiuscole(m_cartella->bin() + QStringLiteral("Report/KBXTemp.lst")); }

    // The company section holds the two folders and whatever settings the case stores.
    void impostazioni(const std::map<QString, QString>& chiavi = {}) { QVERIFY(m_cartella->imposta(chiavi)); }

    // Opens the window on the table, runs the query and runs the script in the result view.
    void suRisultato(SessioneQuery& s, const std::function<void(TIBLQueryForm&)>& script,
                     const QString& tabella = QStringLiteral("PROVA"))
    {
        Q_UNUSED(tabella);
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            clic(f.ButtonEseguiQuery);
            QVERIFY2(f.Panel2->isVisible(), qPrintable(s.messaggi.texts().join('\n')));
            script(f);
        }));
    }

    // "&Stampa" with the dialog worked by the script; the script closes it (OK or Cancel).
    static void stampa(SessioneQuery& s, TIBLQueryForm& f, std::function<void(TTitStForm&)> script)
    {
        outputuitest::suDialogoStampa(s, script);
        clic(f.ButtonStampa);
    }

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<gridtest::CompanyFixture>(0);
        m_ditta->exec("CREATE TABLE PROVA (CODICE VARCHAR(10), DESCR VARCHAR(20), QTA INTEGER, PREZZO DOUBLE PRECISION)");
        m_ditta->exec("INSERT INTO PROVA VALUES ('A', 'rosso', 2, 1.5)");
        m_ditta->exec("INSERT INTO PROVA VALUES ('B', 'verde', 3, 2.5)");
        m_ditta->exec("INSERT INTO PROVA VALUES ('C', 'blu', 10, 4)");
        QStringList colonne;
        for (int i = 1; i <= 300; ++i)
            colonne << QStringLiteral("C%1 INTEGER").arg(i, 3, 10, QLatin1Char('0'));
        m_ditta->exec("CREATE TABLE LARGA (" + colonne.join(", ") + ")");
        QStringList valori;
        for (int i = 1; i <= 300; ++i)
            valori << QString::number(i);
        m_ditta->exec("INSERT INTO LARGA VALUES (" + valori.join(", ") + ")");
        lp::RegistraStampaQuery();
    }

    void init()
    {
        m_cartella = std::make_unique<outputuitest::CartellaStampa>(QStringLiteral(LP_TEMPLATE_DIR "/TEXT.rpt"));
        QVERIFY(m_cartella->pronta());
    }

    void cleanup() { m_cartella.reset(); }

    void cleanupTestCase()
    {
        m_ditta.reset();
    }

    // The dialog opens with the stored settings (the stored name whatever the kind) and every
    // caption; Cancel writes nothing and prints nothing.
    void dialogShowsStoredSettings_data()
    {
        QTest::addColumn<Chiavi>("stored");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("orientamento");
        QTest::addColumn<QString>("righe");
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("note");
        QTest::newRow("nothing stored") << QMap<QString, QString>{} << 0 << 0 << "50" << false << "" << "";
        QTest::newRow("kind 2, empty name") << QMap<QString, QString>{{"TipoStampa", "2"}, {"ReportQuery", ""}} << 2
                                            << 0 << "50" << false << "" << "";
        QTest::newRow("kind 1, named") << QMap<QString, QString>{{"TipoStampa", "1"}, {"ReportQuery", "MIO"},
                                                                 {"RigheStampaQuery", "60"}, {"StampaMemoEstesi", "Si"},
                                                                 {"NoteStampaDefault", "nota"}}
                                       << 1 << 0 << "60" << true << "MIO" << "nota";
        QTest::newRow("kind 0, landscape, named")
            << QMap<QString, QString>{{"OrientamentoStampa", "1"}, {"ReportQuery", "ALTRO"}, {"StampaMemoEstesi", "si"}}
            << 0 << 1 << "50" << false << "ALTRO" << "";
    }

    void dialogShowsStoredSettings()
    {
        QFETCH(Chiavi, stored);
        QFETCH(int, tipo);
        QFETCH(int, orientamento);
        QFETCH(QString, righe);
        QFETCH(bool, memo);
        QFETCH(QString, nome);
        QFETCH(QString, note);
        std::map<QString, QString> chiavi(stored.toStdMap());
        impostazioni(chiavi);
        const QByteArray prima = leggi(m_cartella->impostazioni());
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        bool visto = false;
        suRisultato(s, [&](TIBLQueryForm& f) {
            stampa(s, f, [&](TTitStForm& t) {
                visto = true;
                QCOMPARE(t.windowTitle(), QStringLiteral("Dialog"));
                QCOMPARE(t.RadioGroup1->Items(), lp::VociTipoReport());
                QCOMPARE(t.RadioGroup1->Items().value(0), QStringLiteral("Avanzato personalizzabile (tecn. Combit (R))"));
                QCOMPARE(t.RadioGroup1->Items().value(2), QStringLiteral("Semplice/Veloce (tecn. Cristal Report (TM))"));
                QCOMPARE(t.RadioGroup2->Items(), (QStringList{"Stampa Verticale", "Stampa Orizzontale"}));
                QCOMPARE(t.Label1->text(), QStringLiteral("Seleziona le opzioni di stampa:"));
                QCOMPARE(t.Label3->text(), QStringLiteral("Numero righe per pagina:"));
                QCOMPARE(t.Label4->text(), QStringLiteral("Nome file report:"));
                QCOMPARE(t.CheckNumeraPagine->text(), QStringLiteral("Numera pagine"));
                QVERIFY(t.CheckNumeraPagine->isChecked());
                QCOMPARE(t.EditTitolo->text(), "Ditta: ALFA Tabella: PROVA  Data: "
                                                   + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
                QCOMPARE(t.RadioGroup1->ItemIndex(), tipo);
                QCOMPARE(t.RadioGroup2->ItemIndex(), orientamento);
                QCOMPARE(t.EditNumeroRigheStQuery->text(), righe);
                QCOMPARE(t.CheckStampaMemoEstesi->isChecked(), memo);
                QCOMPARE(t.EditNomeReport->text(), nome);
                QCOMPARE(t.EditNoteDefault->text(), note);
                QCOMPARE(t.ButtonEditReport->isVisible(), tipo == 0);
                QCOMPARE(t.ButtonFontStampa->isVisible(), tipo != 2);
                QCOMPARE(t.EditNumeroRigheStQuery->isVisible(), tipo != 0);
                QCOMPARE(t.RadioGroup2->isVisible(), tipo == 0);
                QCOMPARE(QApplication::focusWidget(), t.EditTitolo);
                clic(t.CancelBtn);
                QCOMPARE(t.Scelta, 2);
            });
        });
        QVERIFY(visto);
        QCOMPARE(leggi(m_cartella->impostazioni()), prima);
        QVERIFY(!QFileInfo::exists(kbxTemp()));
        QVERIFY(!QFileInfo::exists(m_cartella->lavoro() + QStringLiteral("STAMPE")));
        QVERIFY(s.messaggi.texts().isEmpty());
    }

    // Notes the settings file cannot hold: an error box over the dialog, which stays open; no
    // setting is written and nothing is printed.
    void unstorableNotesKeepTheDialogOpen()
    {
        const QByteArray prima = leggi(m_cartella->impostazioni());
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suRisultato(s, [&](TIBLQueryForm& f) {
            stampa(s, f, [&](TTitStForm& t) {
                digita(t.EditNoteDefault, QString::fromUtf8("Привет"));
                clic(t.OKBtn);
                QCOMPARE(s.messaggi.records().size(), 1);
                QCOMPARE(s.messaggi.records().first().kind, lp::MessageKind::Error);
                QVERIFY(t.isVisible());
                QCOMPARE(t.Scelta, 0);
                clic(t.CancelBtn);
            });
        });
        QCOMPARE(leggi(m_cartella->impostazioni()), prima);
        QVERIFY(!QFileInfo::exists(kbxTemp()));
    }

    // The kind's handler: kind 0 and kind 1 clear the name each time, kind 2 proposes "TEXT".
    void kindsClearAndProposeTheName()
    {
        impostazioni({{"ReportQuery", "MIO"}});
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suRisultato(s, [&](TIBLQueryForm& f) {
            stampa(s, f, [&](TTitStForm& t) {
                QCOMPARE(t.EditNomeReport->text(), QStringLiteral("MIO"));
                clic(t.RadioGroup1->Bottone(1));
                QCOMPARE(t.EditNomeReport->text(), QString());
                QVERIFY(t.Label3->isVisible());
                QVERIFY(!t.ButtonEditReport->isVisible());
                QVERIFY(t.ButtonFontStampa->isVisible());
                QCOMPARE(t.FontDialog1.nome, QStringLiteral("Courier New"));
                digita(t.EditNomeReport, QStringLiteral("ALTRO"));
                clic(t.RadioGroup1->Bottone(0));
                QCOMPARE(t.EditNomeReport->text(), QString());
                QVERIFY(!t.Label3->isVisible());
                QVERIFY(t.RadioGroup2->isVisible());
                QCOMPARE(t.FontDialog1.nome, QStringLiteral("Arial"));
                QCOMPARE(t.FontDialog1.dimensione, 8);
                clic(t.RadioGroup1->Bottone(2));
                QCOMPARE(t.EditNomeReport->text(), QStringLiteral("TEXT"));
                QVERIFY(!t.ButtonFontStampa->isVisible());
                QVERIFY(!t.RadioGroup2->isVisible());
                clic(t.CancelBtn);
            });
        });
    }

    // First print with nothing stored: kind 0, portrait, 50 lines, no memo, no name: the advanced
    // definition is generated at P + "Report\KBXTemp.lst" and handed to the report library,
    // whose options dialog is cancelled here; OK writes the six settings.
    void firstPrintGeneratesTheAdvancedDefinition()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suRisultato(s, [&](TIBLQueryForm& f) {
            stampa(s, f, [&](TTitStForm& t) { clic(t.OKBtn); });
            QCOMPARE(s.messaggi.texts(), kNessunMessaggio);
            // The printed advanced definition no longer counts as current.
            QVERIFY(!f.ReportAggiornato);
            QCOMPARE(f.StatoStampa.Report.TipoStampaCorrente, 0);
        });
        const QByteArray d = leggi(kbxTemp());
        QVERIFY(d.startsWith("[List description]\r\n[Description]\r\n Text=Report\r\n"));
        QVERIFY(d.contains(" xSize=210000\r\n"));
        QVERIFY(d.contains(" Font={(0,0,0),8,-16,0,0,0,400,0,0,0,0,0,0,0,0,Arial}\r\n"));
        QVERIFY(d.contains("Text=\xa8" "CODICE\xa8"));
        QVERIFY(d.contains("Text=\xa8\"Pagina n\xb0 \"+str$(Page(),2,0)\xa8"));
        const lp::IniFile ini(m_cartella->impostazioni());
        QCOMPARE(ini.readString("ALFA", "TipoStampa"), QStringLiteral("0"));
        QCOMPARE(ini.readString("ALFA", "OrientamentoStampa"), QStringLiteral("0"));
        QCOMPARE(ini.readString("ALFA", "RigheStampaQuery"), QStringLiteral("50"));
        QCOMPARE(ini.readString("ALFA", "StampaMemoEstesi"), QStringLiteral("No"));
        QVERIFY(ini.valueExists("ALFA", "ReportQuery"));
        QVERIFY(ini.valueExists("ALFA", "NoteStampaDefault"));
    }

    // A definition written by "Edita report" (and then changed in the designer) is printed as it
    // is when only the title or the notes changed; any other option change regenerates it.
    void editedDefinitionKeptUnlessOptionsChange_data()
    {
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<bool>("tenuta");
        QTest::newRow("title and notes") << "titolo" << true;
        QTest::newRow("memo box") << "memo" << false;
        QTest::newRow("page numbering box") << "numera" << false;
        QTest::newRow("orientation") << "orientamento" << false;
    }

    void editedDefinitionKeptUnlessOptionsChange()
    {
        QFETCH(QString, cambio);
        QFETCH(bool, tenuta);
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suRisultato(s, [&](TIBLQueryForm& f) {
            stampa(s, f, [&](TTitStForm& t) {
                clic(t.ButtonEditReport);
                QCOMPARE(s.messaggi.texts(), kNessunMessaggio);
                QVERIFY(f.ReportAggiornato);
                QVERIFY(leggi(kbxTemp()).startsWith("[List description]"));
                scrivi(kbxTemp(), "disegnato dall'utente");
                if (cambio == QLatin1String("titolo")) {
                    digita(t.EditTitolo, QStringLiteral("Altro titolo"));
                    digita(t.EditNoteDefault, QStringLiteral("Altre note"));
                } else if (cambio == QLatin1String("memo")) {
                    clic(t.CheckStampaMemoEstesi);
                } else if (cambio == QLatin1String("numera")) {
                    clic(t.CheckNumeraPagine);
                } else {
                    clic(t.RadioGroup2->Bottone(1));
                }
                QCOMPARE(f.ReportAggiornato, tenuta);
                clic(t.OKBtn);
            });
            // The user's text is no definition: the library refuses it.
            QCOMPARE(s.messaggi.texts(), tenuta ? QStringList{QStringLiteral("Attenzione: il file ") + m_cartella->bin()
                                                              + QStringLiteral("Report\\KBXTemp.lst non \u00E8 un report valido per questa query\r\n"
                                                                               "Sugg.: controllare i campi con totali alla fine.")}
                                                : kNessunMessaggio);
            QCOMPARE(f.StatoStampa.Titolo, tenuta ? QStringLiteral("Altro titolo") : f.StatoStampa.Titolo);
        });
        const QByteArray d = leggi(kbxTemp());
        QCOMPARE(d == "disegnato dall'utente", tenuta);
        if (cambio == QLatin1String("orientamento"))
            QVERIFY(d.contains(" xSize=296300\r\n"));
        if (cambio == QLatin1String("numera"))
            QVERIFY(!d.contains("Pagina n"));
    }

    // After a simple print the temporary definition is the simple one: "Edita report" and the
    // advanced print both write the advanced one again, whatever ReportAggiornato said.
    void advancedAfterSimpleRegenerates()
    {
        impostazioni({{"TipoStampa", "1"}});
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suRisultato(s, [&](TIBLQueryForm& f) {
            stampa(s, f, [&](TTitStForm& t) { clic(t.OKBtn); });
            QVERIFY(f.ReportAggiornato);
            QCOMPARE(f.StatoStampa.Report.TipoStampaCorrente, 1);
            QVERIFY(leggi(kbxTemp()).contains(" Text=Stampa Query\r\n"));
            stampa(s, f, [&](TTitStForm& t) {
                clic(t.RadioGroup1->Bottone(0));
                clic(t.ButtonEditReport);
                QVERIFY(leggi(kbxTemp()).contains(" Text=Report\r\n"));
                QCOMPARE(f.StatoStampa.Report.TipoStampaCorrente, 0);
                clic(t.CancelBtn);
            });
            QVERIFY(f.ReportAggiornato);
            // A simple print again, then the advanced print straight away.
            stampa(s, f, [&](TTitStForm& t) {
                clic(t.RadioGroup1->Bottone(1));
                clic(t.OKBtn);
            });
            QVERIFY(leggi(kbxTemp()).contains(" Text=Stampa Query\r\n"));
            stampa(s, f, [&](TTitStForm& t) {
                QCOMPARE(t.RadioGroup1->ItemIndex(), 1);
                clic(t.RadioGroup1->Bottone(0));
                clic(t.OKBtn);
            });
            QVERIFY(leggi(kbxTemp()).contains(" Text=Report\r\n"));
        });
    }

    // A named advanced report: printed when P + "Report\" + name + ".lst" exists (in any letter
    // case); otherwise the question, and the generated definition only on Yes.
    void namedAdvancedReport_data()
    {
        QTest::addColumn<QString>("esistente");
        QTest::addColumn<int>("risposta");
        QTest::addColumn<QStringList>("messaggi");
        QTest::addColumn<bool>("generata");
        QTest::newRow("exists") << "Report/mio.LST" << int(lp::Answer::No) << QStringList{kNonValido} << false;
        QTest::newRow("missing, No") << "" << int(lp::Answer::No) << QStringList{kDomanda} << false;
        QTest::newRow("missing, Yes") << "" << int(lp::Answer::Yes) << QStringList{kDomanda} << true;
    }

    void namedAdvancedReport()
    {
        QFETCH(QString, esistente);
        QFETCH(int, risposta);
        QFETCH(QStringList, messaggi);
        QFETCH(bool, generata);
        if (!esistente.isEmpty())
            scrivi(m_cartella->bin() + esistente, "[List description]\r\n");
        impostazioni({{"ReportQuery", "MIO"}});
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        s.messaggi.queue(lp::Answer(risposta));
        suRisultato(s, [&](TIBLQueryForm& f) {
            stampa(s, f, [&](TTitStForm& t) {
                QCOMPARE(t.EditNomeReport->text(), QStringLiteral("MIO"));
                clic(t.OKBtn);
            });
        });
        if (messaggi.value(0) == kNonValido)
            messaggi[0] = QStringLiteral("Attenzione: il file ") + m_cartella->bin()
                + QStringLiteral("Report\\MIO.lst non \u00E8 un report valido per questa query\r\n"
                                 "Sugg.: controllare i campi con totali alla fine.");
        QCOMPARE(s.messaggi.texts(), messaggi);
        if (messaggi.first() == kDomanda) {
            QCOMPARE(s.messaggi.records().first().kind, lp::MessageKind::Information);
            QCOMPARE(s.messaggi.records().first().buttons, lp::Buttons::YesNo);
        }
        QCOMPARE(QFileInfo::exists(kbxTemp()), generata);
    }

    // Kind 1: the text listing in the work tables, then the simple definition at
    // P + "Report\KBXTemp.lst" (or the named one, not written) for the report library.
    void simpleKindWritesListingAndDefinition_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("generated") << "";
        QTest::newRow("named") << "MIO";
    }

    void simpleKindWritesListingAndDefinition()
    {
        QFETCH(QString, nome);
        impostazioni({{"TipoStampa", "1"}, {"ReportQuery", nome}});
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suRisultato(s, [&](TIBLQueryForm& f) {
            stampa(s, f, [&](TTitStForm& t) {
                digita(t.EditNoteDefault, QStringLiteral("note di prova"));
                clic(t.OKBtn);
            });
            QCOMPARE(f.StatoStampa.Report.TipoStampaCorrente, 1);
        });
        // The named definition does not exist.
        QCOMPARE(s.messaggi.texts(), nome.isEmpty() ? kNessunMessaggio
                                                    : QStringList{QStringLiteral("Attenzione: file ") + m_cartella->bin()
                                                                  + QStringLiteral("Report\\MIO.lst non trovato, impossibile continuare")});
        lp::FontStampa courier;
        courier.nome = QStringLiteral("Courier New");
        if (nome.isEmpty())
            QCOMPARE(leggi(kbxTemp()), lp::ByteDefinizione(lp::CreaFileLSTStandard(courier)));
        else
            QVERIFY(!QFileInfo::exists(kbxTemp()));
        const QStringList righe = righeListino(m_cartella->lavoro());
        QCOMPARE(righe.size(), 50);
        QCOMPARE(righe.value(0), "Ditta: ALFA Tabella: PROVA  Data: " + QDate::currentDate().toString("dd/MM/yyyy"));
        QCOMPARE(righe.value(1), QStringLiteral("note di prova"));
        QVERIFY2(righe.value(3).startsWith(QStringLiteral("|CODICE")), qPrintable(righe.value(3)));
        QVERIFY(righe.value(5).startsWith(QStringLiteral("|A ")));
        QCOMPARE(righe.value(49), QStringLiteral("Pagina N° 1"));
    }

    // Kind 2: the listing's tables handed to the engine with the template P + "report\TEXT.rpt",
    // shown in the engine's window; a missing template gives the engine's message.
    void crystalKindThroughTheEngine()
    {
        impostazioni({{"TipoStampa", "2"}, {"RigheStampaQuery", "20"}});
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suRisultato(s, [&](TIBLQueryForm& f) {
            stampa(s, f, [&](TTitStForm& t) {
                QCOMPARE(t.EditNomeReport->text(), QString());
                clic(t.RadioGroup1->Bottone(0));
                clic(t.RadioGroup1->Bottone(2));
                QCOMPARE(t.EditNomeReport->text(), QStringLiteral("TEXT"));
                clic(t.CheckNumeraPagine);
                clic(t.OKBtn);
            });
            QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
            QWidget* w = outputuitest::anteprimaStampa();
            QVERIFY(w);
            w->close();
            QCOMPARE(f.StatoStampa.Report.TipoStampaCorrente, 2);
            // Without numbering the page holds 20 lines, padded after the rows.
            const QStringList righe = righeListino(m_cartella->lavoro());
            QCOMPARE(righe.size(), 20);
            QVERIFY(!righe.join('\n').contains(QStringLiteral("Pagina")));
            // The emptied name box: P + "report\" followed directly by ".rpt".
            stampa(s, f, [&](TTitStForm& t) {
                QCOMPARE(t.EditNomeReport->text(), QStringLiteral("TEXT"));
                t.EditNomeReport->clear();
                clic(t.OKBtn);
            });
            QCOMPARE(s.messaggi.texts(), QStringList{kCrw});
            QVERIFY(!outputuitest::anteprimaStampa());
        });
    }

    // While another user holds the listing's tables the engine is pointed at the substitutes,
    // which are deleted once printed; the other user's tables stay untouched.
    void crystalKindOnSubstituteTables()
    {
        impostazioni({{"TipoStampa", "2"}, {"ReportQuery", "TEXT"}});
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suRisultato(s, [&](TIBLQueryForm& f) {
            stampa(s, f, [&](TTitStForm& t) { clic(t.OKBtn); });
            QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
            QVERIFY(outputuitest::anteprimaStampa());
            outputuitest::anteprimaStampa()->close();
            const QString testatT = m_cartella->lavoro() + QStringLiteral("STAMPE/TEXT/TESTATT");
            const QString righeT = m_cartella->lavoro() + QStringLiteral("STAMPE/TEXT/RIGHET");
            TableHolder testata(testatT, QStringLiteral("TESTATT.DB"));
            TableHolder righe(righeT, QStringLiteral("RIGHET.DB"));
            QCOMPARE(testata.answer(), QStringLiteral("ready"));
            QCOMPARE(righe.answer(), QStringLiteral("ready"));
            stampa(s, f, [&](TTitStForm& t) { clic(t.OKBtn); });
            QVERIFY2(s.messaggi.texts().isEmpty(), qPrintable(s.messaggi.texts().join('\n')));
            QVERIFY(outputuitest::anteprimaStampa());
            QCOMPARE(fileTabelle(testatT), QStringList{QStringLiteral("TESTATT.DB")});
            QCOMPARE(fileTabelle(righeT), QStringList{QStringLiteral("RIGHET.DB")});
        });
    }

    // "Sfoglia": the kind's filter, the report folder as the start; a file elsewhere is refused
    // and the name stays.
    void browseTakesReportsOfTheReportFolderOnly()
    {
        scrivi(m_cartella->bin() + QStringLiteral("Report/Vendite.lst"), "x");
        scrivi(m_cartella->bin() + QStringLiteral("Fuori.lst"), "x");
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        QString scelto;
        QStringList filtri;
        QString partenza;
        s.dialoghi[QStringLiteral("OpenDialog1")] = [&](QDialog& d) -> int {
            auto& fd = static_cast<QFileDialog&>(d);
            filtri = fd.nameFilters();
            QTest::qWait(50);
            partenza = fd.directory().absolutePath();
            // The user types the file's path into the chooser's name box and confirms it.
            auto* casella = fd.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!casella)
                return int(QDialog::Rejected);
            casella->setFocus();
            casella->setText(scelto);
            QTest::keyClick(casella, Qt::Key_Return);
            for (int i = 0; i < 100 && fd.isVisible(); ++i)
                QTest::qWait(50);
            return fd.result();
        };
        suRisultato(s, [&](TIBLQueryForm& f) {
            stampa(s, f, [&](TTitStForm& t) {
                scelto = m_cartella->bin() + QStringLiteral("Report/Vendite.lst");
                clic(t.ButtonSfoglia);
                QCOMPARE(filtri, (QStringList{"File report List & Label (*.lst)", "Tutti i file (*.*)"}));
                QCOMPARE(partenza, QDir(m_cartella->bin() + QStringLiteral("Report")).absolutePath());
                QCOMPARE(s.messaggi.texts(), QStringList());
                QCOMPARE(t.EditNomeReport->text(), QStringLiteral("Vendite"));
                scelto = m_cartella->bin() + QStringLiteral("Fuori.lst");
                clic(t.ButtonSfoglia);
                QCOMPARE(s.messaggi.texts(),
                         QStringList{"Attenzione: Sono ammessi report presenti nella directory " + m_cartella->bin() + "Report"});
                QCOMPARE(t.EditNomeReport->text(), QStringLiteral("Vendite"));
                clic(t.RadioGroup1->Bottone(2));
                scelto = m_cartella->bin() + QStringLiteral("report/TEXT.rpt");
                clic(t.ButtonSfoglia);
                QCOMPARE(filtri, (QStringList{"File report Crystal Report (*.rpt)", "Tutti i file (*.*)"}));
                // Folder names compare without regard to letter case: "report" is the report folder.
                QCOMPARE(s.messaggi.texts().size(), 1);
                QCOMPARE(t.EditNomeReport->text(), QStringLiteral("TEXT"));
                clic(t.CancelBtn);
            });
        });
    }

    // The result grid's font, once chosen, is the print font; "Font" changes it and makes the
    // definition stale only when confirmed.
    void printFontFromTheGridAndTheFontButton()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        int scelte = 0;
        s.dialoghi[QStringLiteral("FontDialog1")] = [&](QDialog& d) {
            auto& fd = static_cast<QFontDialog&>(d);
            if (scelte++ == 0)
                return int(QDialog::Rejected);
            QFont q(QStringLiteral("DejaVu Serif"), 12);
            q.setItalic(true);
            fd.setCurrentFont(q);
            static_cast<QDialog&>(fd).accept();
            return int(QDialog::Accepted);
        };
        suRisultato(s, [&](TIBLQueryForm& f) {
            QFont griglia(QStringLiteral("DejaVu Sans"), 11);
            griglia.setBold(true);
            f.FontDialog1 = griglia;
            stampa(s, f, [&](TTitStForm& t) {
                QCOMPARE(t.FontDialog1.nome, QStringLiteral("DejaVu Sans"));
                QCOMPARE(t.FontDialog1.dimensione, 11);
                QVERIFY(t.FontDialog1.grassetto);
                clic(t.ButtonEditReport);
                QVERIFY(f.ReportAggiornato);
                clic(t.ButtonFontStampa);   // cancelled
                QVERIFY(f.ReportAggiornato);
                clic(t.ButtonFontStampa);
                QVERIFY(!f.ReportAggiornato);
                clic(t.OKBtn);
            });
            QCOMPARE(f.StatoStampa.FontStampa.nome, QStringLiteral("DejaVu Serif"));
        });
        const QByteArray d = leggi(kbxTemp());
        QVERIFY2(d.contains(" Font={(0,0,0),12,-16,0,0,0,400,255,0,0,0,0,0,0,0,DejaVu Serif}\r\n"), d.constData());
    }

    // "C:\WINDOWS" (the launcher's default) becomes the current directory; "c:\windows" stays,
    // and its report folder "c:\windowsReport" cannot be made: an error box, nothing printed.
    void programDirectoryRule()
    {
        QDir::setCurrent(m_cartella->base());
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        suRisultato(s, [&](TIBLQueryForm& f) {
            f.DirectoryBin = QStringLiteral("C:\\WINDOWS");
            stampa(s, f, [&](TTitStForm& t) { clic(t.OKBtn); });
            QCOMPARE(f.DirectoryBin, QDir::currentPath() + QStringLiteral("\\"));
            QCOMPARE(s.messaggi.texts(), kNessunMessaggio);
            QVERIFY(QFileInfo::exists(lp::PercorsoSenzaMaiuscole(m_cartella->base() + QStringLiteral("/Report/KBXTemp.lst"))));
            s.messaggi.clear();
            f.DirectoryBin = QStringLiteral("c:\\windows");
            stampa(s, f, [&](TTitStForm& t) { clic(t.OKBtn); });
            QCOMPARE(f.DirectoryBin, QStringLiteral("c:\\windows"));
            QCOMPARE(s.messaggi.records().size(), 1);
            QCOMPARE(s.messaggi.records().first().kind, lp::MessageKind::Error);
            QVERIFY2(s.messaggi.texts().first().contains(QStringLiteral("windowsReport")),
                     qPrintable(s.messaggi.texts().first()));
            QVERIFY(f.isVisible());
        });
    }

    // Bad input: a report folder that is a file, a working folder that cannot be written, a
    // lines-per-page text that is no number (50), a result of 300 columns.
    void badInput()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("PROVA"));
        // The report folder cannot be created: a file holds its name.
        QVERIFY(QDir(m_cartella->bin() + QStringLiteral("Report")).removeRecursively());
        QDir(m_cartella->bin() + QStringLiteral("report")).removeRecursively();
        scrivi(m_cartella->bin() + QStringLiteral("Report"), "un file");
        suRisultato(s, [&](TIBLQueryForm& f) {
            stampa(s, f, [&](TTitStForm& t) { clic(t.OKBtn); });
            QCOMPARE(s.messaggi.records().size(), 1);
            QCOMPARE(s.messaggi.records().first().kind, lp::MessageKind::Error);
            QVERIFY(f.isVisible());
            QVERIFY(!f.ReportAggiornato);
        });
        QCOMPARE(leggi(m_cartella->bin() + QStringLiteral("Report")), QByteArray("un file"));
        s.messaggi.clear();
        // A read-only working folder: the listing cannot make its tables.
        impostazioni({{"TipoStampa", "1"}, {"RigheStampaQuery", "abc"}});
        QFile::setPermissions(m_cartella->lavoro(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
        suRisultato(s, [&](TIBLQueryForm& f) {
            const bool amministratore = geteuid() == 0;
            if (amministratore)
                QVERIFY(seteuid(65534) == 0);
            stampa(s, f, [&](TTitStForm& t) { clic(t.OKBtn); });
            if (amministratore)
                QVERIFY(seteuid(0) == 0);
            QCOMPARE(s.messaggi.records().size(), 1);
            QCOMPARE(s.messaggi.records().first().kind, lp::MessageKind::Error);
            QVERIFY(f.isVisible());
        });
        QFile::setPermissions(m_cartella->lavoro(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        s.messaggi.clear();
        // A lines-per-page setting that is no number counts as 50.
        QVERIFY(QFile::remove(m_cartella->bin() + QStringLiteral("Report")));
        suRisultato(s, [&](TIBLQueryForm& f) {
            stampa(s, f, [&](TTitStForm& t) {
                QCOMPARE(t.EditNumeroRigheStQuery->text(), QStringLiteral("abc"));
                clic(t.OKBtn);
            });
        });
        QCOMPARE(s.messaggi.texts(), kNessunMessaggio);
        QCOMPARE(righeListino(m_cartella->lavoro()).size(), 50);
        s.messaggi.clear();
        // 300 columns: the advanced definition stops its column lines at the width limit, the
        // listing its lines at 137 characters; the columns past the 256 codes have none.
        SessioneQuery larga(m_ditta->db, QStringLiteral("LARGA"));
        impostazioni();
        suRisultato(larga, [&](TIBLQueryForm& f) {
            QCOMPARE(f.TabRispTmp.fieldCount(), 300);
            stampa(larga, f, [&](TTitStForm& t) { clic(t.OKBtn); });
            QCOMPARE(larga.messaggi.texts(), kNessunMessaggio);
            const QByteArray d = leggi(kbxTemp());
            QVERIFY(d.contains("  Frame299=,Show=TRUE,Width=0,SpaceOut=0\r\n"));
            const QByteArray dettagli = d.mid(d.indexOf(" [Columns]\r\n"), d.indexOf("  Frame0=") - d.indexOf(" [Columns]\r\n"));
            const int righe = int(dettagli.count("  ,Width="));
            QVERIFY2(righe > 0 && righe < 30, qPrintable(QString::number(righe)));
            QVERIFY(d.contains("Text=\xa8" "C001\xa8"));
            QVERIFY(!d.contains("Text=\xa8" "C300\xa8"));
            stampa(larga, f, [&](TTitStForm& t) {
                clic(t.RadioGroup1->Bottone(1));
                clic(t.OKBtn);
            });
        });
        QCOMPARE(larga.messaggi.texts(), kNessunMessaggio);
        QVERIFY(leggi(kbxTemp()).contains("Text=\xa8" "Descrizione\xa8"));
        for (const QString& riga : righeListino(m_cartella->lavoro()))
            QVERIFY(riga.size() <= 136);
    }
};

QTEST_MAIN(TestPrintCommand)
#include "tst_printcommand.moc"
