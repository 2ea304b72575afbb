/*
 * Keeps secrets by service and account behind one backend. On first use, shared picks the Secret
 * Service, through a libsecret loaded only then, when the session bus and the service answer;
 * otherwise it picks an in-process map. Each Secret Service call builds a service/account
 * attribute table and calls libsecret synchronously, and failures are logged by what failed and
 * become false or nullopt. Every public call holds the store's mutex, so a backend is never
 * entered by two threads at once.
 */
#include "sys/CredentialStore.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <optional>

#include "base/LoadedLibrary.h"
#include "base/Log.h"

namespace sys {

namespace {

// libsecret, mapped the first time a session offers a Secret Service: a run
// without one (headless, the tests, a timed start) never loads it, nor the
// crypto libraries it brings.
struct SecretLibrary {
    decltype(&secret_service_get_sync) serviceGetSync;
    decltype(&secret_password_storev_sync) storeSync;
    decltype(&secret_password_lookupv_sync) lookupSync;
    decltype(&secret_password_clearv_sync) clearSync;
    decltype(&secret_password_free) passwordFree;

    // The function-local static makes the load happen once, even with several threads. A failed
    // load is remembered too, so a missing library is neither retried nor logged again.
    static const SecretLibrary* load() {
        static const std::optional<SecretLibrary> library = open();
        return library ? &*library : nullptr;
    }

  private:
    static constexpr const char* kFile = "libsecret-1.so.0";

    static std::optional<SecretLibrary> open() {
        const base::LoadedLibrary library(kFile);
        if (!library.isOpen()) {
            base::log("credential store: libsecret is not installed ({})", library.error());
            return std::nullopt;
        }
        // Binds one symbol into its pointer and logs a name that is absent. The && chain below
        // stops at the first missing symbol, and any missing symbol means no library at all.
        const auto bind = [&](const char* name, auto& call) {
            if (!library.bind(name, call)) base::log("credential store: {} has no {}", kFile, name);
            return call != nullptr;
        };
        // Value-initialised, so every pointer starts null until it is bound.
        SecretLibrary calls{};
        const bool bound = bind("secret_service_get_sync", calls.serviceGetSync) &&
                           bind("secret_password_storev_sync", calls.storeSync) &&
                           bind("secret_password_lookupv_sync", calls.lookupSync) &&
                           bind("secret_password_clearv_sync", calls.clearSync) &&
                           bind("secret_password_free", calls.passwordFree);
        if (!bound) return std::nullopt;
        return calls;
    }
};

// The attributes that name one secret: its service and account.
class SecretAttributes {
  public:
    // The table borrows the characters of the two strings and copies nothing, so `service` and
    // `account` must outlive this object; in the backends they are the function's own parameters.
    SecretAttributes(const std::string& service, const std::string& account)
        : table_(g_hash_table_new(g_str_hash, g_str_equal)) {
        g_hash_table_insert(table_, const_cast<char*>("service"), const_cast<char*>(service.c_str()));
        g_hash_table_insert(table_, const_cast<char*>("account"), const_cast<char*>(account.c_str()));
    }
    ~SecretAttributes() { g_hash_table_unref(table_); }
    // No copies: two owners would unref the one table twice.
    SecretAttributes(const SecretAttributes&) = delete;
    SecretAttributes& operator=(const SecretAttributes&) = delete;
    GHashTable* table() const { return table_; }

  private:
    GHashTable* table_;
};

class MemoryBackend : public CredentialStore::Backend {
  public:
    bool save(const std::string& service, const std::string& account, const std::string& secret) override {
        // Saving again under the same service and account overwrites the secret; remove reports
        // false when nothing was stored.
        secrets_[{service, account}] = secret;
        return true;
    }
    std::optional<std::string> load(const std::string& service, const std::string& account) override {
        const auto found = secrets_.find({service, account});
        if (found == secrets_.end()) return std::nullopt;
        return found->second;
    }
    bool remove(const std::string& service, const std::string& account) override {
        return secrets_.erase({service, account}) > 0;
    }

  private:
    std::map<std::pair<std::string, std::string>, std::string> secrets_;
};

const SecretSchema* schema() {
    static const SecretSchema kSchema = {
        "com.tamvo.shop.Credential",
        SECRET_SCHEMA_NONE,
        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
         {nullptr, {}}},
    };
    return &kSchema;
}

// Logs what failed, never the secret.
bool succeeded(GError* error, const char* what) {
    // Takes ownership of `error` and frees it, so the caller must not touch it afterwards.
    if (!error) return true;
    base::log("credential store: {} failed: {}", what, error->message);
    g_error_free(error);
    return false;
}

class SecretServiceBackend : public CredentialStore::Backend {
  public:
    explicit SecretServiceBackend(const SecretLibrary& secret) : secret_(secret) {}

    bool save(const std::string& service, const std::string& account, const std::string& secret) override {
        GError* error = nullptr;
        const std::string label = "Tamvo " + service;
        const SecretAttributes attributes(service, account);
        secret_.storeSync(schema(), attributes.table(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                          secret.c_str(), nullptr, &error);
        return succeeded(error, "save");
    }
    std::optional<std::string> load(const std::string& service, const std::string& account) override {
        GError* error = nullptr;
        const SecretAttributes attributes(service, account);
        gchar* secret = secret_.lookupSync(schema(), attributes.table(), nullptr, &error);
        // When nothing is stored, the lookup gives a null result without an error, which also
        // yields nullopt. The secret is copied out before libsecret's own free releases its
        // buffer.
        if (!succeeded(error, "load") || !secret) return std::nullopt;
        std::string value(secret);
        secret_.passwordFree(secret);
        return value;
    }
    bool remove(const std::string& service, const std::string& account) override {
        GError* error = nullptr;
        const SecretAttributes attributes(service, account);
        // False both when clearing failed and when no item matched.
        const bool removed = secret_.clearSync(schema(), attributes.table(), nullptr, &error);
        return succeeded(error, "remove") && removed;
    }

  private:
    const SecretLibrary& secret_;
};

}  // namespace

std::unique_ptr<CredentialStore::Backend> CredentialStore::memoryBackend() {
    return std::make_unique<MemoryBackend>();
}

std::unique_ptr<CredentialStore::Backend> CredentialStore::secretServiceBackend() {
    // Without a session bus libsecret would try to start one; a headless run has none.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return nullptr;
    const SecretLibrary* secret = SecretLibrary::load();
    if (!secret) return nullptr;
    GError* error = nullptr;
    // Connecting once only proves that a Secret Service answers. The service object is released at
    // once, and the backend keeps nothing of it.
    SecretService* service = secret->serviceGetSync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!succeeded(error, "connecting to the Secret Service") || !service) return nullptr;
    g_object_unref(service);
    return std::make_unique<SecretServiceBackend>(*secret);
}

CredentialStore& CredentialStore::shared() {
    // The lambda is called at once and runs only at the first shared call, so the backend is fixed
    // for the whole run.
    static CredentialStore store([] {
        auto backend = secretServiceBackend();
        if (backend) return backend;
        base::log("credential store: no Secret Service in this session, secrets are kept for this run only");
        return memoryBackend();
    }());
    return store;
}

CredentialStore::CredentialStore(std::unique_ptr<Backend> backend) : backend_(std::move(backend)) {}

bool CredentialStore::save(const std::string& service, const std::string& account,
                           const std::string& secret) {
    // The mutex serialises every backend call; the memory backend's map has no lock of its own.
    std::lock_guard lock(mutex_);
    return backend_->save(service, account, secret);
}

std::optional<std::string> CredentialStore::load(const std::string& service, const std::string& account) {
    std::lock_guard lock(mutex_);
    return backend_->load(service, account);
}

bool CredentialStore::remove(const std::string& service, const std::string& account) {
    std::lock_guard lock(mutex_);
    return backend_->remove(service, account);
}

}  // namespace sys
