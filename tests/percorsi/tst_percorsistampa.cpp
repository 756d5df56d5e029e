// Every kind of print of a query result, from F8 on the lot list through "&Stampa", once on the
// company database opened by the embedded engine and once behind the Firebird server, each to a
// PDF file: the report library with the definition the program generates (kind 0), the text
// listing through the report library (kind 1) and through the print engine's template TEXT
// (kind 2, saved from its preview). The PDF is read back with pdftotext and every lot of the
// result is looked for on its own line, with the values isql-fb reads.

#include "tests/percorsi/Comandi.h"
#include "tests/percorsi/DittaPercorsi.h"
#include "tests/percorsi/FinestraQuery.h"
#include "tests/support/ModalScript.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

using lptest::FinestraLotti;
using lptest::ModalScript;
using percorsi::clic;
using percorsi::FinestraQuery;

namespace {

QString testoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The hides as a listing may write them: plain or with the thousands grouped.
QString pelli(const QString& n)
{
    const QString gruppi = n.size() > 3 ? n.left(n.size() - 3) + QStringLiteral("\\.?") + n.right(3) : n;
    return QStringLiteral("(%1)").arg(gruppi);
}

} // namespace

class TestPercorsiStampa : public QObject {
    Q_OBJECT

private slots:
    void ogniStampa_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("tipo");
        for (bool server : {false, true}) {
            const char* modo = server ? "server" : "incorporato";
            QTest::addRow("%s, report library with the generated definition", modo)
                << server << "Avanzato personalizzabile (tecn. Combit (R))";
            QTest::addRow("%s, text listing through the report library", modo)
                << server << "Semplice personalizzabile (tecn. Combit (R))";
            QTest::addRow("%s, text listing through the print engine", modo)
                << server << "Semplice/Veloce (tecn. Cristal Report (TM))";
        }
    }
    void ogniStampa()
    {
        QFETCH(QString, tipo);
        PERCORSI_DITTA(ditta);
        const QStringList attesi = ditta.righe(QStringLiteral(
            "SELECT ID || '|' || NUMEROLOTTO || '|' || NUMEROPELLI FROM LOTTIPEL "
            "WHERE ID <= 12 AND NUMEROLOTTO IS NOT NULL AND NUMEROPELLI IS NOT NULL ORDER BY ID"));
        QVERIFY(attesi.size() >= 8);
        const QString pdf = ditta.cartella() + QStringLiteral("/stampa.pdf");
        const bool motore = tipo.contains(QLatin1String("Cristal"));

        ModalScript m(ModalScript::Watching);
        FinestraLotti lotti = ditta.apri(1, 501);
        QVERIFY(lotti.finestra);
        m.on(QStringLiteral("TitStForm"), [&](QDialog& d) {
            clic(m, percorsi::bottoneDi(&d, tipo));
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("OKBtn")));
        });
        // The report library's options: to a PDF file.
        m.on(QStringLiteral("DialogoOpzioniStampa"), [&](QDialog& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Configurazione parametri di stampa"));
            auto* destinazione = d.findChild<QComboBox*>(QStringLiteral("ComboDestinazione"));
            destinazione->setCurrentIndex(1);
            d.findChild<QLineEdit*>(QStringLiteral("EditFilePdf"))->setText(pdf);
            clic(m, d.findChild<QAbstractButton*>(QStringLiteral("ButtonOK")));
        });
        m.on(QStringLiteral("DialogoSalvaFile"), [&](QDialog& d) {
            auto& scelta = static_cast<QFileDialog&>(d);
            lptest::chooseFile(scelta, pdf);
        });
        QVERIFY(percorsi::conQuery(m, lotti, [&](FinestraQuery& q) {
            q.mostraSolo(m, {"ID", "NUMEROLOTTO", "NUMEROPELLI"});
            q.scrivi(QStringLiteral("ID"), QStringLiteral("(ID <= 12 AND NUMEROLOTTO IS NOT NULL AND NUMEROPELLI IS NOT NULL)"));
            QVERIFY2(q.esegui(m), qPrintable(m.boxes().join(u'\n')));
            m.clear();
            clic(m, q.bottone("ButtonStampa"));
            if (motore) {
                // The engine's preview stays on the screen: "Salva PDF...", then closed.
                QWidget* anteprima = nullptr;
                QTRY_VERIFY((anteprima = [] {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (w->isVisible() && w->objectName() == QLatin1String("AnteprimaStampa"))
                            return w;
                    return static_cast<QWidget*>(nullptr);
                }()));
                clic(m, anteprima->findChild<QAbstractButton*>(QStringLiteral("ButtonSalvaPdf")));
                anteprima->close();
            }
            QVERIFY(q.vistaRisultato());
        }));
        QVERIFY(lotti.finestra->close());
        QCOMPARE(m.boxes(), QStringList());
        QVERIFY2(m.dialogs().contains(motore ? QStringLiteral("DialogoSalvaFile") : QStringLiteral("DialogoOpzioniStampa")),
                 qPrintable(m.dialogs().join(u',')));

        const QString testo = testoPdf(pdf);
        QVERIFY2(testo.contains(QStringLiteral("Tabella: LOTTIPEL")), qPrintable(testo));
        const QStringList linee = testo.split(QLatin1Char('\n'));
        for (const QString& riga : attesi) {
            const QStringList c = riga.split(u'|');
            const QRegularExpression lotto(QStringLiteral("(^|[\\s|])%1[\\s|]+%2[\\s|]+%3([\\s|]|$)")
                                               .arg(c[0], QRegularExpression::escape(c[1]), pelli(c[2])));
            const bool trovato = std::any_of(linee.begin(), linee.end(), [&](const QString& l) { return lotto.match(l).hasMatch(); });
            QVERIFY2(trovato, qPrintable(riga + QStringLiteral(" in:\n") + testo));
        }
    }
};

QTEST_MAIN(TestPercorsiStampa)
#include "tst_percorsistampa.moc"
