#pragma once
// The plain text of a rich-text (RTF) document, as a rich-text box shows it: paragraphs end with
// "\n", tabs and table cells are "\t", characters written as \'hh are Windows-1252 and \uN is a
// Unicode character (its fallback characters are skipped). Groups that hold no text (font,
// colour and style tables, document information, pictures, field instructions, every \* group)
// are left out. Malformed input (unbalanced braces, a truncated escape) gives the text read up
// to the fault; a closing brace of the outermost group ends the document.

#include <QString>
#include <QStringView>

namespace lp {

QString plainTextFromRtf(QStringView rtf);

// True when the text starts as an RTF document ("{\rtf").
bool looksLikeRtf(QStringView text);

} // namespace lp
