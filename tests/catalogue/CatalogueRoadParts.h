#pragma once
// What the catalogue's roads look up: screens under a root, and the page
// views the usage analytics wrote.

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Folders.h"
#include "kit/ViewController.h"
#include "support/ScreenRoadTest.h"
#include "sys/Analytics.h"

namespace catalogue_test {

using testing_support::findController;

// Every event written so far, as "begin PAGE" and "end PAGE".
inline std::vector<std::string> pageViews() {
    std::vector<std::string> events;
    std::ifstream file(base::cachesDir() / sys::Analytics::fileName());
    for (std::string line; std::getline(file, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        if (event.is_object()) events.push_back(event.value("event", "") + " " + event.value("page", ""));
    }
    return events;
}

inline bool hasEvent(const std::vector<std::string>& events, const std::string& event) {
    return std::find(events.begin(), events.end(), event) != events.end();
}

}  // namespace catalogue_test
