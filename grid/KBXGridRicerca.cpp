// The search commands of the grid: F5 on the current column, F6, and the timed search.

#include "grid/KBXGrid.h"

void TKBXGrid::RicercaSuCampoCorrente() {}

void TKBXGrid::AnnullaRicerca() {}

void TKBXGrid::EseguiRicerca() {}
