/*
 * Wraps a JSON value in a property-list dictionary tagged with the archiver name and version, and
 * writes it as binary. On reading, it checks those tags before turning "root" back into JSON.
 * Conversion goes through plist::fromJson and plist::toJson, so null members are dropped on the
 * way in.
 */
#include "base/KeyedArchive.h"

#include <nlohmann/json.hpp>

#include "base/AtomicFile.h"
#include "base/Log.h"
#include "base/PropertyList.h"

namespace base {

bool KeyedArchive::archiveRootObject(const nlohmann::json& object, const std::filesystem::path& file) {
    plist::Value root = plist::fromJson(object);
    // A null top-level value converts to none, so there is nothing to store.
    if (root.isNone()) {
        log("Nothing to archive to {}", file.string());
        return false;
    }
    plist::Value archive = plist::Value::dictionary();
    archive.set("$archiver", kArchiverName);
    archive.set("$version", kVersion);
    archive.set("root", std::move(root));
    auto bytes = plist::toBinary(archive);
    return bytes && writeFileAtomically(file, *bytes);
}

std::optional<nlohmann::json> KeyedArchive::unarchiveObject(const std::filesystem::path& file) {
    auto bytes = readWholeFile(file);
    if (!bytes) return std::nullopt;
    auto archive = plist::fromBytes(*bytes);
    // Only versions 1 through kVersion pass. A later version, another archiver name or a missing
    // root is refused.
    bool ours = archive && (*archive)["$archiver"].type() == plist::Value::Type::text &&
                (*archive)["$archiver"].textValue() == kArchiverName &&
                (*archive)["$version"].type() == plist::Value::Type::integer &&
                (*archive)["$version"].intValue() >= 1 && (*archive)["$version"].intValue() <= kVersion &&
                archive->contains("root");
    if (!ours) {
        log("Not a readable archive: {}", file.string());
        return std::nullopt;
    }
    return plist::toJson((*archive)["root"]);
}

}  // namespace base
