// Requests per second of the sample server on loopback against a bare HTTP
// server of the same library answering a canned reply of the same size, in
// one run: the goods list (kept reply, and one made afresh for every request)
// and the forum thread list with 1, 4 and 16 clients asking at once, each on
// a fresh connection per request (a phone on a fresh link) or on a kept-open
// one (the program's own client). Then the forum thread list of sections
// holding 20, 200 and 2,000 threads, and 64 clients of one address on fresh
// connections, some over the address's share, counting what each reads (200,
// 503, or a reset connection). Tables of medians and ratios end the output.
// The thread floors (fresh connections) are measured as before.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchServer.h"
#include "server/core/Database.h"
#include "server/modules/ForumStore.h"

namespace {

constexpr const char* kGoodsList =
    "/qelmart/api/goods!goodsList.action?goodsCategory.id=1&goodsCategory.path=0,1&page.pageSize=10"
    "&page.pageNumber=1&page.orderBy=salesVolume&page.order=desc";
constexpr const char* kThreadFloors = "/BBS/api/topicInfo.action?topicid=1&pageSize=20&pageNo=1";
// The seeded first section (about 160 threads), first page.
constexpr const char* kForumList = "/BBS/api/categoryTopic.action?cid=1&pageSize=20&pageNo=1";
// Sections added by this program, each holding one board with this many threads.
constexpr int kSectionSizes[] = {20, 200, 2000};
constexpr int kFirstBenchSection = 9100;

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

    // A bare server whose canned reply is as long as the sample server's
    // reply to `path`.
    static BareServer& sizedLike(const char* path) {
        static std::mutex mutex;
        static std::map<std::string, std::unique_ptr<BareServer>> servers;
        std::lock_guard lock(mutex);
        auto& server = servers[path];
        if (!server) server = std::make_unique<BareServer>(sampleReply(path));
        return *server;
    }

  private:
    static std::string sampleReply(const char* path) {
        httplib::Client client("127.0.0.1", BenchServer::shared().port());
        auto result = client.Get(path);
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

// Every request's time, gathered from all the clients of one run, for its
// 99th percentile; only the first client reports it.
class LatencyGather {
  public:
    void begin(benchmark::State& state) {
        if (state.thread_index() == 0) {
            std::lock_guard lock(mutex_);
            times_.clear();
            handedIn_ = 0;
        }
    }
    void end(benchmark::State& state, std::vector<double>& mine) {
        {
            std::lock_guard lock(mutex_);
            times_.insert(times_.end(), mine.begin(), mine.end());
            ++handedIn_;
        }
        if (state.thread_index() != 0) return;
        while (true) {
            std::lock_guard lock(mutex_);
            if (handedIn_ >= state.threads()) break;
        }
        std::lock_guard lock(mutex_);
        if (times_.empty()) return;
        auto at = times_.begin() + static_cast<std::ptrdiff_t>((times_.size() - 1) * 99 / 100);
        std::nth_element(times_.begin(), at, times_.end());
        state.counters["p99_ms"] = *at * 1000.0;
    }

  private:
    std::mutex mutex_;
    std::vector<double> times_;
    int handedIn_ = 0;
};

LatencyGather& latencies() {
    static LatencyGather gather;
    return gather;
}

// `path` is asked again and again; with `unique`, each request carries a
// parameter of its own that the route ignores, so no kept reply answers it.
void askRepeatedly(benchmark::State& state, int port, std::string path, Link link, bool unique = false) {
    static std::atomic<std::uint64_t> nextUnique{0};
    std::unique_ptr<httplib::Client> kept;
    if (link == Link::KeptOpen) {
        kept = std::make_unique<httplib::Client>("127.0.0.1", port);
        kept->set_keep_alive(true);
    }
    std::vector<double> times;
    times.reserve(1 << 16);
    latencies().begin(state);
    for (auto _ : state) {
        const auto asked = std::chrono::steady_clock::now();
        const std::string target = unique ? path + "&bench=" + std::to_string(++nextUnique) : path;
        auto result = kept ? kept->Get(target) : httplib::Client("127.0.0.1", port).Get(target);
        if (!answered(result)) {
            std::fprintf(
                stderr, "request failed: %s\n",
                result ? std::to_string(result->status).c_str() : httplib::to_string(result.error()).c_str());
            state.SkipWithError("request failed");
            break;
        }
        benchmark::DoNotOptimize(result->body.data());
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    }
    latencies().end(state, times);
    state.SetItemsProcessed(state.iterations());
}

void sampleGoodsList(benchmark::State& state, Link link) {
    askRepeatedly(state, BenchServer::shared().port(), kGoodsList, link);
}

void sampleGoodsListUncached(benchmark::State& state, Link link) {
    askRepeatedly(state, BenchServer::shared().port(), kGoodsList, link, true);
}

void bareCanned(benchmark::State& state, Link link) {
    askRepeatedly(state, BareServer::sizedLike(kGoodsList).port(), "/canned", link);
}

void sampleForumList(benchmark::State& state, Link link) {
    askRepeatedly(state, BenchServer::shared().port(), kForumList, link);
}

void bareForumSized(benchmark::State& state, Link link) {
    askRepeatedly(state, BareServer::sizedLike(kForumList).port(), "/canned", link);
}

void sampleThreadFloors(benchmark::State& state) {
    askRepeatedly(state, BenchServer::shared().port(), kThreadFloors, Link::Fresh);
}

// Sections of 20, 200 and 2,000 threads (once per program), each thread with
// two replies and every tenth with a vote, newest first by time.
int benchSection(int threads) {
    static std::once_flag seeded;
    std::call_once(seeded, [] {
        auto& db = BenchServer::shared().server().database();
        server::ForumStore store(db);
        const auto author = db.queryOne("SELECT id FROM members ORDER BY id LIMIT 1")->integer("id");
        db.transaction([&] {
            for (std::size_t s = 0; s < std::size(kSectionSizes); ++s) {
                const int section = kFirstBenchSection + static_cast<int>(s);
                db.run("INSERT INTO forum_sections (id, name) VALUES (?, ?)", {section, "测速版"});
                db.run("INSERT INTO forum_boards (id, name, section_id) VALUES (?, ?, ?)",
                       {section, "测速板块", section});
                for (int n = 0; n < kSectionSizes[s]; ++n) {
                    const std::string title = fmt::format("测速帖 {}-{}", section, n);
                    const std::string when = fmt::format("2025-{:02}-{:02} {:02}:{:02}:00", 1 + n / 200 % 12,
                                                         1 + n / 8 % 25, n % 24, n % 60);
                    const auto thread = store.createThread({section, 0}, 0, title, author, when);
                    store.addFloor(thread, author, "<p>" + title + " 的正文，够长的一段话。</p>", true, when,
                                   {});
                    store.addFloor(thread, author, "<p>回复一</p>", false, when, {});
                    store.addFloor(thread, author, "<p>回复二</p>", false, when, {});
                    if (n % 10 == 0) {
                        const auto item = store.addVoteItem(thread, "赞成", 0);
                        store.vote(thread, item, author, when);
                    }
                }
            }
        });
    });
    for (std::size_t s = 0; s < std::size(kSectionSizes); ++s) {
        if (kSectionSizes[s] == threads) return kFirstBenchSection + static_cast<int>(s);
    }
    return 0;
}

void sampleForumSection(benchmark::State& state) {
    const int section = benchSection(static_cast<int>(state.range(0)));
    askRepeatedly(state, BenchServer::shared().port(),
                  fmt::format("/BBS/api/categoryTopic.action?cid={}&pageSize=20&pageNo=1", section),
                  Link::Fresh);
}

// What one fresh connection's client read.
enum class Outcome { Ok, Refused, Reset, Other };

Outcome askOnRawSocket(int port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &target.sin_addr);
    auto outcome = Outcome::Other;
    auto resetOr = [](Outcome otherwise) {
        return errno == ECONNRESET || errno == EPIPE ? Outcome::Reset : otherwise;
    };
    if (::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof(target)) != 0) {
        outcome = resetOr(Outcome::Other);
    } else if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size())) {
        outcome = resetOr(Outcome::Other);
    } else {
        std::string in;
        char chunk[16384];
        for (;;) {
            pollfd watch{fd, POLLIN, 0};
            if (::poll(&watch, 1, 10000) <= 0) break;
            const auto got = ::recv(fd, chunk, sizeof(chunk), 0);
            if (got < 0) {
                outcome = resetOr(Outcome::Other);
                break;
            }
            if (got == 0) break;
            in.append(chunk, static_cast<std::size_t>(got));
            const auto headEnd = in.find("\r\n\r\n");
            if (headEnd == std::string::npos) continue;
            const auto lengthAt = in.find("Content-Length: ");
            if (lengthAt == std::string::npos || lengthAt > headEnd) continue;
            if (in.size() < headEnd + 4 + std::stoul(in.substr(lengthAt + 16))) continue;
            const int status = std::atoi(in.c_str() + 9);
            outcome = status == 200 ? Outcome::Ok : status == 503 ? Outcome::Refused : Outcome::Other;
            if (status == 200) break;
            // A refusal closes the connection: its client reads on to the
            // end, where a reset shows.
            while (::poll(&watch, 1, 10000) > 0) {
                const auto more = ::recv(fd, chunk, sizeof(chunk), 0);
                if (more < 0) outcome = resetOr(outcome);
                if (more <= 0) break;
            }
            break;
        }
    }
    ::close(fd);
    return outcome;
}

// Clients of one address, each request on a fresh connection: those over the
// address's share are refused, and must read the refusal rather than a reset.
void sampleOneAddressCrowd(benchmark::State& state) {
    const std::string request = std::string("GET ") + kGoodsList + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    const int port = BenchServer::shared().port();
    double counts[4] = {};
    for (auto _ : state) counts[static_cast<int>(askOnRawSocket(port, request))] += 1;
    state.counters["ok200"] = counts[0];
    state.counters["refused503"] = counts[1];
    state.counters["resets"] = counts[2];
    state.counters["other"] = counts[3];
    state.SetItemsProcessed(state.iterations());
}

// Prints as the console does, and keeps each run's figures (the median when
// repeated) for the closing tables.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!single && run.aggregate_name != "median") continue;
            auto name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            auto& kept = figures_[{name, run.threads}];
            for (const auto& [name, counter] : run.counters) kept[name] = counter.value;
        }
    }

    void printTables() const {
        std::printf(
            "\nrequests per second (median), sample server against the bare server of a same-size reply\n");
        std::printf("%-22s %-8s %-10s %10s %10s %8s %9s\n", "route", "clients", "link", "sample", "bare",
                    "ratio", "p99_ms");
        const struct {
            const char* route;
            const char* sample;
            const char* bare;
        } pairs[] = {{"goods list (kept)", "sample_goods_list/", "bare_canned/"},
                     {"goods list (afresh)", "sample_goods_list_uncached/", "bare_canned/"},
                     {"forum thread list", "sample_forum_list/", "bare_forum_sized/"}};
        for (const auto& pair : pairs) {
            for (const char* link : {"fresh", "kept_open"}) {
                for (int clients : {1, 4, 16}) {
                    const double sample =
                        figure(std::string(pair.sample) + link, clients, "items_per_second");
                    const double bare = figure(std::string(pair.bare) + link, clients, "items_per_second");
                    if (sample == 0) continue;
                    std::printf("%-22s %-8d %-10s %10.0f %10.0f %8.2f %9.2f\n", pair.route, clients, link,
                                sample, bare, bare > 0 ? sample / bare : 0.0,
                                figure(std::string(pair.sample) + link, clients, "p99_ms"));
                }
            }
        }
        std::printf("\nforum thread list, first page of one section, fresh connections (median)\n");
        std::printf("%-8s %-8s %12s %9s\n", "threads", "clients", "requests/s", "p99_ms");
        for (int threads : kSectionSizes) {
            for (int clients : {1, 16}) {
                const auto name = "sample_forum_section/" + std::to_string(threads);
                std::printf("%-8d %-8d %12.0f %9.2f\n", threads, clients,
                            figure(name, clients, "items_per_second"), figure(name, clients, "p99_ms"));
            }
        }
        std::printf("\n64 clients of one address, fresh connections (median run)\n");
        std::printf("%10s %10s %10s %10s\n", "200", "503", "resets", "other");
        const auto crowd = "sample_one_address_crowd";
        std::printf("%10.0f %10.0f %10.0f %10.0f\n", figure(crowd, 64, "ok200"),
                    figure(crowd, 64, "refused503"), figure(crowd, 64, "resets"), figure(crowd, 64, "other"));
    }

  private:
    double figure(const std::string& name, int threads, const std::string& counter) const {
        auto found = figures_.find({name, threads});
        if (found == figures_.end()) return 0.0;
        auto value = found->second.find(counter);
        return value == found->second.end() ? 0.0 : value->second;
    }

    std::map<std::pair<std::string, int>, std::map<std::string, double>> figures_;
};

void registerAll() {
    using Runner = void (*)(benchmark::State&, Link);
    const std::pair<const char*, Runner> pairs[] = {{"sample_goods_list/", sampleGoodsList},
                                                    {"sample_goods_list_uncached/", sampleGoodsListUncached},
                                                    {"bare_canned/", bareCanned},
                                                    {"sample_forum_list/", sampleForumList},
                                                    {"bare_forum_sized/", bareForumSized}};
    for (auto [name, link] : {std::pair{"fresh", Link::Fresh}, std::pair{"kept_open", Link::KeptOpen}}) {
        for (int threads : {1, 4, 16}) {
            for (auto [route, runner] : pairs) {
                benchmark::RegisterBenchmark((std::string(route) + name).c_str(), runner, link)
                    ->Threads(threads)
                    ->UseRealTime();
            }
        }
    }
    for (int threads : {1, 4, 16}) {
        benchmark::RegisterBenchmark("sample_thread_floors/fresh", sampleThreadFloors)
            ->Threads(threads)
            ->UseRealTime();
    }
    for (int clients : {1, 16}) {
        benchmark::RegisterBenchmark("sample_forum_section", sampleForumSection)
            ->Arg(20)
            ->Arg(200)
            ->Arg(2000)
            ->Threads(clients)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("sample_one_address_crowd", sampleOneAddressCrowd)
        ->Threads(64)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTables();
    benchmark::Shutdown();
    return 0;
}
