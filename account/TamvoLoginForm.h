#pragma once
// The text rules and hints shared by the account forms (login, bind,
// registration): which field an edit reaches is told by its tag alone, and a
// field with another tag gets no rule. Widths are display widths: a CJK
// character or full-width form counts 2, anything else 1.

#include <optional>
#include <string>
#include <string_view>

#include "gfx/Color.h"
#include "kit/Utf16.h"
#include "ui/TamvoTextEdits.h"

namespace login_form {

inline constexpr int kAccountTag = 101;
inline constexpr int kPasswordTag = 102;
inline constexpr int kAccountWidth = 11;
inline constexpr int kPasswordWidth = 16;
inline constexpr int kShortestPassword = 6;

// What an edit does to a field: accepted as typed, or refused, optionally
// with a text the field takes instead.
struct FieldEdit {
    bool accept = true;
    std::optional<std::string> replacement;
};

// The rule for replacing `range` (UTF-16 units) of `text` with `typed`:
// a space typed at the very start empties the field; the account keeps at
// most its first 11 characters; the password refuses what would make it
// wider than 16.
FieldEdit editField(int tag, std::string_view text, kit::TextRange range, std::string_view typed);

// The text a field would hold after an edit, and a text cut at whole
// characters: shared with the other forms.
using text_edits::firstCharacters;
using text_edits::replacing;

// The colour a field's text takes once editing ended: red while it breaks
// its field's rule, black once it keeps it, none (keep the colour) for an
// empty field or a field without a rule. It only hints; it blocks nothing.
std::optional<gfx::Color> endOfEditingColour(int tag, std::string_view text);

bool isDigits(std::string_view text);
// Letters A-Z, a-z and digits, at least one.
bool isLettersAndDigits(std::string_view text);

}  // namespace login_form
