#pragma once
// Text helpers for UTF-8 strings: lengths as the platform counts them,
// percent coding, trimming, loose containment for search filters, and date
// formatting. Invalid UTF-8 bytes count as one character each.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace base::text {

// Length in UTF-16 code units (a character beyond U+FFFF counts 2).
std::size_t utf16Length(std::string_view text);

// Length for the account forms' limits: a UTF-16 unit in U+3000-U+303F,
// U+4E00-U+9FFF or U+FF00-U+FFEF counts 2, every other unit 1, so a Chinese
// character weighs two Latin letters.
std::size_t displayLength(std::string_view text);

// Percent-encodes the UTF-8 bytes of `text`: everything except the unreserved
// A-Z a-z 0-9 - . _ ~ (and the characters of `alsoKeep`) becomes %XX with
// upper-case hex digits. A space becomes %20.
std::string percentEncode(std::string_view text, std::string_view alsoKeep = {});
// Decodes %XX escapes (either case); with `plusAsSpace`, "+" is a space as in
// form bodies. nullopt for a broken escape or a result that is not UTF-8.
std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace = false);

using FormFields = std::vector<std::pair<std::string, std::string>>;
// "a=1&b=x%20y": names and values percent-encoded, in the given order.
std::string formEncode(const FormFields& fields);
// The same, appended to `out` (a URL taking its query) with no string between.
void appendFormEncoded(std::string& out, const FormFields& fields);
// Splits a form body or query; "+" reads as a space. A field whose escapes are
// broken is kept with its raw text.
FormFields formDecode(std::string_view body);

// Without leading and trailing white space and line ends (Unicode spaces included).
std::string trim(std::string_view text);

// Keeps text safe inside an HTML page: & < > " ' become entities.
std::string htmlEscaped(std::string_view text);

// Whether `text` contains `part` when case and diacritics are ignored
// ("Café" contains "cafe"). An empty `part` is never contained, as the
// platform's substring search answers.
bool containsIgnoringCaseAndDiacritics(std::string_view text, std::string_view part);

// Formats a time (seconds since 1970) with a pattern of yyyy, yy, MM, M, dd,
// d, HH, H, hh, h (12-hour clock), mm, ss; text in single quotes and every
// other character are copied. Local time unless `utc`.
std::string formatDate(double secondsSince1970, std::string_view pattern, bool utc = false);

}  // namespace base::text
