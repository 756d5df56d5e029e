// What the user sees of the query window: every list opens showing its first column and stays
// so when a row is clicked; result titles and values have the room their font needs; the
// buttons' texts fit; the plain boxes and the captionless dialogs carry the suite's name; the
// definition grid paints each row kind in its colour.

#include "tests/grid/CompanyFixture.h"
#include "tests/query/SessioneQuery.h"

#include "platform/ColorValue.h"
#include "platform/DBGrid.h"
#include "platform/db/Query.h"
#include "query/model/RigaInterrogazione.h"
#include "query/ui/ListaLavoro.h"
#include "query/ui/PannelloRisultato.h"
#include "query/ui/TIBAggForm.h"
#include "query/ui/TIBCamVisForm.h"
#include "query/ui/TIBLQueryForm.h"
#include "query/ui/TListTabForm.h"
#include "query/ui/TSommaForm.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QtTest>

using querytest::SessioneQuery;
using query::TIBLQueryForm;

namespace {

const QString kTitolo = QStringLiteral("Suite conceria");

// The grid shows its first column from its start and has nothing to scroll sideways: a click on
// the last visible cell of the current row changes neither.
void mostraLaPrimaColonna(lp::DBGrid* g, const char* dove)
{
    QCoreApplication::processEvents();
    QVERIFY2(g->isVisible(), dove);
    QVERIFY2(g->columnCount() > 0, dove);
    QCOMPARE(g->horizontalScrollBar()->value(), 0);
    QStringList larghezze;
    for (int i = 0; i < g->columnCount(); ++i)
        if (g->column(i).visible())
            larghezze << QString::number(g->column(i).width());
    QVERIFY2(g->horizontalScrollBar()->maximum() == 0,
             qPrintable(QStringLiteral("%1: columns %2 in %3").arg(QLatin1String(dove), larghezze.join(' ')).arg(g->viewport()->width())));
    int ultima = -1;
    for (int i = 0; i < g->columnCount(); ++i)
        if (g->column(i).visible())
            ultima = i;
    const int riga = std::max(0, g->currentIndex().row());
    const QModelIndex cella = g->model()->index(riga, ultima + 1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cella).center());
    QCoreApplication::processEvents();
    QCOMPARE(g->horizontalScrollBar()->value(), 0);
}

// The room a text takes in a cell as the grid paints it, and a title in the header, with two
// pixels to spare so that it does not touch the line.
int stanzaCella(const lp::DBGrid* g, const QString& testo)
{
    return g->fontMetrics().horizontalAdvance(testo) + 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
}

int stanzaTitolo(const lp::DBGrid* g, const QString& titolo)
{
    const QHeaderView* h = g->horizontalHeader();
    return h->fontMetrics().horizontalAdvance(titolo) + 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h) + 2;
}

// A button's text with the style's margins and frame on both sides.
int stanzaBottone(const QPushButton* b)
{
    return b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&'))) + b->style()->pixelMetric(QStyle::PM_ButtonMargin)
         + 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
}

// The colour a cell is filled with, away from its text (which starts 2 pixels below its top).
QColor sfondoCella(const QImage& immagine, const lp::DBGrid* g, int riga, int colonna)
{
    const QRect r = g->visualRect(g->model()->index(riga, colonna));
    const QPoint p = g->viewport()->mapTo(g, QPoint(r.right() - 1, r.top() + 1));
    return immagine.pixelColor(p);
}

bool conTestoNero(const QImage& immagine, const lp::DBGrid* g, int riga, int colonna)
{
    const QRect r = g->visualRect(g->model()->index(riga, colonna));
    for (int x = r.left() + 2; x < r.right() - 2; ++x)
        for (int y = r.top() + 2; y < r.bottom() - 1; ++y)
            if (qGray(immagine.pixel(g->viewport()->mapTo(g, QPoint(x, y)))) < 60)
                return true;
    return false;
}

} // namespace

class TestQueryVista : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;

private slots:
    void initTestCase()
    {
        m_ditta = std::make_unique<gridtest::CompanyFixture>(0);
        // Values as wide as their fields, in capitals as the suite writes them.
        m_ditta->exec("CREATE TABLE ARRIVI (ID INTEGER, NUMEROCONTRATTO VARCHAR(20), SIGLACONTAINER VARCHAR(11),"
                      " NUMEROLOTTO VARCHAR(5), CARICATORE VARCHAR(20), DATAARRIVO DATE, PREZZOACQUISTO DOUBLE PRECISION,"
                      " NUMEROPELLI INTEGER, STATUS VARCHAR(20), NOTE BLOB SUB_TYPE 1)");
        m_ditta->exec("INSERT INTO ARRIVI VALUES (1, 'C2026/0002-BOVINE-SU', 'TGHU4467893', 'Y0001', 'SPED. MARITTIME GENO',"
                      " '2026-08-10', 1234567.25, 2530, 'RINVERDITO', 'nota')");
        m_ditta->exec("INSERT INTO ARRIVI VALUES (2, 'C2025/0003', 'MSCU7859275', 'X0002', 'AUTOTRASPORTI ROSSET',"
                      " '2025-10-28', 3.23, 700, 'VENDUTO', NULL)");
        m_ditta->exec("INSERT INTO ARRIVI VALUES (3, 'C2026/0004', 'CMAU2722457', 'AB123', 'FRIGOTRASPORTI SUD',"
                      " '2026-06-21', 0.5, 2084, 'IN LAVORAZIONE', NULL)");
        m_ditta->exec("INSERT INTO ANAMAG (CODICE, DESCRIZIONE1, UNITAMISURA) VALUES ('ART1', 'Pelli bovine', 'PZ')");
        QStringList colonne;
        for (int i = 1; i <= 40; ++i)
            colonne << QStringLiteral("CAMPO_NUMERO_%1 INTEGER").arg(i);
        m_ditta->exec("CREATE TABLE MOLTI (" + colonne.join(", ") + ")");
    }

    void cleanupTestCase() { m_ditta.reset(); }

    // The one-record view opens at its first column, also when the result was on a column to
    // the right or scrolled sideways.
    void theOneRecordViewShowsItsFirstColumn_data()
    {
        QTest::addColumn<bool>("scorsa");
        QTest::newRow("from the last column") << false;
        QTest::newRow("from a result scrolled sideways") << true;
    }

    void theOneRecordViewShowsItsFirstColumn()
    {
        QFETCH(bool, scorsa);
        SessioneQuery s(m_ditta->db, QStringLiteral("ARRIVI"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            QTest::mouseClick(f.ButtonEseguiQuery, Qt::LeftButton);
            QVERIFY(f.Panel2->isVisible());
            f.DBGrid2->setFocus();
            f.DBGrid2->setSelectedIndex(f.TabRispTmp.fieldCount() - 1);
            if (scorsa) {
                QTRY_VERIFY(f.DBGrid2->horizontalScrollBar()->maximum() > 0);
                f.DBGrid2->horizontalScrollBar()->setValue(f.DBGrid2->horizontalScrollBar()->maximum());
            }
            QTest::mouseClick(f.ButtonCappotta, Qt::LeftButton);
            QVERIFY(f.VistaRecord);
            mostraLaPrimaColonna(f.DBGrid2, "vista record");
            // Every name whole.
            lp::DBGrid* g = f.DBGrid2;
            const int nome = f.TabRecTmp.fieldByName(QStringLiteral("NomeCampo"))->index();
            for (int i = 0; i < f.TabRecTmp.recordCount(); ++i)
                QVERIFY2(stanzaCella(g, f.TabRecTmp.displayTextAt(i, nome)) <= g->column(nome).width(),
                         qPrintable(f.TabRecTmp.displayTextAt(i, nome)));
            // A narrower window still leaves nothing to scroll.
            f.resize(f.width() - 120, f.height());
            QCoreApplication::processEvents();
            QCOMPARE(g->horizontalScrollBar()->maximum(), 0);
            QTest::mouseClick(f.ButtonCappotta, Qt::LeftButton);
            QVERIFY(!f.VistaRecord);
        }));
    }

    // The work lists of "Aggiungi tabella" and of the visible fields open at their first column
    // and stay there when a row is clicked.
    void workListsShowTheirFirstColumn()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("ARRIVI"));
        bool aggiunta = false;
        s.dialoghi[QStringLiteral("IBAggForm")] = [&](QDialog& d) {
            auto& a = static_cast<query::TIBAggForm&>(d);
            s.dialoghi[QStringLiteral("ListTabForm")] = [](QDialog& l) {
                auto& t = static_cast<query::TListTabForm&>(l);
                t.ListBox1->setCurrentItem(t.ListBox1->findItems(QStringLiteral("ANAMAG"), Qt::MatchExactly).value(0));
                QTest::mouseClick(t.ButtonApri, Qt::LeftButton);
                return l.result();
            };
            [&] {
                QTest::mouseClick(a.ButtonTabellaDaAggiungere, Qt::LeftButton);
                QVERIFY(!a.PanelJoin->isHidden());
                mostraLaPrimaColonna(a.ListaCampi->Griglia, "Campi da riportare");
                lp::DBGrid* g = a.ListaCampi->Griglia;
                QVERIFY(stanzaCella(g, QStringLiteral("DESCRIZIONE1")) <= g->column(0).width());
                a.ComboCampiPrincipale->setCurrentIndex(a.ComboCampiPrincipale->findText(QStringLiteral("SIGLACONTAINER")));
                a.ComboCampiCollegata->setCurrentIndex(a.ComboCampiCollegata->findText(QStringLiteral("DESCRIZIONE1")));
                QTest::mouseClick(a.ButtonAggiungiAllaTabella, Qt::LeftButton);
                mostraLaPrimaColonna(a.ListaCollegamenti->Griglia, "collegamenti");
                // Both names of a link whole.
                lp::DBGrid* l = a.ListaCollegamenti->Griglia;
                QVERIFY(stanzaCella(l, QStringLiteral("SIGLACONTAINER")) <= l->column(0).width());
                QVERIFY(stanzaCella(l, QStringLiteral("DESCRIZIONE1")) <= l->column(1).width());
                aggiunta = true;
            }();
            return int(QDialog::Rejected);
        };
        QVERIFY(s.apri([&](TIBLQueryForm& f) { QTest::mouseClick(f.ButtonAggiungiTabella, Qt::LeftButton); }));
        QVERIFY(aggiunta);
    }

    // The lists of the visible fields, on a table of many fields (the field list scrolls down):
    // both stages show their lists' first columns.
    void visibleFieldsListsShowTheirFirstColumn()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("MOLTI"));
        bool campiVisibili = false;
        s.dialoghi[QStringLiteral("ElabAvanzateForm")] = [](QDialog& d) {
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("ButtonCampiVisibili")), Qt::LeftButton);
            return d.result();
        };
        s.dialoghi[QStringLiteral("IBCamVisForm")] = [&](QDialog& d) {
            auto& c = static_cast<query::TIBCamVisForm&>(d);
            [&] {
                mostraLaPrimaColonna(c.ListaTabelle->Griglia, "TABELLE QUERY");
                c.ListaTabelle->Tabella.first();
                c.ListaTabelle->Griglia->setFocus();
                QTest::keyClick(c.ListaTabelle->Griglia, Qt::Key_F3);
                QTest::mouseClick(c.ButtonMostraCampi, Qt::LeftButton);
                QVERIFY(c.ListaCampi->Griglia->verticalScrollBar()->maximum() > 0);
                mostraLaPrimaColonna(c.ListaCampi->Griglia, "CAMPI TABELLE SELEZIONATE");
                QCOMPARE(c.ListaTabelle->Griglia->horizontalScrollBar()->maximum(), 0);
                campiVisibili = true;
            }();
            return int(QDialog::Rejected);
        };
        QVERIFY(s.apri([&](TIBLQueryForm& f) { QTest::mouseClick(f.ButtonElabAvanzate, Qt::LeftButton); }));
        QVERIFY(campiVisibili);
    }

    // Each result column holds its title (cut to the display width) and values as long as its
    // display width, in the grid's bold font, as painted; so it is after a font is chosen.
    void resultColumnsHoldTheirTitlesAndValues_data()
    {
        QTest::addColumn<bool>("altroFont");
        QTest::newRow("the result's bold font") << false;
        QTest::newRow("a font chosen") << true;
    }

    void resultColumnsHoldTheirTitlesAndValues()
    {
        QFETCH(bool, altroFont);
        SessioneQuery s(m_ditta->db, QStringLiteral("ARRIVI"));
        s.dialoghi[QStringLiteral("FontDialog1")] = [](QDialog& d) {
            d.setProperty("currentFont", QFont(QStringLiteral("DejaVu Serif"), 12, QFont::Bold));
            d.accept();
            return d.result();
        };
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            QTest::mouseClick(f.ButtonEseguiQuery, Qt::LeftButton);
            QVERIFY(f.Panel2->isVisible());
            if (altroFont)
                QTest::mouseClick(f.ButtonFont, Qt::LeftButton);
            lp::DBGrid* g = f.DBGrid2;
            QVERIFY(g->font().bold());
            QCOMPARE(g->horizontalHeader()->font(), g->font());
            lp::Query& r = f.TabRispTmp;
            QStringList visti;
            for (int c = 0; c < r.fieldCount(); ++c) {
                const lp::Field* campo = r.field(c);
                const int larghezza = g->column(c).width();
                QCOMPARE(g->horizontalHeader()->sectionSize(c + 1), larghezza);
                QVERIFY2(stanzaTitolo(g, campo->displayLabel()) <= larghezza, qPrintable(campo->displayLabel()));
                if (lp::isBlobKind(campo->kind()))
                    continue;
                for (int i = 0; i < r.recordCount(); ++i) {
                    const QString v = r.displayTextAt(i, c);
                    if (v.size() > campo->displayWidth())
                        continue;
                    QVERIFY2(stanzaCella(g, v) <= larghezza, qPrintable(campo->fieldName() + ": " + v));
                    visti << v;
                }
            }
            QVERIFY(visti.contains(QStringLiteral("TGHU4467893")));
            QVERIFY(visti.contains(QStringLiteral("SPED. MARITTIME GENO")));
            QCOMPARE(r.fieldByName(QStringLiteral("SIGLACONTAINER"))->displayLabel(), QStringLiteral("SIGLACONTAI"));
            QCOMPARE(r.fieldByName(QStringLiteral("NUMEROLOTTO"))->displayLabel(), QStringLiteral("NUMER"));
        }));
    }

    // The result view's buttons hold their texts; "&Stampa" stays where it stands in both views.
    void buttonsHoldTheirTexts()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("ARRIVI"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            QTest::mouseClick(f.ButtonEseguiQuery, Qt::LeftButton);
            QVERIFY(f.Panel2->isVisible());
            QList<QPushButton*> fila{f.ButtonNRec, f.ButtonSomma, f.ButtonOrdTot, f.ButtonGrafico,
                                     f.ButtonStampa, f.ButtonEsporta, f.ButtonRitornaQuery};
            for (int i = 0; i < fila.size(); ++i) {
                QPushButton* b = fila[i];
                const QString testo = b->text().remove(QLatin1Char('&'));
                QVERIFY2(b->width() >= stanzaBottone(b), qPrintable(testo));
                if (i > 0)
                    QVERIFY2(b->x() > fila[i - 1]->geometry().right(), qPrintable(testo));
            }
            QCOMPARE(f.ButtonStampa->x(), 278);
            QCOMPARE(f.ButtonCappotta->x(), 31);
            QCOMPARE(f.ButtonFont->x(), 6);
            QTest::mouseClick(f.ButtonCappotta, Qt::LeftButton);
            QCOMPARE(f.ButtonStampa->x(), 419);
            QCOMPARE(f.ButtonCappotta->x(), 393);
            QCOMPARE(f.ButtonFont->x(), 368);
            QCOMPARE(f.ButtonChiudi1->geometry(), QRect(493, 4, 70, 25));
            QVERIFY(f.ButtonNRec->geometry().right() < f.ButtonFont->x());
            QTest::mouseClick(f.ButtonCappotta, Qt::LeftButton);
            QCOMPARE(f.ButtonStampa->x(), 278);
        }));
    }

    // The advanced dialog's captions, "Affiancamento tramite UNION" the longest, have a
    // character's room on each side of their text.
    void advancedButtonsHoldTheirTexts()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("ARRIVI"));
        QStringList visti;
        s.dialoghi[QStringLiteral("ElabAvanzateForm")] = [&](QDialog& d) {
            QCoreApplication::processEvents();
            for (QPushButton* b : d.findChildren<QPushButton*>()) {
                const QString testo = b->text().remove(QLatin1Char('&'));
                const int stanza = stanzaBottone(b) + 2 * b->fontMetrics().averageCharWidth();
                if (b->width() >= stanza)
                    visti << testo;
            }
            return int(QDialog::Rejected);
        };
        QVERIFY(s.apri([&](TIBLQueryForm& f) { QTest::mouseClick(f.ButtonElabAvanzate, Qt::LeftButton); }));
        visti.sort();
        QCOMPARE(visti, QStringList({"Affiancamento tramite UNION", "Blocca Query", "Campi visibili", "Chiudi",
                                     "Togli query affiancata"}));
    }

    // "N.Rec.", the sum's result and the F10 value dialog carry the suite's name as their title,
    // whatever the executable (here the test) is called.
    void boxesCarryTheSuitesName()
    {
        QVERIFY(QApplication::applicationName() != kTitolo);
        SessioneQuery s(m_ditta->db, QStringLiteral("ARRIVI"));
        QString titoloValore;
        s.dialoghi[QStringLiteral("IxoIn1Form")] = [&](QDialog& d) {
            titoloValore = d.windowTitle();
            return int(QDialog::Rejected);
        };
        s.dialoghi[QStringLiteral("SommaForm")] = [](QDialog& d) {
            auto& somma = static_cast<query::TSommaForm&>(d);
            somma.ComboCampi->setCurrentIndex(somma.ComboCampi->findText(QStringLiteral("NUMEROPELLI")));
            QTest::mouseClick(somma.ButtonCalcola, Qt::LeftButton);
            return int(QDialog::Accepted);
        };
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            SessioneQuery::vaiARiga(f, SessioneQuery::rigaDi(f, QStringLiteral("STATUS")));
            SessioneQuery::tasto(f, Qt::Key_F10);
            QTest::mouseClick(f.ButtonEseguiQuery, Qt::LeftButton);
            QVERIFY(f.Panel2->isVisible());
            QTest::mouseClick(f.ButtonNRec, Qt::LeftButton);
            QTest::mouseClick(f.ButtonSomma, Qt::LeftButton);
        }));
        QCOMPARE(titoloValore, kTitolo);
        QCOMPARE(s.messaggi.texts(), QStringList({"Numero record presenti: 3", "5.314,00"}));
        for (const lp::MessageRecord& m : s.messaggi.records()) {
            QCOMPARE(m.kind, lp::MessageKind::Plain);
            QCOMPARE(m.caption, kTitolo);
        }
    }

    // Every cell of a row of kind 1, 9, 3, 8, 7 or 6 is filled with its kind's colour and written
    // in black; a row of kind 0 is painted as the grid paints.
    void definitionRowsInTheirColours()
    {
        SessioneQuery s(m_ditta->db, QStringLiteral("ARRIVI"));
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            const int nonMostrata = SessioneQuery::rigaDi(f, QStringLiteral("CARICATORE"));
            SessioneQuery::vaiARiga(f, nonMostrata);
            SessioneQuery::tasto(f, Qt::Key_F3);
            QCOMPARE(SessioneQuery::mostra(f, nonMostrata), 0);
            const std::vector<std::pair<int, QColor>> tipi{
                {query::Mostrato, lp::toQColor(lp::clBackground)}, {query::MostratoAffiancato, QColor(0, 255, 255)},
                {query::LeftJoin, QColor(255, 0, 0)},            {query::RightJoin, QColor(255, 0, 0)},
                {query::Collegamento, QColor(255, 255, 0)},      {query::Blocco, QColor(255, 0, 255)}};
            const int prima = SessioneQuery::righe(f);
            f.setModificaInterna(true);
            for (const auto& [tipo, colore] : tipi)
                f.TabIntTmp.AggiungiRiga(QStringLiteral("RIGA %1").arg(tipo), tipo, QString());
            f.setModificaInterna(false);
            // The current row is the first, away from the rows looked at.
            SessioneQuery::vaiARiga(f, 0);
            f.DBGrid1->scrollToBottom();
            QCoreApplication::processEvents();
            const QImage immagine = f.DBGrid1->grab().toImage();
            // The grid's own cell colour.
            const QColor normale = lp::toQColor(f.DBGrid1->color());
            for (int colonna = 1; colonna <= 4; ++colonna) {
                if (f.DBGrid1->isColumnHidden(colonna))
                    continue;
                for (size_t k = 0; k < tipi.size(); ++k) {
                    const int riga = prima + int(k);
                    QCOMPARE(sfondoCella(immagine, f.DBGrid1, riga, colonna), tipi[k].second);
                }
                QCOMPARE(sfondoCella(immagine, f.DBGrid1, nonMostrata, colonna), normale);
            }
            const int nome = f.TabIntTmp.Nome()->index() + 1;
            for (size_t k = 0; k < tipi.size(); ++k)
                QVERIFY(conTestoNero(immagine, f.DBGrid1, prima + int(k), nome));
        }));
    }
};

QTEST_MAIN(TestQueryVista)
#include "tst_queryvista.moc"
