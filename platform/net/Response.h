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
    Headers headers;
    std::string body;
    std::optional<Error> error;

    // A reply came (whatever its status).
    bool hasReply() const { return !error.has_value(); }
    std::string header(std::string_view name) const { return headerValue(headers, name); }
};

}  // namespace net
