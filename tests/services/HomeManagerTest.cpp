// The home manager against the fake server: each road (what the server
// received, which blocks ran, what the HUD shows), and the home feed's cache
// across restarts.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ServiceRoads.h"
#include "base/Folders.h"
#include "base/PropertyList.h"
#include "services/ReplyFiles.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoNotiCenter.h"
#include "support/ServicesTest.h"

namespace home_manager_test {

using namespace testing_support;

namespace {

std::shared_ptr<TamvoHomeManager> home() {
    return TamvoHomeManager::shareManager();
}

class HomeManagerTest : public RoadTest {
  protected:
    // The feed cache file under the caches folder, which a fresh manager reads.
    static std::filesystem::path homeData() {
        return base::cachesDir() / TamvoHomeManager::kHomeDataFileName;
    }
};

TEST_F(HomeManagerTest, EveryRoad) {
    // These pairs are what the server must receive; paramsOf turns them into the call's
    // parameters, so both sides hold the same values.
    const TextPairs kToken{{"driverToKen", "0a1b2c3d"}, {"terminalType", "ios"}};
    const TextPairs kActivity{{"activityId", "4"}, {"page.pageSize", "10"}, {"page.pageNumber", "1"}};
    const net::Params kActivityParams = paramsOf(kActivity);
    // Captures by reference; the roads run before this test body ends.
    auto token = [&](BlockProbe& p) { home()->submitDeviceToken(paramsOf(kToken), p.finish(), p.error()); };
    auto activity = [&](BlockProbe& p) {
        home()->getHDGoodsListWithActivityPara(kActivityParams, p.finish(), p.error());
    };
    auto promotion = [&](BlockProbe& p) {
        home()->getCXGoodsListWithActivityPara(kActivityParams, p.finish(), p.error());
    };
    auto signIn = [](BlockProbe& p) { home()->getSignEveryDayInfo(p.finish(), p.error()); };
    auto feed = [](BlockProbe& p) { home()->getHomeFocusInfoFinish(p.finish(), p.error()); };
    const std::string kGoods = R"({"ResultStatus":200,"goodsList":[{"goodsId":"7"}]})";

    // Both goods calls post to the same action. A sign-in answered 400 reaches Finish, and a
    // dropped sign-in fails with no HUD. A message in the answer replaces "#status" in the HUD.
    const std::vector<ServiceRoad> roads{
        {"token",
         "GET",
         "remote_notification!save.action",
         kToken,
         token,
         status(200),
         {"finish " + status(200)}},
        {"token refused at start-up",
         "GET",
         "remote_notification!save.action",
         kToken,
         token,
         status(500),
         {"error(-,-)"},
         {.hud = "#500"}},
        {"token no answer",
         "GET",
         "remote_notification!save.action",
         kToken,
         token,
         kDrop,
         {"error(request,error)"},
         {.hud = kTransportText}},
        {"activity goods",
         "POST",
         "mobie_manager!twoList.action",
         kActivity,
         activity,
         kGoods,
         {"finish " + kGoods}},
        {"promotion goods",
         "POST",
         "mobie_manager!twoList.action",
         kActivity,
         promotion,
         kGoods,
         {"finish " + kGoods}},
        {"promotion goods 999",
         "POST",
         "mobie_manager!twoList.action",
         kActivity,
         promotion,
         status(999),
         {"error(-,-)"},
         {.hud = "#999"}},
        {"promotion not JSON",
         "POST",
         "mobie_manager!twoList.action",
         kActivity,
         promotion,
         "<html>",
         {"error(-,-)"}},
        // The sign-in: 400 (already signed in today) reaches Finish without a message.
        {"sign-in", "GET", "registr.action", {}, signIn, status(200), {"finish " + status(200)}},
        {"sign-in again today", "GET", "registr.action", {}, signIn, status(400), {"finish " + status(400)}},
        {"sign-in logged out",
         "GET",
         "registr.action",
         {},
         signIn,
         status(401),
         {"error(-,-)"},
         {.hud = "#401"}},
        // The tap that asked tells what got no answer.
        {"sign-in no answer", "GET", "registr.action", {}, signIn, kDrop, {"error(request,error)"}},
        {"sign-in refused in words",
         "GET",
         "registr.action",
         {},
         signIn,
         R"({"ResultStatus":503,"message":"签到活动暂停"})",
         {"error(-,-)"},
         {.hud = "签到活动暂停"}},
        {"feed 999",
         "GET",
         "mobie_manager!list.action",
         {},
         feed,
         status(999),
         {"error(-,-)"},
         {.hud = "#999"}},
    };
    // Runs every road against the shop API.
    runRoads(roads, Api::shop, false);
}

// Each step on a fresh manager over the same caches folder: only a good feed
// is stored, and a failed request gets it after the error has shown.
TEST_F(HomeManagerTest, HomeFeedCacheAnswersFailedRequestsAcrossRestarts) {
    const std::string kFeed =
        R"({"ResultStatus":200,"activityList":[{"activityId":"3","imgPath":"b/1.png","type":"activity"}],)"
        R"("focusList":[{"goodsId":"7","imgPath":"f/7.png"}]})";
    const std::string kOtherFeed = R"({"ResultStatus":200,"activityList":[],"focusList":[]})";
    struct Step {
        std::string name;
        std::string answer;
        std::vector<std::string> events;
        std::string hudError;
        std::string stored;  // the feed in "homedata" afterwards, empty for none
    };
    // Traced in order: no network stores nothing. The good feed is stored, and the 999 and
    // non-JSON answers keep it. The dropped request reports the error, then Finish with the stored
    // feed. The newer feed replaces it.
    const std::vector<Step> steps{
        {"first start without network", kDrop, {"error(request,error)"}, kTransportText, ""},
        {"a good feed", kFeed, {"finish " + kFeed}, "", kFeed},
        {"a refused feed",
         R"({"ResultStatus":999,"activityList":[],"focusList":[]})",
         {"error(-,-)"},
         "#999",
         kFeed},
        {"not JSON", "<html>", {"error(-,-)"}, "", kFeed},
        {"no answer: the stored feed after the error",
         kDrop,
         {"error(request,error)", "finish " + kFeed},
         kTransportText,
         kFeed},
        {"a newer feed", kOtherFeed, {"finish " + kOtherFeed}, "", kOtherFeed},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // A fresh manager for each step acts as a restart, so any feed it returns must come from
        // the file.
        TamvoHomeManager::resetForTesting();
        ProgressHUD::resetForTesting();
        server().clearLog();
        answer("GET", "mobie_manager!list.action", step.answer);

        auto probe = run([](BlockProbe& p) { home()->getHomeFocusInfoFinish(p.finish(), p.error()); });

        EXPECT_EQ(probe.events, step.events);
        expectHud(step.hudError, probe.errorText);
        // The feed request is sent with no query pairs at all.
        EXPECT_EQ(server().requests("GET", shopPath("mobie_manager!list.action")).at(0).query, TextPairs{});
        // The feed is written off the main thread; a restart finds it written.
        ReplyFiles::waitForWrites();
        // A missing or unreadable file gives no value, which compares as the empty "stored" of
        // steps with no feed.
        auto stored = base::plist::readFile(homeData());
        // nlohmann::json keeps object keys in sorted order by default and dump() writes compact
        // text. So the expected feeds are written compact, with keys already sorted.
        EXPECT_EQ(stored ? base::plist::toJson(*stored).dump() : "", step.stored);
    }

    // A damaged cache after a failure: only the error.
    std::ofstream(homeData()) << "damaged";
    TamvoHomeManager::resetForTesting();
    answer("GET", "mobie_manager!list.action", kDrop);
    auto probe = run([](BlockProbe& p) { home()->getHomeFocusInfoFinish(p.finish(), p.error()); });
    // With an unreadable cache, a dropped request ends in the error alone, with no Finish after
    // it.
    EXPECT_EQ(probe.events, std::vector<std::string>{"error(request,error)"});
}

// Each home operation, whatever answer it gets, ends in exactly one block.
TEST_F(HomeManagerTest, EveryOperationEndsInOneBlockWhateverTheAnswer) {
    expectEveryAnswerEndsInOneBlock(
        {
            {"token", "GET", "remote_notification!save.action",
             [](BlockProbe& p) { home()->submitDeviceToken({}, p.finish(), p.error()); }},
            {"feed", "GET", "mobie_manager!list.action",
             [](BlockProbe& p) { home()->getHomeFocusInfoFinish(p.finish(), p.error()); }},
            {"activity goods", "POST", "mobie_manager!twoList.action",
             [](BlockProbe& p) { home()->getHDGoodsListWithActivityPara({}, p.finish(), p.error()); }},
            {"promotion goods", "POST", "mobie_manager!twoList.action",
             [](BlockProbe& p) { home()->getCXGoodsListWithActivityPara({}, p.finish(), p.error()); }},
            {"sign-in", "GET", "registr.action",
             [](BlockProbe& p) { home()->getSignEveryDayInfo(p.finish(), p.error()); }},
        },
        Api::shop, false);
}

}  // namespace

}  // namespace home_manager_test
