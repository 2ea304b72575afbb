/*
 * Maps resource names to existing regular files under resourcesDir() and reads their bytes. Each
 * lookup goes through the one-argument resourcePath, which checks the name before touching the
 * disk.
 */
#include "base/Resources.h"

#include "base/AtomicFile.h"
#include "base/Folders.h"

namespace base {
namespace {

bool isSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    for (const auto& part : std::filesystem::path(name)) {
        // Each part is checked, so "images/../x" fails, and so does a trailing slash, as in
        // "images/", whose last part is empty.
        if (part == ".." || part == "." || part.empty()) return false;
    }
    return true;
}

}  // namespace

std::optional<std::filesystem::path> resourcePath(std::string_view name) {
    if (!isSafeRelativeName(name)) return std::nullopt;
    std::filesystem::path path = resourcesDir() / std::filesystem::path(name);
    std::error_code error;
    // The error_code form does not throw, so an unreadable folder reads as missing.
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> resourcePath(std::string_view name, std::string_view type) {
    // An empty type uses the name as it is, with no trailing dot.
    if (type.empty()) return resourcePath(name);
    std::string fullName(name);
    fullName.push_back('.');
    fullName.append(type);
    return resourcePath(fullName);
}

std::optional<std::string> resourceBytes(std::string_view name) {
    auto path = resourcePath(name);
    return path ? readWholeFile(*path) : std::nullopt;
}

}  // namespace base
