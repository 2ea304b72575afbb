#pragma once
// Text rules of the forum: what members type becomes safe HTML, HTML becomes
// a plain summary, and times are written the way every forum reply writes them.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace server::forum_text {

// Escapes the characters that would open markup ("<", ">", "&"); quotes stay,
// as the text never lands inside an attribute.
std::string escapeHtml(std::string_view text);

// A member's post as stored HTML: the text escaped, and each
// "[quote]...[/quote]" that the reply composer puts in front turned into a
// blockquote. An unclosed marker stays as typed.
std::string postHtml(std::string_view typed);

// The text of stored HTML without tags, white space runs folded to one blank,
// cut after `maxCharacters` characters (code points).
std::string summary(std::string_view html, std::size_t maxCharacters);

// Number of characters (code points) of UTF-8 text.
std::size_t characterCount(std::string_view text);
// The text without leading and trailing blanks.
std::string trimmed(std::string_view text);

// "YYYY-MM-DD HH:MM:SS" of a wall-clock time (its fields as they stand).
std::string timeText(std::chrono::sys_seconds wallClock);
// The server's local time now, written the same way.
std::string nowText();

}  // namespace server::forum_text
