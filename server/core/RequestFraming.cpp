/*
 * Reads only the header of a buffered request. scan finds the blank line, walks the header lines
 * once with forEachHeader, and uses Content-Length, Transfer-Encoding and Expect to decide whether
 * the request is ready, still arriving or over the header limit. dropExpectHeader reuses the same
 * walk to cut the first Expect line out of the buffer once the gate has answered it.
 */
#include "server/core/RequestFraming.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace server {

namespace {

// Compares ASCII letters without regard to case, for header names and values; each char goes
// through unsigned char because tolower on a negative char is undefined.
bool sameWord(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Strips spaces and tabs at both ends and a trailing CR, so a value of "  12 " becomes "12".
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Calls `visit(name, value)` for every header line between the request line
// and the blank line; stops when it returns false.
template <class Visit>
void forEachHeader(std::string_view header, Visit&& visit) {
    // The first CRLF ends the request line, so header lines start just after it. For "GET /
    // HTTP/1.1\r\nHost: a\r\n\r\n" the first line runs from 16 to 23; the next search then finds a
    // CRLF at 25 itself, an empty line, and the walk ends.
    auto lineStart = header.find("\r\n");
    while (lineStart != std::string_view::npos) {
        lineStart += 2;
        auto lineEnd = header.find("\r\n", lineStart);
        if (lineEnd == std::string_view::npos || lineEnd == lineStart) return;
        auto line = header.substr(lineStart, lineEnd - lineStart);
        // A line without a colon is skipped, not refused; the line's offset in the buffer goes to
        // the visitor as its third argument.
        auto colon = line.find(':');
        if (colon != std::string_view::npos &&
            !visit(line.substr(0, colon), trimmed(line.substr(colon + 1)), lineStart))
            return;
        lineStart = lineEnd;
    }
}

}  // namespace

RequestFraming RequestFraming::scan(const std::string& bytes, std::size_t maxHeaderBytes,
                                    std::size_t bufferedBodyLimit) {
    RequestFraming framing;
    const auto blank = bytes.find("\r\n\r\n");
    // Without a blank line the header is still arriving unless the buffer has already reached the
    // limit. A blank line that ends past the limit is TooLarge too, since the buffer is then at
    // least that long.
    if (blank == std::string::npos || blank + 4 > maxHeaderBytes) {
        if (bytes.size() >= maxHeaderBytes) framing.state = State::TooLarge;
        return framing;
    }
    framing.headerEnd = blank + 4;
    bool lengthUnreadable = false;
    forEachHeader(std::string_view(bytes).substr(0, framing.headerEnd),
                  [&](std::string_view name, std::string_view value, std::size_t) {
                      if (sameWord(name, "Content-Length")) {
                          std::size_t length = 0;
                          auto [end, error] =
                              std::from_chars(value.data(), value.data() + value.size(), length);
                          // When no digit is read, from_chars leaves length at 0. Text after the
                          // digits, as in "12x", still stores 12 but marks the length unreadable.
                          // A later Content-Length line overwrites an earlier one.
                          if (error != std::errc() || end != value.data() + value.size())
                              lengthUnreadable = true;
                          framing.bodyLength = length;
                      } else if (sameWord(name, "Transfer-Encoding")) {
                          // Any Transfer-Encoding value, whatever it names, makes the body
                          // streamed.
                          framing.streamed = true;
                      } else if (sameWord(name, "Expect")) {
                          framing.expectsContinue = sameWord(value, "100-continue");
                      }
                      return true;
                  });
    // A length the server cannot read is refused by the worker at once; a
    // body larger than the gate keeps is read by the worker.
    if (lengthUnreadable || framing.bodyLength > bufferedBodyLimit) framing.streamed = true;
    // A buffered body is Ready only once headerEnd plus bodyLength bytes are in: with headerEnd
    // 120 and length 30 it needs 150 bytes. A streamed request is Ready as soon as its header is.
    if (framing.streamed || bytes.size() >= framing.headerEnd + framing.bodyLength)
        framing.state = State::Ready;
    return framing;
}

void RequestFraming::dropExpectHeader(std::string& bytes, std::size_t headerEnd) {
    std::size_t found = std::string::npos;
    forEachHeader(std::string_view(bytes).substr(0, headerEnd),
                  [&](std::string_view name, std::string_view, std::size_t lineStart) {
                      if (!sameWord(name, "Expect")) return true;
                      found = lineStart;
                      return false;
                  });
    if (found == std::string::npos) return;
    // Erases from the line's start through its CRLF, so the buffer shrinks by that many bytes and
    // a headerEnd taken earlier now points past the header's end. Only the first Expect line is
    // removed.
    bytes.erase(found, bytes.find("\r\n", found) + 2 - found);
}

}  // namespace server
