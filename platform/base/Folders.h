#pragma once
// Where the program keeps its files. Documents: $XDG_DATA_HOME/tamvo-shop;
// caches: $XDG_CACHE_HOME/tamvo-shop; resources: the repository's
// resources/ folder (or $TAMVO_RESOURCES). Each can be pointed elsewhere
// (tests use a fresh temporary folder). Folders are created on first use.

#include <filesystem>

namespace base {

std::filesystem::path documentsDir();
std::filesystem::path cachesDir();
std::filesystem::path resourcesDir();

void setDocumentsDir(const std::filesystem::path& dir);
void setCachesDir(const std::filesystem::path& dir);
void setResourcesDir(const std::filesystem::path& dir);

// Path of `name` inside `dir`, or empty when `name` would leave it
// (absolute, "..", a separator): for file names that come from outside.
std::filesystem::path safeChild(const std::filesystem::path& dir, const std::string& name);

}  // namespace base
