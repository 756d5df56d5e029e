/*
 * Completes a day/month/year date while it is being typed into a line edit. A DateTypingGuard
 * remembers the text before an input event; after the event it decides whether something was typed
 * and, if so, has applyDateTyping act on the new text. The decision rests on the text's length
 * alone: 2 characters end the day, 5 the month and 8 a two-digit year. A part out of range is
 * selected instead, so that the next key replaces it.
 */
#include "controls/DateTyping.h"

#include "platform/Conversions.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace lp {

namespace {

// The number formed by the characters 0 to 9 among these; 0 when there is none.
int digitsValue(QStringView characters)
{
    // Other characters are skipped, so "3/" gives 3.
    int value = 0;
    for (QChar c : characters)
        if (c >= u'0' && c <= u'9')
            value = value * 10 + (c.unicode() - u'0');
    return value;
}

// Without this test, Backspace on "12/" would leave "12", which would get its slash back at once,
// and the user could not delete past it.
bool leavesTextAlone(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Cancel:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Delete:
        return true;
    default:
        break;
    }
    // The deleting shortcuts of other platforms (Ctrl+K, Ctrl+H on some desktops) count as
    // Backspace and Delete do.
    return event.matches(QKeySequence::DeleteEndOfLine) || event.matches(QKeySequence::DeleteStartOfWord)
        || event.matches(QKeySequence::DeleteEndOfWord) || event.matches(QKeySequence::DeleteCompleteLine)
        || event.matches(QKeySequence::Backspace) || event.matches(QKeySequence::Delete);
}

bool typesCharacters(const QKeyEvent& event)
{
    const QString typed = event.text();
    // Enter and Tab carry a control character as their text and Shift carries none, so these keys
    // don't count as typing.
    return !typed.isEmpty() && typed.at(0).isPrint();
}

} // namespace

DateTypingStep dateTypingStep(const QString& text)
{
    switch (text.size()) {
    case 2: {
        const int day = digitsValue(text);
        if (day <= 0 || day >= 32)
            return {DateTypingStep::DayError, {}};
        // A separator typed early is absorbed: "5/" has length 2 and day 5, and becomes "05/".
        // From 10 up both characters are digits and the text is kept.
        const QString dayText = day < 10 ? QStringLiteral("0") + QString::number(day) : text;
        return {DateTypingStep::SetText, dayText + QLatin1Char('/')};
    }
    case 5: {
        const int month = digitsValue(QStringView(text).mid(3, 2));
        if (month <= 0 || month > 12)
            return {DateTypingStep::MonthError, {}};
        // In the same way "05/3/" has month 3 and becomes "05/03/".
        const QString dayMonth = month > 9 ? text : text.left(3) + QStringLiteral("0") + QString::number(month);
        return {DateTypingStep::SetText, dayMonth + QLatin1Char('/')};
    }
    case 8: {
        // A negative number is no year: "-5" would otherwise become 1995.
        const auto number = strToInt(text.mid(6, 2));
        if (!number || *number < 0)
            return {DateTypingStep::YearError, {}};
        // 19 and 20 may be the start of a four-digit year, so they are left for the user to
        // finish.
        if (*number == 19 || *number == 20)
            return {DateTypingStep::SetText, text};
        // 50 becomes 1950 and 49 becomes 2049.
        const int year = *number >= 50 ? 1900 + *number : 2000 + *number;
        return {DateTypingStep::SetText, text.left(6) + QString::number(year)};
    }
    default:
        return {};
    }
}

void applyDateTyping(QLineEdit& box)
{
    const DateTypingStep step = dateTypingStep(box.text());
    const int length = int(box.text().size());
    // The count is cut to the text's end: a wrong year in 8 characters asks for 3 from position 6
    // and gets 2.
    auto select = [&](int start, int count) { box.setSelection(start, std::min(count, length - start)); };
    switch (step.kind) {
    case DateTypingStep::LeaveAlone:
        break;
    case DateTypingStep::SetText:
        // Setting an equal text would still clear the box's undo history.
        if (box.text() != step.text)
            box.setText(step.text);
        box.deselect();
        box.setCursorPosition(int(step.text.size()));
        break;
    case DateTypingStep::DayError:
        box.selectAll();
        break;
    case DateTypingStep::MonthError:
        select(3, 3);
        break;
    case DateTypingStep::YearError:
        select(6, 3);
        break;
    }
}

DateTypingGuard::DateTypingGuard(const QLineEdit& box) : m_before(box.text()) {}

void DateTypingGuard::afterKey(QLineEdit& box, const QKeyEvent& event) const
{
    if (box.isReadOnly() || leavesTextAlone(event))
        return;
    // The comparison catches changes made without a printable key, such as a paste by shortcut.
    if (typesCharacters(event) || box.text() != m_before)
        applyDateTyping(box);
}

void DateTypingGuard::afterInputMethod(QLineEdit& box, const QInputMethodEvent& event) const
{
    if (box.isReadOnly())
        return;
    // Text still being composed is not yet in the box, so it triggers nothing until it is
    // committed.
    if (!event.commitString().isEmpty() || box.text() != m_before)
        applyDateTyping(box);
}

} // namespace lp
