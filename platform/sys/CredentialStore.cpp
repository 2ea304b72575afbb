#include "sys/CredentialStore.h"

#include <libsecret/secret.h>

#include <cstdlib>

#include "base/Log.h"

namespace sys {

namespace {

class MemoryBackend : public CredentialStore::Backend {
  public:
    bool save(const std::string& service, const std::string& account, const std::string& secret) override {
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
    if (!error) return true;
    base::log("credential store: {} failed: {}", what, error->message);
    g_error_free(error);
    return false;
}

class SecretServiceBackend : public CredentialStore::Backend {
  public:
    bool save(const std::string& service, const std::string& account, const std::string& secret) override {
        GError* error = nullptr;
        const std::string label = "Tamvo " + service;
        secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), secret.c_str(),
                                   nullptr, &error, "service", service.c_str(), "account", account.c_str(),
                                   nullptr);
        return succeeded(error, "save");
    }
    std::optional<std::string> load(const std::string& service, const std::string& account) override {
        GError* error = nullptr;
        gchar* secret = secret_password_lookup_sync(schema(), nullptr, &error, "service", service.c_str(),
                                                    "account", account.c_str(), nullptr);
        if (!succeeded(error, "load") || !secret) return std::nullopt;
        std::string value(secret);
        secret_password_free(secret);
        return value;
    }
    bool remove(const std::string& service, const std::string& account) override {
        GError* error = nullptr;
        const bool removed = secret_password_clear_sync(schema(), nullptr, &error, "service", service.c_str(),
                                                        "account", account.c_str(), nullptr);
        return succeeded(error, "remove") && removed;
    }
};

}  // namespace

std::unique_ptr<CredentialStore::Backend> CredentialStore::memoryBackend() {
    return std::make_unique<MemoryBackend>();
}

std::unique_ptr<CredentialStore::Backend> CredentialStore::secretServiceBackend() {
    // Without a session bus libsecret would try to start one; a headless run has none.
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) return nullptr;
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!succeeded(error, "connecting to the Secret Service") || !service) return nullptr;
    g_object_unref(service);
    return std::make_unique<SecretServiceBackend>();
}

CredentialStore& CredentialStore::shared() {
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
