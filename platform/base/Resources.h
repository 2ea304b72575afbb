#pragma once
// The program's own resource files, by name, under resourcesDir():
// "errorcode.plist", "systemConfig.plist", "images/x.png".

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Path of an existing resource file; nullopt when missing or when the name
// would leave the resources folder (absolute, "..").
std::optional<std::filesystem::path> resourcePath(std::string_view name);
// The platform's name-and-type form: resourcePath("errorcode", "plist").
std::optional<std::filesystem::path> resourcePath(std::string_view name, std::string_view type);
std::optional<std::string> resourceBytes(std::string_view name);

}  // namespace base
