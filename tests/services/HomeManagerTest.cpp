// The home manager against the fake server: each road (what the server
// received, which blocks ran, what the HUD shows), and the home feed's cache
// across restarts.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BlockTest.h"
#include "base/Folders.h"
#include "base/PropertyList.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoNotiCenter.h"
#include "support/ServicesTest.h"

using namespace testing_support;

namespace {

std::shared_ptr<TamvoHomeManager> home() {
    return TamvoHomeManager::shareManager();
}

constexpr const char* kTransportText = "<error>";

class HomeManagerTest : public BlockTest {
  protected:
    void expectHud(const std::string& expected, const std::string& transportText) {
        auto shown = hud();
        if (expected.empty()) {
            EXPECT_EQ(shown.kind, ProgressHUD::Kind::hidden) << shown.text;
        } else if (expected == kTransportText) {
            EXPECT_EQ(shown.kind, ProgressHUD::Kind::error);
            EXPECT_EQ(shown.text, transportText);
            EXPECT_FALSE(shown.text.empty());
        } else {
            EXPECT_EQ(shown.kind, ProgressHUD::Kind::error);
            auto text = TamvoNotiCenter::shareCenter()->messageForStatusCode(std::stoi(expected.substr(1)));
            ASSERT_TRUE(text.has_value());
            EXPECT_EQ(shown.text, *text);
        }
    }

    static std::filesystem::path homeData() {
        return base::cachesDir() / TamvoHomeManager::kHomeDataFileName;
    }
};

TEST_F(HomeManagerTest, EveryRoad) {
    struct Road {
        std::string name;
        std::string method;
        std::string action;
        TextPairs params;
        std::function<void(BlockProbe&)> call;
        std::string answer;
        std::vector<std::string> events;
        std::string hudError;
    };
    const TextPairs kToken{{"driverToKen", "0a1b2c3d"}, {"terminalType", "ios"}};
    const TextPairs kActivity{{"activityId", "4"}, {"page.pageSize", "10"}, {"page.pageNumber", "1"}};
    const net::Params kActivityParams = paramsOf(kActivity);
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

    const std::vector<Road> roads{
        {"token",
         "GET",
         "remote_notification!save.action",
         kToken,
         token,
         status(200),
         {"finish " + status(200)},
         ""},
        {"token refused at start-up",
         "GET",
         "remote_notification!save.action",
         kToken,
         token,
         status(500),
         {},
         "#500"},
        {"token no answer",
         "GET",
         "remote_notification!save.action",
         kToken,
         token,
         kDrop,
         {"error(request,error)"},
         kTransportText},
        {"activity goods",
         "POST",
         "mobie_manager!twoList.action",
         kActivity,
         activity,
         kGoods,
         {"finish " + kGoods},
         ""},
        {"promotion goods",
         "POST",
         "mobie_manager!twoList.action",
         kActivity,
         promotion,
         kGoods,
         {"finish " + kGoods},
         ""},
        {"promotion goods 999",
         "POST",
         "mobie_manager!twoList.action",
         kActivity,
         promotion,
         status(999),
         {},
         "#999"},
        {"promotion not JSON",
         "POST",
         "mobie_manager!twoList.action",
         kActivity,
         promotion,
         "<html>",
         {},
         ""},
        // The sign-in: 400 (already signed in today) reaches Finish without a message.
        {"sign-in", "GET", "registr.action", {}, signIn, status(200), {"finish " + status(200)}, ""},
        {"sign-in again today",
         "GET",
         "registr.action",
         {},
         signIn,
         status(400),
         {"finish " + status(400)},
         ""},
        {"sign-in logged out", "GET", "registr.action", {}, signIn, status(401), {}, "#401"},
        {"sign-in no answer",
         "GET",
         "registr.action",
         {},
         signIn,
         kDrop,
         {"error(request,error)"},
         kTransportText},
        {"feed 999", "GET", "mobie_manager!list.action", {}, feed, status(999), {}, "#999"},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        ProgressHUD::resetForTesting();
        server().clearLog();
        answer(road.method, road.action, road.answer);

        auto probe = run(road.call);

        auto requests = server().requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].method, road.method);
        EXPECT_EQ(requests[0].path, shopPath(road.action));
        EXPECT_EQ(road.method == "GET" ? requests[0].query : requests[0].form, road.params);
        EXPECT_EQ(probe.events, road.events);
        expectHud(road.hudError, probe.errorText);
        EXPECT_FALSE(visibleAlert().has_value());
    }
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
    const std::vector<Step> steps{
        {"first start without network", kDrop, {"error(request,error)"}, kTransportText, ""},
        {"a good feed", kFeed, {"finish " + kFeed}, "", kFeed},
        {"a refused feed", R"({"ResultStatus":999,"activityList":[],"focusList":[]})", {}, "#999", kFeed},
        {"not JSON", "<html>", {}, "", kFeed},
        {"no answer: the stored feed after the error",
         kDrop,
         {"error(request,error)", "finish " + kFeed},
         kTransportText,
         kFeed},
        {"a newer feed", kOtherFeed, {"finish " + kOtherFeed}, "", kOtherFeed},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        TamvoHomeManager::resetForTesting();
        ProgressHUD::resetForTesting();
        server().clearLog();
        answer("GET", "mobie_manager!list.action", step.answer);

        auto probe = run([](BlockProbe& p) { home()->getHomeFocusInfoFinish(p.finish(), p.error()); });

        EXPECT_EQ(probe.events, step.events);
        expectHud(step.hudError, probe.errorText);
        EXPECT_EQ(server().requests("GET", shopPath("mobie_manager!list.action")).at(0).query, TextPairs{});
        auto stored = base::plist::readFile(homeData());
        EXPECT_EQ(stored ? base::plist::toJson(*stored).dump() : "", step.stored);
    }

    // A damaged cache after a failure: only the error.
    std::ofstream(homeData()) << "damaged";
    TamvoHomeManager::resetForTesting();
    answer("GET", "mobie_manager!list.action", kDrop);
    auto probe = run([](BlockProbe& p) { home()->getHomeFocusInfoFinish(p.finish(), p.error()); });
    EXPECT_EQ(probe.events, std::vector<std::string>{"error(request,error)"});
}

}  // namespace
