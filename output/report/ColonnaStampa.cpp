/*
 * Reads the digits of a column's code and sorts field kinds into memo and right-aligned ones.
 */
#include "output/report/ColonnaStampa.h"

#include <cstdlib>

namespace lp {

QString CifreCodice(int codice)
{
    // Widening first keeps the absolute value of the smallest int from overflowing. 12 gives
    // "00012" and -1234567 gives "34567".
    const long long valore = std::llabs(static_cast<long long>(codice)) % 100000;
    return QStringLiteral("%1").arg(valore, 5, 10, QLatin1Char('0'));
}

int TipoRaggruppamento(int codice)
{
    return CifreCodice(codice).at(4).digitValue();
}

bool ControlloSuTotali(int codice)
{
    return CifreCodice(codice).at(3) == u'1';
}

bool ColonnaMemo(FieldKind tipo)
{
    return tipo == FieldKind::Memo || tipo == FieldKind::Blob;
}

bool ColonnaAllineataADestra(FieldKind tipo)
{
    switch (tipo) {
    case FieldKind::Currency:
    case FieldKind::Integer:
    case FieldKind::SmallInt:
    case FieldKind::BCD:
    case FieldKind::Float:
        return true;
    default:
        return false;
    }
}

} // namespace lp
