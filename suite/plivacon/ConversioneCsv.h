#pragma once
// The converter's work: a comma-separated file (Windows-1252) becomes a spreadsheet of the older
// format. The first record is the header (bold, repeated at the top of every further sheet);
// fields that are numbers in the library's conventions ("1.234,50") become numbers, dates
// "dd/mm/yyyy" become dates, everything else stays text.

#include "suite/xls/Avanzamento.h"

#include <QString>

namespace plivacon {

enum EsitoConversione : int {
    Convertito = 1,
    SorgenteNonLetta = 0,        // the source file cannot be read
    DestinazioneNonScritta = -1, // the destination cannot be written (or a record has more than the
                                 // format's 256 columns); no file is left there
    ArgomentiNonValidi = -2,     // a name is missing, or the separator is a quote or a line break
    ConversioneInterrotta = -3,  // the caller's progress function asked to stop; no file is left
};

// The separator is the first character of its text (";" when it is empty). The progress counts
// the records after the header. Never raises.
int convertiCsv(const QString& sorgente, const QString& destinazione, const QString& separatore,
                const xls::RichiestaAvanzamento& avanzamento = {});

} // namespace plivacon
