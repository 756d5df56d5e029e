#pragma once
// What an export, a print or a chart needs of the query window, as one plain struct the window
// fills for each command: the result and the one-record view, the column codes, the folders, the
// company, the fonts and the print state. What the command changes comes back as values
// (StatoUscita) that the window applies; the output never reaches into the window itself.

#include "query/model/StatoStampa.h"

#include <QFont>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace lp {
class DataSet;
class Query;
} // namespace lp

namespace query {

// The window's fields an output command may change: the print state (ReportAggiornato among
// it), the program directory DirectoryBin and LunghezzaMassimaDato as the print command settles
// them, and EsportazioneInCorso while an export writes.
struct StatoUscita {
    query::StatoStampa Stampa;
    QString DirectoryBin;
    int LunghezzaMassimaDato = 100;
    bool EsportazioneInCorso = false;
};

struct DatiUscita {
    QWidget* finestra = nullptr;               // the query window: owner of the output's dialogs and boxes
    lp::Query* risultato = nullptr;            // the result RISPTMP
    lp::DataSet* recordSingolo = nullptr;      // the one-record view RECTMP
    bool vistaRecord = false;                  // VistaRecord
    std::vector<int> codiciColonna;            // CodiciColonna, by the column's field number from 0
    QString nomeTabella;                       // NomeTabella
    QString ditta;                             // Ditta: the settings section
    QString directoryLavoro;                   // DirectoryLavoro
    std::optional<QFont> fontGriglia;          // the result grid's font, when the user chose one
    QFont fontFinestra;                        // the window's own font
    StatoUscita stato;                         // the changeable fields at the command's start
    // The window takes the command's changed fields at once (a dialog of the command may still
    // be open over it).
    std::function<void(const StatoUscita&)> applica;

    // The printed dataset D: the one-record view while it is shown, otherwise the result.
    lp::DataSet& DataSetStampato() const;
    // The window's CaricaParametro: a key of the company's section of the suite's settings file.
    QString CaricaParametro(const QString& chiave) const;
};

} // namespace query
