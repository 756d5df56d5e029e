#pragma once

#include <QString>

namespace lp {

// Creates the folder with every missing parent folder and makes it the process's current
// directory. Raises InOutError, with the folder's name, when the folder cannot be made current.
void CreaCartella(const QString& folder);

} // namespace lp
