/*
 * Appends one JSON line per page event to a file in the caches folder, but only after start() has
 * set a key.
 */
#include "sys/Analytics.h"

#include <fstream>

#include "base/Folders.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/RunLoop.h"

namespace sys {

Analytics& Analytics::shared() {
    static Analytics analytics;
    return analytics;
}

void Analytics::beginPage(std::string_view page) {
    append("begin", page);
}

void Analytics::endPage(std::string_view page) {
    append("end", page);
}

void Analytics::append(std::string_view event, std::string_view page) {
    // The log names the failed check, and not being started is reported ahead of an empty page
    // name.
    if (!isStarted() || page.empty()) {
        base::log("analytics: page event dropped ({})", isStarted() ? "no page name" : "not started");
        return;
    }
    const base::json::Json line = {
        {"event", event},
        {"page", page},
        {"time", base::RunLoop::main().now()},
        {"version", version_},
    };
    std::ofstream file(base::cachesDir() / fileName(), std::ios::app);
    file << line.dump() << '\n';
    // The stream state covers both a failed open and a failed write.
    if (!file) base::log("analytics: cannot append to {}", fileName());
}

void Analytics::reset() {
    // Clearing the key makes isStarted() false until start() is called again.
    version_.clear();
    appKey_.clear();
}

}  // namespace sys
