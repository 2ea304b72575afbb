#pragma once
// Fixture of the shop manager's tests: its road tables run logged in, and
// the lists it keeps on the device.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ServiceRoads.h"
#include "services/ReplyFiles.h"
#include "services/TamvoShopCartManager.h"

namespace testing_support {

class ShopCartTest : public RoadTest {
  protected:
    static std::shared_ptr<TamvoShopCartManager> shop() { return TamvoShopCartManager::shopCartManager(); }

    // The names posted by the application, without the windows' own notifications.
    std::vector<std::string> shopNotifications() const {
        std::vector<std::string> names;
        for (const auto& name : postedNames()) {
            if (!name.ends_with("Notification")) names.push_back(name);
        }
        return names;
    }

    // The shop's roads, each run logged in unless it says otherwise.
    void runRoads(const std::vector<ServiceRoad>& roads) { RoadTest::runRoads(roads, Api::shop, true); }

    // One answer to a list the manager keeps on the device, and what follows.
    struct CacheStep {
        std::string name;
        std::string answer;  // a body, or kDrop
        std::vector<std::string> events;
        std::string cachedAfter;  // what `cached` reads afterwards; empty: no file
    };

    // Runs the steps in turn over the same documents folder: `call` fetches the
    // list from GET `action`, `file` is where it is kept and `cached` reads it.
    void runCacheSteps(const std::vector<CacheStep>& steps, const std::string& action,
                       const std::function<void(BlockProbe&)>& call, const std::filesystem::path& file,
                       const std::function<std::string()>& cached) {
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            if (step.answer == kDrop) {
                server().dropConnection("GET", shopPath(action));
            } else {
                replyShop("GET", action, step.answer);
            }
            BlockProbe probe;
            call(probe);
            probe.issued();
            ASSERT_TRUE(runUntil([&] { return probe.settled(); }));
            EXPECT_EQ(probe.events, step.events);
            // The reply is written off the main thread; the next step finds it written.
            ReplyFiles::waitForWrites();
            if (step.cachedAfter.empty()) {
                EXPECT_FALSE(std::filesystem::exists(file));
            } else {
                EXPECT_EQ(cached(), step.cachedAfter);
            }
        }
    }
};

}  // namespace testing_support
