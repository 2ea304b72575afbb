/*
 * Edits UTF-8 strings at positions given in UTF-16 units or in whole code points, by walking lead
 * bytes rather than converting the text.
 */
#include "ui/TamvoTextEdits.h"

#include <algorithm>

namespace text_edits {

namespace {

// Byte offset of the UTF-16 position `units` in `text`, clipped to its end.
std::size_t textEditsByteOffset(std::string_view text, std::size_t units) {
    std::size_t bytes = 0;
    std::size_t counted = 0;
    while (bytes < text.size() && counted < units) {
        const auto lead = static_cast<unsigned char>(text[bytes]);
        // The lead byte gives the sequence's length. A four-byte sequence is a surrogate pair in
        // UTF-16, so it counts two units: in "a😀", unit 2 falls inside the emoji and the walk
        // stops after it, at byte 5.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        counted += length == 4 ? 2 : 1;
        bytes = std::min(text.size(), bytes + length);
    }
    return bytes;
}

}  // namespace

std::string replacing(std::string_view text, kit::TextRange range, std::string_view typed) {
    const std::size_t start = textEditsByteOffset(text, range.location);
    const std::size_t end = textEditsByteOffset(text, range.location + range.length);
    std::string result(text.substr(0, start));
    result += typed;
    result += text.substr(end);
    return result;
}

std::string firstCharacters(std::string_view text, std::size_t count) {
    std::size_t bytes = 0;
    for (std::size_t taken = 0; bytes < text.size() && taken < count; ++taken) {
        // Each step takes one byte and then its continuation bytes, so "价格" cut to 1 gives 3
        // bytes.
        ++bytes;
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
    }
    return std::string(text.substr(0, bytes));
}

}  // namespace text_edits
