#pragma once
// The keys the on-screen keyboard shows for a keyboard type, as the layout
// it stands for shows them: letters with shift, delete, the 123 toggle,
// space and return; the numbers-and-punctuation page with its ABC toggle;
// the phone's three-column number pad; on the tablet a return key beside the
// letters and a key that puts the keyboard away. A function key carries a
// text ("space", "return", "123", "ABC", "#+=") or one of our glyphs
// (shift, delete, put away); no key is blank.

#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "kit/Screen.h"
#include "kit/TextInput.h"

namespace kit {

inline constexpr const char* keyboardShiftGlyph = "keyboard_shift.png";
inline constexpr const char* keyboardDeleteGlyph = "keyboard_delete.png";
inline constexpr const char* keyboardPutAwayGlyph = "keyboard_putaway.png";

struct KeyboardKey {
    gfx::Rect frame;    // in the keyboard's bounds
    std::string title;  // the text on the key; empty for a glyph key
    std::string glyph;  // the picture on the key; empty for a text key
    bool function = false;
};

// The keys laid out in a keyboard of `size`, rows from the top.
std::vector<KeyboardKey> keyboardKeys(KeyboardType type, Idiom idiom, gfx::Size size);

}  // namespace kit
