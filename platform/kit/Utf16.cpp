#include "kit/Utf16.h"

namespace kit {

namespace {

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

size_t utf16Length(std::string_view text) {
    size_t units = 0;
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

}  // namespace kit
