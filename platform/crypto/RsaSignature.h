#pragma once
// RSA signatures by PKCS#1 v1.5 with SHA-1 over the UTF-8 bytes of a text,
// carried as standard base64: what the payment service signs its results with
// and expects on the merchant's order strings.

#include <optional>
#include <string>
#include <string_view>

#include "crypto/RsaKey.h"

namespace crypto {

// The base64 signature of `text`, or nullopt (and a log line) when the key
// cannot sign.
std::optional<std::string> sign(std::string_view text, const RsaKey& privateKey);
// Same, with the key given as PEM or bare base64 text.
std::optional<std::string> sign(std::string_view text, std::string_view privateKeyText);

// True only when `base64Signature` is a valid signature of `text` by the key.
// A malformed signature or key is false, with a log line.
bool verify(std::string_view text, std::string_view base64Signature, const RsaKey& publicKey);
bool verify(std::string_view text, std::string_view base64Signature, std::string_view publicKeyText);

}  // namespace crypto
