#pragma once

#include <string>

namespace crypto {

// The reason of OpenSSL's last error, which describes a failure without quoting
// its input. Clears the thread's error queue so that the failure cannot surface
// later in an unrelated call (a TLS transfer on the same thread).
std::string takeOpenSslError();

}  // namespace crypto
