#pragma once
// An RSA key read from text: PEM ("BEGIN RSA PRIVATE KEY", "BEGIN PRIVATE KEY",
// "BEGIN PUBLIC KEY", "BEGIN RSA PUBLIC KEY") or the bare base64 body of the
// DER, as settings hold keys. A key that cannot be read gives nullopt and one
// log line that names the problem, never the key.

#include <memory>
#include <optional>
#include <string_view>

struct evp_pkey_st;

namespace crypto {

class RsaKey {
  public:
    // A private key, PKCS#8 or PKCS#1, unencrypted; its private and public
    // parts must agree.
    static std::optional<RsaKey> privateKey(std::string_view text);
    // A public key, SubjectPublicKeyInfo or PKCS#1.
    static std::optional<RsaKey> publicKey(std::string_view text);

    bool isPrivate() const { return isPrivate_; }
    int bits() const;

    evp_pkey_st* handle() const { return key_.get(); }

  private:
    RsaKey(std::shared_ptr<evp_pkey_st> key, bool isPrivate) : key_(std::move(key)), isPrivate_(isPrivate) {}

    std::shared_ptr<evp_pkey_st> key_;
    bool isPrivate_ = false;
};

}  // namespace crypto
