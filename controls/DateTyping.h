#pragma once
// The suite's date typing aid, shared by the date boxes: after each key that types something,
// the "/" separators are added, a one-digit day or month gets its leading zero, a two-digit year
// becomes four digits, and a day, month or year that cannot be is selected for retyping.

#include <QString>

class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;

namespace lp {

struct DateTypingStep {
    enum Kind {
        LeaveAlone,   // nothing to do at this length
        SetText,      // the box takes text, the caret after its last character
        DayError,     // select the whole text
        MonthError,   // select the month
        YearError,    // select the year
    };
    Kind kind = LeaveAlone;
    QString text;
};

// What the aid does with the text a box holds after a key.
DateTypingStep dateTypingStep(const QString& text);

// Applies the step to the box.
void applyDateTyping(QLineEdit& box);

// Hooks for a box's key and input method handlers. Call before the base handler, then after it:
// the aid runs when the key typed something (characters or a paste), never after the keys that
// delete or move (Backspace, Delete, Left, Right, Cancel) or keys that leave the text unchanged.
class DateTypingGuard {
public:
    explicit DateTypingGuard(const QLineEdit& box);
    void afterKey(QLineEdit& box, const QKeyEvent& event) const;
    void afterInputMethod(QLineEdit& box, const QInputMethodEvent& event) const;

private:
    QString m_before;
};

} // namespace lp
