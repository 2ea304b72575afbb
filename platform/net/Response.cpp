/*
 * Matches header names without regard to case, both in a Headers list and in a reply's raw header
 * lines; the raw lines are split on each read rather than stored.
 */
#include "net/Response.h"

#include <algorithm>
#include <cctype>

namespace net {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    // The four-iterator std::equal also compares lengths, so "Host" never matches "Hostname".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Calls `found(name, value)` for each "Name: value" line of `lines` (the
// value without the blanks after the colon or the line end) until it
// returns true; lines without a colon are skipped.
template <class Found>
void forEachHeader(std::string_view lines, Found found) {
    while (!lines.empty()) {
        const auto end = lines.find('\n');
        std::string_view line = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
        const auto colon = line.find(':');
        // A status line such as "HTTP/1.1 200 OK" has no colon and is skipped.
        if (colon == std::string_view::npos) continue;
        auto value = line.substr(colon + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        if (found(line.substr(0, colon), value)) return;
    }
}

}  // namespace

std::string headerValue(const Headers& headers, std::string_view name) {
    auto it = std::find_if(headers.begin(), headers.end(),
                           [name](const auto& header) { return sameName(header.first, name); });
    return it == headers.end() ? std::string() : it->second;
}

Headers Response::headers() const {
    Headers all;
    forEachHeader(headerLines, [&](std::string_view name, std::string_view value) {
        all.emplace_back(name, value);
        return false;
    });
    return all;
}

std::string Response::header(std::string_view name) const {
    std::string value;
    forEachHeader(headerLines, [&](std::string_view lineName, std::string_view lineValue) {
        // Returning true stops the scan, so the first matching line wins.
        if (!sameName(lineName, name)) return false;
        value = lineValue;
        return true;
    });
    return value;
}

}  // namespace net
