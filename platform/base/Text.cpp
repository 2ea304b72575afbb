/*
 * UTF-8 text helpers built on GLib. One character walker serves UTF-16 and display lengths and
 * trimming. Around it sit percent coding for URLs and form bodies, a loose containment test
 * folding case and diacritics, a small date-pattern formatter and HTML escaping. decodeOne turns
 * each invalid byte into one U+FFFD of length 1, so every walk advances at least one byte and
 * ends. PercentEncoder is shared by percentEncode, which sizes its output exactly, and
 * appendFormEncoded, which sizes for the worst case and trims.
 */
#include "base/Text.h"

#include <fmt/format.h>
#include <glib.h>

#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>

namespace base::text {
namespace {

struct Decoded {
    char32_t character;
    std::size_t length;
};

constexpr char32_t kReplacement = 0xFFFD;

// One character at the start of `text`; an invalid byte reads as U+FFFD of length 1.
Decoded decodeOne(std::string_view text) {
    // Passing the exact size means the view need not be NUL-terminated. -1 marks an invalid
    // sequence and -2 one cut off by the end of the view; both read as one replacement byte.
    gunichar character = g_utf8_get_char_validated(text.data(), static_cast<gssize>(text.size()));
    if (character == static_cast<gunichar>(-1) || character == static_cast<gunichar>(-2)) {
        return {kReplacement, 1};
    }
    // g_utf8_get_char_validated stops at a NUL byte; it is one character here.
    if (character == 0) return {0, 1};
    // g_utf8_skip gives the sequence length from the lead byte, so a three-byte character advances
    // 3.
    return {character, static_cast<std::size_t>(g_utf8_skip[static_cast<unsigned char>(text[0])])};
}

template <class Visit>
void forEachCharacter(std::string_view text, Visit visit) {
    while (!text.empty()) {
        Decoded decoded = decodeOne(text);
        visit(decoded);
        // decoded.length is always at least 1, so the loop ends.
        text.remove_prefix(decoded.length);
    }
}

bool isSpace(char32_t c) {
    // U+0085 (next line) is also treated as space.
    return g_unichar_isspace(c) || c == 0x85;
}

// Built at compile time: true only for the RFC 3986 unreserved bytes. Every byte of 0x80 and above
// is false, so each byte of a multibyte character gets escaped.
constexpr auto kUnreserved = [] {
    std::array<bool, 256> unreserved{};
    for (int c = 0; c < 256; ++c) {
        unreserved[c] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '-' || c == '.' || c == '_' || c == '~';
    }
    return unreserved;
}();

// Returns -1 for a non-hex character, which percentDecode rejects.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

struct GFree {
    void operator()(gchar* text) const { g_free(text); }
};
using GText = std::unique_ptr<gchar, GFree>;

// Case-folded, decomposed, without combining marks.
std::string looseForm(std::string_view text) {
    // Invalid bytes become U+FFFD first, since casefold and normalize need valid UTF-8. NFD splits
    // "é" into "e" plus a combining accent, which the loop below drops, so "Café" becomes "cafe".
    GText valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    GText folded(g_utf8_casefold(valid.get(), -1));
    GText decomposed(g_utf8_normalize(folded.get(), -1, G_NORMALIZE_NFD));
    // If normalize gives null, the loose form is empty, and containsIgnoringCaseAndDiacritics then
    // answers false.
    if (!decomposed) return {};
    std::string result;
    for (const gchar* p = decomposed.get(); *p; p = g_utf8_next_char(p)) {
        gunichar c = g_utf8_get_char(p);
        if (g_unichar_ismark(c)) continue;
        result.append(p, static_cast<std::size_t>(g_utf8_next_char(p) - p));
    }
    return result;
}

}  // namespace

std::size_t utf16Length(std::string_view text) {
    std::size_t length = 0;
    // An invalid byte counts 1, as its one U+FFFD.
    forEachCharacter(text, [&](Decoded d) { length += d.character > 0xFFFF ? 2 : 1; });
    return length;
}

std::size_t displayLength(std::string_view text) {
    std::size_t length = 0;
    forEachCharacter(text, [&](Decoded d) {
        char32_t c = d.character;
        // CJK punctuation, unified ideographs and full-width forms count 2, so "ab中" gives 1+1+2 =
        // 4.
        bool wide =
            (c >= 0x3000 && c <= 0x303F) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xFF00 && c <= 0xFFEF);
        // A character beyond U+FFFF is two surrogate units, neither in the wide ranges.
        length += c > 0xFFFF ? 2 : (wide ? 2 : 1);
    });
    return length;
}

namespace {

// Percent-encoding in two passes, counting then writing, so that a form of
// many fields is written into its string at once, with no string per field
// and no growing on the way. `keep` names the bytes that stay as they are.
struct PercentEncoder {
    // Held by reference, so the table must outlive the encoder, as the local copy in percentEncode
    // does.
    const std::array<bool, 256>& keep;

    std::size_t encodedSize(std::string_view text) const {
        std::size_t size = text.size();
        // Each escaped byte grows from 1 to 3, hence 2 extra. For example, "a b" sizes to 3+2 = 5
        // for "a%20b".
        for (char c : text) size += keep[static_cast<unsigned char>(c)] ? 0 : 2;
        return size;
    }
    // Eight bytes that all stay as they are (names, numbers, most text) are
    // copied at once.
    char* write(char* out, std::string_view text) const {
        static constexpr char kHex[] = "0123456789ABCDEF";
        const auto* next = reinterpret_cast<const unsigned char*>(text.data());
        const auto* const end = next + text.size();
        // Returns one past the last byte written, so calls chain. The caller must provide room for
        // up to 3 bytes per input byte.
        while (next != end) {
            if (end - next >= 8 && keepsEight(next)) {
                std::memcpy(out, next, 8);
                out += 8;
                next += 8;
                continue;
            }
            const unsigned char byte = *next++;
            if (keep[byte]) {
                *out++ = static_cast<char>(byte);
            } else {
                *out++ = '%';
                *out++ = kHex[byte >> 4];
                *out++ = kHex[byte & 0x0F];
            }
        }
        return out;
    }
    bool keepsEight(const unsigned char* bytes) const {
        // Bitwise & evaluates all eight lookups with no early exit, combining them into one test.
        return keep[bytes[0]] & keep[bytes[1]] & keep[bytes[2]] & keep[bytes[3]] & keep[bytes[4]] &
               keep[bytes[5]] & keep[bytes[6]] & keep[bytes[7]];
    }
};

}  // namespace

std::string percentEncode(std::string_view text, std::string_view alsoKeep) {
    auto keep = kUnreserved;
    for (char c : alsoKeep) {
        // Only ASCII bytes can be kept. A byte of 0x80 or above in alsoKeep is ignored, so UTF-8
        // bytes stay escaped.
        if (static_cast<unsigned char>(c) < 0x80) keep[static_cast<unsigned char>(c)] = true;
    }
    const PercentEncoder encoder{keep};
    // The first pass sizes the string exactly, so write fills it with no growth and no trimming.
    std::string result(encoder.encodedSize(text), '\0');
    encoder.write(result.data(), text);
    return result;
}

std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            // A '%' with fewer than two characters after it is a broken escape; this check also
            // keeps text[i + 2] in range.
            if (i + 2 >= text.size()) return std::nullopt;
            int high = hexDigit(text[i + 1]);
            int low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            // For example, "%4A" gives 4*16+10 = 74, which is 'J'.
            result.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (c == '+' && plusAsSpace) {
            result.push_back(' ');
        } else {
            result.push_back(c);
        }
    }
    // Escapes may decode to any bytes, so the whole result must be valid UTF-8, or nullopt is
    // returned.
    if (!g_utf8_validate(result.data(), static_cast<gssize>(result.size()), nullptr)) return std::nullopt;
    return result;
}

void appendFormEncoded(std::string& out, const FormFields& fields) {
    if (fields.empty()) return;
    // Room for the longest encoding (every byte escaped), written once and
    // then cut to what was written: one pass over the text.
    std::size_t longest = 0;
    // Worst case per field: 3 bytes per byte of name and value, plus '=' and '&'. For {"a","b c"},
    // 3*4+2 = 14 bytes are reserved and 7 are written as "a=b%20c".
    for (const auto& [name, value] : fields) longest += 3 * (name.size() + value.size()) + 2;
    const std::size_t start = out.size();
    out.resize(start + longest);
    const PercentEncoder encoder{kUnreserved};
    char* const first = out.data() + start;
    char* next = first;
    for (const auto& [name, value] : fields) {
        // Each field writes at least '=', so only the first field lacks a leading '&'. Nothing is
        // placed between text already in out and the first field.
        if (next != first) *next++ = '&';
        next = encoder.write(next, name);
        *next++ = '=';
        next = encoder.write(next, value);
    }
    // Cuts the worst-case room back to what was written.
    out.resize(static_cast<std::size_t>(next - out.data()));
}

std::string formEncode(const FormFields& fields) {
    std::string body;
    appendFormEncoded(body, fields);
    return body;
}

FormFields formDecode(std::string_view body) {
    FormFields fields;
    while (!body.empty()) {
        std::size_t end = body.find('&');
        std::string_view field = body.substr(0, end);
        body = end == std::string_view::npos ? std::string_view{} : body.substr(end + 1);
        // Empty fields from "&&" or a trailing '&' are dropped. A field with no '=' keeps its name
        // with an empty value.
        if (field.empty()) continue;
        std::size_t equals = field.find('=');
        std::string_view name = field.substr(0, equals);
        std::string_view value =
            equals == std::string_view::npos ? std::string_view{} : field.substr(equals + 1);
        // Name and value fall back to their raw text separately, '+' included, when their decoding
        // fails.
        fields.emplace_back(percentDecode(name, true).value_or(std::string(name)),
                            percentDecode(value, true).value_or(std::string(value)));
    }
    return fields;
}

std::string trim(std::string_view text) {
    // Leading spaces.
    while (!text.empty()) {
        Decoded d = decodeOne(text);
        if (!isSpace(d.character)) break;
        text.remove_prefix(d.length);
    }
    // Trailing spaces: walk forward and remember where the last non-space ended.
    std::size_t end = 0, position = 0;
    forEachCharacter(text, [&](Decoded d) {
        position += d.length;
        if (!isSpace(d.character)) end = position;
    });
    return std::string(text.substr(0, end));
}

bool containsIgnoringCaseAndDiacritics(std::string_view text, std::string_view part) {
    // Together with the next check, this means an empty part, or one made only of combining marks,
    // is never contained.
    if (part.empty()) return false;
    std::string loosePart = looseForm(part);
    if (loosePart.empty()) return false;
    return looseForm(text).find(loosePart) != std::string::npos;
}

std::string formatDate(double secondsSince1970, std::string_view pattern, bool utc) {
    if (!std::isfinite(secondsSince1970)) return {};
    // Flooring keeps -0.1 at second -1 rather than 0, so fractions always round toward the earlier
    // second.
    auto time = static_cast<std::time_t>(std::floor(secondsSince1970));
    std::tm fields{};
    // A time the C library cannot convert gives an empty string.
    if (!(utc ? gmtime_r(&time, &fields) : localtime_r(&time, &fields))) return {};

    std::string result;
    for (std::size_t i = 0; i < pattern.size();) {
        char c = pattern[i];
        if (c == '\'') {
            // Quoted literal text; '' is one quote, inside quotes or out.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                result.push_back('\'');
                i += 2;
                continue;
            }
            // An unclosed quote copies the rest of the pattern.
            for (++i; i < pattern.size(); ++i) {
                if (pattern[i] != '\'') {
                    result.push_back(pattern[i]);
                } else if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                    result.push_back('\'');
                    ++i;
                } else {
                    ++i;
                    break;
                }
            }
            continue;
        }
        // The length of a run of one letter picks the width. "MM" pads to two digits and "M" does
        // not; runs of three or more also pad to two.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        auto number = [&](int value) {
            result += run >= 2 ? fmt::format("{:02}", value) : fmt::format("{}", value);
        };
        switch (c) {
            case 'y': {
                int year = fields.tm_year + 1900;
                // yy is the year mod 100. Every other run of y prints at least four digits.
                result += run == 2 ? fmt::format("{:02}", year % 100) : fmt::format("{:04}", year);
                break;
            }
            case 'M':
                number(fields.tm_mon + 1);
                break;
            case 'd':
                number(fields.tm_mday);
                break;
            case 'H':
                number(fields.tm_hour);
                break;
            case 'h':
                // Hours 0 and 12 show as 12, and hour 13 shows as 1.
                number(fields.tm_hour % 12 == 0 ? 12 : fields.tm_hour % 12);
                break;
            case 'm':
                number(fields.tm_min);
                break;
            case 's':
                number(fields.tm_sec);
                break;
            default:
                // Unknown letters and punctuation such as ':' or '-' are copied as the whole run.
                result.append(pattern.substr(i, run));
                break;
        }
        i += run;
    }
    return result;
}

std::string htmlEscaped(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    // Works byte by byte. Bytes of multibyte UTF-8 characters never equal these ASCII characters,
    // so they pass through unchanged.
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace base::text
