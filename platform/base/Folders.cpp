/*
 * Resolves each folder once under a mutex and caches it. A setter replaces the cached path, and
 * setting an empty one makes the next call resolve it again.
 */
#include "base/Folders.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "base/Log.h"

#ifndef TAMVO_DEFAULT_RESOURCES_DIR
#define TAMVO_DEFAULT_RESOURCES_DIR "resources"
#endif

namespace base {
namespace {

std::mutex foldersMutex;
std::filesystem::path documents, caches, resources;

// The variable wins when it is set and non-empty; otherwise HOME plus the fallback is used, or
// /tmp when HOME is missing. For example, with XDG_CACHE_HOME unset and HOME=/h, caches resolve to
// /h/.cache/tamvo-shop.
std::filesystem::path xdg(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value && *value)
        return std::filesystem::path(value) / "tamvo-shop";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / fallback / "tamvo-shop";
}

std::filesystem::path ensured(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // A failure is only logged; the path is returned anyway.
    if (error) log("Cannot create folder {}: {}", dir.string(), error.message());
    return dir;
}

}  // namespace

std::filesystem::path documentsDir() {
    std::lock_guard lock(foldersMutex);
    if (documents.empty()) documents = xdg("XDG_DATA_HOME", ".local/share");
    // The folder is created on every call, not only the first, so one removed meanwhile comes
    // back.
    return ensured(documents);
}

std::filesystem::path cachesDir() {
    std::lock_guard lock(foldersMutex);
    if (caches.empty()) caches = xdg("XDG_CACHE_HOME", ".cache");
    return ensured(caches);
}

std::filesystem::path resourcesDir() {
    std::lock_guard lock(foldersMutex);
    if (resources.empty()) {
        const char* value = std::getenv("TAMVO_RESOURCES");
        resources = value && *value ? std::filesystem::path(value)
                                    : std::filesystem::path(TAMVO_DEFAULT_RESOURCES_DIR);
    }
    // Unlike the other two, this folder is returned without being created.
    return resources;
}

void setDocumentsDir(const std::filesystem::path& dir) {
    std::lock_guard lock(foldersMutex);
    documents = dir;
}

void setCachesDir(const std::filesystem::path& dir) {
    std::lock_guard lock(foldersMutex);
    caches = dir;
}

void setResourcesDir(const std::filesystem::path& dir) {
    std::lock_guard lock(foldersMutex);
    resources = dir;
}

std::filesystem::path safeChild(const std::filesystem::path& dir, const std::string& name) {
    // Rejects an empty name, ".", "..", and any name with a slash, a backslash or a NUL, which
    // also rules out absolute paths. For example, "a.json" gives dir/a.json and "../a.json" gives
    // an empty path.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) {
        return {};
    }
    return dir / name;
}

}  // namespace base
