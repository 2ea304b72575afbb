#pragma once
// Small values kept across runs ("MainGuideStarted"), in the property-list
// file "Preferences.plist" of the documents folder. Every change is written
// through at once (atomically), so nothing is lost when the process ends.
// When the documents folder changes (tests point it at a fresh folder), the
// values are read again from the new folder.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "base/PropertyList.h"

namespace base {

class UserDefaults {
  public:
    static constexpr const char* kFileName = "Preferences.plist";

    static UserDefaults& standard();

    // A none value when the key is missing.
    plist::Value object(std::string_view key);
    // Setting a none value removes the key.
    void setObject(std::string_view key, plist::Value value);
    void removeObject(std::string_view key);

    // Tolerant readers: 0, false or empty when missing.
    bool boolValue(std::string_view key);
    std::int64_t integerValue(std::string_view key);
    double doubleValue(std::string_view key);
    std::string stringValue(std::string_view key);

    void setBool(std::string_view key, bool value) { setObject(key, plist::Value(value)); }
    void setInteger(std::string_view key, std::int64_t value) { setObject(key, plist::Value(value)); }
    void setDouble(std::string_view key, double value) { setObject(key, plist::Value(value)); }
    void setString(std::string_view key, std::string_view value) { setObject(key, plist::Value(value)); }

    // Writes what an earlier failed write left unsaved; true when the file is current.
    bool synchronize();
    // Forgets the values in memory; the next access reads the file again.
    void reset();

  private:
    UserDefaults() = default;
    void loadIfNeeded();  // with mutex_ held
    bool save();          // with mutex_ held

    std::mutex mutex_;
    std::filesystem::path loadedFrom_;
    plist::Value values_ = plist::Value::dictionary();
    bool dirty_ = false;
};

}  // namespace base
