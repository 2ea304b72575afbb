#include "account/TamvoLoginForm.h"

#include <algorithm>

#include "services/TamvoCommon.h"

namespace login_form {

namespace {

// Byte offset of the UTF-16 position `units` in `text`, clipped to its end.
std::size_t loginFormByteOffset(std::string_view text, std::size_t units) {
    std::size_t bytes = 0;
    std::size_t counted = 0;
    while (bytes < text.size() && counted < units) {
        const auto lead = static_cast<unsigned char>(text[bytes]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        counted += length == 4 ? 2 : 1;
        bytes = std::min(text.size(), bytes + length);
    }
    return bytes;
}

}  // namespace

std::string replacing(std::string_view text, kit::TextRange range, std::string_view typed) {
    const std::size_t start = loginFormByteOffset(text, range.location);
    const std::size_t end = loginFormByteOffset(text, range.location + range.length);
    std::string result(text.substr(0, start));
    result += typed;
    result += text.substr(end);
    return result;
}

std::string firstCharacters(std::string_view text, std::size_t count) {
    std::size_t bytes = 0;
    for (std::size_t taken = 0; bytes < text.size() && taken < count; ++taken) {
        ++bytes;
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) ++bytes;
    }
    return std::string(text.substr(0, bytes));
}

FieldEdit editField(int tag, std::string_view text, kit::TextRange range, std::string_view typed) {
    if (tag != kAccountTag && tag != kPasswordTag) return {};
    if (range.location == 0 && typed == " ") return {false, std::string()};
    const std::string next = replacing(text, range, typed);
    const int width = TamvoCommon::lengthOfText(next);
    if (tag == kAccountTag && width > kAccountWidth) return {false, firstCharacters(next, kAccountWidth)};
    if (tag == kPasswordTag && width > kPasswordWidth) return {false, std::nullopt};
    return {};
}

bool isDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isLettersAndDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

std::optional<gfx::Color> endOfEditingColour(int tag, std::string_view text) {
    const int width = TamvoCommon::lengthOfText(text);
    if (width == 0) return std::nullopt;
    bool keepsRule = false;
    if (tag == kAccountTag)
        keepsRule = width == kAccountWidth && isDigits(text);
    else if (tag == kPasswordTag)
        keepsRule = width >= kShortestPassword && width <= kPasswordWidth && isLettersAndDigits(text);
    else
        return std::nullopt;
    return keepsRule ? gfx::Color::black() : gfx::Color::red();
}

}  // namespace login_form
