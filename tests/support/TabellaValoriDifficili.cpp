/*
 * Holds one fixed set of cell texts that serves both to fill the VALORIDIFFICILI table and to tell
 * a test what each cell holds. The enum, the column definitions and the rows share one column
 * order and are linked by position alone. creaTabellaValoriDifficili builds both statements from
 * the column list, and parametro turns each text into the value to bind.
 */
#include "tests/support/TabellaValoriDifficili.h"

#include "platform/db/FbStatement.h"

#include <QByteArray>
#include <QVariant>
#include <charconv>

namespace lptest {

namespace {

// Id is 0 and Dati 16, which makes NumeroColonne 17. A new column needs its place here, in
// colonneValoriDifficili() and in every written-out row of righe().
enum Colonna { Id, Piccolo, Intero, Grande, Importo, Quota, Prezzo, Doppio, Semplice, Giorno, Ora, Momento, Testo,
               Codice, Memo, Vero, Dati, NumeroColonne };

// Null, not merely empty: parametro() tells NULL cells by isNull().
const QString Nullo;

QString memoLungo()
{
    QString memo;
    for (int n = 1; n <= 400; ++n) {
        QString riga = QStringLiteral("riga %1: ").arg(n);
        while (riga.size() < 98)
            riga += QStringLiteral("abcdefghij ");
        riga.truncate(98);
        // Five characters take the place of positions 93 to 97, so the last line stays 98 long.
        if (n == 400)
            riga.replace(93, 5, QStringLiteral("è € ’"));
        memo += riga + QStringLiteral("\r\n");
    }
    return memo;
}

// The rows' exact values, column by column in the order of Colonna.
const QList<QStringList>& righe()
{
    static const QList<QStringList> r = [] {
        QList<QStringList> t;
        QStringList vuota(NumeroColonne, Nullo);
        vuota[Id] = QStringLiteral("1");
        t << vuota;
        // 9007199254740993 is 2^53 + 1, which a double rounds to the 9007199254740992 of row 6, so
        // a reader that goes through doubles shows up. CHAR(10) cells carry their padding: "00123"
        // and five spaces.
        t << QStringList{"2", "32767", "2147483647", "9007199254740993", "1234567890123456.78", "1.123456",
                         "1234567.89", "1.7976931348623157e+308", "3.4028234663852886e+38", "1899-12-30", "12:00:00",
                         "1899-12-30 12:00:00", "uno; due; tre", "00123     ",
                         "riga uno\r\n\r\nriga tre dopo una vuota", "true", "00ff10"};
        t << QStringList{"3", "-32768", "-2147483648", "1234567890123456789", "-1234567890123456.78", "0.100000",
                         "-0.01", "0.30000000000000004", "0.10000000149011612", "1900-03-01", "23:59:59",
                         "1900-03-01 00:00:00", "\"inizia con le virgolette", "A;B       ", memoLungo(), "false", Nullo};
        t << QStringList{"4", "0", "0", "4611686018427387904", "0.00", "-999999999.999999", "0.00", "5e-324", "-2.5",
                         "2024-02-29", "00:00:00", "2024-02-29 23:59:59", "prima riga\r\nseconda riga",
                         QStringLiteral("€ è ’     "), QStringLiteral("Conc. d´Arno è € ’ \"citato\"; fine"), Nullo,
                         Nullo};
        t << QStringList{"5", "-1", "123", "-9223372036854775808", "12345678901234.56", "2.500000", "12.30", "-1234.5",
                         "1234.5", "2024-03-15", "08:30:15", "2024-03-15 08:30:15", QStringLiteral("Conc. d´Arno è € ’"),
                         "CTR-12    ", "nota", "true", Nullo};
        t << QStringList{"6", Nullo, Nullo, "9007199254740992", "1234567890123456.00", Nullo, Nullo,
                         "-1.7976931348623157e+308", Nullo, Nullo, Nullo, Nullo, Nullo, Nullo, Nullo, Nullo, Nullo};
        return t;
    }();
    return r;
}

// A parameter's value: the server turns the exact texts into integers, decimals, dates and
// booleans; doubles go as doubles, binary data as bytes.
QVariant parametro(int colonna, const QString& valore)
{
    if (valore.isNull())
        return QVariant();
    if (colonna == Doppio || colonna == Semplice) {
        const QByteArray t = valore.toLatin1();
        double d = 0;
        // from_chars ignores the locale, so the decimal sign is the point whatever the machine's
        // settings, and the shortest text gives back the exact double.
        std::from_chars(t.constData(), t.constData() + t.size(), d);
        return d;
    }
    // "00ff10" becomes the three bytes 00, FF and 10.
    if (colonna == Dati)
        return QByteArray::fromHex(valore.toLatin1());
    return valore;
}

} // namespace

const QList<ColonnaDifficile>& colonneValoriDifficili()
{
    static const QList<ColonnaDifficile> c = {
        {"ID", "INTEGER NOT NULL PRIMARY KEY"}, {"PICCOLO", "SMALLINT"}, {"INTERO", "INTEGER"}, {"GRANDE", "BIGINT"},
        {"IMPORTO", "NUMERIC(18,2)"}, {"QUOTA", "NUMERIC(15,6)"}, {"PREZZO", "NUMERIC(9,2)"},
        {"DOPPIO", "DOUBLE PRECISION"}, {"SEMPLICE", "FLOAT"}, {"GIORNO", "DATE"}, {"ORA", "TIME"},
        {"MOMENTO", "TIMESTAMP"}, {"TESTO", "VARCHAR(80)"}, {"CODICE", "CHAR(10)"}, {"MEMO", "BLOB SUB_TYPE 1"},
        {"VERO", "BOOLEAN"}, {"DATI", "BLOB SUB_TYPE 0"}};
    return c;
}

int righeValoriDifficili() { return int(righe().size()); }

QString valoreDifficile(int riga, int colonna) { return righe().at(riga).at(colonna); }

// The name must match in upper case: "GRANDE" is index 3. An unknown name gives the same null text
// as a NULL cell.
QString valoreDifficile(int riga, const QString& colonna)
{
    const auto& c = colonneValoriDifficili();
    for (int i = 0; i < c.size(); ++i)
        if (c[i].nome == colonna)
            return valoreDifficile(riga, i);
    return Nullo;
}

QString memoLungoValoriDifficili() { return memoLungo(); }

QString sqlValoriDifficili() { return QStringLiteral("SELECT * FROM VALORIDIFFICILI ORDER BY ID"); }

void creaTabellaValoriDifficili(lp::Database& db)
{
    QStringList definizioni;
    QStringList segnaposti;
    for (const ColonnaDifficile& c : colonneValoriDifficili()) {
        definizioni << c.nome + u' ' + c.tipo;
        segnaposti << QStringLiteral("?");
    }
    {
        // Firebird lets rows into a new table only once the transaction that created it is
        // committed, hence a transaction of its own.
        lp::Transaction tr(&db);
        tr.start();
        lp::FbStatement crea(db, tr);
        crea.prepare(QStringLiteral("CREATE TABLE VALORIDIFFICILI (") + definizioni.join(QStringLiteral(", ")) + u')');
        crea.execute();
        tr.commit();
    }
    lp::Transaction tr(&db);
    tr.start();
    lp::FbStatement inserisci(db, tr);
    inserisci.prepare(QStringLiteral("INSERT INTO VALORIDIFFICILI VALUES (") + segnaposti.join(QStringLiteral(", ")) + u')');
    for (const QStringList& riga : righe()) {
        QVariantList valori;
        for (int c = 0; c < riga.size(); ++c)
            valori << parametro(c, riga[c]);
        // The statement prepared once runs for each of the six rows; the commit is reached only if
        // none of them raised.
        inserisci.execute(valori);
    }
    tr.commit();
}

} // namespace lptest
