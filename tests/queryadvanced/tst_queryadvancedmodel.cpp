// The advanced tools' rules from interrogation rows alone: the lock key and lock rows, the rows
// of a join and the removal of a joined table, the visible-field rebuild, the side-by-side
// segments and their UNION.

#include "query/model/BloccoQuery.h"
#include "query/model/CampiVisibili.h"
#include "query/model/ChiaveBlocco.h"
#include "query/model/CostruttoreInterrogazione.h"
#include "query/model/QueryAffiancate.h"
#include "query/model/TabelleCollegate.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

using namespace query;

namespace {

// Numbers the rows 1, 2, 3 and so on from their place in the list, so moving an entry changes the
// numbers that the expected texts below rely on. Tests that need a gap must set Numero by hand
// afterwards.
RigheInterrogazione righe(std::initializer_list<std::tuple<const char*, int, const char*>> elenco)
{
    RigheInterrogazione r;
    int n = 0;
    for (const auto& [nome, mostra, condizione] : elenco)
        r.push_back({++n, QString::fromUtf8(nome), mostra, QString::fromUtf8(condizione)});
    return r;
}

// Flattens rows to one "number|name|shown|condition" line each, so that a single QCOMPARE checks
// order, numbering and content and a failure prints readable rows.
QString testo(const RigheInterrogazione& r)
{
    QStringList t;
    // The arg calls are chained, so a place marker such as %1 inside a name would be replaced by
    // the next call. The condition goes in last and may hold percent signs.
    for (const auto& x : r)
        t << QStringLiteral("%1|%2|%3|%4").arg(x.Numero).arg(x.Nome).arg(x.Mostra).arg(x.Condizione);
    return t.join(QLatin1Char('\n'));
}

// Stands in for the field type lookup that the statement builder asks for. With each field a
// String, a bare condition such as pelli becomes an upper-case LIKE test.
TipoCampo tipoTesto(const QString&) { return TipoCampo::String; }

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests build their own rows and share no members, so they can run
// singly or in any order.
class TestQueryAdvancedModel : public QObject {
    Q_OBJECT

private slots:
    void keyRule_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<int>("esito");
        QTest::addColumn<QString>("messaggio");
        // An empty key has its own result and message, although its length is wrong too.
        QTest::newRow("empty") << "" << int(EsitoChiave::Vuota) << "Inserire una chiave";
        QTest::newRow("five") << "abcde" << int(EsitoChiave::LunghezzaErrata)
                              << "La chiave inserita deve essere composta da sei caratteri!";
        QTest::newRow("seven") << "abcdefg" << int(EsitoChiave::LunghezzaErrata)
                               << "La chiave inserita deve essere composta da sei caratteri!";
        QTest::newRow("all equal") << "zzzzzz" << int(EsitoChiave::CaratteriUguali)
                                   << "Impossibile inserire una chiave con tutti i caratteri uguali!";
        // The first and last characters are equal here: a repeated character is accepted as long
        // as the six are not all the same.
        QTest::newRow("valid") << "abcdea" << int(EsitoChiave::Valida) << "";
        // Six characters but twelve bytes in UTF-8, so this passes only if the length is counted
        // in characters.
        QTest::newRow("accented") << QString::fromUtf8("àèìòùé") << int(EsitoChiave::Valida) << "";
    }
    void keyRule()
    {
        QFETCH(QString, chiave);
        QFETCH(int, esito);
        QFETCH(QString, messaggio);
        // The result is compared as int because the data column is int, which spares registering
        // the enum with the meta-type system.
        QCOMPARE(int(ControllaChiave(chiave)), esito);
        QCOMPARE(MessaggioChiave(ControllaChiave(chiave)), messaggio);
    }

    void scrambledKeyIsSixNumbersOfEightBits()
    {
        // Anchored at both ends: exactly six groups of one to three digits with single spaces
        // between them. The range up to 255 is checked separately, since three digits also allow
        // 999.
        const QRegularExpression forma(QStringLiteral("^\\d{1,3}( \\d{1,3}){5}$"));
        // The key that starts with a zero byte needs its explicit length, because QByteArray built
        // from a plain literal stops at the first zero. The keys with bytes above 127 would show
        // up sign extension as numbers outside 0 to 255.
        for (const QByteArray& chiave : {QByteArray("abcdef"), QByteArray("\x00\x01\x02\x03\x04\x05", 6),
                                        QByteArray("\xff\xfe\xfd\xfc\xfb\xfa"), QByteArray("\xe0\xe8\xec\xf2\xf9\xe9")}) {
            const QString s = ChiaveCriptata(chiave);
            QVERIFY2(forma.match(s).hasMatch(), qPrintable(s));
            for (const QString& n : s.split(QLatin1Char(' ')))
                QVERIFY(n.toInt() >= 0 && n.toInt() <= 255);
        }
        // Number 1 mixes the last and the first character: ~((c6 & A) | (c1 & B)).
        const QByteArray k("abcdef");
        // The ~ operator works on a promoted int and sets the high bits, so the complement is cut
        // back to eight bits. Together a and b cover each bit once: a picks bits from one
        // character, b from the other.
        const unsigned a = MascheraChiave, b = static_cast<unsigned char>(~MascheraChiave);
        QCOMPARE(ChiaveCriptata(k).split(QLatin1Char(' ')).first().toInt(), int(~(('f' & a) | ('a' & b)) & 0xFF));
        // The fourth number mixes the third character with the fourth, 'c' with 'd'. The first
        // number has no character before it, so it wraps round to the last one.
        QCOMPARE(ChiaveCriptata(k).split(QLatin1Char(' ')).at(3).toInt(), int(~(('c' & a) | ('d' & b)) & 0xFF));
        // A key that is not six bytes long, here five, gives an empty string instead of a shorter
        // list of numbers.
        QVERIFY(ChiaveCriptata("abcde").isEmpty());
    }

    // Every single-bit change of every character of a key scrambles differently from the key and
    // from every other single-bit change.
    void everyBitOfEveryCharacterCounts()
    {
        for (const QByteArray& chiave : {QByteArray("abcdef"), QByteArray("PELLI1"), QByteArray("\x80\x00\xff\x7f\x01\xfe", 6)}) {
            QSet<QString> viste{ChiaveCriptata(chiave)};
            for (int c = 0; c < 6; ++c)
                for (int bit = 0; bit < 8; ++bit) {
                    // Starts again from the original key on each pass, so the changed key differs
                    // from it in exactly one bit.
                    QByteArray altra = chiave;
                    // The cast to unsigned char keeps the flip of bit 7 free of sign extension
                    // before the value is narrowed back to char.
                    altra[c] = char(static_cast<unsigned char>(altra[c]) ^ (1u << bit));
                    const QString s = ChiaveCriptata(altra);
                    QVERIFY2(!viste.contains(s), qPrintable(QStringLiteral("char %1 bit %2").arg(c).arg(bit)));
                    viste.insert(s);
                }
            // The key itself plus 6 characters times 8 bits: 49 different results.
            QCOMPARE(viste.size(), 1 + 48);
        }
    }

    void lockRows()
    {
        const RigheInterrogazione base = righe({{"ID", 1, ""}, {"NOTE", 0, "x"}});
        QCOMPARE(TipoBloccoDi(base, false), TipoBlocco::Nessuno);
        const RigheInterrogazione semplice = MettiBloccoSemplice(base);
        // The lock is an ordinary row put at the end, with 7 in Mostra and an empty condition.
        QCOMPARE(testo(semplice), QStringLiteral("1|ID|1|\n2|NOTE|0|x\n3|QUERY BLOCCATA|7|"));
        QCOMPARE(TipoBloccoDi(semplice, true), TipoBlocco::Semplice);
        // Changing to a key lock stores the scrambled key in the condition of the lock row. That
        // is where ChiaveMemorizzata reads it back, and changing back to a simple lock clears it.
        const RigheInterrogazione chiave = TraformaBloccoSemplice(semplice, QStringLiteral("1 2 3 4 5 6"));
        QCOMPARE(TipoBloccoDi(chiave, true), TipoBlocco::ConChiave);
        QCOMPARE(ChiaveMemorizzata(chiave), QStringLiteral("1 2 3 4 5 6"));
        QCOMPARE(TraformaBloccoConChiave(chiave), semplice);
        QCOMPARE(TogliBloccoConChiave(chiave), base);
        // Removing a key lock from a query with a simple lock changes nothing: the remover must
        // match the kind of lock.
        QCOMPARE(TogliBloccoConChiave(semplice), semplice);
        QCOMPARE(TogliBloccoSemplice(semplice), base);
        QCOMPARE(MettiBloccoConChiave(base, QStringLiteral("9 9 9 9 9 8")).back().Condizione, QStringLiteral("9 9 9 9 9 8"));
        // A gap in the numbers: the lock row takes the last number plus one.
        RigheInterrogazione buco = base;
        // The numbers are now 1 and 7, so a lock row numbered from the row count would get 3
        // instead of 8.
        buco.back().Numero = 7;
        QCOMPARE(MettiBloccoSemplice(buco).back().Numero, 8);
    }

    void anamagJoinRows_data()
    {
        // Columns tipo and condizione are what the join's header row must hold in Mostra and
        // Condizione. Both left joins use 9, and only the "P" condition tells them apart.
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("condizione");
        QTest::newRow("Left") << int(ModoJoin::Left) << 9 << "";
        QTest::newRow("Right (con buchi)") << int(ModoJoin::Right) << 3 << "";
        QTest::newRow("Left (con condizioni prima)") << int(ModoJoin::LeftCondizioniPrima) << 9 << "P";
    }
    void anamagJoinRows()
    {
        QFETCH(int, modo);
        QFETCH(int, tipo);
        QFETCH(QString, condizione);
        const RigheInterrogazione lotti = righe({{"ID", 1, ""}, {"CODICEARTICOLO", 1, ""}, {"NOTE", 0, ""}});
        std::vector<CoppiaCollegamento> link;
        // The pair is query field first, then field of the joined table. It becomes the link row
        // "A.CODICE|8|CODICEARTICOLO".
        CambiaCollegamento(link, {QStringLiteral("CODICEARTICOLO"), QStringLiteral("CODICE")});
        const RigheInterrogazione nuove = RigheJoin(lotti, QStringLiteral("ANAMAG"), ModoJoin(modo), link,
                                                    {QStringLiteral("CODICE"), QStringLiteral("DESCRIZIONE1")});
        // Numbering continues after row 3: first the header, then the link row with 8, then the
        // shown fields with 1. CODICE appears twice because it is both link and shown field, and
        // the two rows differ only in Mostra and condition.
        QCOMPARE(testo(nuove), QStringLiteral("4|ANAMAG = A|%1|%2\n5|A.CODICE|8|CODICEARTICOLO\n6|A.CODICE|1|\n"
                                              "7|A.DESCRIZIONE1|1|").arg(tipo).arg(condizione));
        RigheInterrogazione tutte = lotti;
        tutte.insert(tutte.end(), nuove.begin(), nuove.end());
        QCOMPARE(LetteraNuovaTabella(tutte), QLatin1Char('B'));
        // Only the plain left join counts as already present. A header with 3, or one with the "P"
        // condition, does not.
        QCOMPARE(TabellaGiaPresente(tutte, QStringLiteral("ANAMAG")), modo == int(ModoJoin::Left));
        // Header and link rows are left out, so A.CODICE is listed once, and the joined fields
        // keep their letter prefix.
        QCOMPARE(CampiTabellaPrincipale(tutte),
                 QStringList({"ID", "CODICEARTICOLO", "NOTE", "A.CODICE", "A.DESCRIZIONE1"}));
        // The statement joins the table under its letter.
        const QStringList sql = CostruisciInterrogazione(tutte, QStringLiteral("LOTTIPEL"), tipoTesto).righe;
        QVERIFY2(sql.contains(QStringLiteral("ON ((A.CODICE=XX.CODICEARTICOLO))")), qPrintable(sql.join('\n')));
    }

    void linksAndRefusals()
    {
        std::vector<CoppiaCollegamento> link;
        const CoppiaCollegamento c{QStringLiteral("CODICEARTICOLO"), QStringLiteral("CODICE")};
        CambiaCollegamento(link, c);
        CambiaCollegamento(link, {QStringLiteral("ID"), QStringLiteral("CODICE")});
        // CambiaCollegamento toggles a pair. The list goes from the CODICEARTICOLO pair, to both
        // pairs, to the ID pair alone. Two links may use the same field of the joined table.
        CambiaCollegamento(link, c);
        QCOMPARE(link.size(), size_t(1));
        QCOMPARE(link.front().campoQuery, QStringLiteral("ID"));
        CambiaCollegamento(link, link.front());
        QVERIFY(link.empty());
        // Each refusal case lacks just one thing, so the messages are checked but not which comes
        // first when several are missing. An empty string means accepted.
        QCOMPARE(RifiutoRiporta(QString(), {c}, {"X"}), QStringLiteral("Si prega di scegliere una tabella da collegare!!"));
        QCOMPARE(RifiutoRiporta("T", {}, {"X"}), QStringLiteral("Si prega di creare almeno un collegamento!!"));
        QCOMPARE(RifiutoRiporta("T", {c}, {}), QStringLiteral("Si prega di scegliere almeno un campo da visualizzare!!"));
        QCOMPARE(RifiutoRiporta("T", {c}, {"X"}), QString());
        QCOMPARE(LetteraNuovaTabella(righe({{"ID", 1, ""}})), QLatin1Char('A'));
        // A letter counts as taken from a field prefix alone, even without a join header. The lock
        // row in the next check has no such prefix and takes no letter.
        QCOMPARE(LetteraNuovaTabella(righe({{"A.DESCRIZIONE1", 1, ""}})), QLatin1Char('B'));
        QCOMPARE(LetteraNuovaTabella(righe({{"QUERY BLOCCATA", 7, ""}})), QLatin1Char('A'));
    }

    void removingAJoinedTable()
    {
        // UNITA is joined on A.UNITAMISURA, a field of ANAMAG, so the second join depends on the
        // first.
        const RigheInterrogazione r = righe({{"ID", 1, ""},
                                             {"CODICEARTICOLO", 1, ""},
                                             {"ANAMAG = A", 9, ""},
                                             {"A.CODICE", 8, "CODICEARTICOLO"},
                                             {"A.CODICE", 1, ""},
                                             {"A.UNITAMISURA", 0, ""},
                                             {"UNITA = B", 9, ""},
                                             {"B.CODICE", 8, "A.UNITAMISURA"},
                                             {"B.DESCR", 1, "kg"}});
        QCOMPARE(IntestazioniJoin(r), QStringList({"ANAMAG = A", "UNITA = B"}));
        // The link row of B names A.UNITAMISURA in its condition, which makes ANAMAG a table
        // others rely on. Once UNITA is removed, the same question gives false.
        QVERIFY(TabellaConCollegamenti(r, QStringLiteral("ANAMAG = A")));
        QVERIFY(!TabellaConCollegamenti(r, QStringLiteral("UNITA = B")));
        // The whole section goes: header, link row and fields, including B.DESCR with its
        // condition.
        const RigheInterrogazione senzaB = EliminaTabellaCollegata(r, QStringLiteral("UNITA = B"));
        QCOMPARE(testo(senzaB), QStringLiteral("1|ID|1|\n2|CODICEARTICOLO|1|\n3|ANAMAG = A|9|\n4|A.CODICE|8|CODICEARTICOLO\n"
                                               "5|A.CODICE|1|\n6|A.UNITAMISURA|0|"));
        QVERIFY(!TabellaConCollegamenti(senzaB, QStringLiteral("ANAMAG = A")));
        QCOMPARE(testo(EliminaTabellaCollegata(senzaB, QStringLiteral("ANAMAG = A"))), QStringLiteral("1|ID|1|\n2|CODICEARTICOLO|1|"));
        // Removing the first of two independent joins keeps the numbers of the rows after it.
        const RigheInterrogazione dueJoin = righe({{"ID", 1, ""}, {"ANAMAG = A", 9, ""}, {"A.CODICE", 8, "ID"},
                                                   {"A.CODICE", 1, ""}, {"FORNITO = B", 3, ""}, {"B.CODICE", 8, "ID"}});
        // Rows 2 to 4 go and the numbers jump from 1 to 5. Code that adds rows afterwards must
        // count from the last number, as the lock rows do.
        QCOMPARE(testo(EliminaTabellaCollegata(dueJoin, QStringLiteral("ANAMAG = A"))),
                 QStringLiteral("1|ID|1|\n5|FORNITO = B|3|\n6|B.CODICE|8|ID"));
    }

    // A main table of A, B, C: A shown, B with a condition, C listed; C set to 0 is dropped.
    void visibleFieldsAbc()
    {
        const RigheInterrogazione r = righe({{"A", 1, ""}, {"B", 0, "(B>1)"}, {"C", 0, ""}});
        std::vector<TabellaQuery> tabelle = TabelleQuery(r, QStringLiteral("T"));
        QCOMPARE(tabelle.size(), size_t(1));
        // Marks the table whose fields are to be rebuilt. Tables left at 0 keep the rows they
        // have.
        tabelle[0].Selezione = 1;
        std::vector<CampoVisibile> campi = CampiDellaTabella(r, tabelle[0], {"A", "B", "C", "D"});
        // The first entry is the table heading with 9, so fields start at index 1. A field gets 2
        // if it is shown or has a condition, 1 if it is merely listed, and 0 if the query lacks
        // it.
        QCOMPARE(campi, (std::vector<CampoVisibile>{{"T", 9}, {"A", 2}, {"B", 2}, {"C", 1}, {"D", 0}}));
        campi[3].Selezione = 0;
        QCOMPARE(testo(RicostruisciInterrogazione(r, tabelle, campi)), QStringLiteral("1|A|1|\n2|B|0|(B>1)"));
        // D set to 1 comes back not shown, with no condition.
        campi[4].Selezione = 1;
        QCOMPARE(testo(RicostruisciInterrogazione(r, tabelle, campi)), QStringLiteral("1|A|1|\n2|B|0|(B>1)\n3|D|0|"));
    }

    void visibleFieldsWithJoins()
    {
        // The letters are out of order on purpose of the check: FORNITO = C stands before UNITA =
        // B, and its header has 3 where the left joins have 9.
        const RigheInterrogazione r = righe({{"ID", 1, ""},
                                             {"NOTE", 0, ""},
                                             {"ANAMAG = A", 9, ""},
                                             {"A.CODICE", 8, "CODICEARTICOLO"},
                                             {"A.CODICE", 1, ""},
                                             {"FORNITO = C", 3, ""},
                                             {"C.CODICE", 8, "ID"},
                                             {"C.NOME", 1, ""},
                                             {"UNITA = B", 9, "P"},
                                             {"B.CODICE", 8, "A.CODICE"}});
        std::vector<TabellaQuery> tabelle = TabelleQuery(r, QStringLiteral("LOTTIPEL"));
        // FORNITO is missing because its header has 3. The main table has an empty letter, and the
        // "P" of UNITA is carried along.
        QCOMPARE(tabelle, (std::vector<TabellaQuery>{{"LOTTIPEL", "", "", 0}, {"ANAMAG", "", "A", 0}, {"UNITA", "P", "B", 0}}));
        // The main table rebuilt without NOTE; the joined tables not chosen keep their rows, renumbered.
        tabelle[0].Selezione = 1;
        std::vector<CampoVisibile> campi = CampiDellaTabella(r, tabelle[0], {"ID", "NOTE"});
        // Index 2 is NOTE, since index 0 is the table heading.
        campi[2].Selezione = 0;
        QCOMPARE(testo(RicostruisciInterrogazione(r, tabelle, campi)),
                 QStringLiteral("1|ID|1|\n2|ANAMAG = A|9|\n3|A.CODICE|8|CODICEARTICOLO\n4|A.CODICE|1|\n5|FORNITO = C|3|\n"
                                "6|C.CODICE|8|ID\n7|C.NOME|1|\n8|UNITA = B|9|P\n9|B.CODICE|8|A.CODICE"));
        // ANAMAG chosen: its fields from the list; the right join in its section stays.
        tabelle[0].Selezione = 0;
        tabelle[1].Selezione = 1;
        campi = CampiDellaTabella(r, tabelle[1], {"CODICE", "DESCRIZIONE1"});
        // For a joined table the heading is the full header name and the fields carry the letter.
        // The link row with 8 is not offered as a field, yet the rebuild keeps it.
        QCOMPARE(campi, (std::vector<CampoVisibile>{{"ANAMAG = A", 9}, {"A.CODICE", 2}, {"A.DESCRIZIONE1", 0}}));
        campi[2].Selezione = 1;
        // The new field goes after ANAMAG's own fields and before the FORNITO header, which moves
        // from 6 to 7. NOTE is there because the rebuild starts from the original rows, not from
        // the previous result.
        QCOMPARE(testo(RicostruisciInterrogazione(r, tabelle, campi)),
                 QStringLiteral("1|ID|1|\n2|NOTE|0|\n3|ANAMAG = A|9|\n4|A.CODICE|8|CODICEARTICOLO\n5|A.CODICE|1|\n"
                                "6|A.DESCRIZIONE1|0|\n7|FORNITO = C|3|\n8|C.CODICE|8|ID\n9|C.NOME|1|\n10|UNITA = B|9|P\n"
                                "11|B.CODICE|8|A.CODICE"));
    }

    // A locked query of rows 1..5 with one copy: 11 rows; the run's segments and statement.
    void sideBySideElevenRows()
    {
        const RigheInterrogazione bloccata = MettiBloccoSemplice(righe({{"ID", 1, ""}, {"CODICE", 1, ""}, {"NOTE", 0, "pelli"}, {"QTA", 1, ""}}));
        const auto una = AggiungiUnioneQuery(bloccata, QStringLiteral("LOTTIPEL"));
        QVERIFY(una);
        // The shown fields of segment 1 change from 1 to 6 while the copy has 1. Row 6 separates
        // the two with the table name, 9 and UNION, and the copy's lock row carries UNION as well:
        // 5 + 1 + 5 rows.
        QCOMPARE(testo(*una), QStringLiteral("1|ID|6|\n2|CODICE|6|\n3|NOTE|0|pelli\n4|QTA|6|\n5|QUERY BLOCCATA|7|\n"
                                             "6|LOTTIPEL|9|UNION\n7|ID|1|\n8|CODICE|1|\n9|NOTE|0|pelli\n10|QTA|1|\n"
                                             "11|QUERY BLOCCATA|7|UNION"));
        const auto segmenti = SegmentiAffiancati(*una);
        // Both ends are included and count from 1. Separator row 6 belongs to neither segment.
        QCOMPARE(segmenti, (std::vector<std::pair<int, int>>{{1, 5}, {7, 11}}));
        std::vector<QStringList> sql;
        // Turns row numbers into iterators: {7, 11} covers indexes 6 to 10. This works because the
        // numbers run without gaps, so index is number minus one.
        for (const auto& [primo, ultimo] : segmenti)
            sql.push_back(CostruisciInterrogazione(RigheInterrogazione(una->begin() + primo - 1, una->begin() + ultimo),
                                                   QStringLiteral("LOTTIPEL"), tipoTesto).righe);
        const QStringList uno{"SELECT", "XX.ID,", "XX.CODICE,", "XX.QTA", "FROM ", "\"LOTTIPEL\" XX ", "WHERE ",
                              "((UPPER (CAST(XX.NOTE AS CHARACTER(256)) ) LIKE UPPER('%PELLI%')))"};
        QCOMPARE(sql[0], uno);
        // Equal statements show that 6 and 1 both select a field, and that a lock row adds
        // nothing, with or without UNION.
        QCOMPARE(sql[1], uno);
        QCOMPARE(UnisciInterrogazioni(sql), uno + QStringList{"UNION"} + uno);

        // A second copy copies segment 1 as it now is; removing it keeps the first copy.
        const auto due = AggiungiUnioneQuery(*una, QStringLiteral("LOTTIPEL"));
        // 11 rows plus a separator and five copied rows. Index 12 is row 13, the copied ID, which
        // has 6 because segment 1 already had it.
        QCOMPARE(due->size(), size_t(17));
        QCOMPARE(due->at(12).Mostra, 6);
        QCOMPARE(SegmentiAffiancati(*due).size(), size_t(3));
        bool affiancata = false;
        // The flag is set by the call: true while a copy remains, false once the query stands
        // alone. Removing the only copy also turns the 6 values back to 1, or the result would not
        // equal the locked query.
        QCOMPARE(EliminaUltimaQueryAffiancata(*due, affiancata), *una);
        QVERIFY(affiancata);
        QCOMPARE(EliminaUltimaQueryAffiancata(*una, affiancata), bloccata);
        QVERIFY(!affiancata);
        // No shown field: no copy.
        QVERIFY(!AggiungiUnioneQuery(MettiBloccoSemplice(righe({{"ID", 0, ""}})), QStringLiteral("LOTTIPEL")));
    }

    // A copy of a query with a joined table keeps the join header and its links, and its
    // statement joins like segment 1's.
    void sideBySideCopyWithJoin()
    {
        const RigheInterrogazione bloccata = MettiBloccoSemplice(righe(
            {{"ID", 1, ""}, {"CODICEARTICOLO", 0, ""}, {"ANAMAG = A", 9, ""}, {"A.CODICE", 8, "CODICEARTICOLO"}, {"A.DESCRIZIONE1", 1, ""}}));
        const auto una = AggiungiUnioneQuery(bloccata, QStringLiteral("LOTTIPEL"));
        const auto segmenti = SegmentiAffiancati(*una);
        // The copy's own join header also has 9 but does not split the segment; the separator is
        // row 7.
        QCOMPARE(segmenti, (std::vector<std::pair<int, int>>{{1, 6}, {8, 13}}));
        const QStringList s1 = CostruisciInterrogazione(RigheInterrogazione(una->begin(), una->begin() + 6), "LOTTIPEL", tipoTesto).righe;
        // Starting at index 7 skips the separator row at index 6.
        const QStringList s2 = CostruisciInterrogazione(RigheInterrogazione(una->begin() + 7, una->end()), "LOTTIPEL", tipoTesto).righe;
        QCOMPARE(s2, s1);
        // Equality alone would also hold if both statements had lost the join, so the join line is
        // checked as well.
        QVERIFY(s2.contains(QStringLiteral("LEFT JOIN \"ANAMAG\"  A")));
    }
};

// Runs the tests without creating an application object, as they need no event loop. The moc file
// is included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestQueryAdvancedModel)
#include "tst_queryadvancedmodel.moc"
