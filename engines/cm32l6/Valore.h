#pragma once
// A value of the report's expressions: text, number, boolean or date (a serial day counted
// from 30/12/1899). A value read from a variable or field keeps the text it was given, which is
// what prints when the expression is the bare name.

#include <QString>

namespace cm32l6 {

enum class TipoValore { Testo, Numero, Booleano, Data };

struct Valore {
    TipoValore tipo = TipoValore::Testo;
    QString testo;          // text value, or the content as given for a name's value
    double numero = 0;      // number, date serial day, boolean 0/1
    bool vuoto = false;     // a date with no day, a number with no content

    static Valore daTesto(QString t) { return {TipoValore::Testo, std::move(t), 0, false}; }
    static Valore daNumero(double n) { return {TipoValore::Numero, QString(), n, false}; }
    static Valore daBooleano(bool b) { return {TipoValore::Booleano, QString(), b ? 1.0 : 0.0, false}; }

    // What the value prints as: its given text, else numbers with a decimal comma, dates as
    // dd/MM/yyyy, booleans as "Vero"/"Falso".
    QString comeTesto() const;
    bool comeBooleano() const;
};

// A variable's or field's content read by its type code (the library's LL_TEXT ...).
Valore valoreDefinito(const QString& contenuto, int tipo);

// "1234,5", "1.234,5", "1234.5": the number, or false when the text is not a number.
bool leggiNumero(const QString& testo, double* numero);
// The same text read as a decimal: its digits with "." as the point ("-1234567890123456.78"),
// every one of them, or false when it is not a plain decimal (an exponent, no digits).
bool leggiDecimale(const QString& testo, QString* cifre);

} // namespace cm32l6
