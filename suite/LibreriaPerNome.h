#pragma once
// Loads a library of the suite by the name the program gives it ("LottiPel.dll"). Windows reads
// that name without regard to letter case while Linux libraries are named in lower case
// (liblottipel.so): the name is tried as written, then in lower case.

#include "platform/Library.h"

namespace lp {

bool caricaLibreriaPerNome(Library& library, const QString& name, const QString& searchFolder = QString());

} // namespace lp
