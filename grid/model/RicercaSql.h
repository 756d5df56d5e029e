#pragma once
// The statement lines of the grid search (F5) as functions of plain values: the condition on the
// searched column, the ordering of the result, and the search in all fields ("Generica"). The
// search dialog is read into a RichiestaRicerca; the grid adds the lines to the list's SQL.

#include "grid/model/ClasseCampo.h"
#include "grid/model/OrdinamentoSql.h"

#include "platform/Error.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kbx {

// A text that does not convert to the value wanted (a date typed in a search box).
class ErroreConversione : public lp::Error {
public:
    using lp::Error::Error;
    const QString& messaggio() const { return message(); }
};

// "Specificare una data valida": the suite's message for a date a box cannot read.
QString messaggioDataNonValida(const QString& testo);

// The search as the dialog holds it.
struct RichiestaRicerca {
    QString connettore = QStringLiteral("WHERE");   // "WHERE" or "AND" (ConnettoreDi)
    QString espressione;                            // EspressioneRicerca
    ClasseCampo classe = ClasseCampo::Testo;
    lp::FieldKind tipo = lp::FieldKind::String;     // of the searched column (ConfrontoComeTesto)
    QString testo;                                  // EditStringa
    QString dataDal;                                // EditData1, as typed (dd/mm/yyyy)
    QString dataAl;                                 // EditData2, may be empty
    int tipoRicerca = 0;                            // 0 ">=", 1 "LIKE %%", 2 "LIKE %"
    bool upper = true;                              // "Upper" ticked
};

// Whether a column of this kind is compared with a text through lp::sql::asText: numbers, dates,
// times and booleans, which the server would otherwise write in its ASCII character set, so that a
// text holding a letter outside it ("è", "’") fails with "Malformed string" instead of matching
// nothing. Text and blob columns are compared as they are.
bool ConfrontoComeTesto(lp::FieldKind tipo);

// A field of the search in all fields: its name and kind.
struct CampoGenerico {
    QString nome;
    lp::FieldKind tipo = lp::FieldKind::String;
};

// "AND" when a line of the base statement, in upper case, holds "WHERE"; "WHERE" otherwise.
QString ConnettoreDi(const QStringList& sqlIniziale);

// The condition line of the search, or empty when there is nothing to search. A date that does
// not convert throws ErroreConversione with messaggioDataNonValida. The LIKE forms compare a column
// that is not text as its text (ConfrontoComeTesto).
QString CondizioneRicerca(const RichiestaRicerca& r);

// Whether a date-and-time search may run: the first box holds a whole date (10 characters) after
// day zero.
bool DataOraCompleta(const QString& testo);

// The ordering of a search, "Tipo ordinamento" 0 "No", 1 "Cresc.", 2 "Decres.".
struct RichiestaOrdinamentoRicerca {
    int tipoOrdinamento = 1;
    QString espressione;           // EspressioneRicerca
    bool upper = false;            // "Upper" ticked and the field searched is of class text
    StatoOrdinamento ordinamento;  // the grid's ordering, for "No"
    bool orderBy = true;           // the grid's OrderBy
    QStringList origini;           // origins of the base statement's fields, for "No"
};

// The ORDER BY lines added after the condition of a search.
QStringList OrdinamentoRicerca(const RichiestaOrdinamentoRicerca& r);

// "Esegui": the lines that search the text in every one of the fields (field names, not origins);
// a field that is not text is searched in its text (ConfrontoComeTesto).
QStringList RicercaGenerica(const QStringList& sqlIniziale, const std::vector<CampoGenerico>& campi,
                            const QString& testo);

// The text with the letters a to z in upper case, every other character as it is: what the
// server's UPPER does on the suite's 8-bit texts.
QString maiuscoleAZ(const QString& testo);

} // namespace kbx
