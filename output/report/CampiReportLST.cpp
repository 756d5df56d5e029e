/*
 * Turns columns and row values into the named, typed texts a report receives, and keeps the column
 * totals. For a print, CampiLSTAvanzata is meant to run once per row with the same totali, then
 * once with a null row, which yields the finished totals. The totals live in the caller's array,
 * so a second call for the same row counts its values twice. Numbers and dates pass through the
 * small formatting functions on the way.
 */
#include "output/report/CampiReportLST.h"

#include "platform/Conversions.h"
#include "query/model/CodiciColonna.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace lp {

QString GiornoSerialeLST(const QDate& data)
{
    if (!data.isValid())
        return QString();
    return QString::number(dateToSerial(data));
}

QString NumeroLST(long double valore)
{
    // Six fixed decimals guarantee a point, so cutting zeros stops there: 10 gives "10.000000",
    // then "10.", then "10".
    QString testo = QString::number(double(valore), 'f', 6);
    while (testo.endsWith(QLatin1Char('0')))
        testo.chop(1);
    if (testo.endsWith(QLatin1Char('.')))
        testo.chop(1);
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and would otherwise be left with
    // its sign.
    if (testo == QLatin1String("-0"))
        testo = QStringLiteral("0");
    testo.replace(QLatin1Char('.'), QLatin1Char(','));
    return testo;
}

QString NumeroDoppioLST(double valore)
{
    if (!std::isfinite(valore))
        return QString();   // no number the library reads: printed empty rather than as another
    QString testo = QString::number(valore, 'g', QLocale::FloatingPointShortest).toUpper();
    // A whole number below 1e21 is written without exponent, as the conventions write it.
    if (testo.contains(QStringLiteral("E+")) && std::fabs(valore) < 1e21)
        testo = QString::number(valore, 'f', QLocale::FloatingPointShortest);
    testo.replace(u'.', u',');
    return testo;
}

namespace {

// The value of a decimal text in the library's conventions ("-1234567890123456,78", "10"): its
// digits as a whole number of its last places.
bool LeggiDecimale(const QString& testo, __int128* cifre, int* decimali)
{
    qsizetype i = 0;
    const bool negativo = i < testo.size() && testo[i] == u'-';
    if (negativo)
        ++i;
    __int128 n = 0;
    // -1 means no comma seen yet; a second comma therefore reaches the digit test below and is
    // refused.
    int posti = -1;
    int numeriche = 0;
    for (; i < testo.size(); ++i) {
        const QChar c = testo[i];
        if (c == u',' && posti < 0) {
            posti = 0;
            continue;
        }
        // isDigit also accepts digits of other scripts, so the upper bound keeps the subtraction
        // below within 0 to 9.
        if (!c.isDigit() || c.unicode() > u'9')
            return false;
        // 36 digits, leading zeros included, still fit in 128 bits.
        if (++numeriche > 36)
            return false;
        n = n * 10 + (c.unicode() - u'0');
        if (posti >= 0)
            ++posti;
    }
    // Refuses "", "-" and ",", which hold no digit, and more than 18 decimals.
    if (numeriche == 0 || posti > 18)
        return false;
    *cifre = negativo ? -n : n;
    *decimali = std::max(posti, 0);
    return true;
}

// 1e19 is exact as a double, so the product is exactly 10 to the 38th.
constexpr __int128 Limite = __int128(1e19) * __int128(1e19);   // 38 digits

__int128 Potenza10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

void TotaleColonnaLST::aggiungi(FieldKind tipo, const QString& testo, long double numero)
{
    // The extended sum grows before any test, so it is complete if the exact one is given up
    // later.
    m_valore += numero;
    if (!m_esatto || testo.isEmpty())
        return;
    const bool intero = tipo == FieldKind::SmallInt || tipo == FieldKind::Integer || tipo == FieldKind::LargeInt;
    __int128 cifre = 0;
    int decimali = 0;
    // Floating point kinds and unreadable texts end exactness for good; from then on testo() uses
    // m_valore.
    if ((!intero && tipo != FieldKind::BCD) || !LeggiDecimale(testo, &cifre, &decimali)) {
        m_esatto = false;
        return;
    }
    // Both numbers are brought to the larger count of decimals before adding: 1,5 is 15 with one
    // decimal, and adding 2,25 makes it 150 + 225 = 375 with two, that is 3,75.
    if (decimali > m_decimali) {
        m_cifre *= Potenza10(decimali - m_decimali);
        m_decimali = decimali;
    } else {
        cifre *= Potenza10(m_decimali - decimali);
    }
    m_cifre += cifre;
    if (m_cifre >= Limite || m_cifre <= -Limite)
        m_esatto = false;
}

QString TotaleColonnaLST::testo() const
{
    // An exact zero is handled here because the digit loop below would produce no digits for it.
    if (!m_esatto || m_cifre == 0)
        return NumeroLST(m_esatto ? 0 : m_valore);
    const bool negativo = m_cifre < 0;
    unsigned __int128 n = negativo ? static_cast<unsigned __int128>(-m_cifre) : static_cast<unsigned __int128>(m_cifre);
    QString cifre;
    while (n > 0) {
        cifre.prepend(QChar(u'0' + int(n % 10)));
        n /= 10;
    }
    // Leaves at least one digit before the comma: 5 with two decimals becomes "005", then "0,05".
    if (cifre.size() <= m_decimali)
        cifre = cifre.rightJustified(m_decimali + 1, u'0');
    QString intera = cifre.left(cifre.size() - m_decimali);
    QString decimale = cifre.right(m_decimali);
    while (decimale.endsWith(u'0'))
        decimale.chop(1);
    return (negativo ? QStringLiteral("-") : QString()) + intera + (decimale.isEmpty() ? QString() : u',' + decimale);
}

bool ColonnaNumericaLST(FieldKind tipo)
{
    return tipo == FieldKind::SmallInt || tipo == FieldKind::Integer || tipo == FieldKind::Float
        || tipo == FieldKind::BCD;
}

int TipoCampoAvanzato(FieldKind tipo)
{
    if (ColonnaNumericaLST(tipo))
        return TipoLLNumero;
    if (tipo == FieldKind::Boolean)
        return TipoLLBooleano;
    if (tipo == FieldKind::Date)
        return TipoLLData;
    return TipoLLTesto;
}

namespace {

// The same test decides whether totals exist and which columns get a "Totale." field, so the two
// agree.
bool ColonnaConTotale(const ColonnaStampa& c) { return ColonnaTotalizzabile(c.tipo) && query::ControlloSuTotali(c.codice); }

} // namespace

bool CiSonoTotaliDi(const std::vector<ColonnaStampa>& colonne, bool vistaRecord)
{
    if (vistaRecord)
        return false;
    for (const ColonnaStampa& c : colonne)
        if (c.visibile && ColonnaConTotale(c))
            return true;
    return false;
}

CampiLST VariabiliLSTAvanzata(bool numeraPagine, const QString& titolo, const QString& note)
{
    return {{QStringLiteral("NumeraPagine"), numeraPagine ? QStringLiteral("Si") : QStringLiteral("No"), TipoLLTesto},
            {QStringLiteral("Titolo"), titolo, TipoLLTesto},
            {QStringLiteral("Note"), note, TipoLLTesto}};
}

CampiLST CampiLSTAvanzata(const std::vector<ColonnaStampa>& colonne, const RigaCampiLST* riga,
                          const StatoCampiLST& stato, TotaliColonne& totali)
{
    // Print kind 1 has a single text field, the one CreaFileLSTStandard prints; the columns are
    // not looked at.
    if (stato.tipoStampaCorrente == 1)
        return {{QStringLiteral("Descrizione"), QStringLiteral("Riga di prova"), TipoLLTesto}};
    // Null past the last row and also for a row shorter than the columns; the field is then
    // defined with empty content.
    const auto valore = [&](size_t i) -> const ValoreCampoLST* {
        return riga && i < riga->size() ? &(*riga)[i] : nullptr;
    };
    CampiLST campi;
    for (size_t i = 0; i < colonne.size(); ++i) {
        const ColonnaStampa& c = colonne[i];
        const ValoreCampoLST* v = valore(i);
        const int tipo = TipoCampoAvanzato(c.tipo);
        QString contenuto;
        if (v)
            contenuto = tipo == TipoLLData ? GiornoSerialeLST(v->data) : v->testo;
        campi.push_back({c.nome, contenuto, tipo});
    }
    // Past the last row without totals the row kind is defined empty: no line of the definition
    // prints it, and an empty result still meets a definition that names "TipoRiga".
    if (riga)
        campi.push_back({QStringLiteral("TipoRiga"), QStringLiteral("DETTAGLI"), TipoLLTesto});
    else
        campi.push_back({QStringLiteral("TipoRiga"), stato.ciSonoTotali ? QStringLiteral("TOTALI") : QString(), TipoLLTesto});
    // totali has 256 places, so columns beyond that position get no running total.
    const size_t conTotale = std::min(colonne.size(), size_t(NumeroTotaliColonne));
    if (stato.ciSonoTotali)
        for (size_t i = 0; i < conTotale; ++i) {
            if (!ColonnaConTotale(colonne[i]))
                continue;
            // The value is added before the total is written, so the field includes the current
            // row; without a row the total is given as it stands.
            if (const ValoreCampoLST* v = valore(i))
                totali[i].aggiungi(colonne[i].tipo, v->testo, v->numero);
            campi.push_back({QStringLiteral("Totale.") + colonne[i].nome, totali[i].testo(), TipoLLNumero});
        }
    // The designer gets the row's own value under the total's name, and totali is not touched.
    // With both flags set these entries follow the running totals in the list.
    if (stato.design)
        for (size_t i = 0; i < colonne.size(); ++i) {
            if (!ColonnaConTotale(colonne[i]))
                continue;
            const ValoreCampoLST* v = valore(i);
            campi.push_back({QStringLiteral("Totale.") + colonne[i].nome, v ? v->testo : QString(), TipoLLNumero});
        }
    return campi;
}

CampiLST CampiRecordListino(const std::vector<LocalColumn>& colonne, const QVariantList& record)
{
    CampiLST campi;
    for (size_t i = 0; i < colonne.size(); ++i) {
        const LocalColumn& c = colonne[i];
        // value() gives an invalid variant beyond the end, so a short record yields empty contents
        // instead of failing.
        const QVariant v = record.value(qsizetype(i));
        CampoLST campo{c.name, QString(), TipoLLTesto};
        switch (c.kind) {
        case FieldKind::SmallInt:
        case FieldKind::Integer:
        case FieldKind::Float:
            campo.tipo = TipoLLNumero;
            // NULL stays empty, so that it is not printed as 0.
            if (!v.isNull())
                campo.contenuto = NumeroLST(v.toDouble());
            break;
        case FieldKind::Boolean:
            campo.tipo = TipoLLBooleano;
            if (!v.isNull())
                campo.contenuto = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case FieldKind::Date:
            campo.tipo = TipoLLData;
            campo.contenuto = GiornoSerialeLST(v.toDate());
            break;
        // Decimal columns land here too and stay text, unlike in TipoCampoAvanzato, which makes
        // them numbers.
        default:
            campo.contenuto = v.toString();
            break;
        }
        campi.push_back(campo);
    }
    return campi;
}

} // namespace lp
