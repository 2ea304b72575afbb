// Frame cost of scrolling the show-orders of one goods with 1,000 posts, on
// the phone and on the tablet: the real list screen against the sample
// server in-process, its pages of 15 brought in by pull-ups as a member
// brings them in. Each frame moves the list seven points and draws the
// screen at scale 2. Every row is one height; the reload benchmark shows
// that reloading all 1,000 rows measures no text.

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
#include "orders/OrdersScreens.h"
#include "orders/TamvoShowOrderListVC.h"
#include "server/core/Database.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoProductManager.h"
#include "ui/TamvoScreens.h"

namespace {

constexpr std::size_t kShowOrderBenchPosts = 1000;
constexpr const char* kShowOrderBenchGoods = "1";
constexpr double kShowOrderBenchPatience = 30;

// Tops the goods up to the benchmark's count of posts, once per program.
void topUpShowOrders() {
    auto& db = BenchServer::shared().server().database();
    const auto have =
        std::size_t(db.queryOne("SELECT COUNT(*) AS n FROM show_order WHERE goods_id = ?", {std::int64_t(1)})
                        ->integer("n"));
    db.transaction([&] {
        for (std::size_t n = have; n < kShowOrderBenchPosts; ++n) {
            const std::string content =
                n % 3 == 0
                    ? "屏幕清楚，电池耐用，拍照也不错，物流很快，包装完好，值得推荐给朋友。外观也很好看，"
                      "握感舒适，系统流畅，用了一个月没有任何问题。"
                    : "用了一周，很好用。";
            db.insert(
                "INSERT INTO show_order (goods_id, username, title, content, created_at)"
                " VALUES (?, ?, ?, ?, ?)",
                {std::int64_t(1), fmt::format("买家{}", n), fmt::format("晒单 {}", n), content,
                 fmt::format("2025-{:02}-{:02} {:02}:{:02}:00", 1 + n % 12, 1 + n % 28, n % 24, n % 60)});
        }
    });
}

// The show-order list of one idiom with every page paged in.
class ShowOrderBenchList {
  public:
    explicit ShowOrderBenchList(kit::Idiom idiom) : host_(idiom) {
        base::Settings::shared().setFlags({{base::setting::kShopHost, BenchServer::shared().url()}});
        kit::ClassRegistry::shared().clear();
        registerOrdersScreens();
        list_ = std::dynamic_pointer_cast<TamvoShowOrderListVC>(createScreen(
            idiom == kit::Idiom::Phone ? "TamvoShowOrderList_iPhone" : "TamvoShowOrderList_iPad", "晒单"));
        if (!list_) return;
        list_->setGoodsId(kShowOrderBenchGoods);
        window_ = std::make_shared<kit::Window>();
        auto navigation = std::make_shared<kit::NavigationController>(list_);
        navigation->setNavigationBarHidden(true);
        kit::ViewController::setRootViewController(*window_, navigation);
        window_->makeKeyAndVisible();
        host_.settle();
        if (!waitForPage()) return;
        while (list_->paging().hasNextPage()) {
            list_->tableViewNeedLoadNextPageData();
            if (!waitForPage()) return;
        }
        list_->showTableView().setContentOffset({0, 0});
        host_.settle();
        ready_ = list_->showOrderList().size() >= kShowOrderBenchPosts;
    }
    ~ShowOrderBenchList() {
        if (window_) kit::ViewController::setRootViewController(*window_, nullptr);
        // The managers the list woke go while the notification centre still stands.
        TamvoProductManager::resetForTesting();
        TamvoNetManager::resetForTesting();
    }
    ShowOrderBenchList(const ShowOrderBenchList&) = delete;
    ShowOrderBenchList& operator=(const ShowOrderBenchList&) = delete;

    bool ready() const { return ready_; }
    TamvoShowOrderListVC& list() const { return *list_; }
    host::HeadlessHost& host() { return host_; }

  private:
    bool waitForPage() {
        const bool answered = host_.runUntil(
            [&] { return !list_->paging().isLoading() && net::HttpClient::requestsUnderWay() == 0; },
            kShowOrderBenchPatience);
        host_.advance(TamvoShowOrderListVC::kDoneLoadingDelay);
        return answered;
    }

    host::HeadlessHost host_;
    std::shared_ptr<kit::Window> window_;
    std::shared_ptr<TamvoShowOrderListVC> list_;
    bool ready_ = false;
};

void scrollShowOrders(benchmark::State& state, kit::Idiom idiom) {
    topUpShowOrders();
    ShowOrderBenchList bench(idiom);
    if (!bench.ready()) {
        state.SkipWithError("the show-order pages did not arrive");
        return;
    }
    benchScrollFrames(state, bench.list().showTableView());
    state.counters["rows"] = double(bench.list().showOrderList().size());
}

void BM_PhoneShowOrdersFrame(benchmark::State& state) {
    scrollShowOrders(state, kit::Idiom::Phone);
}

void BM_TabletShowOrdersFrame(benchmark::State& state) {
    scrollShowOrders(state, kit::Idiom::Tablet);
}

// Reloading the 1,000 rows, all of one height.
void BM_PhoneShowOrdersReload(benchmark::State& state) {
    topUpShowOrders();
    ShowOrderBenchList bench(kit::Idiom::Phone);
    if (!bench.ready()) {
        state.SkipWithError("the show-order pages did not arrive");
        return;
    }
    for (auto _ : state) {
        bench.list().showTableView().reloadData();
        bench.host().settle();
    }
    state.counters["rows"] = double(bench.list().showOrderList().size());
}

BENCHMARK(BM_PhoneShowOrdersFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabletShowOrdersFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhoneShowOrdersReload)->Unit(benchmark::kMillisecond);

}  // namespace
