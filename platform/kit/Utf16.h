#pragma once
// Text positions as the platform counts them: UTF-16 code units over our
// UTF-8 strings.

#include <cstddef>
#include <string>
#include <string_view>

namespace kit {

struct TextRange {
    size_t location = 0;
    size_t length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// One change the keyboard makes to a text: the UTF-16 range a delegate is
// asked about and the bytes it replaces.
struct TextEdit {
    TextRange range;
    size_t byteStart = 0;
    size_t byteLength = 0;

    // Typing at the end of `text`: the caret stays there.
    static TextEdit appending(std::string_view text);
    // A backspace: the last character of `text` (nothing when it is empty).
    static TextEdit deletingLastCharacter(std::string_view text);

    void applyTo(std::string& text, const std::string& replacement) const;
};

// UTF-16 units in a UTF-8 text.
size_t utf16Length(std::string_view text);
// Bytes of the last character (code point) of a UTF-8 text; 0 when empty.
size_t lastCharacterBytes(std::string_view text);
// Number of characters (code points).
size_t characterCount(std::string_view text);

}  // namespace kit
