// Frame cost of scrolling the forum message centre with 1,000 messages, on
// the phone and on the tablet. The screen runs against the sample server
// in-process as the program does: the demo member logs in, the pages come in
// ten at a time by pull-ups, and each message's row height is measured once,
// when its page arrives. Each frame moves the list seven points and draws the
// screen at scale 2.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <fmt/format.h>

#include "BenchScroll.h"
#include "BenchServer.h"
#include "base/Settings.h"
#include "host/HeadlessHost.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
#include "server/modules/MessageModule.h"
#include "services/TamvoCommon.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoSingletonRegistry.h"
#include "social/SocialScreens.h"
#include "social/TamvoMsgCenter.h"
#include "ui/TamvoScreens.h"
#include "ui/UITableViewPull.h"

namespace {

constexpr std::size_t kSocialBenchMessages = 1000;
constexpr double kSocialBenchPatience = 30;

// Gives the demo member (id 1) the benchmark's count of messages from the
// second member, of one to four lines each, once per program.
void topUpMessages() {
    auto& db = BenchServer::shared().server().database();
    const auto have = std::size_t(
        db.queryOne("SELECT COUNT(*) AS n FROM forum_messages WHERE recipient_id = 1 AND is_system = 0")
            ->integer("n"));
    const std::string line = "周末一起去门店看看新机吗？顺便试试新出的拍照功能。";
    db.transaction([&] {
        for (std::size_t n = have; n < kSocialBenchMessages; ++n) {
            std::string text = fmt::format("第{}条：", n);
            for (std::size_t i = 0; i <= n % 4; ++i) text += line;
            server::MessageModule::sendPrivateMessage(
                db, 2, 1, text, fmt::format("2026-11-{:02} {:02}:{:02}:00", 1 + n % 28, n % 24, n % 60));
        }
    });
}

bool socialNetworkQuiet() {
    return net::HttpClient::requestsUnderWay() == 0;
}

class SocialBenchCentre {
  public:
    explicit SocialBenchCentre(kit::Idiom idiom) : host_(idiom) {
        const auto url = BenchServer::shared().url();
        base::Settings::shared().setFlags({{base::setting::kShopHost, url},
                                           {base::setting::kSiteRootURL, url + "/"},
                                           {base::setting::kForumRootURL, url + "/"}});
        kit::ClassRegistry::shared().clear();
        registerSocialScreens();
        if (!logIn()) return;
        const bool phone = idiom == kit::Idiom::Phone;
        auto screen = createScreen(phone ? "TamvoMsgCenter_iPhone" : "TamvoMsgCenter_iPad", "我的消息");
        centre_ = std::dynamic_pointer_cast<TamvoMsgCenter>(screen);
        if (!centre_) return;
        window_ = std::make_shared<kit::Window>();
        auto navigation = std::make_shared<kit::NavigationController>(screen);
        navigation->setNavigationBarHidden(true);
        kit::ViewController::setRootViewController(*window_, navigation);
        window_->makeKeyAndVisible();
        host_.settle();
        if (!waitForRows(1)) return;
        while (centre_->msgArr().size() < kSocialBenchMessages) {
            const auto had = centre_->msgArr().size();
            centre_->tableViewNeedLoadNextPageData();
            if (!waitForRows(had + 1)) return;
        }
        host_.advance(1);
        ready_ = true;
    }
    ~SocialBenchCentre() {
        // The window's root goes with the scene, not at exit after the singletons it uses.
        if (window_) kit::ViewController::setRootViewController(*window_, nullptr);
        window_.reset();
        centre_.reset();
        // The managers the scene started end with it, while what they use still stands.
        TamvoSingletonRegistry::resetAll();
    }
    SocialBenchCentre(const SocialBenchCentre&) = delete;
    SocialBenchCentre& operator=(const SocialBenchCentre&) = delete;

    bool ready() const { return ready_; }
    TamvoMsgCenter& centre() const { return *centre_; }

  private:
    bool logIn() {
        bool answered = false, accepted = false;
        TamvoLoginManager::shareManager()->loginWithUserName(
            {{"member.username", "13800138000"}, {"member.password", TamvoCommon::MD5StringFrom("demo123")}},
            [&](const nlohmann::json&) { answered = accepted = true; },
            [&](const net::Request*, const net::Error*) { answered = true; });
        return host_.runUntil([&] { return answered; }, kSocialBenchPatience) && accepted &&
               host_.runUntil(socialNetworkQuiet, kSocialBenchPatience);
    }
    bool waitForRows(std::size_t count) {
        return host_.runUntil([&] { return socialNetworkQuiet() && centre_->msgArr().size() >= count; },
                              kSocialBenchPatience);
    }

    host::HeadlessHost host_;
    std::shared_ptr<kit::Window> window_;
    std::shared_ptr<TamvoMsgCenter> centre_;
    bool ready_ = false;
};

void scrollMessages(benchmark::State& state, kit::Idiom idiom) {
    topUpMessages();
    SocialBenchCentre bench(idiom);
    if (!bench.ready()) {
        state.SkipWithError("the message pages did not arrive");
        return;
    }
    benchScrollFrames(state, bench.centre().msgTB());
    state.counters["rows"] = double(bench.centre().msgTB().numberOfRowsInSection(0));
}

void BM_PhoneForumMessagesFrame(benchmark::State& state) {
    scrollMessages(state, kit::Idiom::Phone);
}

void BM_TabletForumMessagesFrame(benchmark::State& state) {
    scrollMessages(state, kit::Idiom::Tablet);
}

BENCHMARK(BM_PhoneForumMessagesFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabletForumMessagesFrame)->Unit(benchmark::kMillisecond);

}  // namespace
