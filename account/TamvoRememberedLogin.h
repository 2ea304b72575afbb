#pragma once
// The last login that succeeded with a password on this device, which only
// prefills the login form: the account in login.plist (documents folder),
// the password in the credential store under that account, never in the
// file. A file an earlier version wrote with the password in it is moved
// once: the password into the store, the file rewritten without it.

#include <filesystem>
#include <string>

namespace sys {
class CredentialStore;
}

class TamvoRememberedLogin {
  public:
    static constexpr const char* kFileName = "login.plist";
    static constexpr const char* kAccountKey = "member.username";
    static constexpr const char* kLegacyPasswordKey = "member.password";
    static constexpr const char* kCredentialService = "tamvo-shop.login";
    // Posted by replace() with "account" and "password": a login form that
    // shows takes them in place of its own, also when the store kept none.
    static constexpr const char* kReplacedNotification = "rememberedLoginReplaced";

    struct Login {
        std::string account;
        std::string password;  // empty when the store holds none
    };

    explicit TamvoRememberedLogin(sys::CredentialStore& store);
    // Over the program's credential store.
    TamvoRememberedLogin();

    // The remembered login; an empty account when there is none.
    Login load();
    // Replaces the remembered login. False when the file could not be written.
    bool save(const std::string& account, const std::string& password);
    // A password the server took for `account` on this device (registration,
    // retrieval, the change screen): saved and posted, so no form goes on
    // offering the password that no longer works.
    bool replace(const std::string& account, const std::string& password);

    static std::filesystem::path filePath();

  private:
    sys::CredentialStore& store_;
};
