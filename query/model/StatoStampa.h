#pragma once
// What the query window keeps of printing between print commands, as plain values: the print
// font FontStampa, the state of the report definition it generated (ReportAggiornato,
// TipoStampaCorrente, CiSonoTotali), and the title, notes, page-numbering and extended-memo
// choices the print dialog filled.

#include "platform/ColorCode.h"

#include <QString>

namespace query {

// The print font: name, point size, style bits and colour (0x00BBGGRR, or a system colour).
struct FontStampa {
    QString nome = QStringLiteral("Arial");
    int dimensione = 8;
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    bool barrato = false;
    lp::ColorValue colore = 0;
};

// The generated definition: ReportAggiornato (it still matches the options), TipoStampaCorrente
// (the print kind it was written for, or of the last dispatch) and CiSonoTotali (the advanced
// definition has a totals line to fill).
struct StatoReportQuery {
    bool ReportAggiornato = false;
    int TipoStampaCorrente = 0;
    bool CiSonoTotali = false;
};

struct StatoStampa {
    StatoReportQuery Report;
    query::FontStampa FontStampa;
    QString Titolo;
    QString Note;
    bool NumeraPagine = true;
    bool MemoEstesi = false;
};

} // namespace query
