#pragma once
// The program folder: the folder of the host executable, where the suite keeps its "user" and
// "Grafica" folders. The environment variable LOTTIPEL_HOST_DIR, when set, names another folder
// in its place, so that a host (or a test) can run the library on a suite installed elsewhere.

#include <QString>

namespace lp {

// With a separator at its end.
QString cartellaProgramma();

} // namespace lp
