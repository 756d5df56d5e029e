/*
 * Drives a QLineEdit from a short key script and checks what the box shows after each step.
 * typeAndCompare cuts the script into pieces with splitKeys, hands each to sendKey, then compares
 * the boxState string with the expected one. The box itself carries the state between steps, so an
 * expected string depends on all the keys sent before it.
 */
#include "BoxState.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

namespace lptest {

QString boxState(const QLineEdit& box)
{
    QString shown = box.text();
    if (box.hasSelectedText()) {
        const int start = box.selectionStart();
        // The closing bracket goes in first, because inserting at start would shift the later
        // index. With "abcd", start 1 and length 2, this gives "abc]d" and then "a[bc]d".
        shown.insert(start + box.selectionLength(), QLatin1Char(']'));
        shown.insert(start, QLatin1Char('['));
    } else {
        shown.insert(box.cursorPosition(), QLatin1Char('|'));
    }
    return shown;
}

namespace {
Qt::Key keyOfCharacter(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return Qt::Key(Qt::Key_0 + (c.unicode() - u'0'));
    // Qt has one key code for both cases, so 'b' and 'B' both give Key_B; the case survives only
    // in the event text.
    if (c.isLetter() && c.unicode() < 128)
        return Qt::Key(Qt::Key_A + (c.toUpper().unicode() - u'A'));
    // For ASCII punctuation the Qt key code equals the character code, for example '+' and
    // Key_Plus.
    return Qt::Key(c.unicode());
}
} // namespace

void sendKey(QLineEdit& box, const QString& key)
{
    // A lone "<" is typed as a character. The key must not be empty, since at(0) is read.
    if (!key.startsWith(u'<') || key.size() == 1) {
        const QChar c = key.at(0);
        QTest::sendKeyEvent(QTest::Click, &box, keyOfCharacter(c), QString(c), Qt::NoModifier);
        return;
    }
    // "<press 7>" becomes "press 7", with verb "press" and argument "7". The argument keeps its
    // inner spaces, so "<text a b>" sends "a b".
    const QString name = key.mid(1, key.size() - 2);
    const QString argument = name.section(u' ', 1);
    const QString verb = name.section(u' ', 0, 0);
    if (verb == QLatin1String("press") || verb == QLatin1String("release")) {
        const QChar c = argument.at(0);
        QTest::sendKeyEvent(verb == QLatin1String("press") ? QTest::Press : QTest::Release, &box,
                            keyOfCharacter(c), QString(c), Qt::NoModifier);
    } else if (verb == QLatin1String("shift7")) {
        QTest::keyPress(&box, Qt::Key_Shift);
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_7, argument, Qt::ShiftModifier);
        QTest::keyRelease(&box, Qt::Key_Shift);
    } else if (verb == QLatin1String("text")) {
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, argument, Qt::NoModifier);
    } else if (verb == QLatin1String("im")) {
        // A commit string reaches the box as an input method event, without any key press.
        QInputMethodEvent event;
        event.setCommitString(argument);
        QApplication::sendEvent(&box, &event);
    } else if (name == QLatin1String("BS")) {
        QTest::keyClick(&box, Qt::Key_Backspace);
    } else if (name == QLatin1String("DEL")) {
        QTest::keyClick(&box, Qt::Key_Delete);
    } else if (name == QLatin1String("LEFT")) {
        QTest::keyClick(&box, Qt::Key_Left);
    } else if (name == QLatin1String("RIGHT")) {
        QTest::keyClick(&box, Qt::Key_Right);
    } else if (name == QLatin1String("HOME")) {
        QTest::keyClick(&box, Qt::Key_Home);
    } else if (name == QLatin1String("END")) {
        QTest::keyClick(&box, Qt::Key_End);
    } else if (name == QLatin1String("SHIFT")) {
        QTest::keyClick(&box, Qt::Key_Shift);
    } else if (name == QLatin1String("SHIFT+LEFT")) {
        QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    } else if (name == QLatin1String("CANCEL")) {
        QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_Cancel, QString(), Qt::NoModifier);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown key %1").arg(key)));
    }
}

QStringList splitKeys(const QString& keys)
{
    QStringList out;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        // A '<' opens a named key only if a '>' follows with something between them: "a<BS>" gives
        // "a" and "<BS>", while "<>" gives two single characters.
        if (keys[i] == u'<' && keys.indexOf(u'>', i + 1) > i + 1) {
            const qsizetype end = keys.indexOf(u'>', i + 1);
            out << keys.mid(i, end - i + 1);
            i = end;
        } else {
            out << QString(keys[i]);
        }
    }
    return out;
}

void typeAndCompare(QLineEdit& box, const QString& keys, const QStringList& states)
{
    const QStringList sequence = splitKeys(keys);
    // One state is needed per key, which also keeps states[i] in range below.
    QCOMPARE(sequence.size(), states.size());
    for (qsizetype i = 0; i < sequence.size(); ++i) {
        sendKey(box, sequence[i]);
        QVERIFY2(boxState(box) == states[i],
                 qPrintable(QStringLiteral("after key %1 (%2): %3, expected %4")
                                .arg(i + 1).arg(sequence[i], boxState(box), states[i])));
    }
}

} // namespace lptest
