/*
 * Every line passes through one mutex, so writes from different threads do not interleave. A sink
 * set by setLogSink receives lines instead of standard error.
 */
#include "base/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace base {
namespace {
std::mutex logMutex;
LogSink currentSink = nullptr;
void* currentContext = nullptr;
}  // namespace

void logLine(std::string_view line) {
    std::lock_guard lock(logMutex);
    if (currentSink) {
        currentSink(line, currentContext);
        return;
    }
    std::string text(line);
    text.push_back('\n');
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void setLogSink(LogSink sink, void* context) {
    std::lock_guard lock(logMutex);
    currentSink = sink;
    currentContext = context;
}

}  // namespace base
