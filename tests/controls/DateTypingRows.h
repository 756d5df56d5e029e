#pragma once
// The table of typed sequences of the date typing aid, shared by the tests of both date boxes:
// column "keys" holds what the user types (see lptest::sendKey), column "states" what the box
// shows after each key (see lptest::boxState), starting from an empty box.

namespace lptest {

void addDateTypingRows();

} // namespace lptest
