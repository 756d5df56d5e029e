// The text writer's lines byte for byte: the header, fixed length with "|", grouping 1 and 2,
// zero in grouping 1, cut values, memos with ";" and line breaks and a tag, rich-text memos,
// hidden columns, Windows-1252 bytes and CR LF.

#include "output/model/RigheTestoEsportazione.h"

#include <QtTest>

using lp::ColonnaEsportazione;
using lp::FieldKind;
using lp::ImpostazioniEsportazioneTesto;
using lp::ValoreEsportazione;

using Colonne = std::vector<ColonnaEsportazione>;
using Valori = std::vector<ValoreEsportazione>;
// addColumn and QFETCH carry these types through Qt's meta-type system. The macro specialises a Qt
// template, so it has to stand at global scope, outside any namespace, and the aliases it names
// must be visible there.
Q_DECLARE_METATYPE(Colonne)
Q_DECLARE_METATYPE(Valori)
Q_DECLARE_METATYPE(ImpostazioniEsportazioneTesto)

namespace {

// ID, DESCR, PREZZO (two decimals), PESO (no decimals), NOTE (memo).
Colonne lotti()
{
    // Each entry gives name, kind, width W, visibility and grouping. In the expected lines
    // grouping 1 shows two decimals and grouping 2 none. Changing a width here changes the padding
    // and the cuts expected by the rows that use lotti().
    return {
        {"ID", FieldKind::Integer, 5, true, 0},
        {"DESCR", FieldKind::String, 8, true, 0},
        {"PREZZO", FieldKind::Float, 10, true, 1},
        {"PESO", FieldKind::Float, 7, true, 2},
        {"NOTE", FieldKind::Memo, 6, true, 0},
    };
}

ValoreEsportazione testo(const QString& t) { return {t, 0, QString()}; }
// Holds the number twice, as text and as a double. QString::number keeps six significant digits,
// so 123456789.25 has the text 1.23457e+08; the expected 123.456.78 can only come from the double.
ValoreEsportazione numero(double n) { return {QString::number(n), n, QString()}; }
// The first member is the short edit text and the third the whole memo. The rows below expect the
// first when full memos are off and the third when they are on, so the two texts must differ for a
// row to tell which was used.
ValoreEsportazione memo(const QString& editText, const QString& tutto) { return {editText, 0, tutto}; }

ImpostazioniEsportazioneTesto libero(const QString& sep = QStringLiteral(";")) { return {false, sep, false, false, {}}; }
ImpostazioniEsportazioneTesto fisso(const QString& sep = QStringLiteral("|")) { return {true, sep, false, false, {}}; }
// The separator stays ";" in fixed length too, so that row expects semicolons between its padded
// columns. The tag replaces a memo's line breaks; an empty one leaves them in place.
ImpostazioniEsportazioneTesto memoEstesi(bool fissa, const QString& tag, bool rtf = false)
{
    return {fissa, QStringLiteral(";"), true, rtf, tag};
}

// Values stand in the column order of lotti(). Columns and values are matched by position, so a
// column added there needs a value here.
Valori riga(double prezzo, double peso, const QString& descr = QStringLiteral("Pelle"), const ValoreEsportazione& note = testo("x"))
{
    return {numero(12), testo(descr), numero(prezzo), numero(peso), note};
}

} // namespace

class TestRigheTesto : public QObject {
    Q_OBJECT
private slots:
    void larghezza();
    void intestazione_data();
    void intestazione();
    void righe_data();
    void righe();
    void rtfInChiaro_data();
    void rtfInChiaro();
};

void TestRigheTesto::larghezza()
{
    // The result is the larger of the width asked for and the name's length: 10 against six
    // letters gives 10, and 3 against six gives 6.
    QCOMPARE(lp::larghezzaEsportazione(10, QStringLiteral("PREZZO")), 10);
    QCOMPARE(lp::larghezzaEsportazione(3, QStringLiteral("PREZZO")), 6);
}

void TestRigheTesto::intestazione_data()
{
    QTest::addColumn<Colonne>("colonne");
    QTest::addColumn<ImpostazioniEsportazioneTesto>("impostazioni");
    QTest::addColumn<QByteArray>("riga");
    QTest::newRow("separated") << lotti() << libero() << QByteArray("ID;DESCR;PREZZO;PESO;NOTE\r\n");
    // Blanks fill each name up to W, the last one too: NOTE has W 6 and gets two blanks before CR
    // LF. No separator follows the last column.
    QTest::newRow("fixed length with |") << lotti() << fisso() << QByteArray("ID   |DESCR   |PREZZO    |PESO   |NOTE  \r\n");
    QTest::newRow("name cut to W") << Colonne{{"NUMEROCONTRATTO", FieldKind::String, 6, true, 0}, {"B", FieldKind::String, 1, true, 0}}
                                   << libero() << QByteArray("NUMERO;B\r\n");
    QTest::newRow("empty name left out with its separator")
        << Colonne{{"", FieldKind::String, 3, true, 0}, {"B", FieldKind::String, 3, true, 0}} << libero() << QByteArray("B\r\n");
    QTest::newRow("hidden column") << Colonne{{"A", FieldKind::String, 3, false, 0}, {"B", FieldKind::String, 3, true, 0}}
                                   << libero() << QByteArray("B\r\n");
    // The separator depends on a column's place in the vector, not on what is visible: A is not
    // the last entry, so its ";" is written although the hidden B after it writes nothing. Data
    // lines follow the same rule.
    QTest::newRow("hidden last column") << Colonne{{"A", FieldKind::String, 3, true, 0}, {"B", FieldKind::String, 3, false, 0}}
                                        << libero() << QByteArray("A;\r\n");
    // The nine characters fill W exactly, so nothing is cut, and each becomes one byte: À is C0
    // and € is 80 in Windows-1252.
    QTest::newRow("code page") << Colonne{{"QUANTITÀ€", FieldKind::String, 9, true, 0}} << libero() << QByteArray("QUANTIT\xC0\x80\r\n");
}

void TestRigheTesto::intestazione()
{
    // QFETCH finds a column by the variable's name and checks its type, so both must match the
    // addColumn calls in intestazione_data().
    QFETCH(Colonne, colonne);
    QFETCH(ImpostazioniEsportazioneTesto, impostazioni);
    QFETCH(QByteArray, riga);
    QCOMPARE(lp::RigaIntestazioneEsportazione(colonne, impostazioni), riga);
}

void TestRigheTesto::righe_data()
{
    QTest::addColumn<Colonne>("colonne");
    QTest::addColumn<Valori>("valori");
    QTest::addColumn<ImpostazioniEsportazioneTesto>("impostazioni");
    QTest::addColumn<QByteArray>("riga");
    // Numbers are right-aligned even in separated mode: 1234.5 becomes "1.234,50", eight
    // characters, and gets two blanks to reach W 10; 1234.6 rounds to "1.235" and gets two to
    // reach 7. Text is not padded here.
    QTest::newRow("separated, grouping 1 and 2 keep their alignment")
        << lotti() << riga(1234.5, 1234.6) << libero() << QByteArray("12;Pelle;  1.234,50;  1.235;x\r\n");
    QTest::newRow("fixed length with |")
        << lotti() << riga(1234.5, 1234.6) << fisso() << QByteArray("12   |Pelle   |  1.234,50|  1.235|x     \r\n");
    // Both numeric columns are expected empty, so a zero in PESO with grouping 2 gives the same
    // result as one in PREZZO with grouping 1. The alignment blanks go too.
    QTest::newRow("zero in grouping 1, separated: empty")
        << lotti() << riga(0, 0) << libero() << QByteArray("12;Pelle;;;x\r\n");
    QTest::newRow("zero in grouping 1, fixed: W spaces")
        << lotti() << riga(0, 0) << fisso() << QByteArray("12   |Pelle   |          |       |x     \r\n");
    QTest::newRow("negative")
        << lotti() << riga(-0.5, -1500) << libero() << QByteArray("12;Pelle;     -0,50; -1.500;x\r\n");
    QTest::newRow("text cut to W in both modes")
        << lotti() << riga(1, 1, QStringLiteral("Pelle bovina grezza")) << fisso() << QByteArray("12   |Pelle bo|      1,00|      1|x     \r\n");
    // The cut comes after formatting and keeps the leading characters: 123.456.789,25 has 14 and
    // keeps 10, 12.345.678 has 10 and keeps 7, which ends on a thousands point.
    QTest::newRow("number wider than W: its first W characters")
        << lotti() << riga(123456789.25, 12345678) << libero() << QByteArray("12;Pelle;123.456.78;12.345.;x\r\n");
    // CR and LF are replaced one by one, so the pair leaves two blanks between a and b.
    QTest::newRow("line break in a text column becomes a space")
        << lotti() << riga(1, 1, QStringLiteral("a\r\nb")) << libero() << QByteArray("12;a  b;      1,00;      1;x\r\n");
    QTest::newRow("trailing spaces removed when separated")
        << lotti() << riga(1, 1, QStringLiteral("ab   ")) << libero() << QByteArray("12;ab;      1,00;      1;x\r\n");
    QTest::newRow("memo without full memos: edit text cut to W")
        << lotti() << riga(1, 1, QStringLiteral("P"), memo(QStringLiteral("(MEMO) lungo"), QStringLiteral("tutto"))) << libero()
        << QByteArray("12;P;      1,00;      1;(MEMO)\r\n");
    // A ";" left in the memo would look like one more column to a reader of the line. W of NOTE is
    // 6, yet the whole text is written.
    QTest::newRow("full memo: ; to , and the tag for line breaks, never cut")
        << lotti() << riga(1, 1, QStringLiteral("P"), memo(QStringLiteral("x"), QStringLiteral("uno; due\r\ntre; quattro")))
        << memoEstesi(false, QStringLiteral("<BR>")) << QByteArray("12;P;      1,00;      1;uno, due<BR>tre, quattro\r\n");
    QTest::newRow("full memo in fixed length: longer stays longer, shorter is padded")
        << lotti() << riga(1, 1, QStringLiteral("P"), memo(QStringLiteral("x"), QStringLiteral("ab\r\ncdefgh")))
        << memoEstesi(true, QStringLiteral("|")) << QByteArray("12   ;P       ;      1,00;      1;ab|cdefgh\r\n");
    QTest::newRow("full memo without a tag keeps its line break")
        << lotti() << riga(1, 1, QStringLiteral("P"), memo(QStringLiteral("x"), QStringLiteral("ab\r\ncd")))
        << memoEstesi(false, QString()) << QByteArray("12;P;      1,00;      1;ab\r\ncd\r\n");
    // The final \par adds nothing and the other one becomes the tag " / ". The ";" of the text
    // turns into ",", while the one in the font table never reaches the text, and \'e8 ends as the
    // single byte E8.
    QTest::newRow("full memo as rich text")
        << lotti()
        << riga(1, 1, QStringLiteral("P"), memo(QStringLiteral("x"), QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Arial;}}riga 1; a\\par l´altra \\'e8\\par }")))
        << memoEstesi(false, QStringLiteral(" / "), true) << QByteArray("12;P;      1,00;      1;riga 1, a / l'altra \xE8\r\n");
    QTest::newRow("hidden column")
        << Colonne{{"A", FieldKind::String, 3, true, 0}, {"B", FieldKind::String, 3, false, 0}, {"C", FieldKind::String, 3, true, 0}}
        << Valori{testo("a"), testo("b"), testo("c")} << libero() << QByteArray("a;c\r\n");
    QTest::newRow("hidden last column leaves a separator")
        << Colonne{{"A", FieldKind::String, 3, true, 0}, {"B", FieldKind::String, 3, false, 0}}
        << Valori{testo("a"), testo("b")} << libero() << QByteArray("a;\r\n");
    // In an ordinary text column the accent ´ stays, as byte B4; EsportaRTFInChiaro is what turns
    // it into an apostrophe.
    QTest::newRow("code page bytes, ? outside it")
        << Colonne{{"A", FieldKind::String, 12, true, 0}} << Valori{testo(QStringLiteral("città € Ω ´"))} << libero()
        << QByteArray("citt\xE0 \x80 ? \xB4\r\n");
    QTest::newRow("grouping on a non-float column is ignored")
        << Colonne{{"N", FieldKind::Integer, 6, true, 1}} << Valori{numero(1234)} << libero() << QByteArray("1234\r\n");
    QTest::newRow("currency is a floating-point column")
        << Colonne{{"C", FieldKind::Currency, 6, true, 1}} << Valori{numero(2.5)} << libero() << QByteArray("  2,50\r\n");
}

void TestRigheTesto::righe()
{
    QFETCH(Colonne, colonne);
    QFETCH(Valori, valori);
    QFETCH(ImpostazioniEsportazioneTesto, impostazioni);
    QFETCH(QByteArray, riga);
    QCOMPARE(lp::RigaDatiEsportazione(colonne, valori, impostazioni), riga);
}

void TestRigheTesto::rtfInChiaro_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("chiaro");
    QTest::newRow("paragraphs with CR LF, no final one") << "{\\rtf1 a\\par b\\par }" << "a\r\nb";
    QTest::newRow("acute accent becomes an apostrophe") << "{\\rtf1 l´altro}" << "l'altro";
    // Text without the rich-text header still has its accents replaced, and its CR LF stays as it
    // was.
    QTest::newRow("not rich text: as it is") << "riga ´1\r\nriga 2" << "riga '1\r\nriga 2";
    QTest::newRow("unbalanced braces") << "{\\rtf1 abc {\\b def" << "abc def";
    QTest::newRow("truncated escape") << "{\\rtf1 abc\\'e" << "abc";
}

void TestRigheTesto::rtfInChiaro()
{
    QFETCH(QString, testo);
    QFETCH(QString, chiaro);
    QCOMPARE(lp::EsportaRTFInChiaro(testo), chiaro);
}

QTEST_GUILESS_MAIN(TestRigheTesto)
#include "tst_righetesto.moc"
