/*
 * Keeps the map from token to member behind one mutex and makes tokens from OpenSSL random bytes.
 * The two static helpers read the session cookie out of a Cookie header and build the Set-Cookie
 * value that hands a token out. A member may hold several tokens at once, one from each open.
 */
#include "server/core/Sessions.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace server {

std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    // RAND_bytes returns 1 only on success; any other result throws instead of returning a token.
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
        throw std::runtime_error("no random bytes");
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes * 2);
    for (unsigned char byte : buffer) {
        // The high nibble comes first, then the low one: byte 0xA7 gives "a7", so 16 bytes give a
        // 32-character token.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::string Sessions::open(std::int64_t memberId) {
    std::string token = randomHex(16);
    std::lock_guard lock(mutex_);
    // A token already present would have its member overwritten.
    members_[token] = memberId;
    return token;
}

// The std::less<> comparator lets a string_view token be looked up without building a std::string.
std::optional<std::int64_t> Sessions::memberFor(std::string_view token) const {
    std::lock_guard lock(mutex_);
    auto found = members_.find(token);
    if (found == members_.end()) return std::nullopt;
    return found->second;
}

void Sessions::close(std::string_view token) {
    std::lock_guard lock(mutex_);
    auto found = members_.find(token);
    if (found != members_.end()) members_.erase(found);
}

void Sessions::closeAll(std::int64_t memberId) {
    std::lock_guard lock(mutex_);
    std::erase_if(members_, [memberId](const auto& entry) { return entry.second == memberId; });
}

void Sessions::closeEverything() {
    std::lock_guard lock(mutex_);
    members_.clear();
}

std::string Sessions::tokenFromCookieHeader(std::string_view header) {
    std::string_view name = kCookieName;
    // Splits on ';', drops each pair's leading spaces and compares the name exactly and
    // case-sensitively; the first match wins. For "a=1; JSESSIONID=abc" the result is "abc".
    while (!header.empty()) {
        auto end = header.find(';');
        std::string_view pair = header.substr(0, end);
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        auto equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
            return std::string(pair.substr(equals + 1));
        }
    }
    return {};
}

std::string Sessions::setCookieValue(std::string_view token) {
    return std::string(kCookieName) + "=" + std::string(token) + "; Path=/; HttpOnly";
}

}  // namespace server
