#include "engines/cm32l6/Valore.h"

#include "engines/cm32l6/FormatoNumero.h"
#include "engines/cm32l6/cm32l6.h"

#include <QDate>
#include <QRegularExpression>
#include <charconv>
#include <cmath>

namespace cm32l6 {

namespace {

// A common number ("1234", "-1.234,5", "1234.5", "1,234.5") in ASCII with "." as its only
// separator, by the rules of normalizzato() below, read without building texts: true when the
// text is of that kind and gives "-digits" or "-digits.digits"; any other text is left to the
// general reading.
bool normaleComune(const QString& testo, char (&byte)[66], int* lunghezza)
{
    const QChar* c = testo.constData();
    qsizetype inizio = 0, fine = testo.size();
    while (inizio < fine && c[inizio] == QLatin1Char(' '))
        ++inizio;
    while (fine > inizio && c[fine - 1] == QLatin1Char(' '))
        --fine;
    if (fine - inizio < 1 || fine - inizio > 64)
        return false;
    qsizetype virgola = -1, punto = -1;
    for (qsizetype i = inizio; i < fine; ++i) {
        const char16_t u = c[i].unicode();
        if (u == u',')
            virgola = i;
        else if (u == u'.')
            punto = i;
        else if (!((u >= u'0' && u <= u'9') || (u == u'-' && i == inizio)))
            return false;
    }
    // "1.234.567": the points group thousands when every group after the first has three
    // digits and the first one to three.
    bool migliaia = false;
    if (virgola < 0 && punto >= 0) {
        qsizetype i = inizio + (c[inizio] == QLatin1Char('-') ? 1 : 0);
        qsizetype cifre = 0;
        while (i < fine && c[i] != QLatin1Char('.')) {
            ++cifre;
            ++i;
        }
        migliaia = cifre >= 1 && cifre <= 3;
        while (migliaia && i < fine) {
            ++i;   // the point
            qsizetype gruppo = 0;
            while (i < fine && c[i] != QLatin1Char('.')) {
                ++gruppo;
                ++i;
            }
            migliaia = gruppo == 3;
        }
    }
    int n = 0;
    for (qsizetype i = inizio; i < fine; ++i) {
        const char16_t u = c[i].unicode();
        if (u == u',') {
            if (punto > virgola)
                continue;   // "1,234.5"
            byte[n++] = '.';
        } else if (u == u'.') {
            if ((virgola >= 0 && punto < virgola) || migliaia)
                continue;   // "1.234,5", "1.234"
            byte[n++] = '.';
        } else {
            byte[n++] = char(u);
        }
    }
    int i = byte[0] == '-' ? 1 : 0;
    const int primaCifra = i;
    while (i < n && byte[i] >= '0' && byte[i] <= '9')
        ++i;
    if (i == primaCifra)
        return false;
    if (i < n) {
        if (byte[i] != '.' || i + 1 == n)
            return false;
        for (int j = i + 1; j < n; ++j)
            if (byte[j] < '0' || byte[j] > '9')
                return false;
    }
    *lunghezza = n;
    return true;
}

// The text of a number with "." as its only separator, the thousands separators removed, by the
// rules of leggiNumero; empty for an empty text.
QString normalizzato(const QString& testo)
{
    QString t = testo.trimmed();
    if (t.isEmpty())
        return t;
    const int virgola = t.lastIndexOf(QLatin1Char(','));
    const int punto = t.lastIndexOf(QLatin1Char('.'));
    if (virgola >= 0) {
        if (punto > virgola) {   // "1,234.5"
            t.remove(QLatin1Char(','));
        } else {                 // "1.234,5" or "1234,5"
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        }
    } else if (punto >= 0) {
        static const QRegularExpression migliaia(QStringLiteral("^[-+]?\\d{1,3}(\\.\\d{3})+$"));
        if (migliaia.match(t).hasMatch())
            t.remove(QLatin1Char('.'));
    }
    return t;
}

} // namespace

bool leggiNumero(const QString& testo, double* numero)
{
    char byte[66];
    int n = 0;
    if (normaleComune(testo, byte, &n)) {
        double v = 0;
        const auto [fin, errore] = std::from_chars(byte, byte + n, v);
        if (errore == std::errc() && fin == byte + n && std::isfinite(v)) {
            *numero = v;
            return true;
        }
    }
    const QString t = normalizzato(testo);
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double letto = t.toDouble(&ok);
    if (!ok || !std::isfinite(letto))
        return false;
    *numero = letto;
    return true;
}

bool leggiDecimale(const QString& testo, QString* cifre)
{
    char byte[66];
    int n = 0;
    if (normaleComune(testo, byte, &n)) {
        *cifre = QString::fromLatin1(byte, n);
        return true;
    }
    static const QRegularExpression decimale(QStringLiteral("^[-+]?\\d+(\\.\\d+)?$"));
    const QString t = normalizzato(testo);
    if (!decimale.match(t).hasMatch())
        return false;
    *cifre = t;
    return true;
}

QString Valore::comeTesto() const
{
    if (!testo.isEmpty() || tipo == TipoValore::Testo || vuoto)
        return testo;
    switch (tipo) {
    case TipoValore::Numero: return testoNumero(numero);
    case TipoValore::Booleano: return numero != 0 ? QStringLiteral("Vero") : QStringLiteral("Falso");
    // The floor drops the time of day: 45000.75 prints as 15/03/2023.
    case TipoValore::Data: return QDate(1899, 12, 30).addDays(qint64(std::floor(numero))).toString(QStringLiteral("dd/MM/yyyy"));
    case TipoValore::Testo: break;
    }
    return testo;
}

bool Valore::comeBooleano() const
{
    if (tipo == TipoValore::Testo) {
        const QString t = testo.trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("vero")
            || t == QLatin1String("si") || t == QLatin1String("s\u00ec") || t == QLatin1String("yes")
            || t == QLatin1String("t") || t == QLatin1String("s");
    }
    return !vuoto && numero != 0;
}

Valore valoreDefinito(const QString& contenuto, int tipo)
{
    Valore v;
    v.testo = contenuto;
    switch (std::uint32_t(tipo)) {
    case std::uint32_t(LL_NUMBER):
        v.tipo = TipoValore::Numero;
        // An empty content is no number at all (a NULL of the data): it prints empty.
        v.vuoto = contenuto.trimmed().isEmpty();
        if (!leggiNumero(contenuto, &v.numero))
            v.numero = 0;
        break;
    case std::uint32_t(LL_BOOLEAN):
        v.tipo = TipoValore::Booleano;
        v.numero = Valore::daTesto(contenuto).comeBooleano() ? 1 : 0;
        break;
    case std::uint32_t(LL_DATE): {
        v.tipo = TipoValore::Data;
        double giorno = 0;
        if (contenuto.trimmed().isEmpty() || !leggiNumero(contenuto, &giorno)) {
            v.vuoto = true;
            v.testo.clear();
        } else {
            v.numero = giorno;
            v.testo.clear();   // prints as dd/MM/yyyy
        }
        break;
    }
    default: v.tipo = TipoValore::Testo; break;
    }
    return v;
}

} // namespace cm32l6
