// The charts of a query result, from F8 on the lot list through "&Grafico", once on the company
// database opened by the embedded engine and once behind the Firebird server: a chart of every
// family (bars, 3D bars, lines, horizontal bars, pie, stacked, percent, area, fixed and
// proportional pies), shown by the print engine and saved from its preview as a PDF. The chart
// table is read back with Python's sqlite3 and compared with what isql-fb reads; the PDF with
// pdftotext for the title, the axis captions and the categories.

#include "tests/percorsi/Comandi.h"
#include "tests/percorsi/DittaPercorsi.h"
#include "tests/percorsi/FinestraQuery.h"
#include "tests/support/ModalScript.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QListWidget>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>

using lptest::FinestraLotti;
using lptest::ModalScript;
using percorsi::clic;
using percorsi::FinestraQuery;

namespace {

// The dash sends the text to standard output. On failure the result is a marker with the size of
// the file (0 if it was never written) and the program's errors; it holds none of the captions
// looked for, so the caller's check prints it.
QString testoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed: %1 bytes, %2>")
            .arg(QFileInfo(pdf).size())
            .arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The records of the chart table, "category|series|value", as sqlite3 reads them.
QStringList tabellaGrafico(const QString& file)
{
    QProcess p;
    // Opened read-only through a URI, so a missing table is an error; a plain connect would create
    // an empty database instead. A NULL value is printed as nothing and the others are rounded to
    // whole numbers, 120.0 as 120, to match the texts isql-fb gives.
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sqlite3, sys\n"
                            "c = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
                            "for d1, d2, v in c.execute('SELECT \"Descrizione1\", \"Descrizione2\", \"Valore\" FROM dati ORDER BY __riga'):\n"
                            "    print('%s|%s|%s' % (d1, d2, '' if v is None else int(round(v))))\n"),
             file});
    // The marker is returned as the only record, so the comparison with the expected ones fails
    // and shows why.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {QStringLiteral("<sqlite3 failed: %1>").arg(QString::fromUtf8(p.readAllStandardError()))};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Takes its own copy, so the caller's list keeps its order.
QStringList ordinate(QStringList l)
{
    l.sort();
    return l;
}

// The preview is looked for among the top-level windows because it doesn't pass through the dialog
// handlers. Null means that it isn't up yet, and the caller asks again.
QWidget* anteprimaAperta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("AnteprimaStampa"))
            return w;
    return nullptr;
}

} // namespace

// The work happens in nested steps: the query window's click opens the chart dialog, whose handler
// chooses fields and type, shows the preview and saves it, which in turn opens the file dialog.
// Only when all of them have closed are the chart table and the PDF read. The table proves the
// values; the PDF proves that the titles and categories reached the page.
class TestPercorsiGrafici : public QObject {
    Q_OBJECT

private slots:
    void unGraficoPerFamiglia_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("gruppo");   // RadioGroup1 (x/y) or RadioGroup2 (x/y/z, a second series)
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("verticale");
        struct Caso {
            const char* nome;
            const char* gruppo;
            const char* tipo;
            bool verticale;
        };
        // The third text must be exactly that of a button inside the group named by the second,
        // since the button is searched for there. The last value asks for the vertical layout,
        // chosen here for one chart of each group.
        const Caso casi[] = {
            {"bars", "RadioGroup1", "Normale", false},
            {"3D bars, vertical", "RadioGroup1", "Normale 3D", true},
            {"lines", "RadioGroup1", "A linee", false},
            {"horizontal bars", "RadioGroup1", "A barre", false},
            {"pie", "RadioGroup1", "A torta", false},
            {"two series, stacked", "RadioGroup2", "In pila", false},
            {"two series, percent 3D", "RadioGroup2", "Percentuali 3D", true},
            {"two series, area", "RadioGroup2", "Area", false},
            {"two series, 3D bars", "RadioGroup2", "A barre 3D", false},
            {"two series, fixed pies", "RadioGroup2", "A torta con torte a dim. fissa", false},
            {"two series, proportional pies", "RadioGroup2", "A torta con torte a dim. proporz.", false},
        };
        // Eleven charts for each of the two ways to open the database, 22 rows.
        for (bool server : {false, true})
            for (const Caso& c : casi)
                QTest::addRow("%s, %s", server ? "server" : "incorporato", c.nome)
                    << server << QString::fromLatin1(c.gruppo) << QString::fromLatin1(c.tipo) << c.verticale;
    }
    void unGraficoPerFamiglia()
    {
        QFETCH(QString, gruppo);
        QFETCH(QString, tipo);
        QFETCH(bool, verticale);
        PERCORSI_DITTA(ditta);
        const bool dueSerie = gruppo == QLatin1String("RadioGroup2");
        // The same text goes to isql-fb and into the query window, so both select the same lots.
        // Lots without a category or a first value are left out; the second series may still be
        // NULL, which both sides write as an empty text.
        const QString condizione = QStringLiteral("ID <= 8 AND NUMEROLOTTO IS NOT NULL AND NUMEROPELLI IS NOT NULL");
        QStringList attesi = ditta.righe(QStringLiteral("SELECT NUMEROLOTTO || '|NUMEROPELLI|' || NUMEROPELLI FROM LOTTIPEL WHERE ") + condizione);
        // The second series adds one record for each lot, with the field's name as the series: a
        // lot L1 with 120 and 30 gives "L1|NUMEROPELLI|120" and "L1|NUMEROCROSTE|30".
        if (dueSerie)
            attesi += ditta.righe(QStringLiteral("SELECT NUMEROLOTTO || '|NUMEROCROSTE|' || COALESCE(NUMEROCROSTE, '') FROM LOTTIPEL WHERE ")
                                  + condizione);
        // Counts records and not lots, so with two series three lots are enough.
        QVERIFY(attesi.size() >= 6);
        const QString pdf = ditta.cartella() + QStringLiteral("/grafico.pdf");

        ModalScript m(ModalScript::Watching);
        FinestraLotti lotti = ditta.apri(1, 601);
        QVERIFY(lotti.finestra);
        // Has to be in place before the preview's save button is clicked, as it answers the file
        // dialog opened by that click. The cast relies on the dialog of this name being a
        // QFileDialog.
        m.on(QStringLiteral("DialogoSalvaFile"), [&](QDialog& d) {
            auto& scelta = static_cast<QFileDialog&>(d);
            lptest::chooseFile(scelta, pdf);
        });
        m.on(QStringLiteral("GraficoForm"), [&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Elaborazione grafici"));
            // The field is looked up first, because an index of -1 would silently clear the box
            // and the chart would lack its category or value.
            for (const auto& [combo, campo] : {std::pair{"EditDescrizione1", "NUMEROLOTTO"}, std::pair{"EditValore", "NUMEROPELLI"}}) {
                auto* c = d.findChild<QComboBox*>(QLatin1String(combo));
                QVERIFY2(c->findText(QLatin1String(campo)) >= 0, combo);
                c->setCurrentIndex(c->findText(QLatin1String(campo)));
            }
            // The extra field is chosen in a list that must have become visible after the first
            // click, and it counts only once ButtonOK confirms it.
            if (dueSerie) {
                clic(m, d.findChild<QAbstractButton*>(QStringLiteral("ButtonCampiValoriAggiuntivi")));
                auto* serie = d.findChild<QListWidget*>(QStringLiteral("ListBox2"));
                QVERIFY(serie->isVisible());
                const auto voci = serie->findItems(QStringLiteral("NUMEROCROSTE"), Qt::MatchExactly);
                QCOMPARE(voci.size(), 1);
                voci.first()->setSelected(true);
                clic(m, d.findChild<QAbstractButton*>(QStringLiteral("ButtonOK")));
            }
            QWidget* tipi = d.findChild<QWidget*>(gruppo);
            // Checked after the extra field is confirmed, so for RadioGroup2 it shows that the
            // group can be used with a second series chosen.
            QVERIFY(tipi && tipi->isEnabled());
            clic(m, percorsi::bottoneDi(tipi, tipo));
            if (verticale)
                clic(m, percorsi::bottoneDi(d.findChild<QWidget*>(QStringLiteral("RadioGroup3")), QStringLiteral("Verticale")));
            percorsi::digita(d.findChild<QLineEdit*>(QStringLiteral("EditTitolo")), QStringLiteral("Pelli per lotto"));
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("ButtonVisualizza")));
            QWidget* anteprima = nullptr;
            // Repeats the search while events are processed, since the preview may appear after
            // the click has returned. The assignment inside the condition keeps the window found
            // for the lines below.
            QTRY_VERIFY((anteprima = anteprimaAperta()) != nullptr);
            QCOMPARE(anteprima->windowTitle(), QStringLiteral("STAMPA GRAFICO"));
            // The PDF has to be saved while the preview is open; the preview is closed next, and
            // the chart dialog last, which lets the query window go on.
            clic(m, anteprima->findChild<QAbstractButton*>(QStringLiteral("ButtonSalvaPdf")));
            anteprima->close();
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("ButtonChiudi")));
        });
        QVERIFY(percorsi::conQuery(m, lotti, [&](FinestraQuery& q) {
            q.mostraSolo(m, {"ID", "NUMEROLOTTO", "NUMEROPELLI", "NUMEROCROSTE"});
            q.scrivi(QStringLiteral("ID"), QLatin1Char('(') + condizione + QLatin1Char(')'));
            QVERIFY2(q.esegui(m), qPrintable(m.boxes().join(u'\n')));
            // Returns only when the chart dialog has been closed, so the preview and the PDF are
            // finished by then.
            clic(m, q.bottone("ButtonGrafico"));
            QVERIFY(q.vistaRisultato());
        }));
        QVERIFY(lotti.finestra->close());
        QCOMPARE(m.boxes(), QStringList());
        // The exact list in order of opening: an unexpected dialog fails the test, and so does a
        // save dialog that never came.
        QCOMPARE(m.dialogs(), QStringList({"IBLQueryForm", "GraficoForm", "DialogoSalvaFile"}));

        // Both sides are sorted because the expected list holds one whole series after the other,
        // while the table has its own order. Missing and doubled records still show.
        QCOMPARE(ordinate(tabellaGrafico(ditta.lavoro() + QStringLiteral("QUERY/RISPTMP/GRAFTMP/GRAFTMP.DB"))), ordinate(attesi));
        const QString testo = testoPdf(pdf);
        for (const QString& t : {QStringLiteral("Pelli per lotto"), QStringLiteral("Asse X: NUMEROLOTTO"),
                                 QStringLiteral("Asse Y: NUMEROPELLI")})
            QVERIFY2(testo.contains(t), qPrintable(t + QStringLiteral(" in:\n") + testo));
        // Only the category is looked for on the page; the values were compared in the table. With
        // two series each lot is simply checked twice.
        for (const QString& r : attesi)
            QVERIFY2(testo.contains(r.section(u'|', 0, 0)), qPrintable(r + QStringLiteral(" in:\n") + testo));
    }
};

QTEST_MAIN(TestPercorsiGrafici)
#include "tst_percorsigrafici.moc"
