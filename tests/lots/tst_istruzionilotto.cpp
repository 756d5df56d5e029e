// The lot window's statements as pure functions: every column of a save, the NULLs of empty
// boxes, the acute accent for typed apostrophes, decimals, dates, INUSO, and the statements of
// the commands, the lock test and the code descriptions. No database, no widgets.

#include "lots/model/CampiLotto.h"
#include "lots/model/IstruzioniLotto.h"

#include <QtTest>

using namespace lp;

class TestIstruzioniLotto : public QObject {
    Q_OBJECT

    static QString riga(const IstruzioneSql& istruzione, const QString& colonna)
    {
        // The equals sign is part of the search, so NUMEROPELLI does not match the line of
        // NUMEROPELLIPRESSA. A column that is not found gives a text no row expects, which then
        // shows in the failure message.
        for (const QString& r : istruzione.righe)
            if (r.startsWith(colonna + QLatin1Char('=')))
                return r;
        return QStringLiteral("<missing>");
    }

private slots:
    void everyColumnOfTheSave_data()
    {
        QTest::addColumn<QString>("colonna");
        QTest::addColumn<QString>("testo");
        QTest::addColumn<QString>("attesa");
        // Typed and expected texts are read as UTF-8 because they carry the acute accent, which
        // takes two bytes there; read as Latin-1 it would become two characters.
        auto r = [](const char* tag, const char* colonna, const char* testo, const char* attesa) {
            QTest::newRow(tag) << QString::fromLatin1(colonna) << QString::fromUtf8(testo) << QString::fromUtf8(attesa);
        };
        r("text", "NUMEROCONTRATTO", "CTR-1", "NUMEROCONTRATTO='CTR-1',");
        // A typed apostrophe is stored as an acute accent, so it cannot end the SQL literal. Codes
        // read back from the database are treated differently: their apostrophes are doubled.
        r("text apostrophe", "NUMEROCONTRATTO", "L'ACCORDO", "NUMEROCONTRATTO='L\u00B4ACCORDO',");
        r("text only apostrophes", "SIGLACONTAINER", "''", "SIGLACONTAINER='\u00B4\u00B4',");
        // An empty box is saved as NULL, not as an empty string, whatever the kind of the column.
        r("text empty", "SIGLACONTAINER", "", "SIGLACONTAINER=NULL,");
        r("lot number", "NUMEROLOTTO", "A1", "NUMEROLOTTO='A1',");
        r("integer", "CAMION", "12", "CAMION=12,");
        // This is the lowest 32-bit integer, and it must pass through without overflow or loss of
        // its sign.
        r("integer negative", "NUMEROPELLI", "-2147483648", "NUMEROPELLI=-2147483648,");
        // A dollar sign introduces a hexadecimal number, and the statement gets its decimal value:
        // 1 * 16 + 15 = 31.
        r("integer hex as read", "NUMEROPELLIPRESSA", "$1F", "NUMEROPELLIPRESSA=31,");
        r("integer empty", "NUMEROCROSTE", "", "NUMEROCROSTE=NULL,");
        // The save does not report an unreadable number but writes NULL. Telling the user is the
        // work of PrimoErroreLotto, which answers "Specificare un camion valido" for this same
        // text.
        r("integer unreadable", "CAMION", "abc", "CAMION=NULL,");
        // Boxes hold the day first and the statement wants the month first: 3 April is typed
        // 03/04/2024 and written 04/03/2024. Both readings are valid dates, so a swap left out
        // would go unnoticed in the data.
        r("date month first", "DATAARRIVO", "03/04/2024", "DATAARRIVO='04/03/2024',");
        r("date leap day", "DATARINVERDIMENTO", "29/02/2024", "DATARINVERDIMENTO='02/29/2024',");
        r("date empty", "DATAARRIVO", "", "DATAARRIVO=NULL,");
        // February has no day 31. The date becomes NULL and is not rolled over into March.
        r("date impossible", "DATAARRIVO", "31/02/2024", "DATAARRIVO=NULL,");
        // The decimal comma becomes a point and the number is quoted, while integers are written
        // without quotes.
        r("decimal", "PREZZOACQUISTO", "12,5", "PREZZOACQUISTO='12.5',");
        r("decimal whole", "TASSODICAMBIO", "3", "TASSODICAMBIO='3',");
        r("decimal negative", "SUPERFICIEMEDIA", "-0,25", "SUPERFICIEMEDIA='-0.25',");
        r("decimal empty", "PESOMEDIOCROSTE", "", "PESOMEDIOCROSTE=NULL,");
        r("decimal unreadable", "PREZZOVENDITACROSTE", "1,2,3", "PREZZOVENDITACROSTE=NULL,");
        r("combo preset", "SCACCOPESO", "24/27", "SCACCOPESO='24/27',");
        r("combo free text", "CARICATORE", "D'ANGELO", "CARICATORE='D\u00B4ANGELO',");
        r("kind", "TIPOLOGIA", "TORO", "TIPOLOGIA='TORO',");
        r("selection", "SELEZIONE", "90/10", "SELEZIONE='90/10',");
        r("status", "STATUS", "IN ARRIVO", "STATUS='IN ARRIVO',");
        r("article", "CODICEARTICOLO", "ART'1", "CODICEARTICOLO='ART\u00B41',");
        r("supplier", "CODICEFORNITORE", "F0001", "CODICEFORNITORE='F0001',");
        r("supplier empty", "CODICEFORNITORE", "", "CODICEFORNITORE=NULL,");
        r("note empty", "NOTE", "", "NOTE=NULL");
        // A note with text is never written into the statement. The line holds a parameter name
        // and the value travels beside it.
        r("note", "NOTE", "a'b", "NOTE=:NOTE");
    }

    void everyColumnOfTheSave()
    {
        QFETCH(QString, colonna);
        QFETCH(QString, testo);
        QFETCH(QString, attesa);
        // Only the column under test gets a text. The others are absent from the map and count as
        // empty boxes.
        ValoriLotto valori;
        valori.testi.insert(colonna, testo);
        QCOMPARE(riga(IstruzioneMemorizzaLotto(valori, QStringLiteral("42")), colonna), attesa);
    }

    void theSaveHasOneLinePerColumnInTheTablesOrder()
    {
        ValoriLotto vuoti;
        const IstruzioneSql istruzione = IstruzioneMemorizzaLotto(vuoti, QStringLiteral("7"));
        // The expected lines are built from campiLotto, so a column added to that table is
        // expected in the save too, at the same position.
        QStringList attese{QStringLiteral("UPDATE LOTTIPEL SET")};
        for (const CampoLotto& c : campiLotto()) {
            const QString nome = QString::fromLatin1(c.colonna);
            // The key is never assigned; it appears only in the WHERE clause that closes the
            // statement.
            if (nome == QLatin1String("ID"))
                continue;
            // INUSO comes from a flag and is 0 or 1, never NULL. NOTE is the last assignment and
            // has no comma, since a comma before WHERE would be a syntax error.
            attese << (nome == QLatin1String("INUSO") ? QStringLiteral("INUSO=0,")
                       : nome == QLatin1String("NOTE") ? QStringLiteral("NOTE=NULL")
                                                       : nome + QStringLiteral("=NULL,"));
        }
        attese << QStringLiteral("WHERE") << QStringLiteral("  ID=7");
        QCOMPARE(istruzione.righe, attese);
        // An empty note is the literal NULL, so no parameter may be left over for a name the
        // statement does not contain.
        QVERIFY(istruzione.parametri.empty());

        vuoti.inUso = true;
        QCOMPARE(riga(IstruzioneMemorizzaLotto(vuoti, QStringLiteral("7")), QStringLiteral("INUSO")),
                 QStringLiteral("INUSO=1,"));
    }

    void theNotesAreABlobParameterWithTheStoredText_data()
    {
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("salvato");
        // Line breaks are stored as CR LF, so the single LF of the memo gains a CR, and the
        // apostrophe becomes an acute accent here as well.
        QTest::newRow("lines") << "prima riga\nl'altra" << "prima riga\r\nl\u00B4altra";
        // A break that is already CR LF stays as it is; adding a CR before every LF would give two
        // of them.
        QTest::newRow("CR LF kept") << "a\r\nb" << "a\r\nb";
        // The note looks like the end of a literal, a parameter name and an SQL comment. As a
        // parameter value it is only text, and just its apostrophes change.
        QTest::newRow("quote and colon") << "':NOTE'--" << "\u00B4:NOTE\u00B4--";
        QTest::newRow("longer than a literal") << QString(70000, QLatin1Char('x')) << QString(70000, QLatin1Char('x'));
    }

    void theNotesAreABlobParameterWithTheStoredText()
    {
        QFETCH(QString, memo);
        QFETCH(QString, salvato);
        ValoriLotto valori;
        valori.testi.insert(QStringLiteral("NOTE"), memo);
        const IstruzioneSql istruzione = IstruzioneMemorizzaLotto(valori, QStringLiteral("1"));
        // The statement ends with the note, WHERE and the ID line, so the note is third from the
        // end.
        QCOMPARE(istruzione.righe.at(istruzione.righe.size() - 3), QStringLiteral("NOTE=:NOTE"));
        QCOMPARE(istruzione.parametri.size(), size_t(1));
        QCOMPARE(istruzione.parametri.front().first, QStringLiteral("NOTE"));
        QCOMPARE(istruzione.parametri.front().second.toString(), salvato);
        // Nothing of the note enters the text of the statement.
        QVERIFY(istruzione.righe.join(QLatin1Char('\n')).size() < 1000);
    }

    void fieldChecksInTheirOrder_data()
    {
        QTest::addColumn<QStringList>("coppie");
        QTest::addColumn<QString>("messaggio");
        auto r = [](const char* tag, QStringList coppie, const char* messaggio) {
            QTest::newRow(tag) << coppie << QString::fromUtf8(messaggio);
        };
        // Each row lists COLUMN=text pairs for the filled boxes. An empty message means that every
        // check passed, so empty boxes are accepted.
        r("all empty", {}, "");
        // Both boxes are wrong and the price is listed first, yet the camion is reported. The
        // order belongs to the checks, not to the order in which the values were given.
        r("camion first", {"PREZZOVENDITACROSTE=x", "CAMION=abc"}, "Specificare un camion valido");
        r("data arrivo", {"DATAARRIVO=31/02/2024", "NUMEROPELLI=z"}, "Specificare una data valida");
        r("n pelli", {"NUMEROPELLI=1,5"}, "Specificare un n\u00B0 pelli valido");
        // A point as thousands separator is refused; only the decimal comma is read, as in the
        // valid 12,5 below.
        r("prezzo", {"PREZZOACQUISTO=1.234,5"}, "Specificare un prezzo acquisto valido");
        r("tasso", {"TASSODICAMBIO=abc"}, "Specificare un tasso di cambio");
        r("rinverdimento", {"DATARINVERDIMENTO=45"}, "Specificare una data rinverdimento valida");
        // 2147483648 is one above the largest 32-bit integer and is refused, while the last row
        // accepts 2147483647.
        r("pressa", {"NUMEROPELLIPRESSA=2147483648"}, "Specificare un n\u00B0 pelli pressa valido");
        r("superficie", {"SUPERFICIEMEDIA=1,2,3"}, "Specificare una superficie media valida");
        r("croste", {"NUMEROCROSTE=-"}, "Specificare un n\u00B0 croste valido");
        r("peso", {"PESOMEDIOCROSTE=e"}, "Specificare un peso medio croste valido");
        r("prezzo vendita", {"PREZZOVENDITACROSTE=12,5x"}, "Specificare un perzzo vendita croste valido");
        r("valid", {"CAMION=2147483647", "DATAARRIVO=29/02/2024", "PREZZOACQUISTO=12,5", "NOTE=x'y"}, "");
    }

    void fieldChecksInTheirOrder()
    {
        QFETCH(QStringList, coppie);
        QFETCH(QString, messaggio);
        ValoriLotto valori;
        // Only the first equals sign separates the column from its text; the second call takes all
        // that follows, so a text may contain further equals signs.
        for (const QString& c : coppie)
            valori.testi.insert(c.section(QLatin1Char('='), 0, 0), c.section(QLatin1Char('='), 1));
        QCOMPARE(PrimoErroreLotto(valori), messaggio);
    }

    void theCommandsStatements()
    {
        QCOMPARE(IstruzioneListaLotti(), QStringList({"SELECT", "  *", "FROM", "  LOTTIPEL", "WHERE", "  ID IS NOT NULL"}));
        // Sorting by descending ID and taking one row gives the lot with the highest ID, and an
        // empty table gives no row.
        QCOMPARE(IstruzioneUltimoLotto(),
                 QStringList({"SELECT FIRST 1", "  CODICEARTICOLO,", "  CODICEFORNITORE", "FROM", "  LOTTIPEL", "ORDER BY", "  ID DESC"}));
        QCOMPARE(IstruzioneNuovoLotto("31", "ART1", "F0001"),
                 QStringList({"INSERT INTO LOTTIPEL(", "ID,", "CODICEARTICOLO,", "CODICEFORNITORE", ")", "VALUES(", "31,",
                              "'ART1',", "'F0001'", ")"}));
        // The first lot of an empty table has neither; codes read from the database keep their
        // apostrophes, doubled.
        QCOMPARE(IstruzioneNuovoLotto("1", "", "").mid(7, 2), QStringList({"NULL,", "NULL"}));
        QCOMPARE(IstruzioneNuovoLotto("1", "A'B", "").at(7), QStringLiteral("'A''B',"));
        QCOMPARE(IstruzioneLeggiNuovoLotto("31"),
                 QStringList({"SELECT", "  INUSO,", "  CODICEARTICOLO,", "  CODICEFORNITORE", "FROM", "  LOTTIPEL", "WHERE", "  ID=31"}));
        QCOMPARE(IstruzioneEliminaLotto("9"), QStringList({"DELETE FROM LOTTIPEL", "WHERE", "  ID=9"}));
        QCOMPARE(IstruzioneMettiInUso("9"), QStringList({"UPDATE LOTTIPEL SET", "INUSO=1", "WHERE", "  ID=9"}));
        // ID=ID changes no value, but Firebird treats it as a write to the row. Until the
        // transaction ends, an update of lot 9 by another one conflicts, which makes this
        // statement usable as a lock.
        QCOMPARE(IstruzioneLockLotto("9"), QStringList({"UPDATE LOTTIPEL SET", "ID=ID", "WHERE", "  ID=9"}));
        QCOMPARE(IstruzioneLeggiInUso("9"), QStringList({"SELECT", "  INUSO", "FROM", "  LOTTIPEL", "WHERE", "  ID=9"}));
        QCOMPARE(IstruzioneRigaLotto("9"), QStringList({"SELECT", "  *", "FROM", "  LOTTIPEL", "WHERE", "  ID=9"}));
    }

    void theCopyIntoLotti()
    {
        // Without a MATCHING clause Firebird looks for an existing row by primary key and updates
        // it if found. The year is taken from the server's current date when the statement runs,
        // not from any date of the lot.
        QCOMPARE(IstruzioneCopiaInLotti("8", "L'8", "ART1", "F0001"),
                 QStringList({"UPDATE OR INSERT INTO LOTTI(", "ID,", "ANNOCREAZIONE,", "CODICELOTTO,", "CODICEARTICOLO,",
                              "CODICEFORNITORE", ")", "VALUES(", "8,", "EXTRACT(YEAR FROM CURRENT_DATE),", "'L''8',",
                              "'ART1',", "'F0001'", ")"}));
        QCOMPARE(IstruzioneCopiaInLotti("8", "L8", "", "").mid(11, 2), QStringList({"NULL,", "NULL"}));
    }

    void theListStaysTheSameAfterTheWindowsOwnChange_data()
    {
        QTest::addColumn<QStringList>("coda");   // lines after the window's own six
        QTest::addColumn<bool>("uguale");
        QTest::addColumn<bool>("crescente");   // a new lot comes last
        // With no ordering the list still counts as unchanged by the window's own edits, but
        // nothing promises that a new lot comes last, so the second answer is false.
        QTest::newRow("no ordering") << QStringList{} << true << false;
        // The blank line before the ordering must be skipped, not taken for a foreign condition.
        QTest::newRow("primary key") << QStringList{"", "ORDER BY LOTTIPEL.ID"} << true << true;
        QTest::newRow("id ascending") << QStringList{"ORDER BY LOTTIPEL.ID ASC"} << true << true;
        // The key still decides the order, but a new lot, having the highest ID, would come first.
        QTest::newRow("id descending") << QStringList{"ORDER BY LOTTIPEL.ID DESC"} << true << false;
        QTest::newRow("plain id") << QStringList{"ORDER BY ID"} << true << true;
        // Editing the sort column can move the row, so the list must not be taken as unchanged.
        QTest::newRow("another column") << QStringList{"ORDER BY LOTTIPEL.NUMEROLOTTO"} << false << false;
        // The ordering continues on a second line. A check that stopped at the ORDER BY line would
        // wrongly accept it.
        QTest::newRow("id then another") << QStringList{"ORDER BY LOTTIPEL.ID", ",LOTTIPEL.CAMION"} << false << false;
        QTest::newRow("id prefix of a column") << QStringList{"ORDER BY LOTTIPEL.IDX"} << false << false;
        // The order is by key, but a lot whose CAMION is edited may stop meeting the condition and
        // leave the list.
        QTest::newRow("search condition") << QStringList{"AND (LOTTIPEL.CAMION = 3)", "ORDER BY LOTTIPEL.ID"} << false << false;
    }

    void theListStaysTheSameAfterTheWindowsOwnChange()
    {
        QFETCH(QStringList, coda);
        QFETCH(bool, uguale);
        QFETCH(bool, crescente);
        QCOMPARE(ListaConOrdineDiChiave(IstruzioneListaLotti() + coda), uguale);
        QCOMPARE(ListaPerChiaveCrescente(IstruzioneListaLotti() + coda), crescente);
    }

    void aStatementOfAnotherListIsNotTheWindowsOwn()
    {
        // This list has no ordering either, yet it is refused because it reads another table. The
        // empty statement below must be refused without reading a line that is not there.
        QVERIFY(!ListaConOrdineDiChiave({"SELECT", "  *", "FROM", "  LOTTI"}));
        QVERIFY(!ListaConOrdineDiChiave({}));
    }

    void descriptionLookups()
    {
        // The code gets the same accent as in a save of CODICEARTICOLO, so a typed code is looked
        // up in the spelling in which the lot stores it.
        QCOMPARE(IstruzioneDescrizione(TipoCodice::Articolo, "AB'C"),
                 QStringList({"SELECT", "  DESCRIZIONE1", "FROM", "  ANAMAG", "WHERE", "  CODICE='AB\u00B4C'"}));
        QCOMPARE(IstruzioneDescrizione(TipoCodice::Fornitore, "F1"),
                 QStringList({"SELECT", "  RAGSOC", "FROM", "  FORNITO", "WHERE", "  CODICE='F1'"}));
        // CR LF counts as one break and gives one space, and so do a lone CR and a lone LF. LF
        // followed by CR is not a pair, so the end of the text gives two spaces.
        QCOMPARE(DescrizioneSuUnaRiga("A\r\nB\rC\nD\n\r"), QStringLiteral("A B C D  "));
    }

    void mettiInUsoChecksInTheirOrder_data()
    {
        QTest::addColumn<QStringList>("lotto");   // INUSO, NUMEROLOTTO, CODICEARTICOLO, CODICEFORNITORE
        QTest::addColumn<QString>("avviso");
        // The other three fields are empty as well, so this row also fixes that the in-use check
        // comes before the missing ones.
        QTest::newRow("in use first") << QStringList{"1", "", "", ""} << "Il lotto selezionato \u00E8 gi\u00E0 in uso";
        QTest::newRow("no number") << QStringList{"0", "", "", ""} << "Il lotto selezionato non ha il numero assegnato";
        QTest::newRow("no article") << QStringList{"", "L1", "", ""} << "Il lotto selezionato non ha l'articolo assegnato";
        QTest::newRow("no supplier") << QStringList{"0", "L1", "A", ""} << "Il lotto selezionato non ha il fornitore assegnato";
        QTest::newRow("null in use is free") << QStringList{"", "L1", "A", "F"} << "";
    }

    void mettiInUsoChecksInTheirOrder()
    {
        QFETCH(QStringList, lotto);
        QFETCH(QString, avviso);
        QCOMPARE(ControlloMettiInUso({lotto[0], lotto[1], lotto[2], lotto[3]}), avviso);
    }
};

// The functions under test need no window system, so a core application is enough.
QTEST_GUILESS_MAIN(TestIstruzioniLotto)
#include "tst_istruzionilotto.moc"
