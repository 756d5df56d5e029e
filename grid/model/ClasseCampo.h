#pragma once
// The classes of field the search tells apart: they decide the search types offered, the date
// boxes, upper case and how the condition is written.

#include "platform/db/Field.h"

namespace kbx {

enum class ClasseCampo {
    Numero,   // small integer, integer, floating point
    Data,     // date, date and time
    Blob,     // blobs that are not text
    Testo,    // every other type, text blobs included
};

ClasseCampo classeDi(lp::FieldKind tipo);

} // namespace kbx
