// The procedural columns through the real window, on a few hundred rows holding every kind of
// value (empty values, negative numbers, decimals, accents and the euro sign, long notes): the
// work table holds the server's rows with the running totals and whole parts computed from them;
// every cell the result shows, and its text in the grid, is the value the work table gives back;
// "So&mma" adds up the table's values; and the work table's rows ordered from "&Ord./Tot." come
// in the order of their values.

#include "tests/grid/CompanyFixture.h"
#include "tests/query/SessioneQuery.h"
#include "tests/support/SettingsFileScope.h"

#include "platform/DBGrid.h"
#include "platform/LocalTable.h"
#include "platform/db/Database.h"
#include "platform/db/SqlStatement.h"
#include "query/engine/PassoProcedurale.h"
#include "query/ui/TIBFQuerForm.h"
#include "query/ui/TIBLQueryForm.h"
#include "services/FormatiTesto.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

using querytest::SessioneQuery;
using query::TIBLQueryForm;

namespace {

// Fills one table with 300 rows of mixed values, runs procedural queries on it through the real
// query window and compares what comes back with values worked out again here. The settings, the
// company and the rows are made once, and each data row then drives one complete run. Within a run
// the work table read from disk is first checked against the server, and from there on it is the
// reference for the cells, the sum and the ordering. The dialogs are answered by handlers
// registered before the window opens, because they come up while a button click is still being
// handled.
const int Righe = 300;

// Two values given back alike: both empty, or of one kind and equal, floats to the bit.
bool stessoValore(const QVariant& a, const QVariant& b)
{
    // An empty value equals only another empty value. Without this step an empty number would be
    // read as 0 further down and pass for a real 0.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // QVariant's == converts between number types, so an integer 5 would equal a double 5.0. The
    // types are compared first to keep those two apart.
    if (a.metaType() != b.metaType())
        return false;
    // Comparing the bytes is stricter than ==: 0.0 and -0.0 differ, and a NaN equals a NaN with
    // the same bits.
    if (a.metaType().id() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

// Used in failure messages only. The type name shows differences that the text hides, and the cut
// at 40 characters keeps the long notes out of the log.
QString descrivi(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("(null)") : QStringLiteral("%1 %2").arg(QString::fromLatin1(v.typeName()), v.toString().left(40));
}

void doppioClick(QListWidget* l, const QString& testo)
{
    // QVERIFY2 returns from this helper alone. When the text is missing the test is marked as
    // failed, but the caller goes on with its next step.
    const auto trovati = l->findItems(testo, Qt::MatchExactly);
    QVERIFY2(!trovati.isEmpty(), qPrintable(testo));
    // The click goes to a point inside the viewport, so an item further down the list must be
    // scrolled into view before its rectangle is taken.
    l->scrollToItem(trovati.first());
    const QPoint c = l->visualItemRect(trovati.first()).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, c);
    QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, c);
}

// One computed column expected in the work table, taken from a field and condition pair of the
// data row. Its place in the vector matters: the k-th entry is compared with the k-th column after
// the server's fields.
struct Colonna {
    QString nome;        // the column of the condition
    bool progressiva;    // SOMMAPROG, else INTEROKBX
    QString campo;       // the field it reads
};

} // namespace

class TestQueryProcedural : public QObject {
    Q_OBJECT

    std::unique_ptr<gridtest::CompanyFixture> m_ditta;
    // Holds the settings file and, below QUERY/RISPTMP, the work tables. The folder is deleted
    // with the test object.
    QTemporaryDir m_lavoro;
    // Declared after m_lavoro and so destroyed before it: the settings file is let go while its
    // folder still exists.
    lptest::SettingsFileScope m_fileImpostazioni;

    // The work table the result shows, read through the table itself (and let go again).
    std::pair<std::vector<lp::LocalColumn>, QList<QVariantList>> tabellaMostrata(TIBLQueryForm& f, bool intero)
    {
        // The file name is asked of the engine, not written out here, because a run can work on a
        // file of another name when the usual one is busy.
        query::PassoProcedurale& passo = f.Motore()->Motore.procedurale();
        // One INTEROKBX column is enough for the result to come from the INTERO folder, even when
        // running totals are present too. SUMPROG is shown only when every computed column is a
        // running total.
        const QString cartella = m_lavoro.path() + QStringLiteral("/QUERY/RISPTMP/") + (intero ? "INTERO" : "SUMPROG");
        lp::LocalTable tabella(cartella, intero ? passo.FileIntero() : passo.FileSommaProg());
        // A table that can't be opened gives an empty pair. The caller's check of the row count
        // then fails with 0 against 300 before any row is indexed.
        if (!tabella.openExclusive())
            return {};
        // Insertion order is the order in which the rows were written, and the running totals make
        // sense in that order only.
        return {tabella.columns(), tabella.rows(lp::RowOrder::Insertion)};
    }

private slots:
    void initTestCase()
    {
        const QString ini = m_lavoro.path() + QStringLiteral("/plemora.ini");
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The path ends with a slash and is the root under which tabellaMostrata looks for the
        // work tables.
        file.write(QStringLiteral("[ALFA]\r\nDirectory di lavoro=%1/\r\n").arg(m_lavoro.path()).toLatin1());
        file.close();
        m_fileImpostazioni.use(ini);
        m_ditta = std::make_unique<gridtest::CompanyFixture>(0);
        // One column for each kind of value. K alone is NOT NULL and unique, which is why the
        // ordering lists end with it where the order must have no ties.
        m_ditta->exec("CREATE TABLE PROVA (K INTEGER NOT NULL, TESTO VARCHAR(40), FISSO CHAR(6), PICCOLO SMALLINT,"
                      " GRANDE BIGINT, DECIMALE NUMERIC(15,2), DOPPIO DOUBLE PRECISION, SINGOLO FLOAT, DATA DATE,"
                      " ORA TIME, MOMENTO TIMESTAMP, VERO BOOLEAN, NOTE BLOB SUB_TYPE 1)");
        // Each column has its own divisor for NULL, so the empty values fall on different rows. In
        // TESTO the first matching WHEN wins: row 77 is NULL although 11 divides it too, and row
        // 11 is an empty string. For I = 1, PICCOLO is 37 - 100 = -63, DECIMALE is (7919 - 10000)
        // / 100 = -20.81 and SINGOLO is -99 / 8 = -12.375.
        m_ditta->exec(QStringList{
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + QString::number(Righe) + ") DO BEGIN",
            "INSERT INTO PROVA VALUES (:I,",
            " CASE WHEN MOD(:I, 7) = 0 THEN NULL WHEN MOD(:I, 11) = 0 THEN '' WHEN MOD(:I, 5) = 0 THEN 'caffè ´ ' || MOD(:I, 4)",
            "  WHEN MOD(:I, 13) = 0 THEN '€ ' || MOD(:I, 3) ELSE 'riga ' || MOD(300 - :I, 23) END,",
            " CASE WHEN MOD(:I, 9) = 0 THEN NULL ELSE 'F' || MOD(:I, 17) END,",
            " CASE WHEN MOD(:I, 8) = 0 THEN NULL ELSE MOD(:I * 37, 201) - 100 END,",
            " CASE WHEN MOD(:I, 10) = 0 THEN NULL ELSE (:I - 150) * 100000000000 END,",
            " CASE WHEN MOD(:I, 6) = 0 THEN NULL ELSE (MOD(:I * 7919, 20001) - 10000) / 100.00 END,",
            " CASE WHEN MOD(:I, 4) = 0 THEN NULL ELSE (MOD(:I * 104729, 2000001) - 1000000) / 1000.0e0 END,",
            " CASE WHEN MOD(:I, 12) = 0 THEN NULL ELSE (:I - 100) / 8.0e0 END,",
            " CASE WHEN MOD(:I, 15) = 0 THEN NULL ELSE DATEADD(MOD(:I * 13, 700) DAY TO DATE '2006-01-01') END,",
            " CASE WHEN MOD(:I, 14) = 0 THEN NULL ELSE DATEADD(MOD(:I * 271, 86400) SECOND TO TIME '00:00:00.0123') END,",
            " CASE WHEN MOD(:I, 16) = 0 THEN NULL ELSE DATEADD(MOD(:I, 40) * 3607 SECOND TO TIMESTAMP '2006-03-26 00:00:00.1234') END,",
            " CASE WHEN MOD(:I, 3) = 0 THEN NULL ELSE MOD(:I, 2) = 0 END,",
            " CASE WHEN MOD(:I, 4) = 0 THEN 'nota ' || MOD(:I, 5) || ' è lunga' WHEN MOD(:I, 19) = 0 THEN '€€ ' || :I ELSE NULL END);",
            "I = I + 1; END END"});
        // Two notes longer than any short text, one of them in characters past one byte.
        for (const auto& [k, nota] : {std::pair{1, QString(40000, u'm')}, std::pair{2, QString(33000, u'€') + "x"}}) {
            // Each note has its own transaction. It must be committed, as a transaction started
            // later sees committed rows only.
            lp::Transaction t(&m_ditta->db);
            t.start();
            lp::SqlStatement s(&m_ditta->db, &t);
            s.sql = QStringList{"UPDATE PROVA SET NOTE = :NOTE WHERE K = " + QString::number(k)};
            // As a parameter the note stays out of the statement's text, which keeps its few words
            // whatever the length of the note.
            s.setParam("NOTE", nota);
            s.execQuery();
            t.commit();
        }
    }

    // Lets the company go after the last run, while the folder of m_lavoro is still there.
    void cleanupTestCase() { m_ditta.reset(); }

    void everyCellAsTheWorkTable_data()
    {
        // Fields and conditions alternate in one list, so its length must be even. Each condition
        // must end in " AS name)", the form from which the test takes the column's name.
        QTest::addColumn<QStringList>("condizioni");   // field, condition, field, condition...
        QTest::addColumn<QString>("ordinamento");       // the last SOMMAPROG's ordering list
        QTest::addColumn<QStringList>("chiave");        // the fields ordered from "&Ord./Tot."
        QTest::addColumn<bool>("decrescente");
        QTest::newRow("running totals of a float, ordered")
            << QStringList{"DOPPIO", "(CALC (SOMMAPROG(DOPPIO,DATA,K)) AS PROGR)"} << "DATA,K"
            << QStringList{"TESTO", "PROGR"} << true;
        QTest::newRow("running totals of a decimal, the result's order")
            << QStringList{"DECIMALE", "(CALC (SOMMAPROG(DECIMALE)) AS PROGR)"} << QString()
            << QStringList{"DATA", "ORA"} << false;
        QTest::newRow("whole parts of a decimal")
            << QStringList{"DECIMALE", "(CALC (INTEROKBX(DECIMALE)) AS INTERO)"} << QString()
            << QStringList{"INTERO", "MOMENTO"} << true;
        QTest::newRow("both, whole parts of a float")
            << QStringList{"SINGOLO", "(CALC (SOMMAPROG(SINGOLO,FISSO,K)) AS PROGR)", "DOPPIO", "(CALC (INTEROKBX(DOPPIO)) AS INTERO)"}
            << "FISSO,K" << QStringList{"VERO", "GRANDE", "PICCOLO"} << false;
        // The ordering list is that of the second SOMMAPROG. The rows end up in that order, and
        // P1, which names no order of its own, is expected to add up in it too.
        QTest::newRow("both, two running totals")
            << QStringList{"PICCOLO", "(CALC (SOMMAPROG(PICCOLO)) AS P1)", "GRANDE", "(CALC (SOMMAPROG(GRANDE,TESTO,K)) AS P2)",
                           "DECIMALE", "(CALC (INTEROKBX(DECIMALE)) AS I1)"}
            << "TESTO,K" << QStringList{"FISSO", "P1"} << true;
    }

    void everyCellAsTheWorkTable()
    {
        QFETCH(QStringList, condizioni);
        QFETCH(QString, ordinamento);
        QFETCH(QStringList, chiave);
        QFETCH(bool, decrescente);
        std::vector<Colonna> colonne;
        for (int i = 0; i < condizioni.size(); i += 2) {
            const QString c = condizioni[i + 1];
            // Takes what follows " AS " and drops the closing bracket: "(CALC
            // (SOMMAPROG(DOPPIO,DATA,K)) AS PROGR)" gives "PROGR)" and then "PROGR".
            const QString nome = c.section(" AS ", 1).chopped(1);
            colonne.push_back({nome, c.contains("SOMMAPROG"), condizioni[i]});
        }
        // SOMMAPROG first, then INTEROKBX, each in the rows' order.
        std::stable_partition(colonne.begin(), colonne.end(), [](const Colonna& c) { return c.progressiva; });
        const bool intero = std::any_of(colonne.begin(), colonne.end(), [](const Colonna& c) { return !c.progressiva; });

        SessioneQuery s(m_ditta->db, "PROVA");
        s.dialoghi["OrdTotForm"] = [&](QDialog& d) {
            // The fields join the key in the order of the double clicks, so chiave must list the
            // leading key first.
            for (const QString& campo : chiave)
                doppioClick(d.findChild<QListWidget*>("ListDisponibili"), campo);
            d.findChild<QListWidget*>("ListCriterio")->setCurrentRow(decrescente ? 1 : 0);
            QTest::mouseClick(d.findChild<QPushButton*>("ButtonAggiorna"), Qt::LeftButton);
            return d.result();
        };
        s.dialoghi["SommaForm"] = [&](QDialog& d) {
            auto* combo = d.findChild<QComboBox*>("ComboCampi");
            // The first computed column, which is a running total whenever the case has one,
            // because of the partition above.
            combo->setCurrentIndex(combo->findText(colonne.front().nome));
            QTest::mouseClick(d.findChild<QPushButton*>("ButtonCalcola"), Qt::LeftButton);
            QTest::mouseClick(d.findChild<QPushButton*>("ButtonOK"), Qt::LeftButton);
            return d.result();
        };
        // Filled inside the window's script and compared after it, so it has to outlive the
        // lambda.
        QString somma;
        QVERIFY(s.apri([&](TIBLQueryForm& f) {
            for (int i = 0; i < condizioni.size(); i += 2)
                SessioneQuery::scrivi(f, SessioneQuery::rigaDi(f, condizioni[i]), condizioni[i + 1]);
            QTest::mouseClick(f.ButtonEseguiQuery, Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY(f.Panel2->isVisible());
            auto& r = f.TabRispTmp;

            // The work table: the server's rows, in the ordering's order, and the columns computed.
            const auto letta = tabellaMostrata(f, intero);
            const std::vector<lp::LocalColumn>& definizioni = letta.first;
            const QList<QVariantList>& tabella = letta.second;
            // Comes before any indexing, since it also catches the empty answer of a table that
            // didn't open.
            QCOMPARE(int(tabella.size()), Righe);
            // The engine's last statement has no ordering of its own here. With the SOMMAPROG's
            // list added, the server returns the rows in the order in which the totals were built.
            QStringList istruzione = f.Motore()->Motore.UltimaInterrogazione().righe;
            if (!ordinamento.isEmpty())
                istruzione << "ORDER BY" << ordinamento;
            const QList<QVariantList> server = m_ditta->rows(istruzione.join('\n'));
            QCOMPARE(int(server.size()), Righe);
            const int campi = int(server[0].size());
            QCOMPARE(int(definizioni.size()), campi + int(colonne.size()));
            std::vector<double> totali(colonne.size(), 0.0);
            for (int i = 0; i < Righe; ++i) {
                // Looser than the later checks: a value of another number type passes if it is
                // equal, because the work table may store a server type in a different one.
                for (int c = 0; c < campi; ++c)
                    QVERIFY2(stessoValore(tabella[i][c], server[i][c]) || tabella[i][c] == server[i][c],
                             qPrintable(QStringLiteral("row %1 column %2: %3 for %4").arg(i).arg(c)
                                            .arg(descrivi(tabella[i][c]), descrivi(server[i][c]))));
                for (size_t k = 0; k < colonne.size(); ++k) {
                    // The field read is found by name, as its position depends on the table and
                    // not on the order of the conditions.
                    int letto = -1;
                    for (int c = 0; c < int(definizioni.size()); ++c)
                        if (definizioni[size_t(c)].name == colonne[k].campo)
                            letto = c;
                    QVERIFY(letto >= 0);
                    const QVariant v = tabella[i][letto];
                    // An empty value counts as 0: the running total repeats the one before it, and
                    // the whole part is 0.
                    const double valore = v.isNull() ? 0.0 : v.toDouble();
                    totali[k] += valore;
                    // trunc cuts towards zero, so -12.375 becomes -12, where rounding down would
                    // give -13.
                    const double atteso = colonne[k].progressiva ? totali[k] : std::trunc(valore);
                    QCOMPARE(definizioni[size_t(campi) + k].name, colonne[k].nome);
                    QCOMPARE(tabella[i][campi + int(k)].toDouble(), atteso);
                }
            }

            // Every cell of the result is the work table's value, its text in the grid the
            // field's text of that value.
            QCOMPARE(r.recordCount(), Righe);
            QCOMPARE(r.fieldCount(), int(definizioni.size()));
            for (int c = 0; c < r.fieldCount(); ++c) {
                QCOMPARE(r.field(c)->fieldName(), definizioni[size_t(c)].name);
                QCOMPARE(r.field(c)->kind(), definizioni[size_t(c)].kind);
            }
            // Strict this time: type and bits must match, as both sides come from the same work
            // table.
            for (int i = 0; i < Righe; ++i)
                for (int c = 0; c < r.fieldCount(); ++c) {
                    const QVariant atteso = tabella[i][c];
                    QVERIFY2(stessoValore(r.valueAt(i, c), atteso),
                             qPrintable(QStringLiteral("row %1 column %2: %3 for %4").arg(i).arg(c)
                                            .arg(descrivi(r.valueAt(i, c)), descrivi(atteso))));
                    QCOMPARE(r.isNullAt(i, c), atteso.isNull());
                    QCOMPARE(r.displayTextAt(i, c), r.field(c)->displayTextOf(atteso));
                }
            // Paints the grid once, so that the code drawing the cells runs on all these kinds of
            // value too.
            f.DBGrid2->grab();

            // The sum of the first computed column: the table's values added in its order.
            const int sommato = r.fieldByName(colonne.front().nome)->index();
            // Adds up the running totals themselves: totals of 10, 15 and 22 would give 47. Float
            // additions depend on their order, so the table's order is followed.
            double totale = 0;
            for (const QVariantList& riga : tabella)
                totale += riga[sommato].toDouble();
            somma = lp::FormatoDueDecimali(totale);
            QTest::mouseClick(f.ButtonSomma, Qt::LeftButton);

            // Ordered from the dialog: the work table's rows in the order of their values, empty
            // values first, rows of equal keys in the table's order.
            QTest::mouseClick(f.ButtonOrdTot, Qt::LeftButton);
            QCOMPARE(r.sql.mid(1, 1), QStringList{"ORDER BY"});
            std::vector<int> posizioni;
            for (const QString& campo : chiave)
                posizioni.push_back(r.fieldByName(campo)->index());
            // A permutation of row numbers is sorted and the rows stay where they are, so that
            // tabella can still be indexed by both orders.
            std::vector<int> ordine(static_cast<size_t>(Righe));
            std::iota(ordine.begin(), ordine.end(), 0);
            std::stable_sort(ordine.begin(), ordine.end(), [&](int a, int b) {
                for (size_t k = 0; k < posizioni.size(); ++k) {
                    const QVariant& x = tabella[a][posizioni[k]];
                    const QVariant& y = tabella[b][posizioni[k]];
                    int o = 0;
                    // An empty value sorts below the others. Where the last key is descending the
                    // sign is turned for it as well, and there it comes last.
                    if (x.isNull() || y.isNull())
                        o = x.isNull() == y.isNull() ? 0 : (x.isNull() ? -1 : 1);
                    else if (const QPartialOrdering p = QVariant::compare(x, y); p == QPartialOrdering::Less)
                        o = -1;
                    else if (p == QPartialOrdering::Greater)
                        o = 1;
                    // Descending touches the last key alone, as DESCENDING in SQL belongs to the
                    // one item it follows. With TESTO and PROGR, TESTO still rises and PROGR falls
                    // within equal texts.
                    if (o != 0)
                        return decrescente && k + 1 == posizioni.size() ? o > 0 : o < 0;
                }
                // Equal keys must answer false both ways, as the sort requires. Being stable, it
                // then leaves those rows in the table's order.
                return false;
            });
            QCOMPARE(r.recordCount(), Righe);
            for (int i = 0; i < Righe; ++i)
                for (int c = 0; c < r.fieldCount(); ++c)
                    QVERIFY2(stessoValore(r.valueAt(i, c), tabella[ordine[size_t(i)]][c]),
                             qPrintable(QStringLiteral("ordered row %1 column %2: %3 for %4").arg(i).arg(c)
                                            .arg(descrivi(r.valueAt(i, c)), descrivi(tabella[ordine[size_t(i)]][c]))));
        }));
        // Exactly one message, the sum. A message from the run or from the ordering would make the
        // list longer and fail here.
        QCOMPARE(s.messaggi.texts(), QStringList{somma});
    }
};

// Provides main with an application object, which the widgets need, and runs initTestCase first
// and cleanupTestCase last.
QTEST_MAIN(TestQueryProcedural)
#include "tst_queryprocedural.moc"
