#pragma once
// Text edits as the forms see them: the text a field would hold after a
// change (positions in UTF-16 units, as the keyboard reports them), and a
// text cut to a number of whole characters.

#include <cstddef>
#include <string>
#include <string_view>

#include "kit/Utf16.h"

namespace text_edits {

// `text` with `range` (UTF-16 units) replaced; a range past the end is clipped.
std::string replacing(std::string_view text, kit::TextRange range, std::string_view typed);

// The first `count` whole characters of `text`, never half of one.
std::string firstCharacters(std::string_view text, std::size_t count);

}  // namespace text_edits
