#pragma once
// What a request ends with: the HTTP status, headers and raw body of a reply,
// or a transport error when no reply came.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/Error.h"

namespace net {

// In the order sent or received; names compare without case.
using Headers = std::vector<std::pair<std::string, std::string>>;

// The value of the first header named `name` (any case), or empty.
std::string headerValue(const Headers& headers, std::string_view name);

struct Response {
    long statusCode = 0;
    // The reply's header lines as they came ("Name: value" and a line end
    // each; along a redirect, the last reply's), split only when read: most
    // callers read none.
    std::string headerLines;
    std::string body;
    std::optional<Error> error;

    // A reply came (whatever its status).
    bool hasReply() const { return !error.has_value(); }
    // In the order received.
    Headers headers() const;
    // The value of the first header named `name` (any case), or empty.
    std::string header(std::string_view name) const;
};

}  // namespace net
