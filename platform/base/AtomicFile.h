#pragma once
// Whole-file reads and crash-safe writes. A write goes to a temporary file in
// the same folder, is flushed to the disk, then renamed over the target, so a
// reader sees either the old file or the new one, never a half-written one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Creates the folder when missing. False (and logged) when anything fails;
// the previous file is then left as it was and no temporary file remains.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// nullopt when the file is missing or cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace base
