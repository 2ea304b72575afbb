/*
 * Input rules of the login form's account and password fields: editField decides each keystroke
 * and endOfEditingColour the colour on leaving, both keyed by the field's tag and counting width
 * with TamvoCommon::lengthOfText.
 */
#include "account/TamvoLoginForm.h"

#include <algorithm>

#include "services/TamvoCommon.h"

namespace login_form {

FieldEdit editField(int tag, std::string_view text, kit::TextRange range, std::string_view typed) {
    // Other tags are left alone: the default answer lets the edit through.
    if (tag != kAccountTag && tag != kPasswordTag) return {};
    // A space typed at the very start is refused and the field is emptied.
    if (range.location == 0 && typed == " ") return {false, std::string()};
    const std::string next = replacing(text, range, typed);
    const int width = TamvoCommon::lengthOfText(next);
    // An account that grows too wide is cut to its first kAccountWidth characters; a too-long
    // password keystroke is refused and the text kept.
    if (tag == kAccountTag && width > kAccountWidth) return {false, firstCharacters(next, kAccountWidth)};
    if (tag == kPasswordTag && width > kPasswordWidth) return {false, std::nullopt};
    return {};
}

bool isDigits(std::string_view text) {
    // An empty text counts as digits here; isLettersAndDigits refuses it.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isLettersAndDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}

std::optional<gfx::Color> endOfEditingColour(int tag, std::string_view text) {
    const int width = TamvoCommon::lengthOfText(text);
    // An empty field gets no colour, whatever its tag.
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
