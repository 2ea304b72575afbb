/*
 * Forum text helpers on UTF-8 byte strings: escaping typed posts into HTML with quote markers
 * turned into blockquotes, flattening stored HTML into a length-bounded summary, counting and
 * trimming text, and writing times as fixed-width date-time text. Character counts treat every
 * byte that is not a UTF-8 continuation byte as the start of one code point.
 */
#include "server/modules/ForumText.h"

#include <ctime>

#include <fmt/format.h>

namespace server::forum_text {

namespace {

constexpr std::string_view kQuoteOpen = "[quote]";
constexpr std::string_view kQuoteClose = "[/quote]";

// Continuation bytes have the form 10xxxxxx; every other byte starts a code point.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string escapeHtml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '&':
                escaped += "&amp;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string postHtml(std::string_view typed) {
    std::string html;
    std::string_view rest = typed;
    while (!rest.empty()) {
        auto open = rest.find(kQuoteOpen);
        // Only a close marker after the open one counts; when either is missing the loop stops and
        // the remainder is escaped as typed.
        auto close = open == std::string_view::npos ? open : rest.find(kQuoteClose, open + kQuoteOpen.size());
        if (close == std::string_view::npos) break;
        html += escapeHtml(rest.substr(0, open));
        html += "<blockquote>";
        // The quoted part ends at the first "[/quote]", so an inner "[quote]" stays as escaped
        // text; e.g. "[quote]a[/quote]b" gives "<blockquote>a</blockquote>b".
        html += escapeHtml(rest.substr(open + kQuoteOpen.size(), close - open - kQuoteOpen.size()));
        html += "</blockquote>";
        rest = rest.substr(close + kQuoteClose.size());
    }
    html += escapeHtml(rest);
    return html;
}

std::string summary(std::string_view html, std::size_t maxCharacters) {
    std::string text;
    bool inTag = false, pendingBlank = false;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < html.size(); ++i) {
        char c = html[i];
        if (inTag) {
            if (c == '>') {
                inTag = false;
                // A tag acts as a blank between words, but never before the first kept character,
                // so leading blanks and tags leave nothing.
                pendingBlank = !text.empty();
            }
            continue;
        }
        if (c == '<') {
            inTag = true;
            continue;
        }
        if (isBlank(c)) {
            pendingBlank = !text.empty();
            continue;
        }
        if (!isContinuationByte(c)) {
            // The limit is tested only at a lead byte, so a multi-byte character is never split,
            // and a pending blank is written only if the character after it fits: with a limit of
            // 3, "<p>ab</p> cd" yields "ab", since the blank and "c" would make four.
            if (characters + (pendingBlank ? 1 : 0) >= maxCharacters) break;
            if (pendingBlank) {
                text += ' ';
                ++characters;
                pendingBlank = false;
            }
            ++characters;
        }
        // Entities such as "&lt;" are kept as stored and count as several characters.
        text += c;
    }
    return text;
}

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) count += isContinuationByte(c) ? 0 : 1;
    return count;
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

std::string timeText(std::chrono::sys_seconds wallClock) {
    // `floor` rounds toward earlier days, so times before the epoch still split into a valid date
    // and a non-negative time of day.
    auto day = std::chrono::floor<std::chrono::days>(wallClock);
    std::chrono::year_month_day date(day);
    std::chrono::hh_mm_ss time(wallClock - day);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       time.hours().count(), time.minutes().count(), time.seconds().count());
}

std::string nowText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // `localtime_r` is the POSIX reentrant form, so concurrent calls do not share one static
    // result.
    localtime_r(&now, &local);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", local.tm_year + 1900, local.tm_mon + 1,
                       local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace server::forum_text
