// The lot edit frame on its own: typing into the real boxes, the checks in their order, and the
// UPDATE statement the frame builds.

#include "lots/LottiPelEdit2.h"
#include "tests/support/MessageRecorder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QtTest>

using namespace lp;

// Exercises the edit frame without window or database: key events go into its named boxes, then
// the tests read back what the frame makes of them. primoErrore() gives the first failed check and
// istruzioneAggiornamento() the lines of the UPDATE, while IstruzioneMemorizzaLotto() shows the
// parameters that go with them. init() builds a fresh frame for every test, so no typed text
// carries over, and its fixed size is what the layout test measures against.
class TestEditFrame : public QObject {
    Q_OBJECT

    std::unique_ptr<TLottiPelEdit2Frame> m_frame;

    // Gives null for an unknown name; type() checks for that, while the direct uses below rely on
    // the name being right.
    QLineEdit* box(const char* name) { return m_frame->findChild<QLineEdit*>(QLatin1String(name)); }

    // Selects the old text first so the keys replace it. Real key events are needed because the
    // boxes change input as it is typed, for example a point into a comma.
    void type(const char* name, const QString& text)
    {
        QLineEdit* b = box(name);
        QVERIFY2(b, name);
        b->setFocus();
        b->selectAll();
        QTest::keyClicks(b, text);
    }

private slots:
    void init()
    {
        m_frame = std::make_unique<TLottiPelEdit2Frame>();
        // The width of 1289 comes back in captionsAndLayout, where the buttons are expected at
        // 1289 - 100.
        m_frame->resize(1289, 353);
        m_frame->show();
        // Focus and key events depend on a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
    }

    // Two rows type a second bad field that is checked later, so they prove the order of the
    // checks. The first even types the late field before EditCamion, which shows that the order of
    // typing does not count.
    void checksStopAtTheFirstBadFieldInOrder_data()
    {
        QTest::addColumn<QStringList>("typed");   // box=text pairs typed in this order
        QTest::addColumn<QString>("message");
        // The messages are read as UTF-8 because some hold the degree sign.
        auto row = [](const char* tag, QStringList typed, const char* message) {
            QTest::newRow(tag) << typed << QString::fromUtf8(message);
        };
        row("camion before everything", {"EditPrVenCroste=x", "EditCamion=abc"}, "Specificare un camion valido");
        row("data arrivo", {"EditDataArrivo=31/02/2024", "EditNPelli=z"}, "Specificare una data valida");
        row("n pelli", {"EditNPelli=1,5"}, "Specificare un n\u00B0 pelli valido");
        row("prezzo acquisto", {"EditPrezzoAcquisto=1.234,5"}, "Specificare un prezzo acquisto valido");
        row("tasso di cambio", {"EditTassoDiCambio=abc"}, "Specificare un tasso di cambio");
        row("data rinverdimento", {"EditDataRinverd=45"}, "Specificare una data rinverdimento valida");
        // One more than 2147483647, the largest signed 32-bit number.
        row("n pelli pressa", {"EditNPelliPressa=2147483648"}, "Specificare un n\u00B0 pelli pressa valido");
        row("superficie media", {"EditSuperficieMedia=1,2,3"}, "Specificare una superficie media valida");
        row("n croste", {"EditNCroste=-"}, "Specificare un n\u00B0 croste valido");
        row("peso medio croste", {"EditPesoMedCroste=e"}, "Specificare un peso medio croste valido");
        row("prezzo vendita croste", {"EditPrVenCroste=12,5x"}, "Specificare un perzzo vendita croste valido");
        // Values at the edge that must pass: the largest signed 32-bit number, the leap day of
        // 2024, and a price typed with a point. The empty message stands for no error.
        row("all valid", {"EditCamion=2147483647", "EditDataArrivo=29/02/2024", "EditPrezzoAcquisto=12.5"}, "");
    }

    void checksStopAtTheFirstBadFieldInOrder()
    {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        for (const QString& pair : typed) {
            // The name is the part before the first equals sign and the text is everything after
            // it, so "EditNPelli=1,5" types "1,5" into EditNPelli.
            const QString name = pair.section(QLatin1Char('='), 0, 0);
            type(name.toLatin1().constData(), pair.section(QLatin1Char('='), 1));
        }
        QCOMPARE(m_frame->primoErrore(), message);
    }

    void typedValuesBecomeTheStatement()
    {
        // The apostrophe is expected as an acute accent in the statement, where a plain one would
        // end the quoted value early.
        type("EditNumeroContratto", QStringLiteral("CTR l'anno"));
        // A leading dollar sign marks a hexadecimal number: 1F is 1 * 16 + 15, hence CAMION=31
        // below.
        type("EditCamion", QStringLiteral("$1F"));
        // The box shows day first, 03/04/2024, but the statement carries month first,
        // '04/03/2024'.
        type("EditDataArrivo", QStringLiteral("030424"));   // the date box adds the separators and the century
        type("EditPrezzoAcquisto", QStringLiteral("12.5"));
        QCOMPARE(box("EditPrezzoAcquisto")->text(), QStringLiteral("12,5"));
        QCOMPARE(box("EditDataArrivo")->text(), QStringLiteral("03/04/2024"));
        auto* note = m_frame->findChild<QPlainTextEdit*>(QStringLiteral("MemoNote"));
        note->setFocus();
        QTest::keyClicks(note, QStringLiteral("prima riga"));
        QTest::keyClick(note, Qt::Key_Return);
        QTest::keyClicks(note, QStringLiteral("l'altra"));
        auto* scacco = m_frame->findChild<QComboBox*>(QStringLiteral("ComboScaccoPeso"));
        // findText() gives -1 for a missing entry, which would clear the choice and fail the
        // SCACCOPESO check below.
        scacco->setCurrentIndex(scacco->findText(QStringLiteral("24/27")));

        const QStringList sql = m_frame->istruzioneAggiornamento(QStringLiteral("42"));
        QCOMPARE(sql.first(), QStringLiteral("UPDATE LOTTIPEL SET"));
        // One UPDATE line, 23 column lines and two lines for the WHERE, 26 in all.
        QCOMPARE(sql.size(), 1 + 23 + 2);
        QVERIFY(sql.contains(QStringLiteral("NUMEROCONTRATTO='CTR l\u00B4anno',")));
        QVERIFY(sql.contains(QStringLiteral("CAMION=31,")));
        QVERIFY(sql.contains(QStringLiteral("DATAARRIVO='04/03/2024',")));
        QVERIFY(sql.contains(QStringLiteral("PREZZOACQUISTO='12.5',")));
        QVERIFY(sql.contains(QStringLiteral("SCACCOPESO='24/27',")));
        QVERIFY(sql.contains(QStringLiteral("SIGLACONTAINER=NULL,")));
        QVERIFY(sql.contains(QStringLiteral("INUSO=0,")));
        // The notes travel as a blob parameter, with the same text.
        QCOMPARE(sql.at(sql.size() - 3), QStringLiteral("NOTE=:NOTE"));
        // The statement lines show just the placeholder, so the parameter is looked at through the
        // same box values. The Return typed into the memo has become a carriage return plus line
        // feed.
        const IstruzioneSql istruzione = IstruzioneMemorizzaLotto(m_frame->valoriCaselle(), QStringLiteral("42"));
        QCOMPARE(istruzione.parametri.size(), size_t(1));
        QCOMPARE(istruzione.parametri.front().first, QStringLiteral("NOTE"));
        QCOMPARE(istruzione.parametri.front().second.toString(), QStringLiteral("prima riga\r\nl\u00B4altra"));
        QCOMPARE(sql.mid(sql.size() - 2), QStringList({"WHERE", "  ID=42"}));
    }

    void emptyBoxesWriteNullExceptInUso()
    {
        const QStringList sql = m_frame->istruzioneAggiornamento(QStringLiteral("7"));
        // Skips the UPDATE line and stops before WHERE, leaving the 23 column lines. NOTE is the
        // last of them and so has no comma, and when empty it is written as NULL instead of a
        // parameter.
        for (const QString& line : sql.mid(1, 23)) {
            if (line.startsWith(QLatin1String("INUSO")))
                QCOMPARE(line, QStringLiteral("INUSO=0,"));
            else
                QVERIFY2(line.endsWith(QLatin1String("=NULL,")) || line == QLatin1String("NOTE=NULL"), qPrintable(line));
        }
        // Set from code, since the box is disabled for the user, as lengthLimitsAndCaptionButtons
        // checks.
        m_frame->CheckInUso->setChecked(true);
        QVERIFY(m_frame->istruzioneAggiornamento(QStringLiteral("7")).contains(QStringLiteral("INUSO=1,")));
    }

    void lengthLimitsAndCaptionButtons()
    {
        // Seven keys are typed and five characters stay, so the limit acts on typing.
        type("EditNumeroLotto", QStringLiteral("1234567"));
        QCOMPARE(box("EditNumeroLotto")->text(), QStringLiteral("12345"));
        auto* status = m_frame->findChild<QComboBox*>(QStringLiteral("ComboStatus"));
        QCOMPARE(status->lineEdit()->maxLength(), 20);
        QCOMPARE(status->count(), 6);
        QCOMPARE(m_frame->findChild<QComboBox*>(QStringLiteral("ComboCaricatore"))->count(), 8);

        QTest::mouseClick(m_frame->findChild<QPushButton*>(QStringLiteral("ButtonCamion")), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box("EditCamion"));
        QTest::mouseClick(m_frame->findChild<QPushButton*>(QStringLiteral("ButtonNote")), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("MemoNote"));
        // isEnabledTo() looks at the box and its parents below the frame, so the state of the
        // frame itself has no part in the answer.
        QVERIFY(!m_frame->CheckInUso->isEnabledTo(m_frame.get()));
    }

    void captionsAndLayout()
    {
        QCOMPARE(m_frame->findChild<QPushButton*>(QStringLiteral("ButtonScaccoPeso"))->text(), QStringLiteral("Scacco peso"));
        QCOMPARE(m_frame->findChild<QPushButton*>(QStringLiteral("ButtonPrVenCroste"))->text(),
                 QStringLiteral("Prezzo vendita croste"));
        // A caption button is 21 high and starts at 0, and its box starts at 22, which leaves one
        // pixel between them.
        QCOMPARE(box("EditSiglaContainer")->geometry(), QRect(300, 22, 150, 24));
        QCOMPARE(m_frame->findChild<QPushButton*>(QStringLiteral("ButtonSiglaContainer"))->geometry(), QRect(300, 0, 150, 21));
        QCOMPARE(m_frame->findChild<QPlainTextEdit*>(QStringLiteral("MemoNote"))->geometry(), QRect(600, 210, 250, 94));
        QCOMPARE(m_frame->StaticFornitore->geometry(), QRect(300, 234, 300, 24));
        QCOMPARE(m_frame->ButtonAnnulla->geometry().size(), QSize(100, 28));
        // The button's own geometry is relative to its parent, so it is mapped to the frame: the
        // right-hand 100 pixels, second row of buttons 28 high.
        QCOMPARE(m_frame->ButtonAnnulla->mapTo(m_frame.get(), QPoint(0, 0)), QPoint(1289 - 100, 28));
    }
};

QTEST_MAIN(TestEditFrame)
#include "tst_editframe.moc"
