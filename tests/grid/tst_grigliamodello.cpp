// The grid's statements and decisions as functions of plain values: no database, no widgets.

#include "grid/model/AspettoSql.h"
#include "grid/model/OrdinamentoSql.h"
#include "grid/model/RicercaSql.h"

#include <QTest>

using namespace kbx;

// QTest moves the values of a data column through Qt's metatype system, so addColumn and QFETCH
// can carry a ClasseCampo only once it is declared. The macro specialises a Qt template, so it
// stands outside every namespace and names the type in full.
Q_DECLARE_METATYPE(kbx::ClasseCampo)

namespace {

// Builds the state for ordering by one column, which is modo 1. A verso of 1 is ascending and 2
// descending: with 2, CAMION becomes "ORDER BY LOTTIPEL.CAMION DESC". The column index keeps its
// default.
StatoOrdinamento singolo(const QString& campo, const QString& espressione, int verso)
{
    StatoOrdinamento s;
    s.modo = 1;
    s.campo = campo;
    s.espressione = espressione;
    s.verso = verso;
    return s;
}

// Builds the state for ordering by several columns, which is modo 2. The order of the vector is
// the order of precedence. Each entry holds field name, expression, column index and verso, so
// {"CAMION", "LOTTIPEL.CAMION", 3, 2} is column 3, descending.
StatoOrdinamento lista(std::vector<VoceOrdinamento> voci)
{
    StatoOrdinamento s;
    s.modo = 2;
    s.lista = std::move(voci);
    return s;
}

} // namespace

// Checks the text of the SQL and the ordering decisions by giving plain values to the model
// functions and comparing whole strings or lists, so even a changed blank or comma fails. The
// table-driven slots take their rows from the slot of the same name ending in _data, which QTest
// runs first. The later slots follow an ordering both ways: from the state to the number stored
// for a column, and from stored rows back to a state. No slot leaves state for another.
class TestGrigliaModello : public QObject {
    Q_OBJECT
private slots:
    // The search type is 0 for >=, 1 for contains and 2 for begins with. The rows vary it with
    // class, field kind and the upper flag, because each of them changes a different part of the
    // condition.
    void condizione_data()
    {
        QTest::addColumn<ClasseCampo>("classe");
        QTest::addColumn<int>("campo");   // the column's lp::FieldKind
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("attesa");
        // Class and field kind are separate inputs and need not agree: large integers, decimals,
        // times and booleans come below with the text class. The class decides whether UPPER may
        // be applied, the kind whether a CAST is needed.
        const auto T = ClasseCampo::Testo, N = ClasseCampo::Numero, B = ClasseCampo::Blob;
        const int S = int(lp::FieldKind::String), I = int(lp::FieldKind::Integer), L = int(lp::FieldKind::LargeInt);
        const int BL = int(lp::FieldKind::Blob), M = int(lp::FieldKind::Memo), TM = int(lp::FieldKind::Time);
        const int DN = int(lp::FieldKind::BCD), BO = int(lp::FieldKind::Boolean), F = int(lp::FieldKind::Float);
        QTest::newRow("text >= upper") << T << S << 0 << true << "ros" << "AND(UPPER(LOTTIPEL.NOTE) >= 'ROS')";
        QTest::newRow("text contains upper") << T << S << 1 << true << "ros" << "AND(UPPER(LOTTIPEL.NOTE) LIKE '%ROS%')";
        QTest::newRow("text begins upper") << T << S << 2 << true << "ros" << "AND(UPPER(LOTTIPEL.NOTE) LIKE 'ROS%')";
        QTest::newRow("text begins as typed") << T << S << 2 << false << "ros" << "AND(LOTTIPEL.NOTE LIKE 'ros%')";
        // The typed text is raised only from a to z, so "èa´" becomes "èA´". Raising the accented
        // letter as well would change the literal and fail this row.
        QTest::newRow("only a to z upper") << T << S << 2 << true << "èa´" << "AND(UPPER(LOTTIPEL.NOTE) LIKE 'èA´%')";
        QTest::newRow("apostrophe doubled") << T << S << 0 << false << "d'a" << "AND(LOTTIPEL.NOTE >= 'd''a')";
        // The text is joined from pieces because a plain literal would end at the NUL. The
        // character has to vanish from the statement while the letters on both sides stay: "ab".
        QTest::newRow("NUL left out") << T << S << 1 << false << QString("a") + QChar(0) + "b"
                                      << "AND(LOTTIPEL.NOTE LIKE '%ab%')";
        // With >= a number column is compared directly, without CAST, though the value is still
        // quoted. The upper flag has no effect on the number class.
        QTest::newRow("number: no upper") << N << I << 0 << true << "12" << "AND(LOTTIPEL.NOTE >= '12')";
        // A column that is not text is compared with a text as its text in the connection's code page.
        QTest::newRow("number contains") << N << I << 1 << true << "12"
                                         << "AND(CAST(LOTTIPEL.NOTE AS VARCHAR(32) CHARACTER SET NONE) LIKE '%12%')";
        QTest::newRow("number begins, accented") << N << I << 2 << true << "è"
                                                 << "AND(CAST(LOTTIPEL.NOTE AS VARCHAR(32) CHARACTER SET NONE) LIKE 'è%')";
        QTest::newRow("float contains") << N << F << 1 << false << "1.5"
                                        << "AND(CAST(LOTTIPEL.NOTE AS VARCHAR(32) CHARACTER SET NONE) LIKE '%1.5%')";
        // Same kind of column as a number, but with the text class: UPPER now applies and must go
        // around the CAST, since it works on the text and not on the number.
        QTest::newRow("large integer: upper of its text") << T << L << 1 << true << "è1"
            << "AND(UPPER(CAST(LOTTIPEL.NOTE AS VARCHAR(32) CHARACTER SET NONE)) LIKE '%è1%')";
        QTest::newRow("decimal begins") << T << DN << 2 << false << "’"
                                        << "AND(CAST(LOTTIPEL.NOTE AS VARCHAR(32) CHARACTER SET NONE) LIKE '’%')";
        QTest::newRow("time contains") << T << TM << 1 << false << "12:"
                                       << "AND(CAST(LOTTIPEL.NOTE AS VARCHAR(32) CHARACTER SET NONE) LIKE '%12:%')";
        QTest::newRow("boolean contains") << T << BO << 1 << false << "T"
                                          << "AND(CAST(LOTTIPEL.NOTE AS VARCHAR(32) CHARACTER SET NONE) LIKE '%T%')";
        // The CAST belongs to the LIKE searches only. With >= the column stays bare, so that the
        // comparison is made on its own type.
        QTest::newRow("large integer >=: as it was") << T << L << 0 << false << "5" << "AND(LOTTIPEL.NOTE >= '5')";
        // A memo is already text: it gets UPPER but no CAST. The blob in the next row gets
        // neither, even with the flag set.
        QTest::newRow("text blob: as it was") << T << M << 1 << true << "è" << "AND(UPPER(LOTTIPEL.NOTE) LIKE '%è%')";
        QTest::newRow("blob: no upper") << B << BL << 2 << true << "x" << "AND(LOTTIPEL.NOTE LIKE 'x%')";
        // An empty search text gives an empty condition without even the connector, so nothing is
        // appended to the statement. An unknown search type, 5 in the next row, ends the same way.
        QTest::newRow("empty text: nothing") << T << S << 2 << true << "" << "";
        QTest::newRow("unknown type: nothing") << T << S << 5 << true << "x" << "";
    }
    void condizione()
    {
        QFETCH(ClasseCampo, classe);
        QFETCH(int, campo);
        QFETCH(int, tipo);
        QFETCH(bool, upper);
        QFETCH(QString, testo);
        QFETCH(QString, attesa);
        RichiestaRicerca r;
        r.connettore = QStringLiteral("AND");
        r.espressione = QStringLiteral("LOTTIPEL.NOTE");
        r.classe = classe;
        // The kind travels through the table as an int and is turned back here, so only
        // ClasseCampo needs a metatype declaration.
        r.tipo = lp::FieldKind(campo);
        r.tipoRicerca = tipo;
        r.upper = upper;
        r.testo = testo;
        QCOMPARE(CondizioneRicerca(r), attesa);
    }

    // Dates are typed day first and written month first: "01/02/2024" must come out as
    // '02/01/2024'. An expected value of "!" is no SQL but marks a row that has to throw.
    void condizioneData_data()
    {
        QTest::addColumn<QString>("dal");
        QTest::addColumn<QString>("al");
        QTest::addColumn<QString>("attesa");
        // Each bound is a complete condition with its own connector, so the two can simply be
        // joined and either can be missing.
        QTest::newRow("range") << "01/02/2024" << "29/02/2024"
                               << "AND(LOTTIPEL.DATAARRIVO >= '02/01/2024')AND(LOTTIPEL.DATAARRIVO <= '02/29/2024')";
        QTest::newRow("from only") << "01/02/2024" << "" << "AND(LOTTIPEL.DATAARRIVO >= '02/01/2024')";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("bad first") << "31/02/2024" << "" << "!";
        // The first date is good here, so the row proves that the last one is checked too: 2024 is
        // a leap year, but February still ends on the 29th.
        QTest::newRow("bad last") << "01/02/2024" << "30/02/2024" << "!";
    }
    void condizioneData()
    {
        QFETCH(QString, dal);
        QFETCH(QString, al);
        QFETCH(QString, attesa);
        RichiestaRicerca r;
        r.connettore = QStringLiteral("AND");
        r.espressione = QStringLiteral("LOTTIPEL.DATAARRIVO");
        r.classe = ClasseCampo::Data;
        r.dataDal = dal;
        r.dataAl = al;
        // Set on purpose although it must not show: no expected statement has UPPER around the
        // date column.
        r.upper = true;
        r.tipoRicerca = 2;   // a date search is always from the date on
        if (attesa == QLatin1String("!")) {
            // QFAIL is reached only when no exception came. Just ErroreConversione is caught, so
            // an exception of another type still fails the test.
            try {
                CondizioneRicerca(r);
                QFAIL("a date that does not convert was accepted");
            } catch (const ErroreConversione& e) {
                QCOMPARE(e.messaggio(), QStringLiteral("Specificare una data valida"));
            }
            // Without this return the call below would throw again, this time outside the try.
            return;
        }
        QCOMPARE(CondizioneRicerca(r), attesa);
    }

    // The connector is AND once the statement has a WHERE, in upper or lower case, and WHERE
    // otherwise. A date is complete only with two-digit day and month and if it exists in the
    // calendar: "1/2/2024" and "31/02/2024" both fail.
    void connettoreEDataOra()
    {
        QCOMPARE(ConnettoreDi({"SELECT * FROM LOTTIPEL", "where", "  ID IS NOT NULL"}), QStringLiteral("AND"));
        QCOMPARE(ConnettoreDi({"SELECT * FROM LOTTIPEL"}), QStringLiteral("WHERE"));
        QVERIFY(DataOraCompleta("01/02/2024"));
        QVERIFY(!DataOraCompleta("1/2/2024"));
        QVERIFY(!DataOraCompleta("31/02/2024"));
        QVERIFY(!DataOraCompleta(""));
    }

    // Type 1 orders by the searched column ascending and 2 descending. Type 0 asks for no ordering
    // of its own, so the result comes from the grid's current ordering.
    void ordinamentoRicerca_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("upper");
        QTest::addColumn<int>("modo");
        QTest::addColumn<bool>("orderBy");
        QTest::addColumn<QStringList>("attese");
        QTest::newRow("Cresc. upper") << 1 << true << 1 << true << QStringList{"ORDER BY UPPER(LOTTIPEL.NOTE)"};
        QTest::newRow("Decres. upper") << 2 << true << 1 << true << QStringList{"ORDER BY UPPER(LOTTIPEL.NOTE) DESC"};
        QTest::newRow("Decres. plain") << 2 << false << 1 << true << QStringList{"ORDER BY LOTTIPEL.NOTE DESC"};
        QTest::newRow("No, single, descending") << 0 << false << 1 << true << QStringList{"ORDER BY LOTTIPEL.CAMION DESC"};
        // The orderBy flag is false and the single ordering is still written. Only the list
        // depends on the flag, as the row "No, list, OrderBy false" shows with its empty result.
        QTest::newRow("No, single, upper") << 0 << true << 1 << false << QStringList{"ORDER BY UPPER(LOTTIPEL.CAMION) DESC"};
        QTest::newRow("No, list") << 0 << false << 2 << true
                                  << QStringList{"ORDER BY LOTTIPEL.NUMEROLOTTO", ",LOTTIPEL.CAMION DESC"};
        // The separator differs with upper: ", UPPER(" has a blank after the comma, while the
        // plain list has none. The comparison is exact, so both forms are fixed here.
        QTest::newRow("No, list, upper") << 0 << true << 2 << true
                                         << QStringList{"ORDER BY UPPER(LOTTIPEL.NUMEROLOTTO)", ", UPPER(LOTTIPEL.CAMION) DESC"};
        QTest::newRow("No, list, OrderBy false") << 0 << false << 2 << false << QStringList{};
        QTest::newRow("No, undecided") << 0 << false << 0 << true << QStringList{};
    }
    void ordinamentoRicerca()
    {
        QFETCH(int, tipo);
        QFETCH(bool, upper);
        QFETCH(int, modo);
        QFETCH(bool, orderBy);
        QFETCH(QStringList, attese);
        RichiestaOrdinamentoRicerca r;
        r.tipoOrdinamento = tipo;
        r.espressione = QStringLiteral("LOTTIPEL.NOTE");
        r.upper = upper;
        r.orderBy = orderBy;
        // An ordering of the grid is taken over only if its expression is among these origins.
        // "A+B" is not, so the list below gives two lines from three entries.
        r.origini = {"LOTTIPEL.NUMEROLOTTO", "LOTTIPEL.CAMION", "LOTTIPEL.NOTE"};
        // With modo 0 neither branch runs and the state keeps its defaults, which is the undecided
        // case.
        if (modo == 1)
            r.ordinamento = singolo("CAMION", "LOTTIPEL.CAMION", 2);
        else if (modo == 2)
            r.ordinamento = lista({{"NUMEROLOTTO", "LOTTIPEL.NUMEROLOTTO", 1, 1},
                                   {"CALCOLATO", "A+B", 2, 1},   // not an origin: left out
                                   {"CAMION", "LOTTIPEL.CAMION", 3, 2}});
        QCOMPARE(OrdinamentoRicerca(r), attese);
    }

    // The origin check holds for a single ordering too: CAMION is not among the origins, so no
    // ORDER BY is produced at all, rather than one on a column the query lacks.
    void ordinamentoRicercaSenzaOrigine()
    {
        RichiestaOrdinamentoRicerca r;
        r.tipoOrdinamento = 0;
        r.ordinamento = singolo("CAMION", "LOTTIPEL.CAMION", 1);
        r.origini = {"LOTTIPEL.NOTE"};
        QCOMPARE(OrdinamentoRicerca(r), QStringList{});
    }

    // The result is one line for the connector and bracket, one for each field and one for the
    // closing bracket. The brackets keep the ORs together, so that an existing WHERE still limits
    // all of them.
    void generica_data()
    {
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QStringList>("attese");
        QTest::newRow("no WHERE") << QStringList{"SELECT A, B FROM T"} << "x"
                                  << QStringList{"WHERE(", "(A CONTAINING 'X')", "OR(B CONTAINING 'X')", ")"};
        // The text is raised from a to z and its apostrophe doubled: "d'è" becomes 'D''è'. There
        // is no upper flag here, as CONTAINING ignores case by itself.
        QTest::newRow("WHERE") << QStringList{"SELECT A, B FROM T", "WHERE", "  A IS NOT NULL"} << "d'è"
                               << QStringList{"AND(", "(A CONTAINING 'D''è')", "OR(B CONTAINING 'D''è')", ")"};
        // The typographic apostrophe does not end an SQL literal, so it must stay single; only the
        // straight one is doubled.
        QTest::newRow("accented apostrophe") << QStringList{"SELECT A, B FROM T"} << "l’a"
                                             << QStringList{"WHERE(", "(A CONTAINING 'L’A')", "OR(B CONTAINING 'L’A')", ")"};
        // The exact word only: a lower-case "where" is not a WHERE for the search in all fields.
        QTest::newRow("where in lower case") << QStringList{"SELECT A, B FROM T where A>0"} << "x"
                                             << QStringList{"WHERE(", "(A CONTAINING 'X')", "OR(B CONTAINING 'X')", ")"};
    }
    void generica()
    {
        QFETCH(QStringList, base);
        QFETCH(QString, testo);
        QFETCH(QStringList, attese);
        // The fields searched come from this list. The base statement only decides between WHERE
        // and AND.
        QCOMPARE(RicercaGenerica(base, {{"A", lp::FieldKind::String}, {"B", lp::FieldKind::Memo}}, testo), attese);
    }

    // Every column that is not text is searched in its text; text and blob columns as they are.
    void genericaColonneNonTesto()
    {
        // The common end of every CAST condition: "OR(CAST(SI" plus this gives the full line for
        // the field SI.
        const QString n = QStringLiteral(" AS VARCHAR(32) CHARACTER SET NONE) CONTAINING 'è')");
        const std::vector<CampoGenerico> campi{
            {"S", lp::FieldKind::String},   {"SI", lp::FieldKind::SmallInt}, {"I", lp::FieldKind::Integer},
            {"L", lp::FieldKind::LargeInt}, {"N", lp::FieldKind::BCD},       {"F", lp::FieldKind::Float},
            {"D", lp::FieldKind::Date},     {"T", lp::FieldKind::Time},      {"DT", lp::FieldKind::DateTime},
            {"BO", lp::FieldKind::Boolean}, {"M", lp::FieldKind::Memo},      {"BL", lp::FieldKind::Blob}};
        // Twelve fields give fourteen lines. The first field has no OR, and the results keep the
        // order of the fields.
        const QStringList attese{"WHERE(",       "(S CONTAINING 'è')",    "OR(CAST(SI" + n, "OR(CAST(I" + n,
                                 "OR(CAST(L" + n, "OR(CAST(N" + n,         "OR(CAST(F" + n,  "OR(CAST(D" + n,
                                 "OR(CAST(T" + n, "OR(CAST(DT" + n,        "OR(CAST(BO" + n, "OR(M CONTAINING 'è')",
                                 "OR(BL CONTAINING 'è')", ")"};
        QCOMPARE(RicercaGenerica({"SELECT * FROM T"}, campi, QStringLiteral("è")), attese);
    }

    // The first column is an index into the array of states in the test below, so rows and array
    // must be changed together.
    void orderByApertura_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QStringList>("attese");
        QTest::newRow("single ascending") << 0 << QStringList{"ORDER BY LOTTIPEL.NUMEROLOTTO"};
        QTest::newRow("single descending") << 1 << QStringList{"ORDER BY LOTTIPEL.NUMEROLOTTO DESC"};
        QTest::newRow("single, not an origin") << 2 << QStringList{};
        QTest::newRow("single, personalized") << 3 << QStringList{"ORDER BY A+B"};
        QTest::newRow("list") << 4 << QStringList{"ORDER BY LOTTIPEL.NUMEROLOTTO", ",LOTTIPEL.CAMION DESC"};
        // When the first entry is left out, the next one has to take over the ORDER BY; a line
        // starting with a comma would break the statement.
        QTest::newRow("list, first left out") << 5 << QStringList{"ORDER BY LOTTIPEL.CAMION"};
    }
    void orderByApertura()
    {
        QFETCH(int, caso);
        QFETCH(QStringList, attese);
        const QStringList origini{"LOTTIPEL.NUMEROLOTTO", "LOTTIPEL.CAMION"};
        const StatoOrdinamento stati[] = {
            singolo("NUMEROLOTTO", "LOTTIPEL.NUMEROLOTTO", 1),
            singolo("NUMEROLOTTO", "LOTTIPEL.NUMEROLOTTO", 2),
            singolo("NOTE", "LOTTIPEL.NOTE", 1),
            singolo("CALCOLATO", "A+B", 1),
            lista({{"NUMEROLOTTO", "LOTTIPEL.NUMEROLOTTO", 1, 1}, {"CAMION", "LOTTIPEL.CAMION", 3, 2}}),
            lista({{"NOTE", "LOTTIPEL.NOTE", 1, 2}, {"CAMION", "LOTTIPEL.CAMION", 3, 1}}),
        };
        // The second argument names the personalized columns, matched without regard to case:
        // "calcolato" covers CALCOLATO. That lets "A+B" through although it is not an origin,
        // while NOTE is dropped.
        QCOMPARE(OrderByColonne(stati[caso], {"calcolato"}, origini), attese);
        // Holds even for the case whose ORDER BY is empty: the state does name a column, it just
        // cannot be used. Only a state without any column counts here.
        QVERIFY(!SenzaColonneOrdinamento(stati[caso]));
    }

    // Covers ordering by the primary key, with the test for a state that names no column: an empty
    // field in single mode or an empty list.
    void chiavePrimaria()
    {
        QVERIFY(SenzaColonneOrdinamento(singolo("", "", 1)));
        QVERIFY(SenzaColonneOrdinamento(lista({})));
        // Firebird pads names in its system tables with blanks, so they are trimmed before the
        // table name is put in front.
        QCOMPARE(OrderByChiavePrimaria("LOTTIPEL", {"ID                             "}), QStringList{"ORDER BY LOTTIPEL.ID"});
        QCOMPARE(OrderByChiavePrimaria("T", {"A ", "B"}), QStringList{"ORDER BY T.A,T.B"});
        // A table without a primary key gives no line at all, not a bare ORDER BY.
        QCOMPARE(OrderByChiavePrimaria("T", {}), QStringList{});
        const QStringList righe = RigheChiavePrimaria("D'X");
        QCOMPARE(righe.size(), 7);
        // The table name goes in as a literal, so its apostrophe is doubled.
        QCOMPARE(righe[4], QStringLiteral("WHERE (A.RDB$RELATION_NAME='D''X')"));
        QCOMPARE(righe[5], QStringLiteral("AND(A.RDB$CONSTRAINT_TYPE='PRIMARY KEY')"));
    }

    // Shows the number stored for a column. In single mode it is the verso itself, 1 or 2. In a
    // list it is ten times the place in the list, negative when descending: second and descending
    // gives -20. A column outside the ordering gives 0, and names match without regard to case.
    void valoreOrdinamento()
    {
        const StatoOrdinamento s = singolo("CAMION", "LOTTIPEL.CAMION", 2);
        QCOMPARE(ValoreOrdinamento(s, "camion"), 2);
        QCOMPARE(ValoreOrdinamento(s, "NOTE"), 0);
        const StatoOrdinamento l = lista({{"NUMEROLOTTO", "X", 1, 1}, {"CAMION", "Y", 2, 2}});
        QCOMPARE(ValoreOrdinamento(l, "NUMEROLOTTO"), 10);
        QCOMPARE(ValoreOrdinamento(l, "CAMION"), -20);
        QCOMPARE(ValoreOrdinamento(l, "NOTE"), 0);
    }

    // The way back, from stored rows to a state. The size of the values tells the modes apart: 10
    // and -20 mean a list, 2 a single descending column.
    void ordinamentoDaRighe()
    {
        std::vector<RigaAspetto> righe{{"ID", 50, 0, "Id", 0, 1, 0, "LOTTIPEL.ID"},
                                       {"CAMION", 80, 1, "Camion", 0, 1, -20, "LOTTIPEL.CAMION"},
                                       {"NUMEROLOTTO", 80, 2, "Lotto", 0, 1, 10, "LOTTIPEL.NUMEROLOTTO"}};
        StatoOrdinamento s = OrdinamentoDaRighe(righe, 0, {}, {});
        QCOMPARE(s.modo, 2);
        QCOMPARE(int(s.lista.size()), 2);
        // The list follows the absolute value and not the row order: NUMEROLOTTO with 10 comes
        // before CAMION with -20, though its row is later.
        QCOMPARE(s.lista[0].NomeCampo, QStringLiteral("NUMEROLOTTO"));
        QCOMPARE(s.lista[0].Verso, 1);
        QCOMPARE(s.lista[1].Espressione, QStringLiteral("LOTTIPEL.CAMION"));
        QCOMPARE(s.lista[1].Verso, 2);
        QCOMPARE(s.lista[1].Colonna, 1);

        righe[1].ordinamento = 2;
        righe[2].ordinamento = 0;
        // The two lists pair a field with its own expression, which wins over the
        // "LOTTIPEL.CAMION" stored in the row.
        s = OrdinamentoDaRighe(righe, 0, {"CAMION"}, {"UPPER(CAMION)"});
        QCOMPARE(s.modo, 1);
        QCOMPARE(s.campo, QStringLiteral("CAMION"));
        QCOMPARE(s.espressione, QStringLiteral("UPPER(CAMION)"));
        QCOMPARE(s.verso, 2);
        QCOMPARE(s.colonna, 1);

        // Single mode decided and no row with a value: no ordering column.
        righe[1].ordinamento = 0;
        s = OrdinamentoDaRighe(righe, 1, {}, {});
        QVERIFY(s.campo.isEmpty());
    }

    // Decides how much of the layout must be written. A different width, order or number of
    // columns rewrites everything; if only the ordering differs, single values are enough; if
    // nothing differs, nothing is written.
    void confrontaAspetto()
    {
        const std::vector<RigaAspetto> righe{{"ID", 50, 0, "Id", 0, 1, 0, ""}, {"CAMION", 80, 1, "Camion", 0, 1, 1, ""}};
        const std::vector<ColonnaGriglia> uguali{{"ID", 50}, {"CAMION", 80}};
        QCOMPARE(ConfrontaAspetto(righe, uguali, singolo("CAMION", "", 1)).tipo, ScritturaAspetto::Niente);
        QCOMPARE(ConfrontaAspetto(righe, {{"ID", 51}, {"CAMION", 80}}, singolo("CAMION", "", 1)).tipo, ScritturaAspetto::Tutto);
        QCOMPARE(ConfrontaAspetto(righe, {{"CAMION", 80}, {"ID", 50}}, singolo("CAMION", "", 1)).tipo, ScritturaAspetto::Tutto);
        QCOMPARE(ConfrontaAspetto(righe, {{"ID", 50}}, singolo("CAMION", "", 1)).tipo, ScritturaAspetto::Tutto);
        // A reorder writes only the ordering values that change.
        ScritturaAspetto s = ConfrontaAspetto(righe, uguali, singolo("ID", "", 1));
        QCOMPARE(s.tipo, ScritturaAspetto::Ordinamento);
        // Each pair is a row and its new value. Moving the ordering from CAMION to ID changes both
        // rows: 0 becomes 1 and 1 becomes 0.
        QCOMPARE(s.ordinamenti, (std::vector<std::pair<int, int>>{{0, 1}, {1, 0}}));
        s = ConfrontaAspetto(righe, uguali, singolo("CAMION", "", 2));
        // ID stays at 0 and is therefore not in the result; only CAMION goes from 1 to 2.
        QCOMPARE(s.ordinamenti, (std::vector<std::pair<int, int>>{{1, 2}}));
        s = ConfrontaAspetto(righe, uguali, lista({{"CAMION", "", 1, 1}, {"ID", "", 0, 2}}));
        // The pairs come in row order, not in list order. CAMION is first in the list and gets 10,
        // ID is second and descending and gets -20.
        QCOMPARE(s.ordinamenti, (std::vector<std::pair<int, int>>{{0, -20}, {1, 10}}));
    }

    void righeImpostazioni()
    {
        // The key is situation, user and project, in this order. Three different numbers make a
        // swap visible in the statements below.
        const ChiaveGriglia k{-2, 7, 527};
        QCOMPARE(RigheImpostazioni("SETGRID", 7, 527),
                 (QStringList{"SELECT * FROM \"SETGRID\"", "WHERE (CodiceUtente=7)", "AND (CodiceProgetto=527)"}));
        QCOMPARE(RigheLeggi("STOPOS1", k), (QStringList{"SELECT * FROM \"STOPOS1\"", "WHERE (CodiceSituazione=-2)",
                                                        "AND (CodiceUtente=7)", "AND (CodiceProgetto=527)"}));
        // The layout is read in column order, which the comparison with the grid's columns relies
        // on.
        QCOMPARE(RigheLeggiAspetto("STOASP1", k).last(), QStringLiteral("ORDER BY Posizione"));
        QCOMPARE(RigheCancella("STOASP1", k).first(), QStringLiteral("DELETE FROM \"STOASP1\""));
        const QStringList inserisci = RigheInserisciAspetto("STOASP1", k);
        QCOMPARE(inserisci.first(), QStringLiteral("INSERT INTO STOASP1("));
        // The INSERT lists its values as project, situation, user, unlike the key. They must match
        // the order of the column names before them.
        QCOMPARE(inserisci.mid(14, 3), (QStringList{"527,", "-2,", "7,"}));
        QCOMPARE(inserisci.last(), QStringLiteral(")"));
        QCOMPARE(RigheMemoriaDisabilitata(7).last(), QStringLiteral("  UTENTE=7"));
        QCOMPARE(RigheGrigliaPersonalizzazione("STOASP1", k).first(),
                 QStringLiteral("SELECT NomeCampo, NomeColonna, ColoreColonna, Visibile, Posizione FROM \"STOASP1\""));
        QCOMPARE(RigheDovePersonalizzazione(k), (QStringList{"WHERE (CodiceSituazione=-2)", "AND(CodiceUtente=7)",
                                                             "AND(Posizione=:Posizione)", "AND(CodiceProgetto=527)"}));
        // Position and value stay parameters, so the same text serves for each row whose ordering
        // value changes.
        QCOMPARE(RigheAggiornaOrdinamento("STOASP1", k),
                 (QStringList{"UPDATE \"STOASP1\"", "SET ORDINAMENTO=:ORDINAMENTO", "WHERE (CodiceSituazione=-2)",
                              "AND (CodiceUtente=7)", "AND (CodiceProgetto=527)", "AND (Posizione=:POSIZIONE)"}));
    }

    void liste()
    {
        // Blanks go everywhere, also inside a name, so "NUMERO LOTTO" becomes "NUMEROLOTTO". The
        // last semicolon adds no empty item.
        QCOMPARE(elementiLista(" ID ; NUMERO LOTTO;CAMION;"), (QStringList{"ID", "NUMEROLOTTO", "CAMION"}));
        QVERIFY(inLista("ID;camion", "CAMION"));
        // Only whole items match: CAM is the start of camion but not an item.
        QVERIFY(!inLista("ID;camion", "CAM"));
        // The expression is looked for in three steps: the personalized one, then the origin
        // "X.Y", and last the field name itself when the origin is empty.
        QCOMPARE(EspressioneDi({"CALC"}, {"A+B"}, "calc", "X.Y"), QStringLiteral("A+B"));
        QCOMPARE(EspressioneDi({}, {}, "N", "X.Y"), QStringLiteral("X.Y"));
        QCOMPARE(EspressioneDi({}, {}, "N", ""), QStringLiteral("N"));
    }
};

// Creates a QCoreApplication only, so the tests run without a display; a widget could not be
// created here.
QTEST_GUILESS_MAIN(TestGrigliaModello)
#include "tst_grigliamodello.moc"
