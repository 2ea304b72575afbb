#pragma once
// Named text settings of the server, given on the command line
// ("--setting key=value") or by tests; each reader passes its default.

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

class Settings {
  public:
    void set(std::string key, std::string value);
    std::string value(std::string_view key, std::string_view fallback = {}) const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace server
