// Frame cost of scrolling a thread of 1,000 floors on both devices: the
// thread view runs against the sample server in-process as the program does,
// the floors come in by pull-ups, 20 a page, and every avatar and floor
// picture is fetched once before the timing starts. Each frame moves the
// floors seven points and draws the screen at scale 2. The counters say how
// many floors were shown and how many times a floor's text was measured
// (once each: a reload or a scroll measures nothing again).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "BenchLoading.h"
#include "BenchScroll.h"
#include "BenchServer.h"
#include "base/Settings.h"
#include "forum/ForumScreens.h"
#include "forum/TamvoPostContentViewController.h"
#include "host/HeadlessHost.h"
#include "kit/ClassRegistry.h"
#include "kit/ImageDownloader.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "net/HttpClient.h"
#include "server/SampleServer.h"
#include "server/core/Database.h"
#include "server/core/Pictures.h"
#include "server/core/ServerContext.h"
#include "server/modules/ForumStore.h"
#include "ui/TamvoScreens.h"
#include "ui/UITableViewPull.h"

namespace {

// At 20 floors a page, this takes 50 pull-ups to load.
constexpr int kThreadBenchFloors = 1000;
constexpr int kThreadBenchBoard = 2;

// Cycled by n % 3, so neighbouring rows have three different text heights.
const char* const kThreadBenchTexts[] = {
    "同问，充电器是原装的吗？",
    "说得很中肯，支持一下。用了一个星期，续航比上一部好不少，拍照白天没问题，晚上噪点多一点。",
    "我用了半年，基本同意楼主的看法。屏幕亮度够用，户外也看得清；系统更新之后流畅了很多，"
    "就是后台偶尔会被清掉，需要自己在设置里把常用的应用加进白名单。",
};

// A thread of the benchmark's floors, once per program: every twentieth floor has a picture.
std::int64_t benchThread() {
    // Zero means not made yet. The first call seeds the data and every later call returns the same
    // thread.
    static std::int64_t thread = 0;
    if (thread != 0) return thread;
    auto& sample = BenchServer::shared().server();
    auto& db = sample.database();
    server::ForumStore store(db);
    const auto first = db.queryOne("SELECT id FROM members ORDER BY id LIMIT 1")->integer("id");
    // All floors are written in one transaction.
    db.transaction([&] {
        thread = store.createThread({kThreadBenchBoard, 0}, 0, "千层测速帖", first, "2026-10-01 08:00:00");
        for (int n = 0; n < kThreadBenchFloors; ++n) {
            std::vector<std::string> pictures;
            // Floors 0, 20, …, 980 each get a picture: 50 in all.
            if (n % 20 == 0)
                pictures.push_back(sample.context().pictures.drawPicture(
                    fmt::format("forum/bench-floor-{}", n), fmt::format("第{}层", n),
                    0x3a7bd5 + std::uint32_t(n * 0x0b0305), 480, 320));
            // The minute is n % 60, and the hour and day move on every 60 floors; for n = 125 that
            // gives day 3, 02:05.
            const std::string when =
                fmt::format("2026-10-{:02} {:02}:{:02}:00", 1 + n / 60 % 28, n / 60 % 24, n % 60);
            // Authors cycle through ids first to first+6. Only floor 0 is marked as the opening
            // floor.
            store.addFloor(thread, first + n % 7, "<p>" + std::string(kThreadBenchTexts[n % 3]) + "</p>",
                           n == 0, when, pictures);
        }
    });
    return thread;
}

class ThreadBench {
  public:
    explicit ThreadBench(kit::Idiom idiom) : host_(idiom) {
        const auto url = BenchServer::shared().url();
        base::Settings::shared().setFlags({{base::setting::kShopHost, url},
                                           {base::setting::kSiteRootURL, url + "/"},
                                           {base::setting::kForumRootURL, url + "/"}});
        // Clearing the registry leaves only the forum screens registered, whatever an earlier
        // benchmark added.
        kit::ClassRegistry::shared().clear();
        registerForumScreens();
        const bool phone = idiom == kit::Idiom::Phone;
        auto screen = createScreen(
            phone ? "TamvoPostContentViewController_iPhone" : "TamvoPostContentViewController_iPad", "");
        thread_ = std::dynamic_pointer_cast<TamvoPostContentViewController>(screen);
        // A failed cast leaves `ready_` false and `window_` null, so the benchmark skips and the
        // destructor does nothing.
        if (!thread_) return;
        thread_->setPostId(benchThread());
        thread_->setPostTitle("千层测速帖");
        thread_->setSectionString("热帖");
        window_ = std::make_shared<kit::Window>();
        auto navigation = std::make_shared<kit::NavigationController>(screen);
        navigation->setNavigationBarHidden(true);
        kit::ViewController::setRootViewController(*window_, navigation);
        window_->makeKeyAndVisible();
        host_.settle();
        if (!waitForFloors(1)) return;
        // Each pull-up asks for the next page, moves the clock past the view's refresh delay, and
        // waits for at least one more floor. A stall returns early with `ready_` still false.
        while (floors() < std::size_t(kThreadBenchFloors)) {
            const auto had = floors();
            thread_->tableViewNeedLoadNextPageData();
            host_.advance(TamvoPostContentViewController::kRefreshDelay);
            if (!waitForFloors(had + 1)) return;
        }
        ready_ = benchFetchEveryPicture(host_, table());
    }
    ~ThreadBench() {
        // Detaches the root while the rest of the view's world still stands.
        if (window_) kit::ViewController::setRootViewController(*window_, nullptr);
    }
    ThreadBench(const ThreadBench&) = delete;
    ThreadBench& operator=(const ThreadBench&) = delete;

    bool ready() const { return ready_; }
    UITableViewPull& table() const { return thread_->postTableView(); }
    std::size_t floors() const { return thread_->model().floors().size(); }
    int measurements() const { return thread_->model().measurements(); }

  private:
    bool waitForFloors(std::size_t count) {
        // Waits until the network is quiet and enough floors are in. One more second is then
        // advanced whatever the outcome, to let pending work run.
        const bool arrived =
            host_.runUntil([&] { return benchNetworkQuiet() && floors() >= count; }, kBenchLoadingPatience);
        host_.advance(1);
        return arrived;
    }

    host::HeadlessHost host_;
    std::shared_ptr<kit::Window> window_;
    std::shared_ptr<TamvoPostContentViewController> thread_;
    bool ready_ = false;
};

void scrollThread(benchmark::State& state, kit::Idiom idiom) {
    ThreadBench bench(idiom);
    if (!bench.ready()) {
        state.SkipWithError("the floors or their pictures did not arrive");
        return;
    }
    // Both counters are read after the timed scroll, so `measured` includes any measuring the
    // scroll caused.
    benchScrollFrames(state, bench.table());
    state.counters["floors"] = double(bench.floors());
    state.counters["measured"] = double(bench.measurements());
}

void BM_PhoneThreadFrame(benchmark::State& state) {
    scrollThread(state, kit::Idiom::Phone);
}

void BM_TabletThreadFrame(benchmark::State& state) {
    scrollThread(state, kit::Idiom::Tablet);
}

BENCHMARK(BM_PhoneThreadFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabletThreadFrame)->Unit(benchmark::kMillisecond);

}  // namespace
