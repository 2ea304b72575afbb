#pragma once
// Secrets of the program (passwords, tokens) by service and account. They go
// to the session's Secret Service when there is one; otherwise they live in
// memory for the life of the process. Never a plain file, never the log.

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace sys {

class CredentialStore {
  public:
    class Backend {
      public:
        virtual ~Backend() = default;
        virtual bool save(const std::string& service, const std::string& account,
                          const std::string& secret) = 0;
        virtual std::optional<std::string> load(const std::string& service, const std::string& account) = 0;
        virtual bool remove(const std::string& service, const std::string& account) = 0;
    };

    // The Secret Service when the session bus offers one, else memory.
    static CredentialStore& shared();
    explicit CredentialStore(std::unique_ptr<Backend> backend);

    static std::unique_ptr<Backend> memoryBackend();
    // nullptr when there is no session bus or no Secret Service on it.
    static std::unique_ptr<Backend> secretServiceBackend();

    bool save(const std::string& service, const std::string& account, const std::string& secret);
    std::optional<std::string> load(const std::string& service, const std::string& account);
    bool remove(const std::string& service, const std::string& account);

  private:
    std::mutex mutex_;
    std::unique_ptr<Backend> backend_;
};

}  // namespace sys
