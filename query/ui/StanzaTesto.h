#pragma once
// The room a button's text needs in the button's own font and style.

class QAbstractButton;

namespace query {

// The text's width (the mnemonic's mark takes none) with the style's button margin and frame.
int StanzaTesto(const QAbstractButton& bottone);

} // namespace query
