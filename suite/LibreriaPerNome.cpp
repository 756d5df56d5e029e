/*
 * Falls back to a second load only when lower-casing changes the name, sparing a pointless repeat.
 */
#include "suite/LibreriaPerNome.h"

namespace lp {

bool caricaLibreriaPerNome(Library& library, const QString& name, const QString& searchFolder)
{
    if (library.load(name, searchFolder))
        return true;
    const QString lower = name.toLower();
    return lower != name && library.load(lower, searchFolder);
}

} // namespace lp
