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

#include <unistd.h>

#include "base/Log.h"
#include "server/SampleServer.h"

namespace {

// One seeded server for the whole program.
class BenchServer {
public:
    static BenchServer& shared() {
        static BenchServer instance;
        return instance;
    }
    int port() const { return port_; }

private:
    BenchServer() {
        // A log line per request would measure the terminal, not the server.
        base::setLogSink([](std::string_view, void*) {}, nullptr);
        folder_ = std::filesystem::temp_directory_path() / ("tamvo-bench-server-" + std::to_string(::getpid()));
        port_ = server_.start(0, folder_, true);
    }
    ~BenchServer() {
        server_.stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    server::SampleServer server_;
    std::filesystem::path folder_;
    int port_ = 0;
};

void askRepeatedly(benchmark::State& state, const std::string& path) {
    const int port = BenchServer::shared().port();
    for (auto _ : state) {
        httplib::Client client("127.0.0.1", port);
        auto result = client.Get(path);
        if (!result || result->status != 200 || result->body.find("\"ResultStatus\":200") == std::string::npos) {
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(result->body.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void goodsList(benchmark::State& state) {
    askRepeatedly(state,
                  "/qelmart/api/goods!goodsList.action?goodsCategory.id=1&goodsCategory.path=0,1&page.pageSize=10"
                  "&page.pageNumber=1&page.orderBy=salesVolume&page.order=desc");
}

void threadFloors(benchmark::State& state) {
    askRepeatedly(state, "/BBS/api/topicInfo.action?topicid=1&pageSize=20&pageNo=1");
}

}  // namespace

BENCHMARK(goodsList)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();
BENCHMARK(threadFloors)->Threads(1)->Threads(4)->Threads(16)->UseRealTime();
