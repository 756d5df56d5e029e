#include "suite/xls/NumeroFoglio.h"

#include "platform/Conversions.h"

#include <charconv>
#include <cmath>
#include <string>

namespace xls {

namespace {

// A value as its significant digits d1…dn (no leading or trailing zero) and the exponent e of
// 0.d1…dn × 10^e; zero has no digits, no sign and exponent 0.
struct Cifre {
    bool negativo = false;
    std::string cifre;
    int esponente = 0;
    bool operator==(const Cifre&) const = default;
};

Cifre normalizzate(bool negativo, std::string cifre, int esponente)
{
    const size_t primaSignificativa = cifre.find_first_not_of('0');
    if (primaSignificativa == std::string::npos)
        return {};
    cifre.erase(0, primaSignificativa);
    esponente -= int(primaSignificativa);
    cifre.erase(cifre.find_last_not_of('0') + 1);
    return {negativo, std::move(cifre), esponente};
}

// The digits of the shortest text that reads back as the double (scientific notation: the
// fewest significant digits).
Cifre cifreDelDouble(double valore)
{
    char testo[64];
    const auto fine = std::to_chars(testo, testo + sizeof testo, valore, std::chars_format::scientific);
    const std::string_view t(testo, size_t(fine.ptr - testo));
    const bool negativo = !t.empty() && t.front() == '-';
    const size_t e = t.find('e');
    std::string cifre;
    for (char c : t.substr(negativo ? 1 : 0, e - (negativo ? 1 : 0)))
        if (c != '.')
            cifre.push_back(c);
    int esponente = 0;
    std::string_view potenza = t.substr(e + 1);
    if (!potenza.empty() && potenza.front() == '+')
        potenza.remove_prefix(1);
    std::from_chars(potenza.data(), potenza.data() + potenza.size(), esponente);
    return normalizzate(negativo, std::move(cifre), esponente + 1);
}

bool cifra(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<double> numeroEsatto(std::string_view decimale)
{
    size_t i = 0;
    const bool negativo = i < decimale.size() && decimale[i] == '-';
    if (negativo)
        ++i;
    const size_t inizioIntera = i;
    while (i < decimale.size() && cifra(decimale[i]))
        ++i;
    const std::string_view intera = decimale.substr(inizioIntera, i - inizioIntera);
    std::string_view frazione;
    if (i < decimale.size() && decimale[i] == '.') {
        const size_t inizioFrazione = ++i;
        while (i < decimale.size() && cifra(decimale[i]))
            ++i;
        frazione = decimale.substr(inizioFrazione, i - inizioFrazione);
    }
    if (intera.empty() || i != decimale.size())
        return std::nullopt;
    double valore = 0;
    const auto letto = std::from_chars(decimale.data(), decimale.data() + decimale.size(), valore);
    if (letto.ec != std::errc() || letto.ptr != decimale.data() + decimale.size() || !std::isfinite(valore))
        return std::nullopt;
    if (valore == 0)
        return 0.0;   // "-0,00" is zero, without a sign
    const Cifre proprie = normalizzate(negativo, std::string(intera) + std::string(frazione), int(intera.size()));
    if (proprie != cifreDelDouble(valore))
        return std::nullopt;
    return valore;
}

namespace {

// The decimal intero / 10^decimali as a text with the given point.
std::string testoConPunto(qint64 intero, int decimali, char punto)
{
    // The magnitude as an unsigned number, so that the smallest 64-bit integer has one too.
    const quint64 grandezza = intero < 0 ? quint64(0) - quint64(intero) : quint64(intero);
    char cifre[32];
    const auto fine = std::to_chars(cifre, cifre + sizeof cifre, grandezza);
    std::string tutte(cifre, fine.ptr);
    decimali = std::max(decimali, 0);
    if (int(tutte.size()) <= decimali)
        tutte.insert(0, size_t(decimali - int(tutte.size()) + 1), '0');
    std::string testo = intero < 0 ? "-" : "";
    testo += tutte.substr(0, tutte.size() - size_t(decimali));
    if (decimali > 0) {
        testo.push_back(punto);
        testo += tutte.substr(tutte.size() - size_t(decimali));
    }
    return testo;
}

} // namespace

std::optional<double> numeroEsatto(qint64 intero, int decimali)
{
    if (decimali < 0 || decimali > 18)
        return std::nullopt;
    return numeroEsatto(testoConPunto(intero, decimali, '.'));
}

QString testoDecimale(qint64 intero, int decimali)
{
    QString testo = QString::fromLatin1(testoConPunto(intero, decimali, '.'));
    if (decimali > 0)
        testo.replace(u'.', lp::formatSettings().decimalSeparator);
    return testo;
}

} // namespace xls
