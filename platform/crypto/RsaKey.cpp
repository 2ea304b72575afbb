/*
 * Reads RSA keys from text for signing and verification. load trims the text and treats it as PEM
 * when it contains a BEGIN marker, otherwise as base64 of DER. It hands the bytes to an OpenSSL
 * decoder limited to RSA and to the wanted selection, and rejects anything that is not RSA; each
 * failure logs one line and yields null. privateKey adds a pairwise check of the private and
 * public parts before wrapping the key, while publicKey wraps it directly. The EVP_PKEY is shared
 * and freed with EVP_PKEY_free.
 */
#include "crypto/RsaKey.h"

#include <openssl/decoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <string>

#include "base/Log.h"
#include "crypto/Base64.h"
#include "crypto/OpenSslError.h"

namespace crypto {
namespace {

std::string_view trimmed(std::string_view text) {
    const char* blanks = " \t\r\n\f\v";
    size_t first = text.find_first_not_of(blanks);
    // A text of nothing but white space becomes an empty view, which load reports as an empty key.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Decodes PEM or DER, letting OpenSSL try every structure it knows for an RSA
// key of the wanted kind (PKCS#8 and PKCS#1 for private keys).
std::shared_ptr<evp_pkey_st> decode(std::string_view data, const char* format, int selection) {
    EVP_PKEY* key = nullptr;
    OSSL_DECODER_CTX* context =
        OSSL_DECODER_CTX_new_for_pkey(&key, format, nullptr, "RSA", selection, nullptr, nullptr);
    // The decoder stores the decoded key into `key`; the context is freed before the result is
    // examined, whether decoding worked or not.
    if (!context) return nullptr;
    // No passphrase: an encrypted key fails here instead of prompting on a terminal.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    size_t length = data.size();
    bool decoded = OSSL_DECODER_from_data(context, &bytes, &length) == 1;
    OSSL_DECODER_CTX_free(context);
    if (!decoded || !key) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return std::shared_ptr<evp_pkey_st>(key, EVP_PKEY_free);
}

// `kind` and `forms` only name what was expected in log lines.
std::shared_ptr<evp_pkey_st> load(std::string_view text, int selection, const char* kind, const char* forms) {
    std::string_view body = trimmed(text);
    if (body.empty()) {
        base::log("RSA {} key is empty", kind);
        return nullptr;
    }
    std::shared_ptr<evp_pkey_st> key;
    // The marker may appear anywhere in the trimmed text; without it the whole body must be valid
    // base64, white space allowed.
    if (body.find("-----BEGIN ") != std::string_view::npos) {
        key = decode(body, "PEM", selection);
    } else if (auto der = base64Decode(body)) {
        key = decode(*der, "DER", selection);
    } else {
        base::log("RSA {} key is neither PEM nor base64", kind);
        return nullptr;
    }
    if (!key) {
        base::log("RSA {} key could not be read as {} ({})", kind, forms, takeOpenSslError());
        return nullptr;
    }
    if (!EVP_PKEY_is_a(key.get(), "RSA")) {
        base::log("RSA {} key holds another kind of key", kind);
        return nullptr;
    }
    // Drops any errors still queued after a successful load, so they cannot surface in a later
    // unrelated call.
    ERR_clear_error();
    return key;
}

}  // namespace

std::optional<RsaKey> RsaKey::privateKey(std::string_view text) {
    auto key = load(text, EVP_PKEY_KEYPAIR, "private", "an unencrypted PKCS#8 or PKCS#1 key");
    if (!key) return std::nullopt;
    // A context that cannot be created counts as a failed check, like a key whose parts disagree.
    EVP_PKEY_CTX* check = EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr);
    bool consistent = check && EVP_PKEY_pairwise_check(check) == 1;
    EVP_PKEY_CTX_free(check);
    if (!consistent) {
        base::log("RSA private key failed its consistency check: {}", takeOpenSslError());
        return std::nullopt;
    }
    return RsaKey(std::move(key), true);
}

std::optional<RsaKey> RsaKey::publicKey(std::string_view text) {
    auto key = load(text, EVP_PKEY_PUBLIC_KEY, "public", "a SubjectPublicKeyInfo or PKCS#1 key");
    if (!key) return std::nullopt;
    return RsaKey(std::move(key), false);
}

int RsaKey::bits() const {
    return EVP_PKEY_get_bits(key_.get());
}

}  // namespace crypto
