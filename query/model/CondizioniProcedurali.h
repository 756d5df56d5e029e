#pragma once
// The procedural column functions the server does not compute: SOMMAPROG (running total) and
// INTEROKBX (whole part), read from the CALC text of a row's condition, and their arithmetic.

#include "query/model/RigaInterrogazione.h"

#include <QString>
#include <optional>
#include <vector>

namespace query {

enum class FunzioneProcedurale { SommaProgressiva, ParteIntera };

struct CondizioneProcedurale {
    FunzioneProcedurale funzione = FunzioneProcedurale::SommaProgressiva;
    QString colonna;        // after the first "AS " up to ")" or the end, spaces removed; "XXXXXX" without "AS "
    QString campo;          // the field read
    QString ordinamento;    // SOMMAPROG: the ordering fields with their commas, possibly empty

    bool operator==(const CondizioneProcedurale&) const = default;
};

// The procedural function a CALC text calls: the word SOMMAPROG first, then INTEROKBX.
std::optional<FunzioneProcedurale> FunzioneDi(const QString& calc);

// The procedural function of a condition's CALC text, if any.
std::optional<CondizioneProcedurale> LeggiCondizioneProcedurale(const QString& condizione);

// The procedural conditions of the rows, in table order.
std::vector<CondizioneProcedurale> CondizioniProcedurali(const RigheInterrogazione& righe);

// The whole part, cut toward zero (-2.7 gives -2).
double ParteIntera(double valore);

} // namespace query
