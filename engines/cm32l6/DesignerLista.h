#pragma once
// The designer of a list definition ("Design Lists").

#include <QString>
#include <QtGui/qwindowdefs.h>

namespace cm32l6 {

class LavoroLista;

// Opens the designer on the file, modal; the job's variables and fields give the names and
// sample values. The library's result (LL_OK once saved, LL_ERR_USER_ABORTED when closed without
// saving, LL_ERR_BAD_DEFINITION when the file is not a definition it reads).
int apriDesigner(LavoroLista& lavoro, WId finestra, const QString& titolo, const QString& file);

} // namespace cm32l6
