// The search on a grid over a database table or an in-memory table: the dialog drives a record
// filter (search types in byte order, upper case), the table is ordered on the field searched,
// the in-memory table sorted; the filter outlives the dialog until F6 (and Esc for an in-memory
// table).

#include "grid/model/KBXGridTesti.h"
#include "grid/model/RicercaSql.h"
#include "platform/CodePage.h"
#include "platform/db/MemoryTable.h"
#include "platform/db/Table.h"
#include "tests/gridsearch/DialogoRicerca.h"
#include "tests/gridsearch/DittaRicerca.h"

#include <QVBoxLayout>
#include <QtTest>

using namespace ricercatest;

namespace {

// A search grid on a dataset of a window of its own.
struct Finestra {
    QWidget finestra;
    lp::DataSource sorgente;
    // Made as a child of the window, which deletes it through Qt's parent link; nothing here may
    // delete it.
    TKBXGrid* grid;

    // The grid gets its data source and Loaded() while the source still has no dataset. Each test
    // attaches its own dataset afterwards, through both sorgente.setDataSet and
    // grid->setSorgenteDati.
    Finestra()
    {
        finestra.resize(900, 400);
        auto* layout = new QVBoxLayout(&finestra);
        grid = new TKBXGrid(&finestra);
        layout->addWidget(grid);
        grid->setDataSource(&sorgente);
        grid->Loaded();
        grid->CodiceProgetto = 527;
        grid->Utente = 1;
        grid->setSituazione(3);
    }
    // A failed QVERIFY returns from this helper only, so the calling test is marked as failed but
    // runs on.
    void mostra()
    {
        finestra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&finestra));
    }
};

// Reads the column in the dataset's current order and under its current filter, then goes back to
// the first record so that the walk leaves no cursor position behind.
QStringList valori(lp::DataSet& ds, const QString& campo)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldByName(campo)->asString();
    ds.first();
    return out;
}

// A second, independent statement of the filter rule, used to work out the expected lots. Both
// texts are folded first when maiuscole is set, then compared as Windows-1252 bytes, so the order
// is that of the byte values. The tipo numbers follow the items of EditTipoRicerca: 0 is ">=", 1
// is "LIKE %%", 2 is "LIKE %".
bool passa(const QString& valore, const QString& digitato, int tipo, bool maiuscole)
{
    const QByteArray v = lp::toWin1252(maiuscole ? kbx::maiuscoleAZ(valore) : valore);
    const QByteArray d = lp::toWin1252(maiuscole ? kbx::maiuscoleAZ(digitato) : digitato);
    switch (tipo) {
    // A longer text with the same start passes: "CTR-950" >= "CTR-95". Digits compare as
    // characters, so "10" fails against "7" while "70" passes.
    case 0: return v >= d;
    case 1: return v.contains(d);
    case 2: return v.startsWith(d);
    default: return false;
    }
}

} // namespace

class TestRicercaFiltro : public QObject {
    Q_OBJECT

    DittaRicerca m_ditta;

private slots:
    // Qt Test calls this before every data row too, so no row starts from settings or lots changed
    // by the one before.
    void init()
    {
        m_ditta.pulisci();
        m_ditta.impostazioni(false);
    }

    void aTableIsFiltered_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("maiuscole");
        QTest::addColumn<QString>("digitato");
        QTest::newRow("from, upper") << "NUMEROCONTRATTO" << 0 << true << "ctr-95";
        QTest::newRow("containing") << "NUMEROCONTRATTO" << 1 << true << "-1";
        QTest::newRow("beginning, upper") << "NUMEROCONTRATTO" << 2 << true << "ctr-1";
        // Same text as the row above but without folding: the lower-case letters must match as
        // they are, so a contract starting "CTR-1" does not pass.
        QTest::newRow("beginning, as typed") << "NUMEROCONTRATTO" << 2 << false << "ctr-1";
        QTest::newRow("a number as text, from") << "CAMION" << 0 << true << "7";
        QTest::newRow("notes beginning, upper") << "NOTE" << 2 << true << "ros";
    }

    // Runs one search through the dialog, then checks the rows at four moments: while the dialog
    // is open, after Enter, after the table is reopened and after F6.
    void aTableIsFiltered()
    {
        QFETCH(QString, campo);
        QFETCH(int, tipo);
        QFETCH(bool, maiuscole);
        QFETCH(QString, digitato);
        Finestra w;
        lp::Table tabella;
        tabella.database = &m_ditta.db;
        tabella.transaction = &m_ditta.tr;
        tabella.tableName = QStringLiteral("LOTTIPEL");
        w.sorgente.setDataSet(&tabella);
        w.grid->setSorgenteDati(&tabella);
        // The grid derives the kind from the dataset it is given: 1 for a database table, 2 for
        // the in-memory table of the other test.
        QCOMPARE(w.grid->TipoTabella, 1);
        w.mostra();
        tabella.open();

        QList<int> nelDialogo;
        f5(*w.grid, campo, [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            // QVERIFY and QCOMPARE expand to a bare return, which does not fit a callback that
            // returns a value. The inner lambda gives them a void function to leave, and after a
            // failure the outer steps still run and close the dialog.
            [&] {
                QVERIFY(!form.EditGenerica->isEnabled());
                QCOMPARE(form.EditTipoRicerca->Items(), (QStringList{">=", "LIKE %%", "LIKE %"}));
            }();
            upper(form, maiuscole);
            tipoRicerca(form, tipo);
            QTest::keyClicks(form.EditStringa, digitato);
            // Taken before Enter: the filter already acts while the text is typed, and Enter must
            // change neither the rows nor their order.
            nelDialogo = idMostrati(tabella);
            QTest::keyClick(form.EditStringa, Qt::Key_Return);
            return 0;
        });
        QList<int> attesi = m_ditta.idDove(
            [&](const QVariantList& r) {
                // r[1] is the searched column. A null counts as an empty text, which fails all
                // three search types once something is typed. CAMION is turned into decimal digits
                // because the filter compares numbers as text.
                const QString testo = r[1].isNull() ? QString() : campo == QLatin1String("CAMION") ? QString::number(r[1].toInt())
                                                                                                 : r[1].toString();
                return passa(testo, digitato, tipo, maiuscole);
            },
            campo);
        QCOMPARE(tabella.indexFieldNames, campo);
        QCOMPARE(w.grid->CampoRicerca, campo);   // kept for the filter
        QList<int> mostrati = idMostrati(tabella);
        // Compared before sorting, so the order of the records counts here; the comparison with
        // attesi below is about which lots are shown.
        QCOMPARE(mostrati, nelDialogo);
        std::sort(mostrati.begin(), mostrati.end());
        QCOMPARE(mostrati, attesi);
        // Only the contract numbers can be checked by sorting strings. CAMION is a number, where 7
        // comes before 10, while sorted strings put "10" before "7".
        if (campo == QLatin1String("NUMEROCONTRATTO")) {
            const QStringList contratti = valori(tabella, campo);
            QStringList ordinati = contratti;
            std::sort(ordinati.begin(), ordinati.end());
            QCOMPARE(contratti, ordinati);
        }

        // The filter outlives the dialog, with the text it remembers, until F6.
        tabella.close();
        // Closing and opening again reads the records afresh, so the same lots can appear only if
        // the filter was kept on the table.
        tabella.open();
        mostrati = idMostrati(tabella);
        std::sort(mostrati.begin(), mostrati.end());
        QCOMPARE(mostrati, attesi);
        f6(*w.grid);
        QVERIFY(!tabella.filtered());
        QCOMPARE(tabella.recordCount(), DittaRicerca::kLottiBase);
    }

    void anInMemoryTableIsFilteredAndSorted_data()
    {
        QTest::addColumn<int>("ordinamento");
        QTest::addColumn<QString>("come");
        QTest::addColumn<QStringList>("nomi");
        QTest::addColumn<bool>("filtrata");
        const QStringList conB{"bianchi", "Bianco", "blu"};
        // Folding decides this order: BIANCHI comes before BIANCO because H precedes O. By
        // unfolded bytes "Bianco" would come first, since a capital B sorts before a small b.
        QTest::newRow("ascending, Enter") << 1 << "invio" << conB << true;
        QTest::newRow("descending, close box") << 2 << "chiusura" << QStringList{"blu", "Bianco", "bianchi"} << true;
        QTest::newRow("no ordering") << 0 << "invio" << QStringList{"Bianco", "bianchi", "blu"} << true;
        // Esc drops the filter but not the sorting: all six names are back, in ascending order.
        QTest::newRow("Esc") << 1 << "esc" << QStringList{"bianchi", "Bianco", "blu", "rosa", "Rosso", "Verde"} << false;
        // With no ordering chosen and no text left, the records stay in the order they were
        // appended.
        QTest::newRow("box emptied") << 0 << "svuota" << QStringList{"Bianco", "bianchi", "Rosso", "rosa", "blu", "Verde"}
                                     << false;
    }

    void anInMemoryTableIsFilteredAndSorted()
    {
        QFETCH(int, ordinamento);
        QFETCH(QString, come);
        QFETCH(QStringList, nomi);
        QFETCH(bool, filtrata);
        Finestra w;
        lp::MemoryTable memoria;
        memoria.addFieldDef(QStringLiteral("NOME"), lp::FieldKind::String, 20);
        memoria.addFieldDef(QStringLiteral("NUMERO"), lp::FieldKind::Integer);
        memoria.open();
        int n = 0;
        // Mixed case and an unsorted order are deliberate inputs: they make folding, sorting and
        // "no ordering" give different lists.
        for (const char* nome : {"Bianco", "bianchi", "Rosso", "rosa", "blu", "Verde"}) {
            memoria.append();
            memoria.fieldByName("NOME")->setValue(QString::fromLatin1(nome));
            memoria.fieldByName("NUMERO")->setValue(++n);
            memoria.post();
        }
        w.sorgente.setDataSet(&memoria);
        // The in-memory table is linked to no database here, so the grid is handed the one for its
        // settings directly.
        w.grid->DatabaseImpostazioni = &m_ditta.db;
        w.grid->setSorgenteDati(&memoria);
        QCOMPARE(w.grid->TipoTabella, 2);
        w.mostra();

        f5(*w.grid, "NOME", [&](QDialog& d) {
            TRKBXGridForm& form = formDi(d);
            tipoRicerca(form, 2);
            tipoOrdinamento(form, ordinamento);
            QTest::keyClicks(form.EditStringa, "b");
            if (come == QLatin1String("invio")) {
                QTest::keyClick(form.EditStringa, Qt::Key_Return);
            } else if (come == QLatin1String("esc")) {
                QTest::keyClick(form.EditStringa, Qt::Key_Escape);
            } else if (come == QLatin1String("svuota")) {
                // Removes the single "b" typed above, so the box is empty before the dialog closes
                // and no filter may remain.
                QTest::keyClick(form.EditStringa, Qt::Key_Backspace);
                d.close();
            } else {
                d.close();
            }
            return 0;
        });
        // Compared without sorting, because the order is part of what each row expects.
        QCOMPARE(valori(memoria, "NOME"), nomi);
        QCOMPARE(memoria.filtered(), filtrata);
        // F6 is tried only where a filter is left; it must bring back all six records appended
        // above.
        if (filtrata) {
            f6(*w.grid);
            QVERIFY(!memoria.filtered());
            QCOMPARE(memoria.recordCount(), 6);
        }
    }
};

QTEST_MAIN(TestRicercaFiltro)
#include "tst_ricercafiltro.moc"
