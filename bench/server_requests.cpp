// Requests per second of the sample server on loopback: the goods list and
// the thread floors, with 1, 4 and 16 clients asking at once. Each request
// opens its own connection, as a phone on a fresh link would.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "BenchServer.h"

namespace {

void askRepeatedly(benchmark::State& state, const std::string& path) {
    const int port = BenchServer::shared().port();
    for (auto _ : state) {
        httplib::Client client("127.0.0.1", port);
        auto result = client.Get(path);
        if (!result || result->status != 200 ||
            result->body.find("\"ResultStatus\":200") == std::string::npos) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(result->body.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void goodsList(benchmark::State& state) {
    askRepeatedly(
        state,
        "/qelmart/api/goods!goodsList.action?goodsCategory.id=1&goodsCategory.path=0,1&page.pageSize=10"
        "&page.pageNumber=1&page.orderBy=salesVolume&page.order=desc");
}

void threadFloors(benchmark::State& state) {
    askRepeatedly(state, "/BBS/api/topicInfo.action?topicid=1&pageSize=20&pageNo=1");
}

}  // namespace

BENCHMARK(goodsList)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();
BENCHMARK(threadFloors)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();
