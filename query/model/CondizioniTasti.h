#pragma once
// The conditions the keys of the definition view write into a row: parentheses (F4), field name
// (F5), range (F6), formula (F7), years or months (F8), the editor's text (F9) and a value (F10).

#include "query/model/TipoCampo.h"

#include <QString>
#include <optional>

namespace query {

struct EsitoParentesi {
    QString condizione;
    bool apriEditor = false;   // the grid's cell editor opens on the row
};
// Empty: "(" and the editor; beginning with "(": ")" appended; otherwise "(" in front and the editor.
EsitoParentesi CondizioneParentesi(const QString& condizione);

// The condition with the row's name appended, no separator.
QString CondizioneNomeCampo(const QString& condizione, const QString& nome);

// The range dialog's check: with both boxes filled the first must not sort after the second
// compared as text ("9" to "10" is refused). With date boxes (dataBreve given) each filled box
// must hold a valid date, which comes back in the short date format; nothing when a check fails.
struct ValoriRange {
    QString iniziale;
    QString finale;
};
using DataBreve = std::function<std::optional<QString>(const QString& testo)>;
std::optional<ValoriRange> ControllaRange(const QString& iniziale, const QString& finale, const DataBreve& dataBreve = {});

// The new condition of a range on field nome; nothing when neither bound is filled.
std::optional<QString> CondizioneRange(const QString& nome, ClasseValore classe, bool caselleData,
                                       const QString& iniziale, const QString& finale);

// "(CALC (" formula ")" [" AS " nome] ")"; nothing for an empty formula.
std::optional<QString> CondizioneFormula(const QString& formula, const QString& nomeRisposta);

enum class DatoDaEstrarre { Nessuno, Anno, Mese };
// The checks of the years-or-months dialog in order, with their messages; the condition when all pass.
struct EsitoEstrazione {
    QString messaggio;              // empty when the condition is set
    std::optional<QString> condizione;
};
EsitoEstrazione CondizioneEstrazione(const QString& campo, DatoDaEstrarre dato, const QString& nomeRisposta);

// The editor's text with every carriage return and line feed removed.
QString CondizioneEditor(const QString& testo);

// "(" nome "=" v ")" for the numeric kinds, "(" nome "='" v "')" for the others; v as typed.
QString CondizioneValore(const QString& nome, ClasseValore classe, const QString& valore);

} // namespace query
