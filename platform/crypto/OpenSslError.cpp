/*
 * Reads the reason text of OpenSSL's latest queued error, falling back to a fixed phrase, then
 * empties the queue.
 */
#include "crypto/OpenSslError.h"

#include <openssl/err.h>

namespace crypto {

std::string takeOpenSslError() {
    unsigned long code = ERR_peek_last_error();
    const char* reason = code != 0 ? ERR_reason_error_string(code) : nullptr;
    std::string text = reason ? reason : "unknown reason";
    ERR_clear_error();
    return text;
}

}  // namespace crypto
