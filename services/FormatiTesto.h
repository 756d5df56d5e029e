#pragma once
// Small text and number routines of the listings, exports and result views: display texts of
// numbers, cleaning and aligning texts for fixed-width output, wrapping memo texts into lines.

#include <QString>

namespace lp {

// Thousands separators and exactly two decimals ("1.234,50"); empty text for zero, so that a
// listing shows a blank cell rather than a zero.
QString FormatoDueDecimali(double value);
// Thousands separators and no decimals ("1.235"); empty text for zero.
QString FormatoSenzaDecimali(double value);

// The text right-aligned in width characters; a longer text is cut to its first width characters.
QString AllineaADestra(const QString& text, int width);

// Every carriage return and every line feed becomes one space.
QString TogliRitorniACapo(const QString& text);

// The text without its trailing spaces.
QString TogliSpaziFinali(const QString& text);

struct RigaMemo {
    QString riga;       // the line, at most the width asked for
    int consumati = 0;  // characters of the text used from the offset; the next line starts there
};

// One line of a memo text from offset, at most width characters long, broken at a space when
// the next word would not fit, at a line break, or inside a word longer than the width.
RigaMemo SpezzaRigaMemo(const QString& text, int offset, int width);

} // namespace lp
