#pragma once
// The work of the export library: open the named database, run the query and write its rows to a
// spreadsheet file, one typed cell per column (numbers as numbers, dates as dates, texts as texts;
// a value that a spreadsheet number does not hold as its exact text), under a bold header row of
// the column names.

#include "suite/xls/Avanzamento.h"

#include <QString>

namespace halvorin {

enum class FormatoFoglio { Xls, Xlsx };

// Results: the number of records written (0 or more) on success; below 0 on failure.
enum EsitoEsportazione : int {
    ArgomentiNonValidi = -1,   // no SQL text, or a file name that is empty or not a plain name
    DatabaseNonAperto = -2,
    InterrogazioneFallita = -3,   // the text is not a SELECT, or the server refused it
    FileNonScritto = -4,       // the folder does not exist or cannot take the file, writing failed, or
                               // the query has more columns than the format's sheet holds
    EsportazioneInterrotta = -5,   // the caller's progress function asked to stop
};

struct RichiestaEsportazione {
    QString sql;
    QString database;        // connection string: a file for the embedded engine, or "server:path"
    QString cartella;        // destination folder, joined to the name as it is written
    QString nomeFile;
    QString preimpostato;    // preset spreadsheet of the suite's settings: not used (see the README)
    xls::RichiestaAvanzamento avanzamento;   // whom to tell the progress; nobody by default
};

// The destination "cartella + nomeFile", or an empty text when the name is not a plain file name
// (empty, ".", "..", or holding a folder separator).
QString fileDestinazione(const QString& cartella, const QString& nomeFile);

// Never raises. On failure motivo (when given) says why, in Italian, with the server's own text
// where the server refused; on success it is empty.
int esportaFoglio(FormatoFoglio formato, const RichiestaEsportazione& richiesta, QString* motivo = nullptr);

} // namespace halvorin
