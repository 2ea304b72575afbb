#pragma once
// Keyed archives of reply dictionaries, the cache files written when a
// request succeeds and read back when it fails.
//
// File format (version 1): a binary property list whose root is a dictionary
//   "$archiver"  text     "TamvoKeyedArchive"
//   "$version"   integer  1
//   "root"       the archived JSON value: objects as dictionaries, arrays as
//                arrays, text, integers, reals and booleans as themselves;
//                null members and items are left out.
// A reader refuses a file with another "$archiver" or a newer "$version".

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>

namespace base {

class KeyedArchive {
  public:
    static constexpr const char* kArchiverName = "TamvoKeyedArchive";
    static constexpr int kVersion = 1;

    // Written atomically; false (and logged) when the object is null or the file cannot be written.
    static bool archiveRootObject(const nlohmann::json& object, const std::filesystem::path& file);
    // nullopt when the file is missing, corrupt or not an archive of ours.
    static std::optional<nlohmann::json> unarchiveObject(const std::filesystem::path& file);
};

}  // namespace base
