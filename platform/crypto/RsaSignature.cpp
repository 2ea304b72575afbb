/*
 * Signs and verifies texts with RSA, SHA-1 and PKCS#1 v1.5 padding through OpenSSL's one-shot
 * digest-sign and digest-verify calls. sign needs a key marked private: it asks OpenSSL for the
 * largest signature size, signs into a buffer of that size and returns base64. verify decodes the
 * base64 signature, sets up the same digest and padding on the public key, and reports a match
 * only when OpenSSL returns 1. The overloads taking key text parse the key on every call and then
 * delegate.
 */
#include "crypto/RsaSignature.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>

#include "base/Log.h"
#include "crypto/Base64.h"
#include "crypto/OpenSslError.h"

namespace crypto {
namespace {

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

DigestContext newContext() {
    return DigestContext(EVP_MD_CTX_new(), EVP_MD_CTX_free);
}

// PKCS#1 v1.5 padding on a sign or verify context (OpenSSL's default, made explicit).
bool usePkcs1Padding(EVP_PKEY_CTX* keyContext) {
    return keyContext && EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PADDING) > 0;
}

}  // namespace

std::optional<std::string> sign(std::string_view text, const RsaKey& privateKey) {
    if (!privateKey.isPrivate()) {
        base::log("RSA signing needs a private key");
        return std::nullopt;
    }
    auto context = newContext();
    EVP_PKEY_CTX* keyContext = nullptr;
    // Called with a null buffer, EVP_DigestSign only stores an upper bound of the signature length
    // in `length`.
    size_t length = 0;
    if (!context ||
        EVP_DigestSignInit(context.get(), &keyContext, EVP_sha1(), nullptr, privateKey.handle()) != 1 ||
        !usePkcs1Padding(keyContext) ||
        EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(text.data()),
                       text.size()) != 1) {
        base::log("RSA signing failed: {}", takeOpenSslError());
        return std::nullopt;
    }
    std::string signature(length, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(text.data()), text.size()) != 1) {
        base::log("RSA signing failed: {}", takeOpenSslError());
        return std::nullopt;
    }
    // The second call replaces `length` with the bytes actually written, which may be fewer than
    // the bound.
    signature.resize(length);
    return base64Encode(signature);
}

std::optional<std::string> sign(std::string_view text, std::string_view privateKeyText) {
    auto key = RsaKey::privateKey(privateKeyText);
    if (!key) return std::nullopt;
    return sign(text, *key);
}

bool verify(std::string_view text, std::string_view base64Signature, const RsaKey& publicKey) {
    auto signature = base64Decode(base64Signature);
    // An empty or blank text decodes to no bytes, which cannot be a signature, so it is refused
    // before OpenSSL is involved.
    if (!signature || signature->empty()) {
        base::log("RSA signature is not base64");
        return false;
    }
    auto context = newContext();
    EVP_PKEY_CTX* keyContext = nullptr;
    if (!context ||
        EVP_DigestVerifyInit(context.get(), &keyContext, EVP_sha1(), nullptr, publicKey.handle()) != 1 ||
        !usePkcs1Padding(keyContext)) {
        base::log("RSA verification could not start: {}", takeOpenSslError());
        return false;
    }
    int result =
        EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature->data()),
                         signature->size(), reinterpret_cast<const unsigned char*>(text.data()), text.size());
    if (result != 1) {
        // 0 is a signature that does not match; below 0 one that is malformed.
        std::string reason = takeOpenSslError();
        base::log("RSA signature does not verify ({})", result == 0 ? "mismatch" : reason);
        return false;
    }
    return true;
}

bool verify(std::string_view text, std::string_view base64Signature, std::string_view publicKeyText) {
    auto key = RsaKey::publicKey(publicKeyText);
    if (!key) return false;
    return verify(text, base64Signature, *key);
}

}  // namespace crypto
