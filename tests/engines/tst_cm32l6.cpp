// The report library "CM32L6.DLL" loaded by name and driven through its calls as the program
// drives it, on definitions written by the program's own writers; the options dialog answered
// through the modal-dialog seam; the PDF files read back with pdftotext and pdfinfo.

#include "engines/cm32l6/cm32l6.h"
#include "engines/pages/FileAnteprima.h"
#include "engines/pages/RendererImmagine.h"
#include "output/report/DefinizioneReportLST.h"
#include "output/report/ScritturaDefinizione.h"
#include "platform/Dialogs.h"
#include "platform/Library.h"
#include "tests/support/MessageRecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QCheckBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QListWidget>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <functional>

namespace {

// The library and its entry points, resolved together when the object is built. Members are
// initialised in the order they are declared, so lib has to stay first: the pointers below it are
// resolved through it.
struct Libreria {
    lp::Library lib{QStringLiteral("CM32L6.DLL")};
// One name gives the member, its type and the exported symbol: LL_VOCE(LlPrint) becomes LlPrintFn
// LlPrint = lib.resolveAs<LlPrintFn>("LlPrint"). A new call therefore needs a matching ...Fn type
// in the library's header.
#define LL_VOCE(n) n##Fn n = lib.resolveAs<n##Fn>(#n)
    LL_VOCE(LlJobOpen);
    LL_VOCE(LlJobClose);
    LL_VOCE(LlSetDlgboxMode);
    LL_VOCE(LlSetOption);
    LL_VOCE(LlDefineVariableStart);
    LL_VOCE(LlDefineFieldStart);
    LL_VOCE(LlDefineVariableExtA);
    LL_VOCE(LlDefineFieldExtA);
    LL_VOCE(LlPrintWithBoxStartA);
    LL_VOCE(LlPrintSetOption);
    LL_VOCE(LlPrintOptionsDialogA);
    LL_VOCE(LlPrint);
    LL_VOCE(LlPrintFields);
    LL_VOCE(LlPrintFieldsEnd);
    LL_VOCE(LlPrintSetBoxTextA);
    LL_VOCE(LlPrintEnd);
    LL_VOCE(LlPreviewDisplayA);
    LL_VOCE(LlPreviewDeleteFilesA);
    LL_VOCE(LlDefineLayoutA);
#undef LL_VOCE
};

// A lot of the test list.
struct Lotto {
    int numero;
    QString contenitore;
    double peso;
};

// Two decimals after a comma and no thousands separator, the form in which the numeric fields are
// handed to the library: 2020.5 becomes "2020,50". QString::number ignores the locale, so the
// point is the one character to replace.
QString decimale(double v)
{
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// How the options dialog is answered: to a PDF file (orientation as proposed or forced), or
// cancelled.
struct Risposta {
    // Stays the first member: the tests write Risposta{path} and leave the rest at its defaults.
    QString pdf;            // empty: cancel
    int orizzontale = -1;   // -1 as proposed
    // Counted up by the modal driver each time the options dialog reaches it, so a test can tell a
    // dialog that was refused before showing (0) from one that was answered (1).
    int volte = 0;
    // Chooses the preview as destination instead of the PDF file; with this set, an empty pdf no
    // longer means cancel.
    bool anteprima = false;
    QString formato;        // the paper's name ("A3"); empty: as proposed
    QStringList formati;    // the papers offered
};

// Runs a command line tool and returns what it printed. A tool that does not start, runs past 60
// seconds or exits with an error gives an empty string, so the caller's checks on the text fail
// rather than the helper.
QString esegui(const QString& programma, const QStringList& argomenti)
{
    QProcess p;
    p.start(programma, argomenti);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The first page's size in points from pdfinfo: width and height.
QSizeF dimensionePagina(const QString& info)
{
    // "Page size: 841.89 x 595.28 pts" gives 841.89 by 595.28. Without a match the size is
    // QSizeF's invalid -1 by -1, which fails the tolerance checks of the tests.
    const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts")).match(info);
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

// Types the text into the box as keys, letters outside ASCII included.
void digita(QWidget* box, const QString& testo)
{
    for (const QChar c : testo) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            // keyClick takes a plain char, so a letter such as "è" is sent as a press and a
            // release that carry the text itself under an unknown key code.
            QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

QStringList pagineTesto(const QString& pdf)
{
    // pdftotext closes every page with a form feed, so two pages arrive as "A\fB\f" and split into
    // "A", "B" and an empty tail. That tail is dropped below, otherwise the page count would be
    // one too high. If the tool failed, the single empty piece is dropped too and the list is
    // empty.
    QStringList pagine = esegui(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                             .split(QLatin1Char('\f'));
    if (!pagine.isEmpty() && pagine.back().trimmed().isEmpty())
        pagine.removeLast();
    return pagine;
}

} // namespace

// Drives the library as a caller would, with one instance loaded for all the tests. Dialogs are
// not worked by hand: the driver installed in initTestCase answers them from m_risposta,
// m_designer and m_anteprima, so a test sets these first, then prints or opens the designer, then
// reads the results back from the PDF, the definition file or the counters. The temporary folder
// is shared as well, so the tests use file names of their own where a leftover would matter.
class TestCm32l6 : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<Libreria> m_ll;
    QTemporaryDir m_dir;
    // Read by the modal driver at the moment a dialog opens, and partly written by it (volte,
    // formati). Each test assigns a fresh value before printing, which also clears what the last
    // one left.
    Risposta m_risposta;
    // The driver that was installed before the tests, put back by cleanupTestCase.
    lp::ModalDriver m_precedente;
    // Set by a test to a lambda that captures its locals by reference, so it has to be cleared
    // before those go out of scope. While it is empty the designer is answered with a rejection.
    std::function<int(QDialog&)> m_designer;   // works the designer when it opens
    std::function<int(QDialog&)> m_anteprima;  // works the preview when it opens
    // This and the next two are set back at the start of stampaAvanzata and describe the last
    // print alone.
    int m_ripetizioni = 0;     // -998 results seen
    QList<int> m_ripetute;     // the rows that did not fit
    int m_erroriStampa = 0;    // LlPrint results other than LL_OK

    QString percorso(const QString& nome) const { return m_dir.filePath(nome); }

    // Writes a definition with three columns under the same name, KBXTemp.lst, at every call. The
    // column names have to be the ones campi() defines: a definition that refers to a field the
    // print has not defined is refused at the start. The preview of this definition is the file
    // KBXTemp.ll beside it.
    QString scriviAvanzata(bool orizzontale, bool numeraPagine = true)
    {
        lp::DatiReportLST dati;
        dati.colonne = {
            lp::ColonnaStampa{QStringLiteral("NUMERO"), {}, lp::FieldKind::Integer, 0, 8, true, 0},
            lp::ColonnaStampa{QStringLiteral("CONTENITORE"), {}, lp::FieldKind::String, 20, 20, true, 0},
            lp::ColonnaStampa{QStringLiteral("PESO"), {}, lp::FieldKind::Float, 0, 12, true, 11},
        };
        lp::OpzioniReportLST opzioni;
        opzioni.orizzontale = orizzontale;
        opzioni.numeraPagine = numeraPagine;
        lp::StatoReportQuery stato;
        const QString file = percorso(QStringLiteral("KBXTemp.lst"));
        lp::CreaFileLSTAvanzato(file, dati, opzioni, stato);
        return file;
    }

    // The values for the page header and footer. They are defined once before the start and again
    // before each further page is opened.
    void variabili(int job)
    {
        m_ll->LlDefineVariableExtA(job, "NumeraPagine", "Si", LL_TEXT, nullptr);
        m_ll->LlDefineVariableExtA(job, "Titolo", "Lotti in arrivo", LL_TEXT, nullptr);
        m_ll->LlDefineVariableExtA(job, "Note", "Note della stampa", LL_TEXT, nullptr);
    }

    // Defines one row. With a null lotto it is the totals row: the lot's own fields are emptied,
    // TipoRiga becomes "TOTALI" and only Totale.PESO has a value of weight. The total is passed
    // with the detail rows too, as the running sum so far.
    void campi(int job, const Lotto* lotto, double totale)
    {
        const QByteArray numero = lotto ? QByteArray::number(lotto->numero) : QByteArray();
        const QByteArray contenitore = lotto ? lotto->contenitore.toUtf8() : QByteArray();
        const QByteArray peso = lotto ? decimale(lotto->peso).toUtf8() : QByteArray();
        m_ll->LlDefineFieldExtA(job, "NUMERO", numero.constData(), LL_NUMBER, nullptr);
        m_ll->LlDefineFieldExtA(job, "CONTENITORE", contenitore.constData(), LL_TEXT, nullptr);
        m_ll->LlDefineFieldExtA(job, "PESO", peso.constData(), LL_NUMBER, nullptr);
        m_ll->LlDefineFieldExtA(job, "TipoRiga", lotto ? "DETTAGLI" : "TOTALI", LL_TEXT, nullptr);
        // The temporary byte array lives until the call returns, so its pointer is valid for the
        // call but could not be kept in a variable.
        m_ll->LlDefineFieldExtA(job, "Totale.PESO", decimale(totale).toUtf8().constData(), LL_NUMBER, nullptr);
    }

    // Prints the row whose fields are defined now, opening as many pages as it takes.
    // LL_WRN_REPEAT_DATA means the row did not fit and has not been printed, so a page is opened
    // and the same fields are sent again by the loop's condition. Any other result, an error
    // included, ends the loop.
    void righeFinoAllaPagina(int job, int riga)
    {
        while (m_ll->LlPrintFields(job) == LL_WRN_REPEAT_DATA) {
            ++m_ripetizioni;
            // The index of the row that opens the next page; the totals row counts as one past the
            // last lot.
            m_ripetute << riga;
            variabili(job);
            if (m_ll->LlPrint(job) != LL_OK)
                ++m_erroriStampa;
        }
    }

    // The advanced print as the program runs it; the results of the start and of the dialog.
    // campiRiga, when given, defines the fields of row n (-1: the totals row) in place of the lots'.
    std::pair<int, int> stampaAvanzata(const QString& file, const QList<Lotto>& lotti, int opzioni = LL_PRINT_PREVIEW,
                                       bool cancellaAnteprima = true, std::function<void(int, int)> campiRiga = nullptr)
    {
        m_ripetizioni = 0;
        m_erroriStampa = 0;
        m_ripetute.clear();
        const int job = m_ll->LlJobOpen(CMBTLANG_DEFAULT);
        m_ll->LlSetDlgboxMode(10);
        m_ll->LlSetOption(job, LL_OPTION_MULTIPLE_TABLELINES, 1);
        m_ll->LlDefineVariableStart(job);
        m_ll->LlDefineFieldStart(job);
        variabili(job);
        double totale = 0;
        // Both kinds of definition go through here. campiRiga receives the row number, or -1 for
        // the totals row, and no running total: a test that uses it has to provide its own totals
        // fields.
        auto definisci = [&](const Lotto* lotto, int n, double t) {
            if (campiRiga)
                campiRiga(job, lotto ? n : -1);
            else
                campi(job, lotto, t);
        };
        // The fields must exist before the start, because the definition is checked against them
        // there. The first lot serves as the sample and is defined again in the loop; with no lots
        // the totals row takes its place, since front() needs a list that is not empty.
        definisci(lotti.isEmpty() ? nullptr : &lotti.front(), 0, 0);
        const QByteArray nome = file.toUtf8();
        // The result is not acted on here. The dialog is still asked for, so that a test can check
        // that after a failed start it is refused without being shown.
        const int avvio = m_ll->LlPrintWithBoxStartA(job, LL_PROJECT_LIST, nome.constData(), opzioni,
                                                     LL_BOXTYPE_PROGRESS, 0, "Stampa in corso...");
        m_ll->LlPrintSetOption(job, LL_PRNOPT_COPIES, LL_COPIES_DEFAULT);
        const int dialogo = m_ll->LlPrintOptionsDialogA(job, 0, "Configurazione parametri di stampa");
        // After a cancelled or refused dialog nothing more is sent but the closing of the job.
        if (dialogo == LL_OK) {
            // Opens page 1. The other pages are opened in righeFinoAllaPagina, so a print has
            // m_ripetizioni + 1 pages.
            m_ll->LlPrint(job);
            for (int n = 0; n < lotti.size(); ++n) {
                // Percent done, counted after this row: with 130 lots the first gives 0.77,
                // rounded to 1, and the last gives 100.
                m_ll->LlPrintSetBoxTextA(job, "Preparazione alla stampa in corso...",
                                         int(std::lround((n + 1) * 100.0 / lotti.size())));
                // Added before the fields are defined, so the running total includes the row it is
                // printed with.
                totale += lotti[n].peso;
                definisci(&lotti[n], n, totale);
                righeFinoAllaPagina(job, n);
            }
            definisci(nullptr, -1, totale);
            // The totals row may itself fall on a new page. It is given the index lotti.size(),
            // which is no lot, so whoever reads m_ripetute has to check the bound before using it.
            righeFinoAllaPagina(job, int(lotti.size()));
            // The end of the table can also ask for another go; these repeats are not counted in
            // m_ripetizioni.
            while (m_ll->LlPrintFieldsEnd(job) == LL_WRN_REPEAT_DATA) {
            }
            m_ll->LlPrintEnd(job, 0);
            // Asked for whenever the print was started as a preview, even if the dialog then sent
            // it to a PDF file. The preview must be shown before its files are deleted.
            if (opzioni == LL_PRINT_PREVIEW) {
                m_ll->LlPreviewDisplayA(job, nome.constData(), "", 0);
                if (cancellaAnteprima)
                    m_ll->LlPreviewDeleteFilesA(job, nome.constData(), "");
            }
        }
        m_ll->LlJobClose(job);
        return {avvio, dialogo};
    }

    // The names are padded to four digits so that none is part of another ("LOTTO-0001" is not
    // found in "LOTTO-0010"), which lets the tests count each one as a substring. The weights
    // reach the thousands so that the printed separator is seen: lot 2 weighs 20.5 + 2000 =
    // 2020.50, lot 3 weighs 30.75 + 3000 = 3030.75.
    static QList<Lotto> lotti(int quanti)
    {
        QList<Lotto> l;
        for (int i = 1; i <= quanti; ++i)
            l.push_back({i, QStringLiteral("LOTTO-%1").arg(i, 4, 10, QLatin1Char('0')), i * 10.25 + (i % 7) * 1000});
        return l;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The files written are kept for a look when asked.
        if (qEnvironmentVariableIsSet("CM32L6_TEST_KEEP")) {
            m_dir.setAutoRemove(false);
            qInfo("%s", qPrintable(m_dir.path()));
        }
        m_ll = std::make_unique<Libreria>();
        QVERIFY2(m_ll->lib.isLoaded(), qPrintable(m_ll->lib.errorString()));
        QVERIFY(m_ll->LlJobOpen && m_ll->LlDefineLayoutA && m_ll->LlPreviewDeleteFilesA);
        // Called in place of showing a modal dialog; the number returned is the dialog's result.
        // The dialog is recognised by its object name. The designer and the preview go to the
        // test's handler if there is one, otherwise they fall through to the next check and are
        // rejected, so a forgotten handler cannot leave the run waiting.
        m_precedente = lp::setModalDriver([this](QDialog& d) {
            if (d.objectName() == QLatin1String("DesignerLista") && m_designer)
                return m_designer(d);
            if (d.objectName() == QLatin1String("DialogoAnteprima") && m_anteprima)
                return m_anteprima(d);
            if (d.objectName() != QLatin1String("DialogoOpzioniStampa"))
                return int(QDialog::Rejected);
            // Counted before the title is checked: a dialog with another title still counts as
            // shown, but is rejected.
            ++m_risposta.volte;
            if (d.windowTitle() != QLatin1String("Configurazione parametri di stampa"))
                return int(QDialog::Rejected);
            if (m_risposta.pdf.isEmpty() && !m_risposta.anteprima)
                return int(QDialog::Rejected);
            auto* combo = d.findChild<QComboBox*>(QStringLiteral("ComboDestinazione"));
            // The first entry is the preview and the second the PDF file; the order of the combo
            // box matters here.
            combo->setCurrentIndex(m_risposta.anteprima ? 0 : 1);
            d.findChild<QLineEdit*>(QStringLiteral("EditFilePdf"))->setText(m_risposta.pdf);
            if (m_risposta.orizzontale >= 0)
                d.findChild<QRadioButton*>(m_risposta.orizzontale ? QStringLiteral("RadioOrizzontale")
                                                                   : QStringLiteral("RadioVerticale"))
                    ->setChecked(true);
            auto* formati = d.findChild<QComboBox*>(QStringLiteral("ComboFormato"));
            m_risposta.formati.clear();
            // The papers are recorded even when none is to be chosen, as formatoCarta checks the
            // list afterwards. A dialog without this box leaves the list empty, and a paper asked
            // for is then rejected below before the box is used.
            for (int i = 0; formati && i < formati->count(); ++i)
                m_risposta.formati << formati->itemText(i);
            if (!m_risposta.formato.isEmpty()) {
                // The entries carry their size, so the name alone is not enough: "A3" has to match
                // "A3 (297 x 420 mm)". indexOf wants the whole entry to match, which keeps a name
                // from being found inside a longer one.
                const int i = m_risposta.formati.indexOf(QRegularExpression(QRegularExpression::escape(m_risposta.formato) + QStringLiteral(" \\(.*")));
                if (i < 0)
                    return int(QDialog::Rejected);
                formati->setCurrentIndex(i);
            }
            return int(QDialog::Accepted);
        });
    }
    // The installed driver captures this object, so it must not outlive the tests.
    void cleanupTestCase() { lp::setModalDriver(m_precedente); }

    // The lot list in landscape: the header on every page, each row once, the pages numbered,
    // the totals row with the sum of the totalled column.
    void elencoLottiAvanzato()
    {
        const QString file = scriviAvanzata(true);
        const QList<Lotto> l = lotti(130);
        m_risposta = Risposta{percorso(QStringLiteral("lotti.pdf"))};
        const auto [avvio, dialogo] = stampaAvanzata(file, l);
        QCOMPARE(avvio, LL_OK);
        QCOMPARE(dialogo, LL_OK);
        QCOMPARE(m_risposta.volte, 1);
        const QString info = esegui(QStringLiteral("pdfinfo"), {m_risposta.pdf});
        const QSizeF foglio = dimensionePagina(info);   // 296.3 x 210 mm
        // Points are millimetres / 25.4 * 72: 296.3 mm gives 839.9 and 210 mm gives 595.3, within
        // the 3 points allowed.
        QVERIFY2(std::abs(foglio.width() - 840) < 3 && std::abs(foglio.height() - 595) < 3, qPrintable(info));
        const QStringList pagine = pagineTesto(m_risposta.pdf);
        // At least three pages, so that there is one in the middle, neither first nor last.
        QVERIFY2(pagine.size() >= 3, qPrintable(QString::number(pagine.size())));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\n").arg(pagine.size()))));
        // Each repeated row opened exactly one page, and page 1 was opened without a repeat.
        QCOMPARE(m_ripetizioni, pagine.size() - 1);
        QCOMPARE(m_erroriStampa, 0);
        for (int p = 0; p < pagine.size(); ++p) {
            QVERIFY2(pagine[p].contains(QRegularExpression(QStringLiteral("NUMERO\\s+CONTENITORE\\s+PESO"))), qPrintable(pagine[p]));
            // The number has to be followed by a line end or by the end of the page; a plain
            // search for "Pagina n° 1" would also accept page 10.
            QVERIFY2(pagine[p].contains(QStringLiteral("Pagina n° %1\n").arg(p + 1))
                         || pagine[p].trimmed().endsWith(QStringLiteral("Pagina n° %1").arg(p + 1)),
                     qPrintable(pagine[p]));
            QVERIFY(pagine[p].contains(QStringLiteral("Lotti in arrivo")));
            QVERIFY(pagine[p].contains(QStringLiteral("Note della stampa")));
        }
        const QString tutto = pagine.join(QLatin1Char('\f'));
        for (const Lotto& lotto : l)
            QCOMPARE(tutto.count(lotto.contenitore), 1);
        // Rows in order, and the row that did not fit opens the next page.
        int dove = -1;
        for (const Lotto& lotto : l) {
            const int qui = tutto.indexOf(lotto.contenitore);
            QVERIFY(qui > dove);
            dove = qui;
        }
        // Repeat i closes page i + 1 and opens the next, which is pagine[i + 1] counting from
        // zero. The loop stops at the totals row, whose index is l.size() and names no lot.
        for (int i = 0; i < m_ripetute.size() && m_ripetute[i] < l.size(); ++i) {
            const QString& successiva = pagine[i + 1];
            const QString primo = l[m_ripetute[i]].contenitore;
            QVERIFY2(successiva.contains(primo), qPrintable(primo));
            QVERIFY(!pagine[i].contains(primo));
        }
        // Summed here from the lots, not taken from the print. For 130 lots it is 87,278.75 from
        // the i * 10.25 part plus 388,000 from the thousands, printed as "475.278,75".
        double somma = 0;
        for (const Lotto& lotto : l)
            somma += lotto.peso;
        QVERIFY(somma > 1000);
        const QString atteso = QLocale(QLocale::Italian).toString(somma, 'f', 2);
        QVERIFY2(pagine.back().contains(atteso), qPrintable(atteso + QLatin1Char('\n') + pagine.back()));
        // Once in the whole document: the running totals sent with the detail rows must not show
        // up.
        QCOMPARE(tutto.count(atteso), 1);
        // A row's weight printed with its picture.
        QVERIFY(tutto.contains(QLocale(QLocale::Italian).toString(l[5].peso, 'f', 2)));
    }

    // No rows, with totals: the only row is the totals row, all zeros.
    void zeroRigheConTotali()
    {
        const QString file = scriviAvanzata(false);
        m_risposta = Risposta{percorso(QStringLiteral("zero.pdf"))};
        const auto [avvio, dialogo] = stampaAvanzata(file, {});
        QCOMPARE(avvio, LL_OK);
        QCOMPARE(dialogo, LL_OK);
        const QStringList pagine = pagineTesto(m_risposta.pdf);
        QCOMPARE(pagine.size(), 1);
        QVERIFY2(pagine[0].contains(QRegularExpression(QStringLiteral("NUMERO\\s+CONTENITORE\\s+PESO"))), qPrintable(pagine[0]));
        // The empty number and weight of the totals row print no zeros of their own, so the one
        // "0,00" is the total.
        QCOMPARE(pagine[0].count(QStringLiteral("0,00")), 1);
        QVERIFY(!pagine[0].contains(QStringLiteral("LOTTO")));
        const QString info = esegui(QStringLiteral("pdfinfo"), {m_risposta.pdf});
        const QSizeF foglio = dimensionePagina(info);
        // The sides are the other way round from the landscape test: 595 wide and 840 high.
        QVERIFY2(std::abs(foglio.width() - 595) < 3 && std::abs(foglio.height() - 840) < 3, qPrintable(info));
    }

    // The simple kind: the ready-made lines of each listing page on its own page, in order.
    void elencoTestoSemplice()
    {
        lp::StatoReportQuery stato;
        const QString file = percorso(QStringLiteral("Semplice.lst"));
        lp::FontStampa font;
        font.nome = QStringLiteral("Courier New");
        font.dimensione = 9;
        lp::CreaFileLSTStandard(file, font, stato);
        m_risposta = Risposta{percorso(QStringLiteral("testo.pdf"))};
        // Forty lines have to fit on one page in the 9 point font chosen above, as the loop below
        // accepts no request to repeat a row.
        const int pagine = 3, righe = 40;
        const int job = m_ll->LlJobOpen(CMBTLANG_DEFAULT);
        m_ll->LlSetOption(job, LL_OPTION_MULTIPLE_TABLELINES, 1);
        m_ll->LlDefineVariableStart(job);
        m_ll->LlDefineFieldStart(job);
        // The page number is defined twice: here as a variable, which belongs to the page, and in
        // riga() as a field, which belongs to the row.
        auto pagina = [&](int p) {
            m_ll->LlDefineVariableExtA(job, "NumeroPagina", QByteArray::number(p).constData(), LL_NUMBER, nullptr);
        };
        // The text carries its row, its page and two accented letters, so that the PDF shows the
        // order, the page and the encoding at once. The row is padded to three digits: "Riga 007
        // della pagina 2 àè".
        auto riga = [&](int p, int r) {
            m_ll->LlDefineFieldExtA(job, "NumeroPagina", QByteArray::number(p).constData(), LL_NUMBER, nullptr);
            m_ll->LlDefineFieldExtA(job, "NumeroRiga", QByteArray::number(r).constData(), LL_NUMBER, nullptr);
            m_ll->LlDefineFieldExtA(job, "TipoRiga", "D", LL_TEXT, nullptr);
            m_ll->LlDefineFieldExtA(job, "Descrizione",
                                    QStringLiteral("Riga %1 della pagina %2 àè").arg(r, 3, 10, QLatin1Char('0')).arg(p).toUtf8().constData(),
                                    LL_TEXT, nullptr);
        };
        // A sample page and row, so that the names the definition uses are known when the print
        // starts.
        pagina(1);
        riga(1, 1);
        QCOMPARE(m_ll->LlPrintWithBoxStartA(job, LL_PROJECT_LIST, file.toUtf8().constData(), LL_PRINT_PREVIEW,
                                            LL_BOXTYPE_PROGRESS, 0, "Stampa in corso..."),
                 LL_OK);
        m_ll->LlPrintSetOption(job, LL_PRNOPT_COPIES, LL_COPIES_DEFAULT);
        QCOMPARE(m_ll->LlPrintOptionsDialogA(job, 0, "Configurazione parametri di stampa"), LL_OK);
        for (int p = 1; p <= pagine; ++p) {
            pagina(p);
            // Here the caller decides where a page begins, unlike in stampaAvanzata, where a new
            // page follows from a row that did not fit. Every call must therefore give LL_OK, and
            // a repeat would be a failure.
            QCOMPARE(m_ll->LlPrint(job), LL_OK);
            for (int r = 1; r <= righe; ++r) {
                m_ll->LlPrintSetBoxTextA(job, "Stampa in corso...", 50);
                riga(p, r);
                QCOMPARE(m_ll->LlPrintFields(job), LL_OK);
            }
        }
        QCOMPARE(m_ll->LlPrintFieldsEnd(job), LL_OK);
        QCOMPARE(m_ll->LlPrintEnd(job, 0), LL_OK);
        m_ll->LlJobClose(job);
        const QStringList testo = pagineTesto(m_risposta.pdf);
        QCOMPARE(testo.size(), pagine);
        for (int p = 1; p <= pagine; ++p) {
            int dove = -1;
            for (int r = 1; r <= righe; ++r) {
                const QString t = QStringLiteral("Riga %1 della pagina %2 àè").arg(r, 3, 10, QLatin1Char('0')).arg(p);
                const int qui = testo[p - 1].indexOf(t);
                // dove starts at -1 and indexOf gives -1 for a text that is missing, so the one
                // comparison catches both a missing line and one out of order, the first line
                // included.
                QVERIFY2(qui > dove, qPrintable(t));
                dove = qui;
            }
        }
    }

    // A missing file gives -22, a file that is no definition (or names what is not defined)
    // another negative value; the options dialog then refuses without showing, nothing prints.
    void definizioniMancantiENonValide()
    {
        QFile rotto(percorso(QStringLiteral("rotto.lst")));
        QVERIFY(rotto.open(QIODevice::WriteOnly));
        // A size that is not a number: the file can be read, but it does not describe a layout.
        rotto.write("[Layout]\r\n xSize=x\r\n");
        rotto.close();
        // The advanced file with a totals field the print does not define.
        lp::DatiReportLST dati;
        // campi() never defines ALTRO nor its total, so the file is well formed and fails only
        // against the fields of this print.
        dati.colonne = {lp::ColonnaStampa{QStringLiteral("ALTRO"), {}, lp::FieldKind::Float, 0, 12, true, 11}};
        lp::StatoReportQuery stato;
        const QString estraneo = percorso(QStringLiteral("estraneo.lst"));
        lp::CreaFileLSTAvanzato(estraneo, dati, lp::OpzioniReportLST{}, stato);
        // The last case gives the path of a folder; it exists, but counts as a file that was not
        // found.
        const struct {
            QString file;
            int atteso;
        } casi[] = {{percorso(QStringLiteral("manca.lst")), LL_ERR_FILE_NOT_FOUND},
                    {rotto.fileName(), LL_ERR_BAD_DEFINITION},
                    {estraneo, LL_ERR_BAD_DEFINITION},
                    {m_dir.path(), LL_ERR_FILE_NOT_FOUND}};
        for (const auto& caso : casi) {
            m_risposta = Risposta{percorso(QStringLiteral("mai.pdf"))};
            const auto [avvio, dialogo] = stampaAvanzata(caso.file, lotti(3));
            QCOMPARE(avvio, caso.atteso);
            QVERIFY(dialogo != LL_OK);
            // Zero means that the driver never saw the options dialog: the refusal came from the
            // library, not from the answer prepared here.
            QCOMPARE(m_risposta.volte, 0);
            QVERIFY(!QFile::exists(m_risposta.pdf));
        }
    }

    // Cancelling the options dialog prints nothing: no PDF, no preview.
    void opzioniAnnullate()
    {
        const QString file = scriviAvanzata(false);
        // With neither a PDF nor the preview asked for, the driver cancels.
        m_risposta = Risposta{};
        // The calls are made one by one, because stampaAvanzata stops after a cancelled dialog and
        // this test needs to see what the printing calls answer after it.
        const int job = m_ll->LlJobOpen(CMBTLANG_DEFAULT);
        variabili(job);
        const Lotto lotto{1, QStringLiteral("X"), 1};
        campi(job, &lotto, 0);
        QCOMPARE(m_ll->LlPrintWithBoxStartA(job, LL_PROJECT_LIST, file.toUtf8().constData(), LL_PRINT_PREVIEW,
                                            LL_BOXTYPE_PROGRESS, 0, "Stampa in corso..."),
                 LL_OK);
        QCOMPARE(m_ll->LlPrintOptionsDialogA(job, 0, "Configurazione parametri di stampa"), LL_ERR_USER_ABORTED);
        QCOMPARE(m_risposta.volte, 1);
        // After the cancel the job still exists, but page and row calls are refused with a
        // negative result instead of printing.
        QVERIFY(m_ll->LlPrint(job) < 0);
        QVERIFY(m_ll->LlPrintFields(job) < 0);
        m_ll->LlPrintEnd(job, 0);
        QCOMPARE(m_ll->LlPreviewDisplayA(job, file.toUtf8().constData(), "", 0), LL_ERR_FILE_NOT_FOUND);
        m_ll->LlJobClose(job);
        // The folder is shared by all the tests, so this also requires that the earlier ones have
        // left no preview file behind.
        QVERIFY(QDir(m_dir.path()).entryList({QStringLiteral("*.ll")}).isEmpty());
        QVERIFY(!QApplication::topLevelWidgets().contains(nullptr));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("AnteprimaLista") || !w->isVisible());
        // Unknown jobs are refused.
        QCOMPARE(m_ll->LlPrint(job), LL_ERR_BAD_JOB);
        // Zero is refused like the number of the job closed above.
        QCOMPARE(m_ll->LlPrintFields(0), LL_ERR_BAD_JOB);
    }

    // The preview: the same pages in the library's modal window, browsed page by page and closed;
    // the preview file goes when the program deletes it afterwards. Page 1 matches the golden
    // image within a small tolerance.
    void anteprima()
    {
        const QString file = scriviAvanzata(false);
        m_risposta = Risposta{};
        m_risposta.anteprima = true;
        const QList<Lotto> l = lotti(70);
        // The preview file has the name and folder of the definition, with the extension ".ll".
        const QString fileAnteprima = percorso(QStringLiteral("KBXTemp.ll"));
        std::optional<pagine::Documento> documento;
        QStringList etichette;
        // Works the window as a user would: next page, previous page, close. The label is read
        // after each step, which should give "Pagina 1", "Pagina 2" and "Pagina 1" again. The
        // document has to be read in here, because stampaAvanzata deletes the file as soon as the
        // preview returns.
        m_anteprima = [&](QDialog& d) {
            // The preview file exists while the window shows.
            documento = pagine::FileAnteprima::leggi(fileAnteprima);
            d.show();
            auto* etichetta = d.findChild<QLabel*>(QStringLiteral("LabelPagina"));
            etichette << etichetta->text();
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonPaginaSuccessiva")), Qt::LeftButton);
            etichette << etichetta->text();
            if (qEnvironmentVariableIsSet("CM32L6_TEST_KEEP"))
                d.grab().save(percorso(QStringLiteral("anteprima.png")));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonPaginaPrecedente")), Qt::LeftButton);
            etichette << etichetta->text();
            // "Chiudi" ends the preview.
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonChiudi")), Qt::LeftButton);
            return d.result();
        };
        const auto [avvio, dialogo] = stampaAvanzata(file, l);
        // The handler refers to locals of this test and must be gone before they are.
        m_anteprima = nullptr;
        QCOMPARE(avvio, LL_OK);
        QCOMPARE(dialogo, LL_OK);
        QVERIFY(documento);
        // The pages kept in the preview file are the ones the print opened: the first and one for
        // each repeat.
        QCOMPARE(int(documento->pagine.size()), m_ripetizioni + 1);
        QVERIFY(documento->pagine.size() >= 2);
        const int n = int(documento->pagine.size());
        QCOMPARE(etichette, (QStringList{QStringLiteral("Pagina 1 di %1").arg(n), QStringLiteral("Pagina 2 di %1").arg(n),
                                         QStringLiteral("Pagina 1 di %1").arg(n)}));
        // The program deletes the preview files once the preview is closed.
        QVERIFY(!QFile::exists(fileAnteprima));

        const QImage pagina = pagine::RendererImmagine::immagine(documento->pagine.front(), 40).convertToFormat(QImage::Format_RGB32);
        const QString golden = QStringLiteral(GOLDEN_FOLDER "/cm32l6_lotti_p1.png");
        // With this variable set the current page becomes the new golden image, and the comparison
        // below then reads back what was just written.
        if (qEnvironmentVariableIsSet("CM32L6_WRITE_GOLDEN"))
            QVERIFY(pagina.save(golden));
        const QImage atteso = QImage(golden).convertToFormat(QImage::Format_RGB32);
        // The sizes are compared first; the loop reads both images at the same coordinates and
        // would otherwise leave the smaller one.
        QCOMPARE(pagina.size(), atteso.size());
        // The sum of the grey differences, later divided by the number of pixels. The mean must
        // stay below 2 levels out of 255, which forgives small differences in the smoothing of
        // letters but not a missing block of text.
        qint64 differenza = 0;
        for (int y = 0; y < pagina.height(); ++y)
            for (int x = 0; x < pagina.width(); ++x) {
                const QRgb a = pagina.pixel(x, y), b = atteso.pixel(x, y);
                differenza += std::abs(qGray(a) - qGray(b));
            }
        const double media = double(differenza) / (pagina.width() * pagina.height());
        QVERIFY2(media < 2.0, qPrintable(QString::number(media)));
    }

    // The designer on the generated definition: a column moved up, the title's font made
    // larger and bold, saved; the file keeps its other lines, and the next print shows both.
    void designer()
    {
        const QString file = scriviAvanzata(false);
        QFile letto(file);
        QVERIFY(letto.open(QIODevice::ReadOnly));
        // Split at the line feed, so each line keeps its carriage return and a changed line ending
        // would count as a changed line.
        const QList<QByteArray> prima = letto.readAll().split('\n');
        letto.close();
        const int job = m_ll->LlJobOpen(CMBTLANG_DEFAULT);
        m_ll->LlDefineVariableStart(job);
        variabili(job);
        m_ll->LlDefineFieldStart(job);
        // The designer needs a defined row as the print does: the field names come from the job,
        // with these values as the sample.
        const Lotto esempio{7, QStringLiteral("ESEMPIO"), 12.5};
        campi(job, &esempio, 12.5);
        bool anteprimaVista = false;
        m_designer = [&](QDialog& d) {
            auto* colonne = d.findChild<QTableWidget*>(QStringLiteral("TabellaColonne"));
            // A rejection here makes the LL_OK check on LlDefineLayoutA fail, which is how the
            // handler reports a designer that did not show the three columns.
            if (!colonne || colonne->rowCount() != 3)
                return int(QDialog::Rejected);
            auto* anteprima = d.findChild<QLabel*>(QStringLiteral("AnteprimaPagina"));
            anteprimaVista = anteprima && !anteprima->pixmap().isNull();
            // Selects the third column, PESO; one step up puts it before CONTENITORE, giving
            // NUMERO, PESO, CONTENITORE.
            colonne->setCurrentCell(2, 1);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonSu")), Qt::LeftButton);
            auto* testi = d.findChild<QListWidget*>(QStringLiteral("ListaTesti"));
            for (int i = 0; i < testi->count(); ++i)
                if (testi->item(i)->text() == QLatin1String("Titolo"))
                    testi->setCurrentRow(i);
            d.findChild<QSpinBox*>(QStringLiteral("SpinPunti"))->setValue(20);
            d.findChild<QCheckBox*>(QStringLiteral("CheckGrassetto"))->setChecked(true);
            if (qEnvironmentVariableIsSet("CM32L6_TEST_KEEP")) {
                d.show();
                d.grab().save(percorso(QStringLiteral("designer.png")));
            }
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonSalva")), Qt::LeftButton);
            return d.result();
        };
        QCOMPARE(m_ll->LlDefineLayoutA(job, 0, "Design Lists", LL_PROJECT_LIST, file.toUtf8().constData()), LL_OK);
        m_designer = nullptr;
        m_ll->LlJobClose(job);
        QVERIFY(anteprimaVista);

        QVERIFY(letto.open(QIODevice::ReadOnly));
        const QByteArray salvato = letto.readAll();
        letto.close();
        const QList<QByteArray> dopo = salvato.split('\n');
        QCOMPARE(dopo.size(), prima.size() + 1);   // the title's font line
        QVERIFY(salvato.contains(" Font={(0,0,0),20,-16,0,0,0,700,0,0,0,0,0,0,0,0,Arial}\r\n"));
        int cambiate = 0;
        // Walks both versions side by side. When the new font line turns up in the saved file,
        // only j moves past it, so the lines after it are again compared with their own
        // counterparts.
        for (int i = 0, j = 0; i < prima.size() && j < dopo.size(); ++i, ++j) {
            if (dopo[j].startsWith(" Font={(0,0,0),20,")) {
                ++j;
            }
            if (prima[i] != dopo[j]) {
                ++cambiate;
                qInfo("%s\n%s", prima[i].constData(), dopo[j].constData());
            }
        }
        // Moving one column exchanges two neighbouring lines in a block, and each of the two then
        // differs from the old line in its place: 2 lines in 3 blocks give 6.
        QCOMPARE(cambiate, 6);   // two cells of each of the three blocks

        m_risposta = Risposta{percorso(QStringLiteral("designer.pdf"))};
        const auto [avvio, dialogo] = stampaAvanzata(file, lotti(5));
        QCOMPARE(avvio, LL_OK);
        QCOMPARE(dialogo, LL_OK);
        const QStringList pagine = pagineTesto(m_risposta.pdf);
        QVERIFY2(pagine[0].contains(QRegularExpression(QStringLiteral("NUMERO\\s+PESO\\s+CONTENITORE"))), qPrintable(pagine[0]));
        // Lot 3 in the new column order: 3 * 10.25 + 3 * 1000 = 3030.75, printed before the
        // container.
        QVERIFY(pagine[0].contains(QRegularExpression(QStringLiteral("3\\s+3.030,75\\s+LOTTO-0003"))));
        // The title's words are 20 points high now.
        const QString riquadri = esegui(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), m_risposta.pdf, QStringLiteral("-")});
        // With -bbox pdftotext gives the box of each word. The height of "Lotti", from the title
        // "Lotti in arrivo", is yMax - yMin; more than 18 points is asked for, as the box need not
        // be exactly 20.
        const auto m = QRegularExpression(QStringLiteral("yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" yMax=\"([\\d.]+)\">Lotti<")).match(riquadri);
        QVERIFY2(m.hasMatch(), qPrintable(riquadri.left(2000)));
        QVERIFY2(m.captured(2).toDouble() - m.captured(1).toDouble() > 18, qPrintable(m.captured(0)));
    }

    // A definition written by hand, with sections and keys this library does not know, prints.
    void definizioneScrittaAMano()
    {
        const QString file = percorso(QStringLiteral("mano.lst"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The quote declared as 168 is the byte 0xA8 that encloses the texts below. In one place
        // the literal is split after \xA8, because the C of CONTENITORE is a hexadecimal digit and
        // would be read as part of the escape.
        f.write("[Description]\r\n TextQuote.Start=168\r\n TextQuote.End=168\r\n[Extra]\r\n Qualcosa=1\r\n"
                "[Layout]\r\n xSize=210000\r\n ySize=297000\r\n Nuova=TRUE\r\n"
                "[Object]\r\n ObjectName=Intestazione\r\n Rect=(10000,5000,200000,12000)\r\n Ignota=(1,2)\r\n"
                " [Lines]\r\n  {\r\n  ,OptimSpaces=TRUE,Text=\xA8\"Elenco di \"+Upper$(Titolo)\xA8\r\n  }\r\n"
                "[Object]\r\n ObjectName=Elenco\r\n Rect=(10000,20000,200000,280000)\r\n"
                " [Sconosciuta]\r\n  {\r\n  x=1\r\n  }\r\n"
                " [Columns]\r\n  {\r\n  ,Width=30000,Align=2,Nuovo=3,Text=\xA8NUMERO\xA8\r\n"
                "  ,Width=60000,Text=\xA8" "CONTENITORE+\" kg \"+Fstr$(PESO,\"---,---,--&.##\",1)\xA8\r\n"
                "  LCondition=TipoRiga='DETTAGLI'\r\n  Strano\r\n  }\r\n");
        f.close();
        m_risposta = Risposta{percorso(QStringLiteral("mano.pdf"))};
        const auto [avvio, dialogo] = stampaAvanzata(file, lotti(3));
        QCOMPARE(avvio, LL_OK);
        QCOMPARE(dialogo, LL_OK);
        const QStringList pagine = pagineTesto(m_risposta.pdf);
        QCOMPARE(pagine.size(), 1);
        // Upper$ was applied to the variable Titolo, "Lotti in arrivo", while the constant text
        // before it keeps its case.
        QVERIFY2(pagine[0].contains(QStringLiteral("Elenco di LOTTI IN ARRIVO")), qPrintable(pagine[0]));
        // Lot 2 weighs 2 * 10.25 + 2000 = 2020.5. The container, the constant and the formatted
        // number are joined in one cell.
        QVERIFY2(pagine[0].contains(QStringLiteral("LOTTO-0002 kg 2.020,50")), qPrintable(pagine[0]));
    }

    // A PDF file that cannot be written: the user is told, the print stops, nothing is left.
    void pdfNonScrivibile()
    {
        const QString file = scriviAvanzata(false);
        // Collects the messages shown while it exists; it has to be in place before the print
        // starts.
        lptest::MessageRecorder messaggi;
        m_risposta = Risposta{percorso(QStringLiteral("manca/cartella/lotti.pdf"))};
        const auto [avvio, dialogo] = stampaAvanzata(file, lotti(200));
        // The start and the dialog succeed, since the file is not written until later. The failure
        // shows in the message and in the missing file, not in these two results.
        QCOMPARE(avvio, LL_OK);
        QCOMPARE(dialogo, LL_OK);
        // One message for the whole print, although the caller goes on sending its 200 rows.
        QCOMPARE(messaggi.records().size(), 1);
        QVERIFY2(messaggi.records().front().text.startsWith(QStringLiteral("Impossibile scrivere il file")),
                 qPrintable(messaggi.records().front().text));
        QVERIFY(!QFile::exists(m_risposta.pdf));
    }

    // "Annulla" in the progress box stops the print: the calls report the user's cancel and
    // no file is written.
    void annullatoDalBox()
    {
        const QString file = scriviAvanzata(false);
        m_risposta = Risposta{percorso(QStringLiteral("annullato.pdf"))};
        bool premuto = false;
        // Looks for the progress box whenever events are handled and presses its button once. The
        // timer is declared after the flag its lambda refers to, so it is destroyed before it.
        QTimer premi;
        premi.setInterval(1);
        connect(&premi, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("BoxStampa") && w->isVisible() && !premuto) {
                    auto* b = w->findChild<QPushButton*>(QStringLiteral("ButtonAnnulla"));
                    QTest::mouseClick(b, Qt::LeftButton);
                    premuto = true;
                }
        });
        premi.start();
        // The print is driven by hand because the result of every row is needed; stampaAvanzata
        // does not return those.
        const int job = m_ll->LlJobOpen(CMBTLANG_DEFAULT);
        variabili(job);
        // Enough rows that the button is pressed while there is still plenty left to print.
        const QList<Lotto> l = lotti(5000);
        campi(job, &l.front(), 0);
        QCOMPARE(m_ll->LlPrintWithBoxStartA(job, LL_PROJECT_LIST, file.toUtf8().constData(), LL_PRINT_PREVIEW,
                                            LL_BOXTYPE_PROGRESS, 0, "Stampa in corso..."),
                 LL_OK);
        QCOMPARE(m_ll->LlPrintOptionsDialogA(job, 0, "Configurazione parametri di stampa"), LL_OK);
        m_ll->LlPrint(job);
        int annullate = 0;
        QElapsedTimer tempo;
        tempo.start();
        for (int n = 0; n < l.size(); ++n) {
            m_ll->LlPrintSetBoxTextA(job, "Preparazione alla stampa in corso...", n * 100 / int(l.size()));
            campi(job, &l[n], 0);
            int r = m_ll->LlPrintFields(job);
            // The usual repeat on a full page, but keeping the last result: a cancel ends this
            // loop like a printed row does and is counted below.
            while (r == LL_WRN_REPEAT_DATA) {
                m_ll->LlPrint(job);
                r = m_ll->LlPrintFields(job);
            }
            annullate += r == LL_ERR_USER_ABORTED ? 1 : 0;
            // The timer needs the event loop to run. Every 50 rows it gets 120 ms, until the
            // button has been pressed; after that the remaining rows go through without waiting.
            if (n % 50 == 0 && !premuto)
                QTest::qWait(120);   // time for the box to hear the button
        }
        m_ll->LlPrintEnd(job, 0);
        m_ll->LlJobClose(job);
        QVERIFY(premuto);
        QVERIFY(annullate > 0);
        QVERIFY(!QFile::exists(m_risposta.pdf));
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(w->objectName() != QLatin1String("BoxStampa") || !w->isVisible());
    }

    // The other orientation chosen in the options dialog: the landscape list printed on portrait
    // pages, scaled to fit, every row still there once.
    void orientamentoScelto()
    {
        const QString file = scriviAvanzata(true);
        m_risposta = Risposta{percorso(QStringLiteral("verticale.pdf"))};
        // Zero forces portrait, against the landscape of the definition; -1 would have kept it.
        m_risposta.orizzontale = 0;
        const QList<Lotto> l = lotti(60);
        const auto [avvio, dialogo] = stampaAvanzata(file, l);
        QCOMPARE(avvio, LL_OK);
        QCOMPARE(dialogo, LL_OK);
        const QSizeF foglio = dimensionePagina(esegui(QStringLiteral("pdfinfo"), {m_risposta.pdf}));
        QVERIFY2(foglio.height() > foglio.width(), qPrintable(QString::number(foglio.width())));
        const QString tutto = pagineTesto(m_risposta.pdf).join(QLatin1Char('\f'));
        // Scaling must neither push rows off the narrower page nor print any twice.
        for (const Lotto& lotto : l)
            QCOMPARE(tutto.count(lotto.contenitore), 1);
    }

    // The designer turns the page: the layout's sizes and orientation, the list's rectangle as
    // the program writes it for landscape; the next print comes out landscape.
    void designerOrizzontale()
    {
        const QString file = scriviAvanzata(false);
        const int job = m_ll->LlJobOpen(CMBTLANG_DEFAULT);
        variabili(job);
        const Lotto esempio{7, QStringLiteral("ESEMPIO"), 12.5};
        campi(job, &esempio, 12.5);
        // Turns the page and saves, touching nothing else: the sizes and rectangles checked at the
        // end of the test all have to follow from this one choice.
        m_designer = [&](QDialog& d) {
            d.findChild<QRadioButton*>(QStringLiteral("RadioOrizzontale"))->click();
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonSalva")), Qt::LeftButton);
            return d.result();
        };
        // A report named without its extension, as the program names it: the same file.
        const QString senzaEstensione = file.left(file.size() - 4);
        // The path has lost its last four characters, ".lst". The library has to find the
        // definition all the same, and the next check sees that it did not save a second file
        // under the short name.
        QCOMPARE(m_ll->LlDefineLayoutA(job, 0, "Design Lists", LL_PROJECT_LIST, senzaEstensione.toUtf8().constData()), LL_OK);
        QVERIFY(!QFile::exists(senzaEstensione));
        m_designer = nullptr;
        // Closed without saving: the file stays as it is.
        m_designer = [&](QDialog& d) {
            d.findChild<QRadioButton*>(QStringLiteral("RadioVerticale"))->click();
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonAnnulla")), Qt::LeftButton);
            return d.result();
        };
        QCOMPARE(m_ll->LlDefineLayoutA(job, 0, "Design Lists", LL_PROJECT_LIST, file.toUtf8().constData()), LL_ERR_USER_ABORTED);
        m_designer = nullptr;
        QCOMPARE(m_ll->LlDefineLayoutA(job, 0, "Design Lists", LL_PROJECT_LIST, percorso(QStringLiteral("no.lst")).toUtf8().constData()),
                 LL_ERR_FILE_NOT_FOUND);
        m_ll->LlJobClose(job);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray salvato = f.readAll();
        // Lengths are in thousandths of a millimetre: 296300 is 296.3 mm. Since the second
        // designer chose portrait and was cancelled, these lines prove both that the first save
        // was written and that the cancel wrote nothing.
        for (const char* riga : {" xSize=296300\r\n", " ySize=210000\r\n", " P2.xSize=296300\r\n", " Orientation=2\r\n",
                                 " P1.Orientation=2\r\n", " Rect=(11600,27400,269400,193600)\r\n"})
            QVERIFY2(salvato.contains(riga), riga);
        m_risposta = Risposta{percorso(QStringLiteral("girata.pdf"))};
        const auto [avvio, dialogo] = stampaAvanzata(file, lotti(3));
        QCOMPARE(avvio, LL_OK);
        QCOMPARE(dialogo, LL_OK);
        const QSizeF foglio = dimensionePagina(esegui(QStringLiteral("pdfinfo"), {m_risposta.pdf}));
        QVERIFY(foglio.width() > foglio.height());
    }

    // The paper chosen in the options dialog: the PDF's pages have its size (read with
    // pdfinfo), in the orientation chosen, with every row; the usual sizes are offered.
    void formatoCarta_data()
    {
        // The expected sizes are in points: A3 is 297 by 420 mm, and 297 / 25.4 * 72 = 841.89. An
        // orientation of -1 keeps the report's own, so the rows with a landscape report expect the
        // longer side first. An empty paper name leaves the proposed one.
        QTest::addColumn<bool>("orizzontaleReport");
        QTest::addColumn<QString>("formato");
        QTest::addColumn<int>("orizzontale");
        QTest::addColumn<QSizeF>("punti");
        QTest::newRow("A3 verticale") << false << "A3" << 0 << QSizeF(841.89, 1190.55);
        QTest::newRow("A3 orizzontale") << false << "A3" << 1 << QSizeF(1190.55, 841.89);
        QTest::newRow("A3 di un report orizzontale") << true << "A3" << -1 << QSizeF(1190.55, 841.89);
        QTest::newRow("A5") << false << "A5" << -1 << QSizeF(419.53, 595.28);
        QTest::newRow("Letter") << true << "Letter / ANSI A" << -1 << QSizeF(792, 612);
        // The program's portrait page (210 x 296,3 mm) is A4 within the sizes' tolerance.
        QTest::newRow("come il report") << false << "" << -1 << QSizeF(595.28, 841.89);
    }
    void formatoCarta()
    {
        QFETCH(bool, orizzontaleReport);
        QFETCH(QString, formato);
        QFETCH(int, orizzontale);
        QFETCH(QSizeF, punti);
        const QString file = scriviAvanzata(orizzontaleReport);
        m_risposta = Risposta{percorso(QStringLiteral("carta.pdf"))};
        m_risposta.formato = formato;
        m_risposta.orizzontale = orizzontale;
        const QList<Lotto> l = lotti(40);
        const auto [avvio, dialogo] = stampaAvanzata(file, l);
        QCOMPARE(avvio, LL_OK);
        QCOMPARE(dialogo, LL_OK);
        // The list was filled by the driver while the dialog was open, so this reads what was
        // really offered, also in the row that chooses no paper.
        for (const char* offerto : {"A4 (210 x 297 mm)", "A3 (297 x 420 mm)"})
            QVERIFY2(m_risposta.formati.contains(QLatin1String(offerto)), qPrintable(m_risposta.formati.join(QLatin1Char('|'))));
        const QString info = esegui(QStringLiteral("pdfinfo"), {m_risposta.pdf});
        const QSizeF foglio = dimensionePagina(info);
        // One point is tight enough to tell the standard A4 height of 841.89 from the 839.9 of a
        // page of 296.3 mm.
        QVERIFY2(std::abs(foglio.width() - punti.width()) < 1 && std::abs(foglio.height() - punti.height()) < 1, qPrintable(info));
        const QString tutto = pagineTesto(m_risposta.pdf).join(QLatin1Char('\f'));
        for (const Lotto& lotto : l)
            QCOMPARE(tutto.count(lotto.contenitore), 1);
        QVERIFY(tutto.contains(QStringLiteral("Lotti in arrivo")));
    }

    // The preview follows the paper chosen too.
    void formatoCartaInAnteprima()
    {
        const QString file = scriviAvanzata(false);
        m_risposta = Risposta{};
        m_risposta.anteprima = true;
        m_risposta.formato = QStringLiteral("A3");
        std::optional<pagine::Documento> documento;
        // Reads the preview file and leaves the window as it is; the result of the preview is not
        // looked at by this test. The read has to happen here, as the file is deleted once the
        // preview returns.
        m_anteprima = [&](QDialog& d) {
            documento = pagine::FileAnteprima::leggi(percorso(QStringLiteral("KBXTemp.ll")));
            return int(d.result());
        };
        const auto [avvio, dialogo] = stampaAvanzata(file, lotti(3));
        m_anteprima = nullptr;
        QCOMPARE(avvio, LL_OK);
        QCOMPARE(dialogo, LL_OK);
        QVERIFY(documento && !documento->pagine.empty());
        // The size kept in the preview file is in points, like the A3 sizes of formatoCarta.
        const QSizeF foglio = documento->pagine.front().dimensione;
        QVERIFY2(std::abs(foglio.width() - 841.89) < 1 && std::abs(foglio.height() - 1190.55) < 1,
                 qPrintable(QStringLiteral("%1 x %2").arg(foglio.width()).arg(foglio.height())));
    }

    // A result wider than the page: the printed list says on its first page which columns were
    // left out; in the designer one column is removed, a left-out one added back, the notice
    // removed and a text added; the next print shows what was designed.
    void colonneEscluseRiportateDalDesigner()
    {
        lp::DatiReportLST dati;
        // Twelve columns of equal width settings, text for the odd ones and numbers for the even
        // ones. Nine of them take 180 mm of the 182 mm of the list, so a tenth does not fit and
        // C10, C11 and C12 are left out.
        for (int i = 1; i <= 12; ++i)
            dati.colonne.push_back(lp::ColonnaStampa{QStringLiteral("C%1").arg(i), {}, i % 2 ? lp::FieldKind::String : lp::FieldKind::Float,
                                                     0, 10, true, i % 2 ? 0 : 11});
        lp::StatoReportQuery stato;
        const QString file = percorso(QStringLiteral("Ampio.lst"));
        lp::CreaFileLSTAvanzato(file, dati, lp::OpzioniReportLST{}, stato);
        // Row n of column i: the odd ones hold text, "T9-3" for column 9 of row 3, and the even
        // ones a number, 1000 * 10 + 3 + 0.5 = 10003.50 for column 10. The totals row (-1) has
        // empty values. All twelve are defined, also the columns left out, so that the designer
        // can offer them.
        auto campiAmpi = [&](int job, int n) {
            for (int i = 1; i <= 12; ++i) {
                const QByteArray nome = QStringLiteral("C%1").arg(i).toUtf8();
                const QByteArray valore = n < 0 ? QByteArray()
                                        : i % 2 ? QStringLiteral("T%1-%2").arg(i).arg(n).toUtf8()
                                                : decimale(1000 * i + n + 0.5).toUtf8();
                m_ll->LlDefineFieldExtA(job, nome.constData(), valore.constData(), i % 2 ? LL_TEXT : LL_NUMBER, nullptr);
                if (i % 2 == 0)
                    m_ll->LlDefineFieldExtA(job, "Totale." + nome, "0", LL_NUMBER, nullptr);
            }
            m_ll->LlDefineFieldExtA(job, "TipoRiga", n < 0 ? "TOTALI" : "DETTAGLI", LL_TEXT, nullptr);
        };
        const QString avviso = QStringLiteral("Colonne non stampate per mancanza di spazio: 3 su 12 (C10, C11, C12)");
        m_risposta = Risposta{percorso(QStringLiteral("ampio.pdf"))};
        // Not const, unlike in the other tests: the second print assigns to the same two results
        // through std::tie.
        auto [avvio, dialogo] = stampaAvanzata(file, lotti(70), LL_PRINT_PREVIEW, true, campiAmpi);
        QCOMPARE(avvio, LL_OK);
        QCOMPARE(dialogo, LL_OK);
        QStringList pagine = pagineTesto(m_risposta.pdf);
        QVERIFY(pagine.size() >= 2);
        QVERIFY2(pagine[0].contains(avviso), qPrintable(pagine[0]));
        QVERIFY(!pagine[1].contains(QStringLiteral("Colonne non stampate")));
        QVERIFY(pagine[0].contains(QRegularExpression(QStringLiteral("C8\\s+C9\\s"))));
        // C10 may appear on the page in the text of the notice, but not before it, where the
        // column headings are.
        QVERIFY(!pagine[0].contains(QStringLiteral("C10")) || pagine[0].indexOf(QStringLiteral("C10")) > pagine[0].indexOf(avviso));

        const int job = m_ll->LlJobOpen(CMBTLANG_DEFAULT);
        variabili(job);
        campiAmpi(job, 7);
        QString larghezzaPrima, larghezzaDopo;
        m_designer = [&](QDialog& d) {
            auto* colonne = d.findChild<QTableWidget*>(QStringLiteral("TabellaColonne"));
            auto* larghezza = d.findChild<QLabel*>(QStringLiteral("LabelLarghezza"));
            larghezzaPrima = larghezza->text();
            // Row 0 is C1. Once it is removed, the last row is selected so that C10 is added after
            // C9.
            colonne->setCurrentCell(0, 1);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonEliminaColonna")), Qt::LeftButton);
            colonne->setCurrentCell(colonne->rowCount() - 1, 1);
            d.findChild<QComboBox*>(QStringLiteral("ComboCampi"))->setCurrentText(QStringLiteral("C10"));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonAggiungiColonna")), Qt::LeftButton);
            larghezzaDopo = larghezza->text();
            // Eight columns were left after the removal, so the new one is row 8. Its heading is
            // an expression, a constant text in quotes, hence "\"C10\"" and not the bare name.
            if (colonne->rowCount() != 9 || colonne->item(8, 0)->text() != QLatin1String("\"C10\""))
                return int(QDialog::Rejected);
            auto* testi = d.findChild<QListWidget*>(QStringLiteral("ListaTesti"));
            // Finds the notice by its words, as its position in the list is not fixed here.
            for (int i = 0; i < testi->count(); ++i)
                if (testi->item(i)->text().contains(QLatin1String("Colonne non stampate")))
                    testi->setCurrentRow(i);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonEliminaTesto")), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonAggiungiTesto")), Qt::LeftButton);
            auto* testo = d.findChild<QLineEdit*>(QStringLiteral("EditTesto"));
            testo->selectAll();
            // The quotes are part of what is typed: the box holds an expression, and without them
            // the words would not be a constant text.
            digita(testo, QStringLiteral("\"Stampato da LottiPel\""));
            d.findChild<QDoubleSpinBox*>(QStringLiteral("SpinAlto"))->setValue(272);
            if (qEnvironmentVariableIsSet("CM32L6_TEST_KEEP")) {
                d.show();
                d.grab().save(percorso(QStringLiteral("designer_colonne.png")));
            }
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonSalva")), Qt::LeftButton);
            return d.result();
        };
        QCOMPARE(m_ll->LlDefineLayoutA(job, 0, "Design Lists", LL_PROJECT_LIST, file.toUtf8().constData()), LL_OK);
        m_designer = nullptr;
        m_ll->LlJobClose(job);
        QCOMPARE(larghezzaPrima, QStringLiteral("Colonne larghe 180 mm su 182 mm dell'elenco"));
        // C10 came in as wide as C1 went out, so the total is the same before and after.
        QCOMPARE(larghezzaPrima, larghezzaDopo);

        m_risposta = Risposta{percorso(QStringLiteral("ampio2.pdf"))};
        std::tie(avvio, dialogo) = stampaAvanzata(file, lotti(70), LL_PRINT_PREVIEW, true, campiAmpi);
        QCOMPARE(avvio, LL_OK);
        QCOMPARE(dialogo, LL_OK);
        pagine = pagineTesto(m_risposta.pdf);
        QVERIFY2(pagine[0].contains(QRegularExpression(QStringLiteral("C2\\s+C3.*C9\\s+C10"))), qPrintable(pagine[0]));
        QVERIFY(!pagine[0].contains(QStringLiteral("Colonne non stampate")));
        // No cell of column 1 is left. The dash matters: "T1" alone would also be found in the
        // texts of column 11.
        QVERIFY(!pagine[0].contains(QStringLiteral("T1-")));
        QVERIFY2(pagine[0].contains(QRegularExpression(QStringLiteral("T9-3\\s+10.003,50"))), qPrintable(pagine[0]));
        QVERIFY(pagine[0].contains(QStringLiteral("Stampato da LottiPel")));
    }

    // Every definition the program writes, and definitions declaring other text quotes, go
    // through the designer (a text and a column changed) and print afterwards: what it saves
    // reads back, its texts between the quotes the file declares.
    void designerSalvaERilegge_data()
    {
        // An empty sorgente makes the test write a small definition itself with the quotes of the
        // row. These cover a pair that differs in opening and closing, and one plain ASCII
        // character used for both; the definitions of the program use the byte 0xA8.
        QTest::addColumn<QString>("sorgente");
        QTest::addColumn<QByteArray>("apertura");
        QTest::addColumn<QByteArray>("chiusura");
        for (const char* nome : {"avanzato_verticale.lst", "avanzato_orizzontale.lst", "avanzato_vistarecord.lst", "standard.lst"})
            QTest::newRow(nome) << QStringLiteral(DEFINIZIONI_PROGRAMMA "/") + QLatin1String(nome) << QByteArray("\xA8") << QByteArray("\xA8");
        QTest::newRow("virgolette angolari") << QString() << QByteArray("\xAB") << QByteArray("\xBB");
        QTest::newRow("barre") << QString() << QByteArray("|") << QByteArray("|");
    }
    void designerSalvaERilegge()
    {
        QFETCH(QString, sorgente);
        QFETCH(QByteArray, apertura);
        QFETCH(QByteArray, chiusura);
        const QString file = percorso(QStringLiteral("Rilettura.lst"));
        // QFile::copy does not overwrite, and every row of the table uses this same file name.
        QFile::remove(file);
        if (!sorgente.isEmpty()) {
            QVERIFY(QFile::copy(sorgente, file));
            // The copy takes over the permissions of its source, which may be read-only; the
            // designer has to be able to save.
            QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        } else {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // The declaration holds the quote as a decimal number. The cast to quint8 is needed
            // because char may be signed: 0xAB has to be written as 171, not as -85.
            f.write("[Description]\r\n TextQuote.Start=" + QByteArray::number(quint8(apertura[0])) + "\r\n TextQuote.End="
                    + QByteArray::number(quint8(chiusura[0])) + "\r\n[Layout]\r\n xSize=210000\r\n ySize=297000\r\n"
                    "[Object]\r\n ObjectName=Intestazione\r\n Rect=(10000,5000,200000,12000)\r\n"
                    " [Lines]\r\n  {\r\n  ,OptimSpaces=TRUE,Text=" + apertura + "\"Elenco di \"+Titolo" + chiusura + "\r\n  }\r\n"
                    "[Object]\r\n ObjectName=Elenco\r\n Rect=(10000,20000,200000,280000)\r\n"
                    " [HeaderColumns]\r\n  {\r\n  ,Width=30000,Text=" + apertura + "\"NUMERO\"" + chiusura + "\r\n  }\r\n"
                    " [Columns]\r\n  {\r\n  ,Width=30000,Align=2,Text=" + apertura + "NUMERO" + chiusura + "\r\n  }\r\n");
        }
        const int job = m_ll->LlJobOpen(CMBTLANG_DEFAULT);
        variabili(job);
        // One list that serves all the rows of the table: a definition is refused if it uses a
        // field the job does not know, while fields it does not use do no harm.
        for (const char* nome : {"CODICE", "PREZZO", "NASCOSTO", "PEZZI", "NOTE", "PESO", "IMPORTO", "ARRIVO", "CLASSE", "CAMBIO",
                                 "ULTIMA", "Totale.PREZZO", "Totale.PEZZI", "Totale.IMPORTO", "A", "B3", "DESCRIZIONE", "MEMO",
                                 "VAL", "GRANDE", "DOPO", "NomeCampo", "Dato", "Descrizione", "NUMERO"})
            m_ll->LlDefineFieldExtA(job, nome, "12,5", LL_NUMBER, nullptr);
        m_ll->LlDefineFieldExtA(job, "TipoRiga", "DETTAGLI", LL_TEXT, nullptr);
        // Whether the definition has any text to change; the check on the saved text is skipped
        // when it has none.
        bool conTesti = false;
        m_designer = [&](QDialog& d) {
            auto* testi = d.findChild<QListWidget*>(QStringLiteral("ListaTesti"));
            conTesti = testi->count() > 0;
            if (conTesti) {
                testi->setCurrentRow(0);
                auto* testo = d.findChild<QLineEdit*>(QStringLiteral("EditTesto"));
                testo->selectAll();
                digita(testo, QStringLiteral("\"Testo cambiato è\"+Titolo"));
            }
            d.findChild<QTableWidget*>(QStringLiteral("TabellaColonne"))->setCurrentCell(0, 1);
            d.findChild<QComboBox*>(QStringLiteral("ComboCampi"))->setCurrentText(QStringLiteral("PESO"));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonAggiungiColonna")), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonSalva")), Qt::LeftButton);
            return d.result();
        };
        // Opened before the designer, as a refusal to save would be told in a message box.
        lptest::MessageRecorder messaggi;
        QCOMPARE(m_ll->LlDefineLayoutA(job, 0, "Design Lists", LL_PROJECT_LIST, file.toUtf8().constData()), LL_OK);
        m_designer = nullptr;
        QVERIFY(messaggi.records().isEmpty());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray salvato = f.readAll();
        f.close();
        if (conTesti)
            QVERIFY2(salvato.contains("Text=" + apertura + "\"Testo cambiato \xE8\"+Titolo" + chiusura + "\r\n"), salvato.constData());
        // The added column holds a whole expression, since PESO is defined as a number: the
        // designer wraps it in a number format and puts it between the quotes of this file.
        QVERIFY2(salvato.contains("Text=" + apertura + "Fstr$(PESO,\"---,---,---,--&.##\",1)" + chiusura), salvato.constData());
        // Read again as printing reads it: the start succeeds (the dialog is cancelled).
        m_risposta = Risposta{};
        // The start reads and checks the saved file, so LL_OK is the proof that it reads back; no
        // page is printed.
        QCOMPARE(m_ll->LlPrintWithBoxStartA(job, LL_PROJECT_LIST, file.toUtf8().constData(), LL_PRINT_PREVIEW, LL_BOXTYPE_NONE, 0, ""),
                 LL_OK);
        QCOMPARE(m_ll->LlPrintOptionsDialogA(job, 0, "Configurazione parametri di stampa"), LL_ERR_USER_ABORTED);
        m_ll->LlJobClose(job);
    }

    // A text the file's quotes cannot carry is refused when saving: the user is told why, the
    // file stays as it was.
    void designerRifiutaIlCarattereDelleVirgolette()
    {
        const QString file = scriviAvanzata(false);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray prima = f.readAll();
        f.close();
        const int job = m_ll->LlJobOpen(CMBTLANG_DEFAULT);
        variabili(job);
        const Lotto esempio{7, QStringLiteral("ESEMPIO"), 12.5};
        campi(job, &esempio, 12.5);
        lptest::MessageRecorder messaggi;
        m_designer = [&](QDialog& d) {
            d.findChild<QListWidget*>(QStringLiteral("ListaTesti"))->setCurrentRow(0);
            auto* testo = d.findChild<QLineEdit*>(QStringLiteral("EditTesto"));
            testo->selectAll();
            // U+00A8 is the character 168 that this file declares as its text quote. Inside a text
            // it would end it too early when the file is read again.
            digita(testo, QStringLiteral("\"a \u00A8 b\""));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonSalva")), Qt::LeftButton);
            if (d.isVisible() && d.result() == QDialog::Accepted)
                return int(QDialog::Accepted);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonAnnulla")), Qt::LeftButton);
            return d.result();
        };
        // The refused save leaves the designer to be closed with its cancel button, so this is the
        // result of the cancel.
        QCOMPARE(m_ll->LlDefineLayoutA(job, 0, "Design Lists", LL_PROJECT_LIST, file.toUtf8().constData()), LL_ERR_USER_ABORTED);
        m_designer = nullptr;
        m_ll->LlJobClose(job);
        QCOMPARE(messaggi.records().size(), 1);
        QVERIFY2(messaggi.records().front().text.startsWith(QStringLiteral("Impossibile salvare il report: ")),
                 qPrintable(messaggi.records().front().text));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Byte for byte the same: the refusal comes before anything is written.
        QCOMPARE(f.readAll(), prima);
    }

    // A number picture with more decimals than a double holds prints zeros past the fifteenth;
    // an expression nested 30,000 deep is refused as a definition the library cannot read,
    // and the library goes on printing.
    void figureLungheEEspressioniProfonde()
    {
        // Writes a definition with a single column holding the given expression and returns its
        // path, or an empty string if the file cannot be opened.
        auto scrivi = [&](const QString& nome, const QByteArray& cella) {
            QFile f(percorso(nome));
            if (!f.open(QIODevice::WriteOnly))
                return QString();
            f.write("[Description]\r\n TextQuote.Start=168\r\n TextQuote.End=168\r\n[Layout]\r\n xSize=210000\r\n ySize=297000\r\n"
                    "[Object]\r\n ObjectName=Elenco\r\n Rect=(10000,20000,200000,280000)\r\n"
                    " [Columns]\r\n  {\r\n  ,Width=150000,Text=\xA8" + cella + "\xA8\r\n  }\r\n");
            return f.fileName();
        };
        // The parentheses are balanced and PESO is defined, so the depth alone is the reason for
        // the refusal. The second print below then shows that the library still works.
        const QString profonda = scrivi(QStringLiteral("profonda.lst"), QByteArray(30000, '(') + "PESO" + QByteArray(30000, ')'));
        m_risposta = Risposta{percorso(QStringLiteral("profonda.pdf"))};
        auto [avvio, dialogo] = stampaAvanzata(profonda, lotti(3));
        QCOMPARE(avvio, LL_ERR_BAD_DEFINITION);
        QVERIFY(dialogo != LL_OK);
        QVERIFY(!QFile::exists(m_risposta.pdf));

        // The signs "<" and ">" are printed right against the number, so that a missing digit or
        // an added space at either end shows in the text.
        const QString lunga = scrivi(QStringLiteral("lunga.lst"), "\"<\"+Fstr$(PESO,\"&.####################\",1)+\">\"");
        m_risposta = Risposta{percorso(QStringLiteral("lunga.pdf"))};
        std::tie(avvio, dialogo) = stampaAvanzata(lunga, {{1, QStringLiteral("X"), 12.5}});
        QCOMPARE(avvio, LL_OK);
        QCOMPARE(dialogo, LL_OK);
        const QString testo = pagineTesto(m_risposta.pdf).join(QLatin1Char('\f'));
        // 12.5 has one decimal of its own; the other places of the picture are filled with zeros
        // and not with rounding digits.
        QVERIFY2(testo.contains(QStringLiteral("<12,50000000000000000000>")), qPrintable(testo));
    }
};

// Builds a QApplication, which the dialogs, the preview and the progress box need; the variant
// without a GUI would not do.
QTEST_MAIN(TestCm32l6)
#include "tst_cm32l6.moc"
