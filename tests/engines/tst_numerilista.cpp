// The report library's numbers as the program defines them: a number given as a decimal text
// prints every digit it has through Fstr$ (rounded half away from zero at the picture's places,
// however many digits it has), a number defined with no content (a NULL of the data) prints
// empty through its name, Fstr$ and Str$, while arithmetic reads it as 0.

#include "engines/cm32l6/Espressione.h"
#include "engines/cm32l6/FormatoNumero.h"
#include "engines/cm32l6/Valore.h"
#include "engines/cm32l6/cm32l6.h"

#include <QHash>
#include <QtTest>

using namespace cm32l6;

namespace {

class Nomi : public ContestoEspressione {
public:
    QHash<QString, Valore> valori;
    std::optional<Valore> valore(const QString& nome) const override
    {
        const auto it = valori.constFind(nome.toLower());
        if (it == valori.constEnd())
            return std::nullopt;
        return *it;
    }
    int pagina() const override { return 1; }
};

QString valuta(const QString& testo, const QString& contenuto)
{
    Nomi nomi;
    nomi.valori.insert(QStringLiteral("n"), valoreDefinito(contenuto, LL_NUMBER));
    QString errore;
    const auto e = Espressione::analizza(testo, &errore);
    return e ? e->valuta(nomi).comeTesto() : QStringLiteral("<") + errore + u'>';
}

const QString Due = QStringLiteral("---,---,---,--&.##");
const QString Sei = QStringLiteral("---,---,---,--&.######");

} // namespace

class TestNumeriLista : public QObject {
    Q_OBJECT

private slots:
    void exactDigits_data()
    {
        QTest::addColumn<QString>("cifre");
        QTest::addColumn<QString>("figura");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("sixteen digits") << "1234567890123456.78" << Due << "1.234.567.890.123.456,78";
        QTest::newRow("negative") << "-1234567890123456.78" << Due << "-1.234.567.890.123.456,78";
        QTest::newRow("eighteen digits, no places") << "123456789012345678" << QStringLiteral("---,---,---,---")
                                                    << "123.456.789.012.345.678";
        QTest::newRow("six places") << "-999999999.999999" << Sei << "-999.999.999,999999";
        QTest::newRow("places filled") << "0.1" << Sei << "0,100000";
        QTest::newRow("rounded up") << "2.675" << Due << "2,68";
        QTest::newRow("rounded down") << "2.674999999999999999" << Due << "2,67";
        QTest::newRow("carried over") << "99999999999999999.995" << Due << "100.000.000.000.000.000,00";
        QTest::newRow("negative rounded to zero") << "-0.004" << Due << "0,00";
        QTest::newRow("negative below one") << "-0.01" << Due << "-0,01";
        QTest::newRow("past fifteen places") << "1.12345678901234567" << QStringLiteral("&.#################")
                                             << "1,12345678901234567";
        QTest::newRow("integer") << "32767" << Due << "32.767,00";
        QTest::newRow("sign plus") << "+5" << Due << "5,00";
    }
    void exactDigits()
    {
        QFETCH(QString, cifre);
        QFETCH(QString, figura);
        QFETCH(QString, atteso);
        QCOMPARE(formatoFstrEsatto(cifre, figura, 1), atteso);
        // Without flag 1 the picture's width is kept, as for a double.
        QCOMPARE(formatoFstrEsatto(cifre, figura, 0).trimmed(), atteso);
    }

    void decimalTexts_data()
    {
        QTest::addColumn<QString>("testo");
        QTest::addColumn<bool>("decimale");
        QTest::addColumn<QString>("cifre");
        QTest::newRow("comma") << "1234567890123456,78" << true << "1234567890123456.78";
        QTest::newRow("thousands and comma") << "1.234,5" << true << "1234.5";
        QTest::newRow("point") << "-0.25" << true << "-0.25";
        QTest::newRow("integer") << "0042" << true << "0042";
        QTest::newRow("exponent") << "1,79769313486232E+308" << false << "";
        QTest::newRow("text") << "abc" << false << "";
        QTest::newRow("empty") << "" << false << "";
    }
    void decimalTexts()
    {
        QFETCH(QString, testo);
        QFETCH(bool, decimale);
        QFETCH(QString, cifre);
        QString letto;
        QCOMPARE(leggiDecimale(testo, &letto), decimale);
        if (decimale)
            QCOMPARE(letto, cifre);
    }

    // A field defined as a number: its content printed by the expressions the program writes.
    void fieldsDefinedAsNumbers_data()
    {
        QTest::addColumn<QString>("espressione");
        QTest::addColumn<QString>("contenuto");
        QTest::addColumn<QString>("atteso");
        const QString fstr2 = QStringLiteral("Fstr$(N,\"---,---,---,--&.##\",1)");
        QTest::newRow("decimal, two places") << fstr2 << "1234567890123456,78" << "1.234.567.890.123.456,78";
        QTest::newRow("decimal, six places") << QStringLiteral("Fstr$(N,\"---,---,---,--&.######\",1)") << "1,123456"
                                             << "1,123456";
        QTest::newRow("NULL through Fstr$") << fstr2 << "" << "";
        QTest::newRow("NULL through Str$") << QStringLiteral("Str$(N,10,2)") << "" << "";
        QTest::newRow("NULL by its name") << QStringLiteral("N") << "" << "";
        QTest::newRow("zero is no NULL") << fstr2 << "0" << "0,00";
        QTest::newRow("zero by its name") << QStringLiteral("N") << "0" << "0";
        QTest::newRow("NULL in a sum") << QStringLiteral("N + 1") << "" << "1";
        QTest::newRow("a number with an exponent") << fstr2 << "1,5E+3" << "1.500,00";
        QTest::newRow("the largest double") << QStringLiteral("Left$(Fstr$(N,\"&.##\",1),17)") << "1,7976931348623157E+308"
                                            << "17976931348623157";
        QTest::newRow("an integer by its name") << QStringLiteral("N") << "9007199254740993" << "9007199254740993";
    }
    void fieldsDefinedAsNumbers()
    {
        QFETCH(QString, espressione);
        QFETCH(QString, contenuto);
        QFETCH(QString, atteso);
        QCOMPARE(valuta(espressione, contenuto), atteso);
    }
};

QTEST_GUILESS_MAIN(TestNumeriLista)
#include "tst_numerilista.moc"
