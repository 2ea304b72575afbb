// Requests per second of the sample server on loopback against a bare HTTP
// server of the same library answering a canned reply of the same size, in
// one run: the goods list with 1, 4 and 16 clients asking at once, each on a
// fresh connection per request (a phone on a fresh link) or on a kept-open
// one (the program's own client). A table of medians and ratios ends the
// output. The thread floors (fresh connections) are measured as before.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sys/socket.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchServer.h"

namespace {

constexpr const char* kGoodsList =
    "/qelmart/api/goods!goodsList.action?goodsCategory.id=1&goodsCategory.path=0,1&page.pageSize=10"
    "&page.pageNumber=1&page.orderBy=salesVolume&page.order=desc";
constexpr const char* kThreadFloors = "/BBS/api/topicInfo.action?topicid=1&pageSize=20&pageNo=1";

// The library's server with the sample server's socket settings (no
// small-packet delay, a long accept queue, many requests per connection,
// a thread per client) and no application: one canned reply.
class BareServer : public httplib::Server {
  public:
    explicit BareServer(std::string reply) : reply_(std::move(reply)) {
        set_tcp_nodelay(true);
        set_keep_alive_max_count(1000);
        new_task_queue = [] { return new httplib::ThreadPool(32); };
        Get("/canned", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(reply_, "application/json; charset=utf-8");
        });
        port_ = bind_to_any_port("127.0.0.1");
        ::listen(svr_sock_, 1024);
        thread_ = std::thread([this] { listen_after_bind(); });
        while (!is_running()) std::this_thread::yield();
    }
    ~BareServer() override {
        stop();
        thread_.join();
    }
    int port() const { return port_; }

    static BareServer& shared() {
        static BareServer instance(sampleGoodsList());
        return instance;
    }

  private:
    static std::string sampleGoodsList() {
        httplib::Client client("127.0.0.1", BenchServer::shared().port());
        auto result = client.Get(kGoodsList);
        return result ? result->body : std::string();
    }

    std::string reply_;
    std::thread thread_;
    int port_ = 0;
};

enum class Link { Fresh, KeptOpen };

bool answered(const httplib::Result& result) {
    return result && result->status == 200 && result->body.find("\"ResultStatus\":200") != std::string::npos;
}

void askRepeatedly(benchmark::State& state, int port, const char* path, Link link) {
    std::unique_ptr<httplib::Client> kept;
    if (link == Link::KeptOpen) {
        kept = std::make_unique<httplib::Client>("127.0.0.1", port);
        kept->set_keep_alive(true);
    }
    for (auto _ : state) {
        auto result = kept ? kept->Get(path) : httplib::Client("127.0.0.1", port).Get(path);
        if (!answered(result)) {
            std::fprintf(
                stderr, "request failed: %s\n",
                result ? std::to_string(result->status).c_str() : httplib::to_string(result.error()).c_str());
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(result->body.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void sampleGoodsList(benchmark::State& state, Link link) {
    askRepeatedly(state, BenchServer::shared().port(), kGoodsList, link);
}

void bareCanned(benchmark::State& state, Link link) {
    askRepeatedly(state, BareServer::shared().port(), "/canned", link);
}

void sampleThreadFloors(benchmark::State& state) {
    askRepeatedly(state, BenchServer::shared().port(), kThreadFloors, Link::Fresh);
}

// Prints as the console does, and keeps each run's requests per second (the
// median when repeated) for the closing table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!single && run.aggregate_name != "median") continue;
            auto rate = run.counters.find("items_per_second");
            if (rate != run.counters.end())
                rates_[{run.run_name.function_name, run.threads}] = rate->second.value;
        }
    }

    void printTable() const {
        std::printf("\ngoods list, requests per second (median), sample server against the bare server\n");
        std::printf("%-8s %-10s %12s %12s %8s\n", "clients", "link", "sample", "bare", "ratio");
        for (const char* link : {"fresh", "kept_open"}) {
            for (int clients : {1, 4, 16}) {
                const double sample = rate(std::string("sample_goods_list/") + link, clients);
                const double bare = rate(std::string("bare_canned/") + link, clients);
                std::printf("%-8d %-10s %12.0f %12.0f %8.2f\n", clients, link, sample, bare,
                            bare > 0 ? sample / bare : 0.0);
            }
        }
    }

  private:
    double rate(const std::string& name, int threads) const {
        auto found = rates_.find({name, threads});
        return found == rates_.end() ? 0.0 : found->second;
    }

    std::map<std::pair<std::string, int>, double> rates_;
};

void registerAll() {
    for (auto [name, link] : {std::pair{"fresh", Link::Fresh}, std::pair{"kept_open", Link::KeptOpen}}) {
        for (int threads : {1, 4, 16}) {
            benchmark::RegisterBenchmark((std::string("sample_goods_list/") + name).c_str(), sampleGoodsList,
                                         link)
                ->Threads(threads)
                ->UseRealTime();
            benchmark::RegisterBenchmark((std::string("bare_canned/") + name).c_str(), bareCanned, link)
                ->Threads(threads)
                ->UseRealTime();
        }
    }
    for (int threads : {1, 4, 16}) {
        benchmark::RegisterBenchmark("sample_thread_floors/fresh", sampleThreadFloors)
            ->Threads(threads)
            ->UseRealTime();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
    benchmark::Shutdown();
    return 0;
}
