// The statement of a query line by line, from interrogation rows and field kinds alone; the
// texts of the conditions the definition keys write.

#include "query/model/CondizioniTasti.h"
#include "query/model/CostruttoreInterrogazione.h"
#include "query/model/TestiCondizione.h"

#include <QtTest>

using namespace query;

// Checks how a query definition, a list of numbered rows with a name, a kind code and a condition,
// becomes SQL, and how small text functions write and read those conditions. Rows go through
// CostruisciInterrogazione with a table name and a callback that gives field kinds, and the
// resulting lines are compared as text, so no database is needed. Data slots feed rows and
// expected lines to the test slot of the same name, which is why the row list is declared as a
// metatype here. The later slots call the helpers directly: word search, date swapping, range and
// formula texts. The tests share no mutable state, so their order does not matter.
Q_DECLARE_METATYPE(query::RigheInterrogazione)

namespace {

// Builds the row list from name, kind code and condition, numbering the rows from 1 in the order
// given. The texts are decoded as UTF-8, which the cases with "´" depend on. Rows whose text is
// already a QString cannot pass through here and are built by hand in the tests that need them.
RigheInterrogazione righe(std::initializer_list<std::tuple<const char*, int, const char*>> elenco)
{
    RigheInterrogazione r;
    int n = 0;
    for (const auto& [nome, mostra, condizione] : elenco)
        r.push_back({++n, QString::fromUtf8(nome), mostra, QString::fromUtf8(condizione)});
    return r;
}

// NOTE is a memo, FOTO a binary blob, DATA a date, QTA an integer, everything else text.
TipoCampo tipoDi(const QString& nome)
{
    // Joined fields arrive with their alias, so two characters are dropped: "B.NOTE" becomes
    // "NOTE" and is a memo like the main table's. This relies on one-letter aliases in the test
    // rows; with a longer alias the field would fall through to String.
    const QString campo = nome.contains(QLatin1Char('.')) ? nome.mid(2) : nome;
    if (campo == QLatin1String("NOTE"))
        return TipoCampo::Memo;
    if (campo == QLatin1String("FOTO"))
        return TipoCampo::Blob;
    if (campo == QLatin1String("DATA"))
        return TipoCampo::Date;
    if (campo == QLatin1String("QTA"))
        return TipoCampo::Integer;
    // Names without an entry above count as text, so a new test field takes the CAST form of LIKE
    // unless it is added here.
    return TipoCampo::String;
}

} // namespace

// Qt Test runs the private slots as tests, except those ending in _data, which only fill the table
// for the slot they are named after. Renaming one of a pair without the other leaves the test
// without its rows.
class TestQueryModel : public QObject {
    Q_OBJECT

private slots:
    // In these rows the number is the row's kind: 1 a shown field, 0 a field that is not shown, 9
    // a left join, 3 a right join, 8 a link of the join above it, 6 a shown field of a
    // side-by-side query, 7 its lock row. The expected list holds one string per line of the
    // statement.
    void statement_data()
    {
        QTest::addColumn<RigheInterrogazione>("interrogazione");
        QTest::addColumn<QStringList>("attese");
        // The trailing space belongs to the expected line, as in "FROM " and "WHERE ". The lines
        // are compared exactly, so trimming it here would fail nearly all the cases.
        const QString tab = QStringLiteral("\"ARTICOLI\" XX ");

        QTest::newRow("two shown fields: five lines")
            << righe({{"CODICE", 1, ""}, {"DESCR", 1, ""}})
            << QStringList{"SELECT", "XX.CODICE,", "XX.DESCR", "FROM ", tab};
        // Text without parentheses is a search value, not SQL: "rossi" becomes '%ROSSI%' and is
        // compared with the field cast to text, with UPPER on both sides.
        QTest::newRow("plain text: contains, upper case")
            << righe({{"CODICE", 1, ""}, {"DESCR", 1, "rossi"}})
            << QStringList{"SELECT", "XX.CODICE,", "XX.DESCR", "FROM ", tab, "WHERE ",
                           "((UPPER (CAST(XX.DESCR AS CHARACTER(256)) ) LIKE UPPER('%ROSSI%')))"};
        // Text in parentheses is SQL. The field gets the alias XX and the rest is put in upper
        // case, literals included, so 'a1' becomes 'A1'. An outer pair of parentheses is added
        // around each condition, which keeps an OR inside one row from mixing with the "and"
        // between rows.
        QTest::newRow("two conditions: and at the end of the first")
            << righe({{"CODICE", 1, "(CODICE='a1')"}, {"DESCR", 1, "rossi"}})
            << QStringList{"SELECT", "XX.CODICE,", "XX.DESCR", "FROM ", tab, "WHERE ", "((XX.CODICE='A1')) and",
                           "((UPPER (CAST(XX.DESCR AS CHARACTER(256)) ) LIKE UPPER('%ROSSI%')))"};
        // The point in 1.5 is enough to switch off both the alias and the upper case, so QTA stays
        // without XX. The kind is 0, so the field is missing from the SELECT while its condition
        // still reaches the WHERE.
        QTest::newRow("a point keeps the condition as typed")
            << righe({{"CODICE", 1, ""}, {"QTA", 0, "(QTA>1.5)"}})
            << QStringList{"SELECT", "XX.CODICE", "FROM ", tab, "WHERE ", "((QTA>1.5))"};
        // "CLIENTI = B" gives the joined table and its alias. The kind 8 row supplies both sides
        // of the ON: its name on the left and its condition on the right, where CODCLI has no
        // alias and so gets XX. The CODCLI row of kind 0 has no condition and leaves no trace.
        QTest::newRow("left join")
            << righe({{"CODICE", 1, ""}, {"CODCLI", 0, ""}, {"CLIENTI = B", 9, ""}, {"B.CODCLI", 8, "CODCLI"},
                      {"B.RAGSOC", 1, ""}})
            << QStringList{"SELECT", "XX.CODICE,", "B.RAGSOC", "FROM ", tab, "LEFT JOIN \"CLIENTI\"  B",
                           "ON ((B.CODCLI=XX.CODCLI))"};
        QTest::newRow("two links of one join")
            << righe({{"CODICE", 1, ""}, {"CLIENTI = B", 9, ""}, {"B.CODCLI", 8, "CODCLI"}, {"B.ZONA", 8, "ZONA"}})
            << QStringList{"SELECT", "XX.CODICE", "FROM ", tab, "LEFT JOIN \"CLIENTI\"  B",
                           "ON ((B.CODCLI=XX.CODCLI) AND (B.ZONA=XX.ZONA))"};
        // The parenthesis opened before the main table is closed by the third ")" at the end of
        // the first ON, so the second join applies to the result of the first. The link value
        // B.CODAGE already has an alias and does not get XX.
        QTest::newRow("second join wraps the first")
            << righe({{"CODICE", 1, ""}, {"CLIENTI = B", 9, ""}, {"B.CODCLI", 8, "CODCLI"}, {"AGENTI = C", 9, ""},
                      {"C.CODAGE", 8, "B.CODAGE"}, {"C.NOME", 1, ""}})
            << QStringList{"SELECT", "XX.CODICE,", "C.NOME", "FROM ", "(" + tab, "LEFT JOIN \"CLIENTI\"  B",
                           "ON ((B.CODCLI=XX.CODCLI)))", "LEFT JOIN \"AGENTI\"  C", "ON ((C.CODAGE=B.CODAGE))"};
        // The opening parentheses number one less than the joins: three joins give "((" before the
        // table, and the first and second ON lines each close one. The last ON closes only its
        // own.
        QTest::newRow("third join nests left to right")
            << righe({{"CODICE", 1, ""}, {"CLIENTI = B", 9, ""}, {"B.CODCLI", 8, "CODCLI"}, {"AGENTI = C", 3, ""},
                      {"C.CODAGE", 8, "B.CODAGE"}, {"ZONE = D", 9, ""}, {"D.ZONA", 8, "C.ZONA"}})
            << QStringList{"SELECT", "XX.CODICE", "FROM ", "((" + tab, "LEFT JOIN \"CLIENTI\"  B",
                           "ON ((B.CODCLI=XX.CODCLI)))", "RIGHT JOIN \"AGENTI\"  C", "ON ((C.CODAGE=B.CODAGE)))",
                           "LEFT JOIN \"ZONE\"  D", "ON ((D.ZONA=C.ZONA))"};
        // "P" in the join row's condition moves the conditions of the following fields into the
        // ON, so there is no WHERE. B.CITTA is still a column of the SELECT. In the ON the value
        // keeps its typed case, 'roma', and the UPPER around it does the folding.
        QTest::newRow("P join: its field conditions go into the join")
            << righe({{"CODICE", 1, ""}, {"CLIENTI = B", 9, "P"}, {"B.CODCLI", 8, "CODCLI"}, {"B.CITTA", 1, "roma"},
                      {"B.ZONA", 0, "(B.ZONA='N')"}})
            << QStringList{"SELECT", "XX.CODICE,", "B.CITTA", "FROM ", tab, "LEFT JOIN \"CLIENTI\"  B",
                           "ON ((B.CODCLI=XX.CODCLI) AND ((UPPER (CAST(B.CITTA AS CHARACTER(256)) ) LIKE UPPER('%roma%'))) "
                           "AND ((B.ZONA='N')))"};
        // The second join row ends the reach of "P": C.NOME goes to the WHERE, with its value in
        // upper case. Of the five closing parentheses after '%roma%', one ends UPPER, two the
        // condition, one the ON and one the pair opened before the table.
        QTest::newRow("P join ends at a row of another kind")
            << righe({{"CLIENTI = B", 9, "P"}, {"B.CODCLI", 8, "CODCLI"}, {"B.CITTA", 1, "roma"},
                      {"AGENTI = C", 9, ""}, {"C.CODAGE", 8, "CODAGE"}, {"C.NOME", 1, "bi"}})
            << QStringList{"SELECT", "B.CITTA,", "C.NOME", "FROM ", "(" + tab, "LEFT JOIN \"CLIENTI\"  B",
                           "ON ((B.CODCLI=XX.CODCLI) AND ((UPPER (CAST(B.CITTA AS CHARACTER(256)) ) LIKE UPPER('%roma%')))))",
                           "LEFT JOIN \"AGENTI\"  C", "ON ((C.CODAGE=XX.CODAGE))", "WHERE ",
                           "((UPPER (CAST(C.NOME AS CHARACTER(256)) ) LIKE UPPER('%BI%')))"};
        QTest::newRow("right join")
            << righe({{"CODICE", 1, ""}, {"CLIENTI = B", 3, ""}, {"B.CODCLI", 8, "CODCLI"}})
            << QStringList{"SELECT", "XX.CODICE", "FROM ", tab, "RIGHT JOIN \"CLIENTI\"  B", "ON ((B.CODCLI=XX.CODCLI))"};
        // The word CALC and the parentheses around it are dropped, and the space that followed
        // CALC stays at the start of the column. Calculated columns come after the shown fields.
        // SUM brings in the GROUP BY, which lists the fields but not the sum.
        QTest::newRow("CALC with SUM groups by every shown field")
            << righe({{"CODICE", 1, ""}, {"DESCR", 1, ""}, {"QTA", 0, "(CALC (SUM(QTA)) AS TOT)"}})
            << QStringList{"SELECT", "XX.CODICE,", "XX.DESCR,", " (SUM(QTA)) AS TOT", "FROM ", tab, "GROUP BY",
                           "XX.CODICE,", "XX.DESCR"};
        // Kind 1 puts the plain field in the SELECT as well as the expression; with kind 0 only
        // the expression would be there. With no aggregate there is no GROUP BY.
        QTest::newRow("CALC on a shown field: the field and the expression")
            << righe({{"CODICE", 1, ""}, {"QTA", 1, "(CALC (QTA*2) AS DOPPIO)"}})
            << QStringList{"SELECT", "XX.CODICE,", "XX.QTA,", " (QTA*2) AS DOPPIO", "FROM ", tab};
        // Unlike CALC, the word EXTRACT is part of the SQL, so it stays together with its outer
        // parentheses. The name after AS is put in upper case too: Anno becomes ANNO.
        QTest::newRow("EXTRACT: upper case, a column, not a condition")
            << righe({{"CODICE", 1, ""}, {"DATA", 0, "(EXTRACT (YEAR from DATA)) AS Anno"}})
            << QStringList{"SELECT", "XX.CODICE,", "(EXTRACT (YEAR FROM DATA)) AS ANNO", "FROM ", tab};
        // The quotes around "Set" matter because a quoted SQL name keeps its letter case. The
        // column is qualified with the table's full name rather than XX. MAX counts as an
        // aggregate, hence the GROUP BY.
        QTest::newRow("(Set) names the main table's Set")
            << righe({{"CODICE", 1, ""}, {"QTA", 0, "(CALC (MAX(QTA) - (set)) AS D)"}})
            << QStringList{"SELECT", "XX.CODICE,", " (MAX(QTA) - (\"ARTICOLI\".\"Set\")) AS D", "FROM ", tab,
                           "GROUP BY", "XX.CODICE"};
        QTest::newRow("memo: LIKE without a cast")
            << righe({{"CODICE", 1, ""}, {"NOTE", 1, "rosso"}})
            << QStringList{"SELECT", "XX.CODICE,", "XX.NOTE", "FROM ", tab, "WHERE ", "((UPPER(XX.NOTE) LIKE ('%ROSSO%')))"};
        QTest::newRow("binary blob: LIKE without a cast")
            << righe({{"CODICE", 1, ""}, {"FOTO", 0, "rosso"}})
            << QStringList{"SELECT", "XX.CODICE", "FROM ", tab, "WHERE ", "((UPPER(XX.FOTO) LIKE ('%ROSSO%')))"};
        // The day and month change places within the quotes: '7/3/2006', the seventh of March,
        // becomes '3/7/2006'. Both dates of the row are converted, and both uses of DATA get the
        // alias.
        QTest::newRow("dates typed day first")
            << righe({{"DATA", 1, "(DATA>='7/3/2006') AND (DATA<='31/12/2006')"}})
            << QStringList{"SELECT", "XX.DATA", "FROM ", tab, "WHERE ",
                           "((XX.DATA>='3/7/2006') AND (XX.DATA<='12/31/2006'))"};
        QTest::newRow("a date with a two-digit day and month")
            << righe({{"DATA", 1, "(DATA>='5/11/2006')"}})
            << QStringList{"SELECT", "XX.DATA", "FROM ", tab, "WHERE ", "((XX.DATA>='11/5/2006'))"};
        // Only conditions in parentheses have their dates swapped. In a plain search the same
        // characters are the text to look for, so '%7/3/2006%' keeps its order.
        QTest::newRow("a date in a text without parentheses stays")
            << righe({{"DESCR", 1, "7/3/2006"}})
            << QStringList{"SELECT", "XX.DESCR", "FROM ", tab, "WHERE ",
                           "((UPPER (CAST(XX.DESCR AS CHARACTER(256)) ) LIKE UPPER('%7/3/2006%')))"};
        // With nothing to show, FROM follows SELECT directly; no column and no stray comma is
        // written.
        QTest::newRow("no shown field")
            << righe({{"CODICE", 0, ""}, {"DESCR", 0, ""}})
            << QStringList{"SELECT", "FROM ", tab};
        // Kind 6 is written like kind 1. The kind 7 row is left out altogether: neither its name
        // nor its condition appears in any line.
        QTest::newRow("lock and side-by-side rows never become SQL")
            << righe({{"CODICE", 6, ""}, {"QUERY BLOCCATA", 7, "12 34 56 78 90 12"}})
            << QStringList{"SELECT", "XX.CODICE", "FROM ", tab};

        // A plain text is one literal: its apostrophes doubled, and an apostrophe also finds the
        // suite's "´" (the field's "´" is read as an apostrophe).
        const QString apostrofo = QStringLiteral("((UPPER (REPLACE(CAST(XX.DESCR AS CHARACTER(256)), '´', '''') ) LIKE UPPER(");
        // Two changes work together. The typed apostrophe is doubled, giving '%D''AMICO%', and
        // REPLACE turns "´" in the field into an apostrophe, so either spelling in the data
        // matches. In SQL '''' is a literal of one apostrophe.
        QTest::newRow("plain text with an apostrophe")
            << righe({{"DESCR", 1, "d'amico"}})
            << QStringList{"SELECT", "XX.DESCR", "FROM ", tab, "WHERE ", apostrofo + "'%D''AMICO%')))"};
        // The typed "´" is turned into an apostrophe before doubling, so the expected condition is
        // the same as in the case above.
        QTest::newRow("plain text with the suite's acute accent")
            << righe({{"DESCR", 1, "d´amico"}})
            << QStringList{"SELECT", "XX.DESCR", "FROM ", tab, "WHERE ", apostrofo + "'%D''AMICO%')))"};
        // The quotes in the value are doubled, so the parentheses and the OR remain characters to
        // search for and do not become part of the condition. Doubling has to come before the
        // closing %' is added, or that quote would be doubled as well.
        QTest::newRow("plain text that closes the literal stays inside it")
            << righe({{"DESCR", 1, "zzz%') OR (1=1) OR ('a' like 'a"}})
            << QStringList{"SELECT", "XX.DESCR", "FROM ", tab, "WHERE ",
                           apostrofo + "'%ZZZ%'') OR (1=1) OR (''A'' LIKE ''A%')))"};
        QTest::newRow("memo: plain text with an apostrophe")
            << righe({{"NOTE", 1, "l'aquila"}})
            << QStringList{"SELECT", "XX.NOTE", "FROM ", tab, "WHERE ",
                           "((UPPER(REPLACE(XX.NOTE, '´', '''')) LIKE ('%L''AQUILA%')))"};
        // Inside a conditions-first join the quoting rules are the same, but the value keeps its
        // typed case: '%l''aquila%'.
        QTest::newRow("P join: plain text with an apostrophe")
            << righe({{"CODICE", 1, ""}, {"CLIENTI = B", 9, "P"}, {"B.CODCLI", 8, "CODCLI"}, {"B.CITTA", 0, "l'aquila"}})
            << QStringList{"SELECT", "XX.CODICE", "FROM ", tab, "LEFT JOIN \"CLIENTI\"  B",
                           "ON ((B.CODCLI=XX.CODCLI) AND ((UPPER (REPLACE(CAST(B.CITTA AS CHARACTER(256)), '´', '''') ) "
                           "LIKE UPPER('%l''aquila%'))))"};
        // Here the apostrophe was already doubled by whoever typed the condition and is not
        // doubled again. No REPLACE is added either, so a "´" in the field is not matched.
        QTest::newRow("a condition in parentheses is SQL as typed")
            << righe({{"DESCR", 1, "(DESCR='d''amico')"}})
            << QStringList{"SELECT", "XX.DESCR", "FROM ", tab, "WHERE ", "((XX.DESCR='D''AMICO'))"};

        // The alias names the row's field, never a literal or a plain-text value.
        QTest::newRow("plain text equal to the field's name")
            << righe({{"CARICATORE", 1, "caricatore"}})
            << QStringList{"SELECT", "XX.CARICATORE", "FROM ", tab, "WHERE ",
                           "((UPPER (CAST(XX.CARICATORE AS CHARACTER(256)) ) LIKE UPPER('%CARICATORE%')))"};
        // The name match ignores letter case, so only the skipping of literals keeps 'status' from
        // becoming 'XX.STATUS'. The literal is still put in upper case.
        QTest::newRow("the field's name inside a literal")
            << righe({{"STATUS", 1, "(STATUS<>'status')"}})
            << QStringList{"SELECT", "XX.STATUS", "FROM ", tab, "WHERE ", "((XX.STATUS<>'STATUS'))"};
        // A name ends only where letters, digits and underscores end, so NUMEROLOTTO and LOTTO_2
        // are left alone while the two separate uses of LOTTO, one typed in lower case, get the
        // alias.
        QTest::newRow("the field's name inside a longer name")
            << righe({{"LOTTO", 1, "(NUMEROLOTTO=lotto) or (LOTTO_2=LOTTO)"}})
            << QStringList{"SELECT", "XX.LOTTO", "FROM ", tab, "WHERE ", "((NUMEROLOTTO=XX.LOTTO) OR (LOTTO_2=XX.LOTTO))"};
        // The point in XX.STATUS keeps the whole condition as typed: no second alias is added and
        // 'Chiuso' keeps its lower case letters.
        QTest::newRow("a qualified name keeps the literal as typed")
            << righe({{"STATUS", 1, "(XX.STATUS='Chiuso')"}})
            << QStringList{"SELECT", "XX.STATUS", "FROM ", tab, "WHERE ", "((XX.STATUS='Chiuso'))"};

        // CALC, EXTRACT, SOMMAPROG and INTEROKBX are words, not parts of words or of literals.
        QTest::newRow("CALC inside a word is a condition")
            << righe({{"TIPOLOGIA", 1, "(TIPOLOGIA='CALCE')"}})
            << QStringList{"SELECT", "XX.TIPOLOGIA", "FROM ", tab, "WHERE ", "((XX.TIPOLOGIA='CALCE'))"};
        QTest::newRow("CALC in a literal is a condition")
            << righe({{"TIPOLOGIA", 1, "(TIPOLOGIA='calc')"}})
            << QStringList{"SELECT", "XX.TIPOLOGIA", "FROM ", tab, "WHERE ", "((XX.TIPOLOGIA='CALC'))"};
        QTest::newRow("EXTRACT inside a word is a condition")
            << righe({{"ESTRATTO", 1, "(ESTRATTO='EXTRACTED')"}})
            << QStringList{"SELECT", "XX.ESTRATTO", "FROM ", tab, "WHERE ", "((XX.ESTRATTO='EXTRACTED'))"};
        // Taken for SOMMAPROG, this expression would be left out of the SELECT and handled as a
        // procedural column; as a different word it stays an ordinary calculated column.
        QTest::newRow("SOMMAPROG inside a word is a column")
            << righe({{"QTA", 1, "(CALC (SOMMAPROGRESSIVA(QTA)) AS P)"}})
            << QStringList{"SELECT", "XX.QTA,", " (SOMMAPROGRESSIVA(QTA)) AS P", "FROM ", tab};

        // EXTRACT with a sum or a count groups by the extracted value; no empty GROUP BY.
        QTest::newRow("EXTRACT with COUNT and no shown field")
            << righe({{"DATA", 0, "(EXTRACT (YEAR from DATA)) AS Anno"}, {"CODICE", 0, "(CALC (COUNT(CODICE)) AS N)"}})
            << QStringList{"SELECT", "(EXTRACT (YEAR FROM DATA)) AS ANNO,", " (COUNT(CODICE)) AS N", "FROM ", tab,
                           "GROUP BY", "(EXTRACT (YEAR FROM DATA))"};
        // GROUP BY repeats the extracted expression without its name: "AS MESE" is cut off, and
        // the shown field comes first, as in the SELECT.
        QTest::newRow("EXTRACT with SUM and a shown field")
            << righe({{"CODICE", 1, ""}, {"DATA", 0, "(EXTRACT (MONTH from DATA)) AS Mese"}, {"QTA", 0, "(CALC (SUM(QTA)) AS TOT)"}})
            << QStringList{"SELECT", "XX.CODICE,", "(EXTRACT (MONTH FROM DATA)) AS MESE,", " (SUM(QTA)) AS TOT", "FROM ", tab,
                           "GROUP BY", "XX.CODICE,", "(EXTRACT (MONTH FROM DATA))"};
        // There is no AS to cut here, so the same text serves in the SELECT and in the GROUP BY.
        // The row is of kind 1, so XX.DATA is a column and is grouped by too.
        QTest::newRow("EXTRACT without a name is grouped by whole")
            << righe({{"DATA", 1, "(EXTRACT(YEAR FROM DATA))"}, {"QTA", 0, "(CALC (SUM(QTA)) AS TOT)"}})
            << QStringList{"SELECT", "XX.DATA,", "(EXTRACT(YEAR FROM DATA)),", " (SUM(QTA)) AS TOT", "FROM ", tab,
                           "GROUP BY", "XX.DATA,", "(EXTRACT(YEAR FROM DATA))"};
        // MAX inside the EXTRACT makes the statement grouped, but SQL does not allow an aggregate
        // in GROUP BY, so only the shown field is listed.
        QTest::newRow("an extracted maximum is not grouped by")
            << righe({{"CODICE", 1, ""}, {"DATA", 0, "(EXTRACT (YEAR FROM MAX(DATA))) AS ULTIMO"}})
            << QStringList{"SELECT", "XX.CODICE,", "(EXTRACT (YEAR FROM MAX(DATA))) AS ULTIMO", "FROM ", tab,
                           "GROUP BY", "XX.CODICE"};
        // An aggregate must be a whole word followed by a parenthesis. The MIN in MINUTE is
        // neither, and a GROUP BY here would merge rows the user asked to see.
        QTest::newRow("MIN inside MINUTE: not grouped")
            << righe({{"CODICE", 1, ""}, {"ORA", 0, "(EXTRACT (MINUTE from ORA)) AS Minuti"}})
            << QStringList{"SELECT", "XX.CODICE,", "(EXTRACT (MINUTE FROM ORA)) AS MINUTI", "FROM ", tab};
        QTest::newRow("SUM inside a name: not grouped")
            << righe({{"CODICE", 1, ""}, {"DATASUMMA", 0, "(CALC (DATASUMMA+1) AS DOPO)"}})
            << QStringList{"SELECT", "XX.CODICE,", " (DATASUMMA+1) AS DOPO", "FROM ", tab};
        QTest::newRow("a count in a literal: not grouped")
            << righe({{"CODICE", 1, ""}, {"DESCR", 0, "(CALC ('COUNT(' || DESCR) AS T)"}})
            << QStringList{"SELECT", "XX.CODICE,", " ('COUNT(' || DESCR) AS T", "FROM ", tab};
        // The sum covers the whole table in a single row. With no field to list the clause is
        // omitted, since an empty GROUP BY is not valid SQL.
        QTest::newRow("a sum alone: no GROUP BY")
            << righe({{"CODICE", 0, ""}, {"QTA", 0, "(CALC (SUM(QTA)) AS TOT)"}})
            << QStringList{"SELECT", " (SUM(QTA)) AS TOT", "FROM ", tab};

        // Names of 31 characters, the longest the server allows, in joins and their links.
        const QString t31 = QStringLiteral("FORNITORI_ESTERI_DELLA_CONCERIA");
        const QString k31 = QStringLiteral("CODICE_DEL_FORNITORE_ESTERO_XYZ");
        const QString d31 = QStringLiteral("DESCRIZIONE_FORNITORE_ESTERO_AB");
        const QString n31 = QStringLiteral("NAZIONI_DEI_FORNITORI_ESTERI_XY");
        const QString c31 = QStringLiteral("CODICE_NAZIONE_ESTERA_LUNGO_XYZ");
        // These names are put together from QStrings, which righe() does not accept, so the rows
        // are added by hand and the numbering goes on from 2.
        RigheInterrogazione lunghi = righe({{"CODICE", 1, ""}});
        lunghi.push_back({2, t31 + " = A", 9, ""});
        lunghi.push_back({3, "A." + k31, 8, "CODICE"});
        lunghi.push_back({4, "A." + d31, 1, "rossi"});
        lunghi.push_back({5, n31 + " = B", 3, ""});
        lunghi.push_back({6, "B." + c31, 8, "A." + k31});
        QTest::newRow("names of 31 characters")
            << lunghi
            << QStringList{"SELECT", "XX.CODICE,", "A." + d31, "FROM ", "(" + tab, "LEFT JOIN \"" + t31 + "\"  A",
                           "ON ((A." + k31 + "=XX.CODICE)))", "RIGHT JOIN \"" + n31 + "\"  B",
                           "ON ((B." + c31 + "=A." + k31 + "))", "WHERE ",
                           "((UPPER (CAST(A." + d31 + " AS CHARACTER(256)) ) LIKE UPPER('%ROSSI%')))"};

        // A side-by-side query's shown fields (kind 6) are shown fields: a conditions-first join
        // takes their conditions as it takes those of kind 1.
        QTest::newRow("P join of a side-by-side query")
            << righe({{"ID", 6, ""}, {"FORNITO = A", 9, "P"}, {"A.CODICE", 8, "CODICEFORNITORE"}, {"A.CITTA", 6, "arzignano"},
                      {"QUERY BLOCCATA", 7, ""}})
            << QStringList{"SELECT", "XX.ID,", "A.CITTA", "FROM ", tab, "LEFT JOIN \"FORNITO\"  A",
                           "ON ((A.CODICE=XX.CODICEFORNITORE) AND ((UPPER (CAST(A.CITTA AS CHARACTER(256)) ) "
                           "LIKE UPPER('%arzignano%'))))"};

        // A memo's plain text is compared ignoring letter case, whatever it holds.
        QTest::newRow("memo: plain text with a point")
            << righe({{"NOTE", 1, "s.p.a."}})
            << QStringList{"SELECT", "XX.NOTE", "FROM ", tab, "WHERE ", "((UPPER(XX.NOTE) LIKE ('%S.P.A.%')))"};
        // tipoDi drops the alias, so B.NOTE is a memo here too. The points in the value do not
        // keep it as typed, as they would in a condition in parentheses, and the join has no "P",
        // so the condition goes to the WHERE.
        QTest::newRow("joined memo: plain text with a point")
            << righe({{"CODICE", 1, ""}, {"CLIENTI = B", 9, ""}, {"B.CODCLI", 8, "CODCLI"}, {"B.NOTE", 0, "s.r.l."}})
            << QStringList{"SELECT", "XX.CODICE", "FROM ", tab, "LEFT JOIN \"CLIENTI\"  B", "ON ((B.CODCLI=XX.CODCLI))",
                           "WHERE ", "((UPPER(B.NOTE) LIKE ('%S.R.L.%')))"};
    }

    // Compares the whole list at once, so a line missing, added, out of order or with different
    // spacing fails the case.
    void statement()
    {
        QFETCH(RigheInterrogazione, interrogazione);
        QFETCH(QStringList, attese);
        const Interrogazione i = CostruisciInterrogazione(interrogazione, QStringLiteral("ARTICOLI"), tipoDi);
        QCOMPARE(i.righe, attese);
    }

    // The three fields stay in the SELECT, but the SOMMAPROG and InteroKbx expressions appear
    // neither as columns nor as conditions; flags report them instead. The words are found in any
    // letter case, and they do not make the statement grouped.
    void proceduralColumnsAreMarkedAndLeftOut()
    {
        const Interrogazione i = CostruisciInterrogazione(
            righe({{"IMPORTO", 1, ""}, {"DATA", 1, "(CALC (SOMMAPROG(IMPORTO,DATA)) AS PROGR)"},
                   {"PREZZO", 1, "(calc (InteroKbx(PREZZO)) as INTERO)"}}),
            QStringLiteral("ARTICOLI"), tipoDi);
        QCOMPARE(i.righe, (QStringList{"SELECT", "XX.IMPORTO,", "XX.DATA,", "XX.PREZZO", "FROM ", "\"ARTICOLI\" XX "}));
        QVERIFY(i.sommeProgressive);
        QVERIFY(i.partiIntere);
        QVERIFY(!i.raggruppata);
    }

    // The lines are joined with CR LF, with no break after the last one, and trailing spaces are
    // kept. Apostrophes are doubled, so 'x' becomes ''x''.
    void clipboardDoublesApostrophes()
    {
        QCOMPARE(TestoPerClipboard({"SELECT", "WHERE ", "((XX.A='x'))"}), QStringLiteral("SELECT\r\nWHERE \r\n((XX.A=''x''))"));
    }

    // An empty calc or extract column means the word was not found. These are the bare helpers, so
    // CALC texts keep the letter case as typed; the upper case in the statements is added later.
    void textOperations_data()
    {
        QTest::addColumn<QString>("condizione");
        QTest::addColumn<QString>("calc");
        QTest::addColumn<QString>("extract");
        QTest::addColumn<bool>("gruppo");
        QTest::newRow("calc") << "(CALC (PREZZO*QTA) AS TOTALE)" << " (PREZZO*QTA) AS TOTALE" << "" << false;
        QTest::newRow("calc lower case, sum") << "(calc (Sum(QTA)) as Tot)" << " (Sum(QTA)) as Tot" << "" << true;
        // Without an opening parenthesis before CALC nothing is taken off the end: the rest of the
        // text is returned as it is.
        QTest::newRow("calc without closing") << "CALC QTA*2" << " QTA*2" << "" << false;
        QTest::newRow("extract") << "(extract (month from DATA)) AS MESE" << ""
                                 << "(EXTRACT (MONTH FROM DATA)) AS MESE" << false;
        // TestGroupBy looks for the letters alone, so COUNTRY is enough for true. ChiamaAggregato,
        // tested in wordsAndNames, is the stricter check that wants a call.
        QTest::newRow("COUNT inside a word") << "(COUNTRY='IT')" << "" << "" << true;
        QTest::newRow("plain") << "rossi" << "" << "" << false;
        // The result starts right after the last letter of CALC, so with no space in the input
        // there is none at the front. Only the outer closing parenthesis is removed.
        QTest::newRow("calc before a parenthesis") << "(CALC(QTA*2))" << "(QTA*2)" << "" << false;
        QTest::newRow("CALC inside a word") << "(TIPOLOGIA='CALCE')" << "" << "" << false;
        QTest::newRow("CALC in a literal") << "(TIPOLOGIA='calc (1)')" << "" << "" << false;
        QTest::newRow("CALC as a quoted name") << "(\"CALC\"=1)" << "" << "" << false;
        // The doubled apostrophe in 'a''b' does not end the literal. Losing track there would make
        // the scan take the text after it for quoted and miss the real CALC; what stands before
        // CALC is dropped.
        QTest::newRow("CALC after a literal") << "('a''b'=X) OR (CALC (Y))" << " (Y)" << "" << false;
        QTest::newRow("EXTRACT inside a word") << "(EXTRACTED=1)" << "" << "" << false;
        QTest::newRow("EXTRACT in a literal") << "(NOTE='extract')" << "" << "" << false;
    }

    void proceduralWords_data()
    {
        QTest::addColumn<QString>("condizione");
        QTest::addColumn<bool>("sommeProgressive");
        QTest::addColumn<bool>("partiIntere");
        QTest::newRow("SOMMAPROG") << "(CALC (sommaprog(QTA,DATA)) AS P)" << true << false;
        QTest::newRow("INTEROKBX") << "(CALC (INTEROKBX(QTA)) AS I)" << false << true;
        QTest::newRow("SOMMAPROG inside a word") << "(CALC (SOMMAPROGRESSIVA(QTA)) AS P)" << false << false;
        QTest::newRow("INTEROKBX inside a word") << "(CALC (XINTEROKBX(QTA)) AS I)" << false << false;
        QTest::newRow("SOMMAPROG in a literal") << "(CALC (QTA || 'SOMMAPROG') AS P)" << false << false;
    }

    // The builder marks the procedural columns, and reads their fields, only from the words.
    void proceduralWords()
    {
        QFETCH(QString, condizione);
        QFETCH(bool, sommeProgressive);
        QFETCH(bool, partiIntere);
        // The row is built directly because the condition is fetched as a QString, while righe()
        // takes plain character texts.
        const Interrogazione i = CostruisciInterrogazione(RigheInterrogazione{{1, "QTA", 1, condizione}},
                                                          QStringLiteral("ARTICOLI"), tipoDi);
        QCOMPARE(i.sommeProgressive, sommeProgressive);
        QCOMPARE(i.partiIntere, partiIntere);
        // Either word gives one procedural entry for the single row, and neither gives none. The
        // entry carries the row's field name, and front() is read only when the list is not empty,
        // since on an empty list it is undefined.
        QCOMPARE(i.procedurali.size(), size_t(sommeProgressive || partiIntere ? 1 : 0));
        if (!i.procedurali.empty())
            QCOMPARE(i.procedurali.front().campo, QStringLiteral("QTA"));
    }

    // 1,024 characters of apostrophes, "%", "_" and ")": one literal that holds exactly the text.
    void plainTextIsOneLiteral()
    {
        const QString pezzi = QStringLiteral("'%_)''");
        QString testo;
        // Adds one character per turn, so the length ends at exactly 1,024. The index works out to
        // i modulo 5: i = 4 gives 28 % 6 = 4, and i = 5 gives 36 % 6 = 0. The text is therefore
        // '%_)' repeated, with two apostrophes side by side wherever one piece meets the next.
        for (int i = 0; testo.size() < 1024; ++i)
            testo += pezzi.at((i * 7 + i / 5) % pezzi.size());
        QCOMPARE(testo.size(), 1024);
        const Interrogazione i = CostruisciInterrogazione(righe({{"DESCR", 1, ""}}), QStringLiteral("ARTICOLI"), tipoDi);
        RigheInterrogazione r{{1, "DESCR", 1, testo}};
        const QStringList sql = CostruisciInterrogazione(r, QStringLiteral("ARTICOLI"), tipoDi).righe;
        // The search text may add only the WHERE and its one condition; the lines before must
        // equal those of the same field without a condition.
        QCOMPARE(sql.mid(0, sql.size() - 1), i.righe + QStringList{"WHERE "});
        const QString prima = QStringLiteral("((UPPER (REPLACE(CAST(XX.DESCR AS CHARACTER(256)), '´', '''') ) LIKE UPPER('");
        const QString dopo = QStringLiteral("')))");
        const QString where = sql.last();
        QVERIFY(where.startsWith(prima));
        QVERIFY(where.endsWith(dopo));
        // Between the quotes every apostrophe comes doubled: the literal ends only at the last one.
        const QString dentro = where.mid(prima.size(), where.size() - prima.size() - dopo.size());
        // Once the pairs are removed no apostrophe may be left, because a single one would end the
        // literal early. The copy is needed since remove() changes the string it is called on.
        QVERIFY(!QString(dentro).remove(QStringLiteral("''")).contains(QLatin1Char('\'')));
        // Undoing the doubling must give back the typed text between the two added "%". The text
        // has no letters, so the upper case applied to values does not disturb the comparison.
        QCOMPARE(QString(dentro).replace(QStringLiteral("''"), QStringLiteral("'")), QStringLiteral("%") + testo + QStringLiteral("%"));
    }

    void wordsAndNames()
    {
        QCOMPARE(PosizioneParola(QStringLiteral("(CALC (X))"), QStringLiteral("calc")), 1);
        // Positions count from 0. The scan passes over the quoted 'CALC' and the longer CALCIO,
        // and stops at the separate word at 21.
        QCOMPARE(PosizioneParola(QStringLiteral("('CALC' = CALCIO) OR CALC"), QStringLiteral("CALC")), 21);
        QCOMPARE(EspressioneSenzaNome(QStringLiteral("(EXTRACT (YEAR FROM DATA)) AS ANNO")), QStringLiteral("(EXTRACT (YEAR FROM DATA))"));
        // The cut is made at the AS outside parentheses and literals: the one within CAST( ) and
        // the one within ' AS ' are both passed over. In the next check the letters AS inside
        // BASSO do not count either.
        QCOMPARE(EspressioneSenzaNome(QStringLiteral("CAST(D AS DATE) AS ' AS '")), QStringLiteral("CAST(D AS DATE)"));
        QCOMPARE(EspressioneSenzaNome(QStringLiteral("(EXTRACT (YEAR FROM BASSO))")), QStringLiteral("(EXTRACT (YEAR FROM BASSO))"));
        // A name in double quotes is left alone like a literal, and VALID and ID_2 only contain
        // the letters. Just the two free-standing uses of ID get XX.
        QCOMPARE(QualificaCampo(QStringLiteral("(ID>'ID' AND \"ID\"<VALID AND ID_2=ID)"), QStringLiteral("ID")),
                 QStringLiteral("(XX.ID>'ID' AND \"ID\"<VALID AND ID_2=XX.ID)"));
        // A space between the function name and its parenthesis still makes a call.
        QVERIFY(ChiamaAggregato(QStringLiteral("(EXTRACT (YEAR FROM MAX (DATA)))")));
        QVERIFY(!ChiamaAggregato(QStringLiteral("(EXTRACT (MINUTE FROM ORA))")));
        QVERIFY(!ChiamaAggregato(QStringLiteral("(EXTRACT (YEAR FROM DATASUM))")));
    }

    void textOperations()
    {
        QFETCH(QString, condizione);
        QFETCH(QString, calc);
        QFETCH(QString, extract);
        QFETCH(bool, gruppo);
        QCOMPARE(EstraiCalc(condizione), calc);
        QCOMPARE(EstraiExtract(condizione), extract);
        QCOMPARE(TestGroupBy(condizione), gruppo);
    }

    // After CALC there are a space and 300 letters, 301 characters, and the result is cut to 255.
    // Code that builds long formulas must reckon with this limit.
    void calcTakesAtMost255Characters()
    {
        const QString lungo = QStringLiteral("(CALC ") + QString(300, QLatin1Char('A')) + QStringLiteral(")");
        QCOMPARE(EstraiCalc(lungo).size(), 255);
    }

    void dateConversion_data()
    {
        QTest::addColumn<QString>("prima");
        QTest::addColumn<QString>("dopo");
        QTest::newRow("one-digit day and month") << "(D='7/3/2006')" << "(D='3/7/2006')";
        QTest::newRow("two digits") << "(D='31/12/2006')" << "(D='12/31/2006')";
        QTest::newRow("two-digit year") << "(D='31/12/06')" << "(D='12/31/06')";
        // The second date stays day first because only six characters follow its first slash.
        // Seven are enough, as in '31/12/06') above, and so the first date, with more text after
        // it, is swapped.
        QTest::newRow("a slash in the last six characters is not looked at")
            << "(D>'1/2/06') AND (D<'3/4/06')" << "(D>'2/1/06') AND (D<'3/4/06')";
        QTest::newRow("one-digit month, two-digit year") << "(D>'1/2/06')AND(X=1)" << "(D>'2/1/06')AND(X=1)";
        // Without a quote before the digits the slashes are read as divisions, so the text must
        // come back unchanged.
        QTest::newRow("no quote") << "(D=7/3/2006)" << "(D=7/3/2006)";
        QTest::newRow("a division") << "(A/B>2)" << "(A/B>2)";
        QTest::newRow("near the start") << "('7/3/2006'=D)" << "('3/7/2006'=D)";
        QTest::newRow("too close to the end") << "('7/3/2006')" << "('3/7/2006')";
        QTest::newRow("short text") << "('1/2/3')" << "('1/2/3')";
    }

    void dateConversion()
    {
        QFETCH(QString, prima);
        QFETCH(QString, dopo);
        QCOMPARE(ConvertiDate(prima), dopo);
    }

    // The callback notes what it is asked, so the test checks the lookups as well as the answers.
    // Aliases are resolved through the join rows, of kind 9 or 3: B gives CLIENTI and C gives
    // ORDINI. A field of the main table is asked for with an empty table name, and the unknown
    // alias Z returns Unknown without any call.
    void fieldKindOfJoinedFields()
    {
        const RigheInterrogazione r = righe({{"CODICE", 1, ""}, {"CLIENTI = B", 9, ""}, {"B.CODCLI", 8, "CODCLI"},
                                             {"B.DATA", 1, ""}, {"ORDINI = C", 3, ""}, {"C.QTA", 0, ""}});
        QStringList chieste;
        auto tipo = [&](const QString& tabella, const QString& campo) {
            chieste << tabella + QLatin1Char('|') + campo;
            return campo == QLatin1String("DATA") ? TipoCampo::Date : TipoCampo::Integer;
        };
        QCOMPARE(DeterminaTipoCampo(r, QStringLiteral("B.DATA"), tipo), TipoCampo::Date);
        QCOMPARE(DeterminaTipoCampo(r, QStringLiteral("C.QTA"), tipo), TipoCampo::Integer);
        QCOMPARE(DeterminaTipoCampo(r, QStringLiteral("CODICE"), tipo), TipoCampo::Integer);
        QCOMPARE(DeterminaTipoCampo(r, QStringLiteral("Z.NESSUNO"), tipo), TipoCampo::Unknown);
        QCOMPARE(chieste, (QStringList{"CLIENTI|DATA", "ORDINI|QTA", "|CODICE"}));
    }

    // The class decides how a value is written: only Numerica goes without quotes. BCD, LargeInt
    // and Currency belong to Altra and so are quoted. Time is of class Data but has no date boxes,
    // which is why range_data has a row for it with the date flag off.
    void valueClasses()
    {
        QCOMPARE(classeDi(TipoCampo::SmallInt), ClasseValore::Numerica);
        QCOMPARE(classeDi(TipoCampo::Word), ClasseValore::Numerica);
        QCOMPARE(classeDi(TipoCampo::Float), ClasseValore::Numerica);
        QCOMPARE(classeDi(TipoCampo::Time), ClasseValore::Data);
        QCOMPARE(classeDi(TipoCampo::BCD), ClasseValore::Altra);
        QCOMPARE(classeDi(TipoCampo::LargeInt), ClasseValore::Altra);
        QCOMPARE(classeDi(TipoCampo::Currency), ClasseValore::Altra);
        QVERIFY(!tipoConCaselleData(TipoCampo::Time));
    }

    // Each press works on the text the previous one left. When the text does not yet start with
    // "(", one is put in front and the editor is asked for; after that each press only adds ")" at
    // the end, without counting pairs, so "()" becomes "())".
    void parenthesesThreeTimes()
    {
        EsitoParentesi e = CondizioneParentesi(QString());
        QCOMPARE(e.condizione, QStringLiteral("("));
        QVERIFY(e.apriEditor);
        e = CondizioneParentesi(e.condizione);
        QCOMPARE(e.condizione, QStringLiteral("()"));
        QVERIFY(!e.apriEditor);
        e = CondizioneParentesi(e.condizione);
        QCOMPARE(e.condizione, QStringLiteral("())"));
        e = CondizioneParentesi(QStringLiteral("QTA>1"));
        QCOMPARE(e.condizione, QStringLiteral("(QTA>1"));
        QVERIFY(e.apriEditor);
    }

    void range_data()
    {
        QTest::addColumn<int>("classe");
        QTest::addColumn<bool>("date");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("attesa");
        const int num = int(ClasseValore::Numerica), altra = int(ClasseValore::Altra), data = int(ClasseValore::Data);
        QTest::newRow("integer, second only") << num << false << "" << "100" << "(QTA<=100)";
        QTest::newRow("text, second only") << altra << false << "" << "100" << "(QTA<='100')";
        // CondizioneRange writes the bounds as given, even when the first is greater than the
        // second. Checking them is the separate job of ControllaRange, so a caller that wants the
        // check has to run it first.
        QTest::newRow("integer, both") << num << false << "10" << "9" << "(QTA>=10)AND(QTA<=9)";
        QTest::newRow("text, first only") << altra << false << "A" << "" << "(QTA>='A')";
        // The dates are still day first here; the swap to month first happens only when the
        // statement is built from the condition.
        QTest::newRow("date boxes") << data << true << "01/02/2006" << "28/02/2006" << "(QTA>='01/02/2006')AND(QTA<='28/02/2006')";
        QTest::newRow("time: text boxes, quoted") << data << false << "08:00" << "" << "(QTA>='08:00')";
        QTest::newRow("none") << num << false << "" << "" << "<none>";
    }

    void range()
    {
        QFETCH(int, classe);
        QFETCH(bool, date);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, attesa);
        const auto c = CondizioneRange(QStringLiteral("QTA"), ClasseValore(classe), date, a, b);
        QCOMPARE(c.value_or(QStringLiteral("<none>")), attesa);
    }

    // Without a date function the bounds are compared as text: "9" sorts after "10", so 9 to 10 is
    // refused and 10 to 9 accepted. An empty second bound leaves the range open and passes.
    void rangeChecks()
    {
        QVERIFY(!ControllaRange(QStringLiteral("9"), QStringLiteral("10")));
        QVERIFY(ControllaRange(QStringLiteral("10"), QStringLiteral("9")));
        QVERIFY(ControllaRange(QStringLiteral("9"), QString()));
        // Stands in for the reading of dates: it returns the full form of a date it knows and
        // nothing for the rest. ControllaRange hands back the full form, 1/2/06 as 01/02/2006, and
        // refuses the range when one date cannot be read.
        auto data = [](const QString& t) -> std::optional<QString> {
            if (t == QLatin1String("1/2/06"))
                return QStringLiteral("01/02/2006");
            return std::nullopt;
        };
        const auto v = ControllaRange(QStringLiteral("1/2/06"), QString(), data);
        QVERIFY(v);
        QCOMPARE(v->iniziale, QStringLiteral("01/02/2006"));
        QVERIFY(!ControllaRange(QStringLiteral("1/2/06"), QStringLiteral("31/02/06"), data));
    }

    // The field name is added at the end of the unfinished condition. Values are copied as typed,
    // so 2,5 keeps its comma, and an empty text still gives a complete comparison with ''. Line
    // breaks from the editor are removed with no space in their place. An empty formula gives no
    // condition, while an empty name only drops the AS.
    void otherKeys()
    {
        QCOMPARE(CondizioneNomeCampo(QStringLiteral("(X>"), QStringLiteral("QTA")), QStringLiteral("(X>QTA"));
        QCOMPARE(CondizioneValore(QStringLiteral("PREZZO"), ClasseValore::Numerica, QStringLiteral("2,5")),
                 QStringLiteral("(PREZZO=2,5)"));
        QCOMPARE(CondizioneValore(QStringLiteral("DATA"), ClasseValore::Data, QStringLiteral("1/2/2006")),
                 QStringLiteral("(DATA='1/2/2006')"));
        QCOMPARE(CondizioneValore(QStringLiteral("DESCR"), ClasseValore::Altra, QString()), QStringLiteral("(DESCR='')"));
        QCOMPARE(CondizioneEditor(QStringLiteral("(A=1)\r\nAND\r\n(B=2)")), QStringLiteral("(A=1)AND(B=2)"));
        QCOMPARE(CondizioneFormula(QStringLiteral("PREZZO*QTA"), QStringLiteral("TOTALE")).value(),
                 QStringLiteral("(CALC (PREZZO*QTA) AS TOTALE)"));
        QCOMPARE(CondizioneFormula(QStringLiteral("PREZZO*QTA"), QString()).value(), QStringLiteral("(CALC (PREZZO*QTA))"));
        QVERIFY(!CondizioneFormula(QString(), QStringLiteral("X")));
    }

    // Each of the first three calls leaves out one input and expects the message for it; with all
    // three present the condition is filled in. The text keeps its mixed case, and the first one
    // is exactly what the EXTRACT case of statement_data feeds to the builder, so a change of
    // format here must suit both.
    void yearsAndMonths()
    {
        QCOMPARE(CondizioneEstrazione(QString(), DatoDaEstrarre::Anno, QStringLiteral("Anno")).messaggio,
                 QStringLiteral("Selezionare un campo data!"));
        QCOMPARE(CondizioneEstrazione(QStringLiteral("DATA"), DatoDaEstrarre::Nessuno, QStringLiteral("Anno")).messaggio,
                 QStringLiteral("Selezionare il dato da estrarre!"));
        QCOMPARE(CondizioneEstrazione(QStringLiteral("DATA"), DatoDaEstrarre::Mese, QString()).messaggio,
                 QStringLiteral("Impostare il nome del campo di risposta!"));
        QCOMPARE(CondizioneEstrazione(QStringLiteral("DATA"), DatoDaEstrarre::Anno, QStringLiteral("Anno")).condizione.value(),
                 QStringLiteral("(EXTRACT (YEAR from DATA)) AS Anno"));
        QCOMPARE(CondizioneEstrazione(QStringLiteral("B.DATA"), DatoDaEstrarre::Mese, QStringLiteral("M")).condizione.value(),
                 QStringLiteral("(EXTRACT (MONTH from B.DATA)) AS M"));
    }
};

// The main function it writes creates a QCoreApplication, so the tests run without a display. The
// .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestQueryModel)
#include "tst_querymodel.moc"
