// A goods screen's loads through the product manager (the detail, its
// information pages, comments, show orders and 猜你喜欢, side by side as the
// screen asks them) against the sample server behind a stand-in for a far
// server over TLS: each new connection costs 50 ms before its first byte.
// Reads on kept connections, as the program sends them, beside every
// request on a connection of its own (as when every request was sent once:
// the stand-in closes each connection after its answer). Each iteration is
// one screen opened; the counter gives the connections it opened.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "BenchServer.h"
#include "HandshakeProxy.h"
#include "base/Folders.h"
#include "base/RunLoop.h"
#include "base/Settings.h"
#include "server/core/Database.h"
#include "services/ReplyFiles.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoSingletonRegistry.h"

namespace {

constexpr auto kHandshake = std::chrono::milliseconds(50);
constexpr double kPatience = 30;

std::string firstGoodsId() {
    for (const auto& row :
         BenchServer::shared().server().database().query("SELECT id FROM goods ORDER BY id LIMIT 1"))
        return row.text("id");
    return "1";
}

double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Opens the screen's loads and runs the loop until each ended; false when one failed.
bool loadGoodsScreen(const std::string& goodsId) {
    auto product = TamvoProductManager::shareManager();
    int open = 5;
    bool failed = false;
    auto ends = [&] {
        auto ended = std::make_shared<bool>(false);
        auto end = [&open, ended] {
            if (!std::exchange(*ended, true)) --open;
        };
        return std::make_pair([end](const nlohmann::json&) { end(); },
                              [end, &failed](const net::Request*, const net::Error*) {
                                  failed = true;
                                  end();
                              });
    };
    auto [detail, detailFailed] = ends();
    product->getProductDetailInfoWithID(goodsId, detail, detailFailed);
    auto [pages, pagesFailed] = ends();
    product->getProductDetailParamWithID(goodsId, pages, pagesFailed);
    auto [comments, commentsFailed] = ends();
    product->getProductCommentWithPara(
        {{"goods.id", goodsId}, {"page.pageSize", "10"}, {"page.pageNumber", "1"}, {"comment.commType", "0"}},
        comments, commentsFailed);
    auto [shows, showsFailed] = ends();
    product->getShowOrderListResultWith(
        {{"showOrder.goods.id", goodsId}, {"pager.pageSize", "10"}, {"pager.pageNumber", "1"}}, shows,
        showsFailed);
    auto [liked, likedFailed] = ends();
    product->getMaybeLikeGoodsListWith({{"goods.id", goodsId}, {"count", "6"}}, liked, likedFailed);
    const double start = seconds();
    while ((open > 0 || ReplyFiles::writesUnderWay() > 0) && seconds() - start < kPatience)
        base::RunLoop::main().runOnce(0.01);
    return open == 0 && !failed;
}

void goodsScreenLoads(benchmark::State& state, bool keptConnections) {
    const auto goodsId = firstGoodsId();
    HandshakeProxy proxy(BenchServer::shared().port(), kHandshake, !keptConnections);
    const auto folder =
        std::filesystem::temp_directory_path() / ("tamvo-bench-screen-loads-" + std::to_string(::getpid()));
    base::setCachesDir(folder / "caches");
    base::setDocumentsDir(folder / "documents");
    base::Settings::shared().setFlags({{base::setting::kShopHost, proxy.url()}});
    TamvoSingletonRegistry::resetAll();
    int screens = 0;
    for (auto _ : state) {
        if (!loadGoodsScreen(goodsId)) {
            state.SkipWithError("a load of the goods screen failed");
            break;
        }
        ++screens;
    }
    state.counters["connections_per_screen"] = screens ? double(proxy.connectionsOpened()) / screens : 0;
    state.counters["handshake_ms"] = double(kHandshake.count());
    TamvoSingletonRegistry::resetAll();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void BM_GoodsScreenLoadsReadsOnKeptConnections(benchmark::State& state) {
    goodsScreenLoads(state, true);
}

void BM_GoodsScreenLoadsEveryRequestOnItsOwnConnection(benchmark::State& state) {
    goodsScreenLoads(state, false);
}

BENCHMARK(BM_GoodsScreenLoadsReadsOnKeptConnections)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_GoodsScreenLoadsEveryRequestOnItsOwnConnection)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
