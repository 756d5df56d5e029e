/*
 * Fills the current QtTest data table with typing sequences and the box states they must produce,
 * so that one set of rules can be tested on more than one date box. The rows go from day to month
 * to year and then to editing keys, overlapping keys and other input sources. A test calls the
 * public function from its _data slot, and its body fetches both columns by name and replays the
 * keys into an empty box. A row needs as many states as it has keys, where a bracketed key such as
 * <BS> counts as one.
 */
#include "DateTypingRows.h"

#include <QtTest>

namespace lptest {

namespace {
// The values are streamed in column order, keys before states, so both columns must be declared
// before the first row is added.
void addRow(const char* name, const QString& keys, const QStringList& states)
{
    QTest::newRow(name) << keys << states;
}
} // namespace

void addDateTypingRows()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("states");

    addRow("whole date with separators and a two-digit year", "050324",
           {"0|", "05/|", "05/0|", "05/03/|", "05/03/2|", "05/03/2024|"});
    addRow("one-digit day closed by a slash", "5/", {"5|", "05/|"});
    addRow("one-digit month closed by a slash", "123/", {"1|", "12/|", "12/3|", "12/03/|"});
    addRow("a slash typed after the added one is kept", "12/", {"1|", "12/|", "12//|"});
    addRow("two-digit month above nine", "2310", {"2|", "23/|", "23/1|", "23/10/|"});
    // 45 is above 31, so the second digit selects the whole text instead of adding a slash, and
    // the 1 then overwrites it.
    addRow("day too high selects all, the next key replaces it", "451",
           {"4|", "[45]", "1|"});
    addRow("day 32 is too high", "32", {"3|", "[32]"});
    addRow("day 31 is accepted", "31", {"3|", "31/|"});
    addRow("day zero", "00", {"0|", "[00]"});
    addRow("no digits is day zero", "ab", {"a|", "[ab]"});
    // Only the bad month is selected, so "12/" survives the retyping: 2 replaces 13 and the slash
    // pads it to 02.
    addRow("month 13 selects the month, retyped", "12132/",
           {"1|", "12/|", "12/1|", "12/[13]", "12/2|", "12/02/|"});
    addRow("month zero", "0100", {"0|", "01/|", "01/0|", "01/[00]"});
    // 19 and 20 may begin a four-digit year, so they are not expanded at once as 24 or 75 are.
    addRow("year 19 waits for the rest of the year", "01011985",
           {"0|", "01/|", "01/0|", "01/01/|", "01/01/1|", "01/01/19|", "01/01/198|", "01/01/1985|"});
    addRow("year 20 waits for the rest of the year", "01012000",
           {"0|", "01/|", "01/0|", "01/01/|", "01/01/2|", "01/01/20|", "01/01/200|", "01/01/2000|"});
    addRow("year 75 is in the twentieth century", "010175",
           {"0|", "01/|", "01/0|", "01/01/|", "01/01/7|", "01/01/1975|"});
    addRow("year 49 is in the twenty-first century", "010149",
           {"0|", "01/|", "01/0|", "01/01/|", "01/01/4|", "01/01/2049|"});
    addRow("year 50 is the first of the twentieth century", "010150",
           {"0|", "01/|", "01/0|", "01/01/|", "01/01/5|", "01/01/1950|"});
    addRow("year 00", "010100", {"0|", "01/|", "01/0|", "01/01/|", "01/01/0|", "01/01/2000|"});
    addRow("a year that is not a number selects the year", "0101ab",
           {"0|", "01/|", "01/0|", "01/01/|", "01/01/a|", "01/01/[ab]"});
    addRow("a negative year selects the year", "0101-5",
           {"0|", "01/|", "01/0|", "01/01/|", "01/01/-|", "01/01/[-5]"});
    addRow("only 0 to 9 count as digits of the day", "1.", {"1|", "01/|"});
    // U+0661 is a digit to Unicode-aware checks, yet here it must close the day just as the dot
    // does in the row above.
    addRow("another script's digit is no digit", "1<text \u0661>", {"1|", "01/|"});
    addRow("backspace does not add the slash again", "05<BS><BS>5",
           {"0|", "05/|", "05|", "0|", "05/|"});
    addRow("backspace from the month", "0503<BS><BS>",
           {"0|", "05/|", "05/0|", "05/03/|", "05/03|", "05/0|"});
    addRow("keys that type nothing leave the text alone", "05<BS><SHIFT><HOME><END><CANCEL><LEFT><RIGHT>",
           {"0|", "05/|", "05|", "05|", "|05", "05|", "05|", "0|5", "05|"});
    // Replacing 5 with 5 leaves the text equal to what it was, so comparing old and new text would
    // miss this key.
    addRow("retyping the same character still counts", "05<BS><SHIFT+LEFT>5",
           {"0|", "05/|", "05|", "0[5]", "05/|"});
    addRow("backspace in the middle", "05<LEFT><BS>7<END>",
           {"0|", "05/|", "05|/", "0|/", "07|/", "07/|"});
    addRow("deletion in the middle", "050324<HOME><DEL><DEL>1",
           {"0|", "05/|", "05/0|", "05/03/|", "05/03/2|", "05/03/2024|", "|05/03/2024", "|5/03/2024",
            "|/03/2024", "1|/03/2024"});
    // With both digits deleted, 7 makes the text "7/", a one-digit day closed by a slash, which is
    // padded to "07/".
    addRow("typing in the middle that reaches a rule length", "05<HOME><DEL><DEL>7",
           {"0|", "05/|", "|05/", "|5/", "|/", "07/|"});
    // Each release is a key of its own and must repeat the state left by the last press.
    addRow("fast typist: keys overlap", "<press 0><press 5><release 0><release 5><press 0><press 3><release 3><release 0>",
           {"0|", "05/|", "05/|", "05/|", "05/0|", "05/03/|", "05/03/|", "05/03/|"});
    addRow("slash typed with Shift+7", "5<shift7 />", {"5|", "05/|"});
    addRow("characters from the input method", "<im 5><im />0<im 3>", {"5|", "05/|", "05/0|", "05/03/|"});
}

} // namespace lptest
