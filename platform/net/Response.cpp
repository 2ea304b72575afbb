#include "net/Response.h"

#include <algorithm>
#include <cctype>

namespace net {

std::string headerValue(const Headers& headers, std::string_view name) {
    auto sameName = [name](const std::pair<std::string, std::string>& header) {
        return std::equal(
            header.first.begin(), header.first.end(), name.begin(), name.end(),
            [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
    };
    auto it = std::find_if(headers.begin(), headers.end(), sameName);
    return it == headers.end() ? std::string() : it->second;
}

}  // namespace net
