/*
 * Lets a multipart form request pass the HTTP library as a plain body, then splits it into parts
 * afterwards. holdMultipart must run before the body is read: it takes the boundary from
 * Content-Type, swaps that type for application/octet-stream and keeps the boundary in a header of
 * its own. splitHeldMultipart runs after the body is read, and only when that header is present;
 * it parses the body with split into req.files. A malformed body yields an empty part map, not an
 * error.
 */
#include "server/core/FormBody.h"

#include <cctype>
#include <string>
#include <string_view>

namespace server::form_body {

namespace {

constexpr const char* kHeldBoundary = "X-Tamvo-Form-Boundary";
// If the body has more parts than this before the closing boundary, split returns no parts at all,
// not the first 64.
constexpr std::size_t kMaxParts = 64;

// The boundary of a "multipart/form-data; boundary=..." type, or empty.
std::string boundaryOf(std::string_view contentType) {
    // The type must begin with this exact lowercase prefix; 9 below is the length of "boundary=".
    // Example: `multipart/form-data; boundary="ab"; x=1` gives `"ab"; x=1`, which is cut at ';' to
    // `"ab"` and unquoted to ab.
    if (contentType.rfind("multipart/form-data", 0) != 0) return {};
    auto at = contentType.find("boundary=");
    if (at == std::string_view::npos) return {};
    auto boundary = contentType.substr(at + 9);
    boundary = boundary.substr(0, boundary.find(';'));
    if (boundary.size() >= 2 && boundary.front() == '"' && boundary.back() == '"') {
        boundary = boundary.substr(1, boundary.size() - 2);
    }
    // A boundary longer than 70 characters, the multipart limit, is refused like a missing one.
    if (boundary.empty() || boundary.size() > 70) return {};
    return std::string(boundary);
}

// The value of `key="..."` in a Content-Disposition line.
std::string quotedValue(std::string_view line, std::string_view key) {
    std::string marker = std::string(key) + "=\"";
    auto at = line.find(marker);
    // "name=" must not match the end of "filename=".
    while (at != std::string_view::npos && at > 0 && line[at - 1] != ' ' && line[at - 1] != ';') {
        at = line.find(marker, at + 1);
    }
    if (at == std::string_view::npos) return {};
    auto start = at + marker.size();
    // The value runs to the next quote character; escaped quotes are not recognised.
    auto end = line.find('"', start);
    if (end == std::string_view::npos) return {};
    return std::string(line.substr(start, end - start));
}

// Header names are matched without regard to case; each byte goes through unsigned char so that
// tolower gets a valid argument.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

httplib::MultipartFormDataMap split(std::string_view body, const std::string& boundary) {
    const std::string delimiter = "--" + boundary;
    const std::string nextDelimiter = "\r\n" + delimiter;
    httplib::MultipartFormDataMap parts;
    // A body may start right at the first delimiter; otherwise any preamble is skipped to the
    // first delimiter preceded by CR LF, and the 2 steps over that CR LF, so `at` always points at
    // the delimiter's dashes.
    std::size_t at = body.rfind(delimiter, 0) == 0 ? 0 : body.find(nextDelimiter);
    if (at == std::string_view::npos) return {};
    if (at != 0) at += 2;
    // Each round starts at a delimiter. After it, "--" ends the body, while CR LF starts a part
    // whose headers end at a blank line and whose content ends at the CR LF before the next
    // delimiter.
    while (parts.size() < kMaxParts) {
        at += delimiter.size();
        if (body.substr(at, 2) == "--") return parts;  // the closing boundary; whatever follows is ignored
        if (body.substr(at, 2) != "\r\n") return {};
        at += 2;
        auto headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string_view::npos) return {};
        auto contentEnd = body.find(nextDelimiter, headersEnd + 4);
        if (contentEnd == std::string_view::npos) return {};

        httplib::MultipartFormData part;
        auto headers = body.substr(at, headersEnd - at);
        while (!headers.empty()) {
            auto lineEnd = headers.find("\r\n");
            auto line = headers.substr(0, lineEnd);
            if (startsWithNoCase(line, "Content-Disposition:")) {
                part.name = quotedValue(line, "name");
                part.filename = quotedValue(line, "filename");
            } else if (startsWithNoCase(line, "Content-Type:")) {
                // 13 is the length of "Content-Type:"; leading spaces of the value are dropped.
                auto value = line.substr(13);
                while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
                part.content_type = std::string(value);
            }
            headers = lineEnd == std::string_view::npos ? std::string_view() : headers.substr(lineEnd + 2);
        }
        // A part without a name rejects the whole body.
        if (part.name.empty()) return {};
        part.content = std::string(body.substr(headersEnd + 4, contentEnd - headersEnd - 4));
        parts.emplace(part.name, std::move(part));
        // Skipping the CR LF leaves `at` on the next delimiter's dashes for the next round.
        at = contentEnd + 2;
    }
    return {};
}

}  // namespace

void holdMultipart(httplib::Request& req) {
    // Only ours: a client's header of that name never reaches the parts.
    req.headers.erase(kHeldBoundary);
    auto boundary = boundaryOf(req.get_header_value("Content-Type"));
    if (boundary.empty()) return;
    // The multipart type is swapped for a plain one, so the library reads the body whole into
    // req.body without parsing parts.
    req.headers.erase("Content-Type");
    req.headers.emplace("Content-Type", "application/octet-stream");
    req.headers.emplace(kHeldBoundary, boundary);
}

void splitHeldMultipart(httplib::Request& req) {
    if (!req.has_header(kHeldBoundary)) return;
    // req.files is replaced outright; a malformed body leaves it empty.
    req.files = split(req.body, req.get_header_value(kHeldBoundary));
}

}  // namespace server::form_body
