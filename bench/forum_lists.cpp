// Frame cost of scrolling the community tab's longest lists: 200 posts of the
// phone's 聚焦 list (banner on top, one post a row) and of the tablet's 图片
// list (three pictures a row), each post with its own drawn picture. The tab
// runs against the sample server in-process as the program does: the pages
// come in by pull-ups, 20 at a time, and every picture is fetched and shown
// once before the timing starts, as a first scroll through the list shows
// them. Each frame moves the list seven points and draws the screen at
// scale 2.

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
#include "forum/TamvoForumHome.h"
#include "forum/TamvoForumMainViewController_iPhone.h"
#include "forum/TamvoForumRightVC_iPad.h"
#include "forum/TamvoForumViewController_iPad.h"
#include "forum/TamvoForumViewController_iPhone.h"
#include "forum/TamvoForum_iPhone.h"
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

constexpr std::size_t kForumBenchPosts = 200;
constexpr int kForumFocusBoard = 1;
constexpr int kForumPicturesBoard = 4;

// Tops the board up to the benchmark's count of threads, each with a picture
// of its own, once per program.
void topUpForumBoard(int board) {
    auto& sample = BenchServer::shared().server();
    auto& db = sample.database();
    server::ForumStore store(db);
    const auto have = std::size_t(
        db.queryOne("SELECT COUNT(*) AS n FROM forum_threads WHERE board_id = ?", {board})->integer("n"));
    const auto author = db.queryOne("SELECT id FROM members ORDER BY id LIMIT 1")->integer("id");
    db.transaction([&] {
        for (std::size_t n = have; n < kForumBenchPosts; ++n) {
            const std::string title = fmt::format("测速帖 {}-{}", board, n);
            const std::string when = fmt::format("2026-10-{:02} {:02}:{:02}:00", 1 + n % 28, n % 24, n % 60);
            const auto picture =
                sample.context().pictures.drawPicture(fmt::format("forum/bench-{}-{}", board, n), title,
                                                      0x3a7bd5 + std::uint32_t(n * 0x0b0305), 480, 320);
            const auto thread = store.createThread({board, 0}, 0, title, author, when);
            store.addFloor(thread, author, "<p>" + title + "</p>", true, when, {picture});
        }
    });
}

// The community tab of one idiom on the bench server, showing list `index`
// with all its posts paged in and every picture fetched.
class ForumBenchTab {
  public:
    ForumBenchTab(kit::Idiom idiom, int index) : host_(idiom) {
        const auto url = BenchServer::shared().url();
        base::Settings::shared().setFlags({{base::setting::kShopHost, url},
                                           {base::setting::kSiteRootURL, url + "/"},
                                           {base::setting::kForumRootURL, url + "/"}});
        kit::ClassRegistry::shared().clear();
        registerForumScreens();
        const bool phone = idiom == kit::Idiom::Phone;
        auto screen =
            createScreen(phone ? "TamvoForumViewController_iPhone" : "TamvoForumViewController_iPad", "社区");
        window_ = std::make_shared<kit::Window>();
        auto navigation = std::make_shared<kit::NavigationController>(screen);
        navigation->setNavigationBarHidden(true);
        kit::ViewController::setRootViewController(*window_, navigation);
        window_->makeKeyAndVisible();
        host_.settle();
        // The homes are made when their tabs load their views.
        if (phone) {
            home_ = std::dynamic_pointer_cast<TamvoForumViewController_iPhone>(screen)->home().get();
        } else {
            home_ = std::dynamic_pointer_cast<TamvoForumViewController_iPad>(screen)->forumPane();
        }
        if (!home_ || !waitForPosts(1)) return;
        if (index != home_->selectIndex()) {
            // A tap on the tab's title, as a finger lands on it.
            auto* title = host_.find<kit::View>([&](kit::View& view) {
                return view.displayedText() == tabTitle(index) && host::HeadlessHost::isVisible(view);
            });
            if (!title || !host_.tapAt(host::HeadlessHost::screenCenter(*title)) || !waitForPosts(1)) return;
        }
        while (list().dataArray().size() < kForumBenchPosts) {
            const auto had = list().dataArray().size();
            home_->tableViewNeedLoadNextPageData();
            host_.advance(TamvoForumHome::kRefreshDelay);
            if (!waitForPosts(had + 1)) return;
        }
        ready_ = benchFetchEveryPicture(host_, table());
    }
    ~ForumBenchTab() {
        // The window's root outlives the window in kit's table of roots:
        // let go of the tab while the notification centre still stands.
        if (window_) kit::ViewController::setRootViewController(*window_, nullptr);
    }
    ForumBenchTab(const ForumBenchTab&) = delete;
    ForumBenchTab& operator=(const ForumBenchTab&) = delete;

    bool ready() const { return ready_; }
    UITableViewPull& table() const { return home_->forumTableView(); }
    TamvoForum_iPhone& list() const { return *home_->forumArray()[std::size_t(home_->selectIndex())]; }

  private:
    static const char* tabTitle(int index) { return index == 3 ? "图片" : "聚焦"; }
    bool waitForPosts(std::size_t count) {
        const bool arrived = host_.runUntil(
            [&] { return benchNetworkQuiet() && list().dataArray().size() >= count; }, kBenchLoadingPatience);
        host_.advance(1);
        return arrived;
    }

    host::HeadlessHost host_;
    std::shared_ptr<kit::Window> window_;
    TamvoForumHome* home_ = nullptr;
    bool ready_ = false;
};

void scrollForumList(benchmark::State& state, kit::Idiom idiom, int index) {
    topUpForumBoard(index == 3 ? kForumPicturesBoard : kForumFocusBoard);
    // Each list starts from the disk cache, whatever ran before it.
    kit::ImageDownloader::shared().clearMemory();
    ForumBenchTab tab(idiom, index);
    if (!tab.ready()) {
        state.SkipWithError("the list's pages or pictures did not arrive");
        return;
    }
    benchScrollFrames(state, tab.table());
    state.counters["posts"] = double(tab.list().dataArray().size());
    state.counters["rows"] = double(tab.table().numberOfRowsInSection(0));
    // What the downloaded pictures hold in memory at the end: whole ones, and
    // the copies kept of those dropped for room.
    auto& downloader = kit::ImageDownloader::shared();
    state.counters["picturesMB"] = double(downloader.memoryCache().byteCount()) / 1e6;
    state.counters["shownMB"] = double(downloader.shownCopiesCache().byteCount()) / 1e6;
}

void BM_PhoneFocusListFrame(benchmark::State& state) {
    scrollForumList(state, kit::Idiom::Phone, 0);
}

void BM_TabletPictureListFrame(benchmark::State& state) {
    scrollForumList(state, kit::Idiom::Tablet, 3);
}

BENCHMARK(BM_PhoneFocusListFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabletPictureListFrame)->Unit(benchmark::kMillisecond);

}  // namespace
