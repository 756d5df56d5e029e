// The designer's edits of a list definition and the definition written back, in the test's own
// process: every definition the program writes, and files declaring other text quotes, read,
// edited, written and read again.

#include "engines/cm32l6/DefinizioneLista.h"
#include "engines/cm32l6/ModificheLista.h"
#include "output/report/DefinizioneReportLST.h"
#include "output/report/ScritturaDefinizione.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QtTest>

using namespace cm32l6;

namespace {

QByteArray leggiFile(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray byteDi(const QStringList& righe) { return lp::toWin1252Exact(righe.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")); }

// A definition written by hand whose texts are quoted with « and » (codes 171 and 187), with
// a header whose names are constants in "...", a footer, and a text object.
QByteArray conVirgoletteAngolari()
{
    return "[Description]\r\n TextQuote.Start=171\r\n TextQuote.End=187\r\n"
           "[Layout]\r\n xSize=210000\r\n ySize=297000\r\n Orientation=1\r\n"
           "[Object]\r\n ObjectName=Intestazione\r\n Rect=(10000,5000,200000,12000)\r\n"
           " [Lines]\r\n  {\r\n  ,OptimSpaces=TRUE,Text=\xAB\"Elenco di \"+Titolo\xBB\r\n  }\r\n"
           "[Object]\r\n ObjectName=Elenco\r\n Rect=(10000,20000,200000,280000)\r\n"
           " [HeaderColumns]\r\n  {\r\n  ,Width=30000,Text=\xAB\"NUMERO\"\xBB\r\n  ,Width=60000,Text=\xAB\"PESO\"\xBB\r\n  }\r\n"
           " [Columns]\r\n  {\r\n  ,Width=30000,Align=2,Text=\xABNUMERO\xBB\r\n"
           "  ,Width=60000,Text=\xAB" "Fstr$(PESO,\"---,---,--&.##\",1)\xBB\r\n  LCondition=TipoRiga='DETTAGLI'\r\n  }\r\n"
           " [FooterColumns]\r\n  {\r\n  ,Width=90000,Text=\xAB\"Fine\"\xBB\r\n  }\r\n"
           "[UserVariables]\r\n User1=@User01\r\n";
}

// The same quoted with "|" (code 124) at both ends.
QByteArray conBarre()
{
    QByteArray b = conVirgoletteAngolari();
    b.replace("TextQuote.Start=171", "TextQuote.Start=124").replace("TextQuote.End=187", "TextQuote.End=124");
    b.replace('\xAB', '|').replace('\xBB', '|');
    return b;
}

DefinizioneLista leggi(const QByteArray& byte)
{
    QString errore;
    auto d = leggiDefinizione(byte, &errore);
    if (!d)
        qFatal("definition not read: %s", qPrintable(errore));
    return std::move(*d);
}

// Every text of the definition in order: object lines, then the cells block by block.
QStringList testi(const DefinizioneLista& d)
{
    QStringList t;
    for (const OggettoTesto& o : d.testi)
        for (const TestoEspresso& r : o.righe)
            t << o.nome + QLatin1Char(':') + r.testo;
    if (d.elenco)
        for (const auto* blocchi : {&d.elenco->intestazione, &d.elenco->righe, &d.elenco->piede})
            for (const BloccoRighe& b : *blocchi)
                for (const Cella& c : b.celle)
                    t << b.sezione + QLatin1Char(':') + c.testo.testo + QLatin1Char('@') + QString::number(c.larghezza)
                             + QLatin1Char('/') + QString::number(c.allineamento);
    return t;
}

std::optional<Valore> campione(const QString& nome)
{
    const QString n = nome.toLower();
    if (n == QLatin1String("peso") || n == QLatin1String("c10") || n == QLatin1String("totale.c10"))
        return Valore::daNumero(12.5);
    if (n == QLatin1String("codice"))
        return Valore::daTesto(QStringLiteral("X"));
    return std::nullopt;
}

// The program's advanced definition of a result with that many visible text and number
// columns of display width 10 (C1, C2, ...; the even ones numbers, totalled).
lp::DefinizioneLST ampia(int colonne, bool orizzontale)
{
    lp::DatiReportLST dati;
    for (int i = 1; i <= colonne; ++i)
        dati.colonne.push_back(lp::ColonnaStampa{QStringLiteral("C%1").arg(i), {}, i % 2 ? lp::FieldKind::String : lp::FieldKind::Float,
                                                 0, 10, true, i % 2 ? 0 : 11});
    lp::OpzioniReportLST opzioni;
    opzioni.orizzontale = orizzontale;
    return lp::CreaFileLSTAvanzato(dati, opzioni);
}

} // namespace

class TestModificheLista : public QObject {
    Q_OBJECT
private slots:
    // Each definition read and written back unedited gives its lines as they were; edited (every
    // text changed, a column and a text added, a text removed) it reads back as edited, its
    // texts between the quotes it declares; written again it does not change.
    void rilettura_data()
    {
        QTest::addColumn<QByteArray>("byte");
        QTest::addColumn<QString>("apertura");
        QTest::addColumn<QString>("chiusura");
        const QString dieresi(QChar(0xA8));
        for (const char* nome : {"avanzato_verticale.lst", "avanzato_orizzontale.lst", "avanzato_vistarecord.lst", "standard.lst"})
            QTest::newRow(nome) << leggiFile(QStringLiteral(GOLDEN_DEFINIZIONI "/") + QLatin1String(nome)) << dieresi << dieresi;
        QTest::newRow("virgolette angolari") << conVirgoletteAngolari() << QStringLiteral("\u00AB") << QStringLiteral("\u00BB");
        QTest::newRow("barre") << conBarre() << QStringLiteral("|") << QStringLiteral("|");
    }
    void rilettura()
    {
        QFETCH(QByteArray, byte);
        QFETCH(QString, apertura);
        QFETCH(QString, chiusura);
        QVERIFY(!byte.isEmpty());
        DefinizioneLista d = leggi(byte);
        QCOMPARE(QString(d.virgoletteApertura), apertura);
        QCOMPARE(QString(d.virgoletteChiusura), chiusura);
        QCOMPARE(byteDi(righeDefinizione(d)), byte);

        for (OggettoTesto& o : d.testi)
            for (TestoEspresso& r : o.righe)
                r.testo = costanteTesto(d, QStringLiteral("testo di ") + o.nome + QStringLiteral(" è cambiato"));
        if (d.elenco)
            for (auto* blocchi : {&d.elenco->intestazione, &d.elenco->righe, &d.elenco->piede})
                for (BloccoRighe& b : *blocchi)
                    for (Cella& c : b.celle)
                        c.testo.testo = QStringLiteral("Upper$(%1)").arg(costanteTesto(d, b.sezione));
        QVERIFY(aggiungiColonna(d, 1, QStringLiteral("PESO"), campione));
        QVERIFY(eliminaColonna(d, 0));   // a column read from the file
        QVERIFY(aggiungiColonna(d, 0, QStringLiteral("CODICE"), campione));
        QCOMPARE(eliminaTesto(d, 0), !d.testi.empty());
        const int nuovo = aggiungiTesto(d, costanteTesto(d, QStringLiteral("Nuovo testo")));
        d.testi[size_t(nuovo)].riquadro = QRect(20000, 30000, 50000, 7000);
        QString errore;
        QVERIFY2(testiScrivibili(d, &errore), qPrintable(errore));
        const QStringList scritte = righeDefinizione(d);
        const QByteArray salvato = byteDi(scritte);

        const DefinizioneLista riletta = leggi(salvato);
        QCOMPARE(testi(riletta), testi(d));
        QCOMPARE(int(riletta.testi.size()), int(d.testi.size()));
        QCOMPARE(riletta.testi.back().riquadro, QRect(20000, 30000, 50000, 7000));
        QCOMPARE(riletta.larghezza, d.larghezza);
        QCOMPARE(riletta.altezza, d.altezza);
        for (const QString& riga : scritte)
            if (const int t = riga.indexOf(QStringLiteral("Text=")); t >= 0 && riga.startsWith(QLatin1String("  ,")))
                QVERIFY2(riga.mid(t + 5, 1) == apertura && riga.endsWith(chiusura), qPrintable(riga));
        QCOMPARE(righeDefinizione(riletta), scritte);
    }

    // A column the width rule left out comes back: the header names it, the detail row prints it
    // (a number with two decimals, right-aligned), the totals row its total; the cells look like
    // their neighbours. Removing and moving act on every block.
    void colonne()
    {
        DefinizioneLista d = leggi(lp::ByteDefinizione(ampia(12, false).righe));
        QCOMPARE(numeroColonne(d), 9);
        QCOMPARE(larghezzaColonne(d), 180000);
        QCOMPARE(larghezzaElenco(d), 182000);
        QVERIFY(!aggiungiColonna(d, 0, QString(), campione));
        QVERIFY(aggiungiColonna(d, 99, QStringLiteral("C10"), campione));
        QVERIFY(aggiungiColonna(d, 0, QStringLiteral("CODICE"), campione));
        QCOMPARE(numeroColonne(d), 11);
        const auto& e = *d.elenco;
        const Cella& testata = e.intestazione[0].celle.back();
        const Cella& dettaglio = e.righe[0].celle.back();
        const Cella& totale = e.righe[1].celle.back();
        QCOMPARE(testata.testo.testo, QStringLiteral("\"C10\""));
        QCOMPARE(dettaglio.testo.testo, QStringLiteral("Fstr$(C10,\"---,---,---,--&.##\",1)"));
        QCOMPARE(dettaglio.allineamento, 2);
        QCOMPARE(totale.testo.testo, QStringLiteral("Fstr$(Totale.C10,\"---,---,---,--&.##\",1)"));
        QVERIFY(totale.font && totale.font->grassetto);   // as the totals row's other cells
        QCOMPARE(e.righe[0].celle.front().testo.testo, QStringLiteral("CODICE"));
        QCOMPARE(e.righe[0].celle.front().allineamento, 0);
        QCOMPARE(e.righe[1].celle.front().testo.testo, QStringLiteral("\" \""));
        for (const auto* b : {&e.intestazione[0], &e.righe[0], &e.righe[1]})
            QCOMPARE(b->celle.back().larghezza, LarghezzaNuovaColonna);
        QCOMPARE(larghezzaColonne(d), 220000);

        QVERIFY(spostaColonna(d, 0, +1));
        QCOMPARE(e.intestazione[0].celle[1].testo.testo, QStringLiteral("\"CODICE\""));
        QCOMPARE(e.righe[1].celle[1].testo.testo, QStringLiteral("\" \""));
        QVERIFY(!spostaColonna(d, 10, +1));
        QVERIFY(eliminaColonna(d, 1));
        QVERIFY(!eliminaColonna(d, 10));
        QCOMPARE(numeroColonne(d), 10);
        for (const auto* b : {&e.intestazione[0], &e.righe[0], &e.righe[1]}) {
            QCOMPARE(int(b->celle.size()), 10);
            QVERIFY(!b->celle[1].testo.testo.contains(QLatin1String("CODICE")));
        }
        // Written and read back, the new cells are there with the look they took.
        const DefinizioneLista riletta = leggi(byteDi(righeDefinizione(d)));
        QCOMPARE(testi(riletta), testi(d));
        QVERIFY(riletta.elenco->righe[1].celle.back().font->grassetto);
    }

    // The program's definition names the visible columns the width left out, on the first page,
    // as many names as the line holds; a result that fits has no such text.
    void colonneEscluse_data()
    {
        QTest::addColumn<int>("colonne");
        QTest::addColumn<bool>("orizzontale");
        QTest::addColumn<QString>("inizio");
        QTest::addColumn<QString>("fine");
        QTest::newRow("nove entrano") << 9 << false << QString() << QString();
        QTest::newRow("dodici in verticale") << 12 << false
                                             << "\"Colonne non stampate per mancanza di spazio: 3 su 12 (C10, C11, C12)\"" << "C12)\"";
        QTest::newRow("ventiquattro in verticale") << 24 << false
                                                   << "\"Colonne non stampate per mancanza di spazio: 15 su 24 (C10, C11, " << ", ...)\"";
        QTest::newRow("ventiquattro in orizzontale") << 24 << true
                                                     << "\"Colonne non stampate per mancanza di spazio: 12 su 24 (C13, C14, " << "C23, C24)\"";
    }
    void colonneEscluse()
    {
        QFETCH(int, colonne);
        QFETCH(bool, orizzontale);
        QFETCH(QString, inizio);
        QFETCH(QString, fine);
        const DefinizioneLista d = leggi(lp::ByteDefinizione(ampia(colonne, orizzontale).righe));
        const auto avviso = std::find_if(d.testi.begin(), d.testi.end(), [](const OggettoTesto& o) { return o.nome == QLatin1String("ColonneEscluse"); });
        QCOMPARE(avviso != d.testi.end(), !inizio.isEmpty());
        if (inizio.isEmpty())
            return;
        const QString testo = avviso->righe.front().testo;
        QVERIFY2(testo.startsWith(inizio) && testo.endsWith(fine), qPrintable(testo));
        QVERIFY2(testo.size() <= (orizzontale ? 170 : 110), qPrintable(testo));   // the line's width, Arial 8
        QCOMPARE(avviso->livello, 1);   // the first page's layer
        QVERIFY(avviso->font && avviso->font->corsivo);
    }

    // Texts the file's quotes cannot carry are refused before writing.
    void testiNonScrivibili_data()
    {
        QTest::addColumn<QByteArray>("byte");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("motivo");
        const QByteArray programma = lp::ByteDefinizione(ampia(3, false).righe);
        QTest::newRow("dieresi nel testo") << programma << QStringLiteral("\"a\u00A8b\"") << QStringLiteral("chiude i testi");
        QTest::newRow("a capo") << programma << QStringLiteral("\"a\nb\"") << QStringLiteral("va a capo");
        QTest::newRow("ritorno carrello") << programma << QStringLiteral("\"a\rb\"") << QStringLiteral("va a capo");
        QTest::newRow("chiusura angolare") << conVirgoletteAngolari() << QStringLiteral("\"a\u00BBb\"") << QStringLiteral("chiude i testi");
        QTest::newRow("barra") << conBarre() << QStringLiteral("\"a|b\"") << QStringLiteral("chiude i testi");
    }
    void testiNonScrivibili()
    {
        QFETCH(QByteArray, byte);
        QFETCH(QString, testo);
        QFETCH(QString, motivo);
        for (int dove = 0; dove < 2; ++dove) {
            DefinizioneLista d = leggi(byte);
            QString errore;
            QVERIFY(testiScrivibili(d, &errore));
            (dove == 0 ? d.testi.front().righe.front().testo : d.elenco->righe.front().celle.front().testo.testo) = testo;
            QVERIFY(!testiScrivibili(d, &errore));
            QVERIFY2(errore.contains(motivo), qPrintable(errore));
        }
    }

    // Another paper: the page takes its size in its orientation, the list grows with it, the
    // page number follows the bottom right corner, the title and notes widen.
    void formato_data()
    {
        QTest::addColumn<bool>("orizzontale");
        QTest::addColumn<QSize>("pagina");
        QTest::addColumn<QRect>("elenco");
        QTest::addColumn<QRect>("numero");
        QTest::addColumn<QRect>("titolo");
        QTest::newRow("A3 verticale") << false << QSize(297000, 420000) << QRect(QPoint(11600, 27400), QPoint(280600, 393100))
                                      << QRect(QPoint(248600, 400400), QPoint(275500, 407800))
                                      << QRect(QPoint(12200, 7900), QPoint(281400, 13400));
        QTest::newRow("A3 orizzontale") << true << QSize(420000, 297000) << QRect(QPoint(11600, 27400), QPoint(393100, 280600))
                                        << QRect(QPoint(366200, 283700), QPoint(393100, 291100))
                                        << QRect(QPoint(12200, 7900), QPoint(318100, 13400));
    }
    void formato()
    {
        QFETCH(bool, orizzontale);
        QFETCH(QSize, pagina);
        QFETCH(QRect, elenco);
        QFETCH(QRect, numero);
        QFETCH(QRect, titolo);
        DefinizioneLista d = leggi(lp::ByteDefinizione(ampia(3, orizzontale).righe));
        cambiaFormato(d, QSize(297000, 420000));
        QCOMPARE(QSize(d.larghezza, d.altezza), pagina);
        QCOMPARE(d.orientamento, orizzontale ? 2 : 1);
        QCOMPARE(d.elenco->riquadro, elenco);
        QCOMPARE(d.testi[0].riquadro, numero);
        QCOMPARE(d.testi[1].riquadro, titolo);
        const QStringList righe = righeDefinizione(d);
        for (const char* chiave : {" xSize=", " P1.xSize=", " P2.xSize="})
            QVERIFY(righe.contains(QLatin1String(chiave) + QString::number(pagina.width())));
        for (const char* chiave : {" ySize=", " P1.ySize=", " P2.ySize="})
            QVERIFY(righe.contains(QLatin1String(chiave) + QString::number(pagina.height())));
        const DefinizioneLista riletta = leggi(byteDi(righe));
        QCOMPARE(riletta.elenco->riquadro, elenco);
        QCOMPARE(riletta.testi[0].riquadro, numero);
    }
};

QTEST_GUILESS_MAIN(TestModificheLista)
#include "tst_modifichelista.moc"
