/*
 * Sorts column kinds into memo and right-aligned ones, leaving the summable kinds to
 * query::tipoSommabile.
 */
#include "output/report/ColonnaStampa.h"

#include "query/model/TipoCampo.h"

namespace lp {

bool ColonnaMemo(FieldKind tipo)
{
    return tipo == FieldKind::Memo || tipo == FieldKind::Blob;
}

bool ColonnaAllineataADestra(FieldKind tipo)
{
    return query::tipoSommabile(tipo);
}

} // namespace lp
