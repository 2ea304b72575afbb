// The longest frame gap while a 7 MB goods-detail reply arrives and is kept:
// the product manager asks a loopback server for the detail, the run loop
// turns as the window host turns it (a frame every 1/60 s when idle), and the
// gap is the longest real time between two turns, from the request until the
// reply's file is written (the first request, which also opens the
// connection, apart from the median of the later ones). Beside it, how long
// writing the same reply takes, which a frame would wait for if the main
// thread wrote it. What remains of the gap is the decoding of the reply,
// which stays on the main thread.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "OneReplyServer.h"
#include "base/Folders.h"
#include "base/KeyedArchive.h"
#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/Settings.h"
#include "services/ReplyFiles.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoSingletonRegistry.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr std::size_t kReplyBytes = 7 * 1024 * 1024;

// A detail with many nested variants, parameters and pictures, about 7 MB.
nlohmann::json largeDetail() {
    nlohmann::json detail = {{"ResultStatus", 200},
                             {"goodsId", "7"},
                             {"name", "星河 智能手机"},
                             {"prodlist", nlohmann::json::array()}};
    for (int i = 0; detail.dump().size() < kReplyBytes; ++i) {
        nlohmann::json batch = nlohmann::json::array();
        for (int k = 0; k < 500; ++k, ++i) {
            batch.push_back(
                {{"productId", std::to_string(100000 + i)},
                 {"productName", fmt::format("星河 智能手机 颜色{} 容量{}G", i % 7, 16 << (i % 4))},
                 {"price", fmt::format("{}.00", 1999 + i % 300)},
                 {"description", i % 7 == 6 ? "暂时缺货" : "现货，下单后 24 小时内发货"},
                 {"stock", i % 7 == 6 ? 0 : 5 + i % 30},
                 {"packs",
                  {{{"specid", "1"}, {"valueid", std::to_string(i % 7)}},
                   {{"specid", "2"}, {"valueid", std::to_string(i % 4)}}}},
                 {"images",
                  {fmt::format("upload/goods/{}-a.jpg", i), fmt::format("upload/goods/{}-b.jpg", i)}}});
        }
        for (auto& entry : batch) detail["prodlist"].push_back(std::move(entry));
    }
    return detail;
}

double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_DetailReplyKeptFrameGap(benchmark::State& state) {
    base::setLogSink([](std::string_view, void*) {}, nullptr);
    const auto detail = largeDetail();
    OneReplyServer server("/qelmart/api/goods!goodsDetial.action", detail.dump());
    const auto folder =
        std::filesystem::temp_directory_path() / ("tamvo-bench-detail-" + std::to_string(::getpid()));
    base::setCachesDir(folder / "caches");
    base::setDocumentsDir(folder / "documents");
    base::Settings::shared().setFlags({{base::setting::kShopHost, server.host()}});
    auto& loop = base::RunLoop::main();

    // Per request: the longest gap; the first request also opens the connection and warms the allocator.
    std::vector<double> longestGaps;
    for (auto _ : state) {
        double longestGap = 0;
        bool answered = false;
        bool failed = false;
        TamvoProductManager::shareManager()->getProductDetailInfoWithID(
            "7", [&](const nlohmann::json& reply) { answered = reply.is_object(); },
            [&](const net::Request*, const net::Error*) { failed = true; });
        const double start = seconds();
        double last = start;
        while (!failed && !(answered && ReplyFiles::writesUnderWay() == 0) && last - start < 60) {
            loop.runOnce(kFrame);
            const double now = seconds();
            longestGap = std::max(longestGap, now - last);
            last = now;
        }
        if (!answered || failed) {
            state.SkipWithError("the detail did not arrive");
            break;
        }
        longestGaps.push_back(longestGap);
    }
    if (longestGaps.empty()) return;
    state.counters["first_longest_gap_ms"] = longestGaps.front() * 1000;
    std::sort(longestGaps.begin() + 1, longestGaps.end());
    state.counters["later_longest_gap_ms"] =
        longestGaps.size() > 1 ? longestGaps[1 + (longestGaps.size() - 1) / 2] * 1000 : 0;
    state.counters["reply_MB"] = double(detail.dump().size()) / (1024 * 1024);

    // The same reply written where the frame would wait for it.
    const double start = seconds();
    base::KeyedArchive::archiveRootObject(detail, folder / "on-main-thread");
    state.counters["write_on_main_thread_ms"] = (seconds() - start) * 1000;

    TamvoSingletonRegistry::resetAll();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

BENCHMARK(BM_DetailReplyKeptFrameGap)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
