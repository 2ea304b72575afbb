#pragma once
// One diagnostic call for the whole program: free format, no levels, to
// standard error. Never pass a password, key or token to it.

#include <fmt/format.h>

#include <string_view>

namespace base {

void logLine(std::string_view line);

template <class... Args>
void log(fmt::format_string<Args...> format, Args&&... args) {
    logLine(fmt::format(format, std::forward<Args>(args)...));
}

// Tests capture what was logged (for "never logged" checks); nullptr restores stderr.
using LogSink = void (*)(std::string_view line, void* context);
void setLogSink(LogSink sink, void* context);

}  // namespace base
