#pragma once
// The program's language on the running application: Qt's own texts (standard buttons, the
// colour, file and font dialogs, the context menus of text boxes) in Italian, and the guard of
// the code page on every text box. Calling either again does nothing.

namespace lp {

// Qt's Italian translations. Safe from a library that is unloaded later: what it installs is
// Qt's own and stays.
void installQtTranslations();

// The translations and the code-page guard: called by the host program before its first window.
// The guard's code belongs to whoever installs it, so a library leaves it to its host.
void installProgramLanguage();

} // namespace lp
