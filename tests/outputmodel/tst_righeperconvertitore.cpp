// The "Excel L" source file as the converter reads it, byte for byte: ";" between the cells
// whatever the separator and the fixed length, cells quoted where they hold ";", a double quote
// or a line break, numbers without alignment, memos and texts whole, no separator after a hidden
// last column, the header always one cell per visible column.

#include "output/model/RigheTestoEsportazione.h"

#include <QtTest>

using lp::ColonnaEsportazione;
using lp::FieldKind;
using lp::ImpostazioniEsportazioneTesto;
using lp::ValoreEsportazione;

namespace {

// Starts from settings as the dialog could hold them, "|" with the fixed length and "," without,
// and passes them through ImpostazioniPerConvertitore. The expected bytes have ";" in both cases,
// which proves that neither choice reaches the converter's file. One slot checks the quoting of a
// single cell; the other builds a header and a data row from the same columns and settings and
// compares them as bytes, since the encoding counts too.
ImpostazioniEsportazioneTesto perConvertitore(bool lunghezzaFissa, bool memoEstesi, const QString& tag = {})
{
    ImpostazioniEsportazioneTesto dialogo;
    dialogo.lunghezzaFissa = lunghezzaFissa;
    dialogo.separatore = lunghezzaFissa ? QStringLiteral("|") : QStringLiteral(",");
    dialogo.memoEstesi = memoEstesi;
    dialogo.tagRitornoCapo = tag;
    return lp::ImpostazioniPerConvertitore(dialogo);
}

} // namespace

class TestRighePerConvertitore : public QObject {
    Q_OBJECT

private slots:
    void cells_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("cella");
        QTest::newRow("plain") << "rosso" << "rosso";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("separator") << "uno; due" << "\"uno; due\"";
        // One quote becomes three at the start: the one that opens the cell, then the text's own
        // quote doubled.
        QTest::newRow("quote first") << "\"inizia" << "\"\"\"inizia\"";
        QTest::newRow("quote inside") << "a \"b\" c" << "\"a \"\"b\"\" c\"";
        QTest::newRow("line break") << "a\r\nb" << "\"a\r\nb\"";
        // A lone line feed is enough to need quotes, and it stays a lone line feed instead of
        // becoming CR LF.
        QTest::newRow("line feed alone") << "a\nb" << "\"a\nb\"";
        // "," and "|" separate cells in other settings but not in this file, so they call for no
        // quotes.
        QTest::newRow("comma and bar stay") << "a,b|c" << "a,b|c";
    }
    void cells()
    {
        QFETCH(QString, testo);
        QFETCH(QString, cella);
        QCOMPARE(lp::CellaPerConvertitore(testo), cella);
    }

    void lines_data()
    {
        QTest::addColumn<bool>("fissa");
        QTest::addColumn<bool>("memo");
        QTest::addColumn<QString>("tag");
        // With memos cut, NOTE is limited to its width of 6: "uno;due" ends as "uno;du", still
        // quoted for its ";". TESTO keeps its line break, so a row may span several lines of the
        // file.
        QTest::addColumn<QByteArray>("atteso");
        // ID, TESTO, PREZZO (two decimals), PESO (no decimals), NOTE (memo), a hidden last column.
        QTest::newRow("memo cut, fixed length ticked")
            << true << false << "" << QByteArray("ID;TESTO;PREZZO;PESO;NOTE\r\n"
                                                 "7;\"a;b \"\"c\"\"\r\nd\";1.234,50;12;\"uno;du\"\r\n");
        // The memo's breaks stay inside the quotes, the empty line included; the CR LF after the
        // closing quote is what ends the row. The accented letter is the single byte E8.
        QTest::newRow("whole memo") << false << true << ""
                                    << QByteArray("ID;TESTO;PREZZO;PESO;NOTE\r\n"
                                                  "7;\"a;b \"\"c\"\"\r\nd\";1.234,50;12;\"uno;due\r\n\r\ntre \xE8\"\r\n");
        // Each CR LF of the memo becomes one tag, so the empty line gives two in a row. The tag
        // replaces breaks in the memo alone: TESTO keeps its own.
        QTest::newRow("whole memo with a tag") << false << true << "<br>"
                                               << QByteArray("ID;TESTO;PREZZO;PESO;NOTE\r\n"
                                                             "7;\"a;b \"\"c\"\"\r\nd\";1.234,50;12;\"uno;due<br><br>tre \xE8\"\r\n");
    }
    void lines()
    {
        QFETCH(bool, fissa);
        QFETCH(bool, memo);
        QFETCH(QString, tag);
        QFETCH(QByteArray, atteso);
        // The fifth member selects the number format: 1234.5 with 1 gives 1.234,50 and 12.25 with
        // 2 gives 12. NASCOSTO is last and not visible, so a ";" written before knowing that would
        // be left at the end of the line.
        const std::vector<ColonnaEsportazione> colonne{{"ID", FieldKind::Integer, 11, true, 0},
                                                       {"TESTO", FieldKind::String, 20, true, 0},
                                                       {"PREZZO", FieldKind::Float, 22, true, 1},
                                                       {"PESO", FieldKind::Float, 22, true, 2},
                                                       {"NOTE", FieldKind::Memo, 6, true, 0},
                                                       {"NASCOSTO", FieldKind::String, 5, false, 0}};
        const QString nota = QString::fromUtf8("uno;due\r\n\r\ntre \u00E8");
        // Values match the columns by position, hidden one included. Numbers are formatted anew,
        // not copied from their text: "12,25" comes out as 12. The third member carries the whole
        // memo and is filled only when memos are extended.
        const std::vector<ValoreEsportazione> valori{{"7", 7, {}},
                                                     {"a;b \"c\"\r\nd", 0, {}},
                                                     {"1234,5", 1234.5, {}},
                                                     {"12,25", 12.25, {}},
                                                     {nota, 0, memo ? nota : QString()},
                                                     {"x", 0, {}}};
        const ImpostazioniEsportazioneTesto i = perConvertitore(fissa, memo, tag);
        // Header and data take the same settings, so their cells line up one to one.
        QCOMPARE(lp::RigaIntestazioneEsportazione(colonne, i) + lp::RigaDatiEsportazione(colonne, valori, i), atteso);
    }
};

QTEST_GUILESS_MAIN(TestRighePerConvertitore)
#include "tst_righeperconvertitore.moc"
