/*
 * Maps the field types of the database layer to the few classes that the search treats
 * differently.
 */
#include "grid/model/ClasseCampo.h"

namespace kbx {

ClasseCampo classeDi(lp::FieldKind tipo)
{
    switch (tipo) {
    case lp::FieldKind::SmallInt:
    case lp::FieldKind::Integer:
    case lp::FieldKind::Float:
        return ClasseCampo::Numero;
    case lp::FieldKind::Date:
    case lp::FieldKind::DateTime:
        return ClasseCampo::Data;
    case lp::FieldKind::Blob:
    case lp::FieldKind::Graphic:
        return ClasseCampo::Blob;
    // A type not listed above is searched as text.
    default:
        return ClasseCampo::Testo;
    }
}

} // namespace kbx
