#pragma once
// The keys the on-screen keyboard shows for a keyboard type, as the layout
// it stands for shows them: letters with shift, delete, the 123 toggle,
// space and return; the numbers-and-punctuation page with its ABC toggle
// and the #+= key to the symbols page; the phone's three-column number pad;
// on the tablet a return key beside the letters. Both idioms have a key
// that puts the keyboard away (on the phone's pads only the number pad has
// room for it). A function key carries a text ("space", "return", "123",
// "ABC", "#+=") or one of our glyphs (shift, delete, put away); no key is
// blank. Each key says what a tap on it does.

#include <optional>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "kit/Screen.h"
#include "kit/TextInput.h"

namespace kit {

inline constexpr const char* keyboardShiftGlyph = "keyboard_shift.png";
inline constexpr const char* keyboardDeleteGlyph = "keyboard_delete.png";
inline constexpr const char* keyboardPutAwayGlyph = "keyboard_putaway.png";

// The pages a keyboard turns between; the number pads show their digits as
// the numbers page.
enum class KeyboardPage { Letters, Numbers, Symbols };

enum class KeyAction {
    Type,     // types the key's text (a letter in lower case unless shifted)
    Delete,   // deletes the character before the caret
    Shift,    // the next letter in upper case
    Page,     // turns to the key's page
    Return,   // the focused input's return
    PutAway,  // the focused input resigns, the keyboard goes down
};

struct KeyboardKey {
    gfx::Rect frame;    // in the keyboard's bounds
    std::string title;  // the text on the key; empty for a glyph key
    std::string glyph;  // the picture on the key; empty for a text key
    bool function = false;
    KeyAction action = KeyAction::Type;
    std::string text;                           // what a Type key types
    KeyboardPage page = KeyboardPage::Letters;  // where a Page key turns
};

// The page a keyboard of this type opens on.
KeyboardPage firstPageOf(KeyboardType type);

// The keys laid out in a keyboard of `size`, rows from the top, on `page`
// (the type's first page when none is given).
std::vector<KeyboardKey> keyboardKeys(KeyboardType type, Idiom idiom, gfx::Size size,
                                      std::optional<KeyboardPage> page = std::nullopt);

}  // namespace kit
