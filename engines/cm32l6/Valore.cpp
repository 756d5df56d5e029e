#include "engines/cm32l6/Valore.h"

#include "engines/cm32l6/FormatoNumero.h"
#include "engines/cm32l6/cm32l6.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace cm32l6 {

namespace {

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
    const QString t = normalizzato(testo);
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double n = t.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return false;
    *numero = n;
    return true;
}

bool leggiDecimale(const QString& testo, QString* cifre)
{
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
