#include "crypto/Md5.h"

#include <openssl/evp.h>

#include <array>

#include "base/Log.h"

namespace crypto {

std::string md5Hex(std::string_view text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr) != 1) {
        // Only a broken OpenSSL set-up gets here; an empty text is the clear failure.
        base::log("MD5 digest failed");
        return {};
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 0x0f]);
    }
    return hex;
}

}  // namespace crypto
