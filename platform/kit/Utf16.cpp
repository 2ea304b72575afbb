/*
 * Counts UTF-8 text in UTF-16 units and code points by looking only at lead bytes. It also builds
 * keyboard edits that pair a UTF-16 range with the byte span they replace.
 */
#include "kit/Utf16.h"

#include <algorithm>

namespace kit {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

size_t utf16Length(std::string_view text) {
    size_t units = 0;
    // For "aé😀" (1+2+4 bytes), continuation bytes add nothing and the lead bytes add 1+1+2, giving
    // 4 units.
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isContinuation(c)) continue;
        units += c >= 0xF0 ? 2 : 1;  // four-byte characters need a surrogate pair
    }
    return units;
}

size_t lastCharacterBytes(std::string_view text) {
    if (text.empty()) return 0;
    size_t i = text.size() - 1;
    while (i > 0 && isContinuation(static_cast<unsigned char>(text[i]))) --i;
    return text.size() - i;
}

size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (char c : text) {
        if (!isContinuation(static_cast<unsigned char>(c))) ++count;
    }
    return count;
}

TextEdit TextEdit::appending(std::string_view text) {
    return {{utf16Length(text), 0}, text.size(), 0};
}

TextEdit TextEdit::deletingLastCharacter(std::string_view text) {
    const size_t bytes = lastCharacterBytes(text);
    const size_t units = utf16Length(text.substr(text.size() - bytes));
    // For "aé", the last character has 2 bytes and 1 unit, so the range is {1,1} and the byte span
    // starts at 1 with length 2. An empty text gives {0,0} and an empty span at 0.
    return {{utf16Length(text) - units, units}, text.size() - bytes, bytes};
}

void TextEdit::applyTo(std::string& text, const std::string& replacement) const {
    text.replace(std::min(byteStart, text.size()), byteLength, replacement);
}

}  // namespace kit
