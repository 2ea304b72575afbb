// One GET round trip on loopback: through net::HttpClient (the transfer moved
// on by the main run loop, completion in the turn that found the reply)
// against the same request made with a bare libcurl easy handle on the
// calling thread. Both reuse their connection; the server keeps it open.
// Neither decodes the body: the client hands over status, headers and body,
// the bare handle the body.
// pairedRoundTrip runs both in alternating blocks for a ratio that holds
// under a changing load.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/RunLoop.h"
#include "net/DeviceInfo.h"
#include "net/HttpClient.h"

namespace {

constexpr const char* kReply =
    R"({"ResultStatus":200,"member":{"id":1024,"username":"kai","nickname":"会员小开","point":3200}})";

// The server answers every connection from one thread that polls them all.
// A server thread per connection made the two kept-open connections of the
// paired bench unlike: the scheduler leaves one worker on the client's CPU
// (the reply follows the request there at once) and the other on another CPU
// (each request a wake-up across CPUs), for the whole run, so one connection
// took 45 µs and the other 130 µs, whichever it happened to be. On one
// thread both ways are answered on the same path and from the same CPU.
// It reads a whole request head (a GET has no body) and writes the reply in
// one write with TCP_NODELAY, so neither Nagle nor a delayed acknowledgement
// falls on either way.
// A reply can be held back by `replyDelay` after each request head, as a
// reply comes on a slower machine or a farther server: the client then waits
// for it in its poll instead of finding it in already.
class LoopbackServer {
  public:
    explicit LoopbackServer(std::chrono::microseconds replyDelay = {}) : replyDelay_(replyDelay) {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        const int on = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("loopback server: no port");
        port_ = ntohs(address.sin_port);
        if (::pipe2(stop_, O_CLOEXEC) != 0) throw std::runtime_error("loopback server: no pipe");
        reply_ = "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                 std::to_string(std::strlen(kReply)) + "\r\nConnection: keep-alive\r\n\r\n" + kReply;
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        const char byte = 0;
        [[maybe_unused]] const auto written = ::write(stop_[1], &byte, 1);
        thread_.join();
        ::close(stop_[0]);
        ::close(stop_[1]);
        ::close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/qelmart/api"; }

  private:
    struct Connection {
        int fd;
        std::string pending;
    };

    void serve() {
        std::vector<Connection> connections;
        std::vector<pollfd> watched;
        for (;;) {
            watched.assign({{stop_[0], POLLIN, 0}, {listener_, POLLIN, 0}});
            for (const auto& connection : connections) watched.push_back({connection.fd, POLLIN, 0});
            if (::poll(watched.data(), watched.size(), -1) < 0) continue;
            if (watched[0].revents) break;
            for (size_t i = connections.size(); i-- > 0;) {
                if (watched[i + 2].revents && !answer(connections[i])) {
                    ::close(connections[i].fd);
                    connections.erase(connections.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
            if (watched[1].revents & POLLIN) {
                const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                if (fd >= 0) {
                    const int on = 1;
                    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
                    connections.push_back({fd, {}});
                }
            }
        }
        for (const auto& connection : connections) ::close(connection.fd);
    }

    // Reads what has arrived and answers each whole request head; false once
    // the client has closed.
    bool answer(Connection& connection) {
        char buffer[4096];
        const ssize_t count = ::recv(connection.fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count == 0) return false;
        if (count < 0) return errno == EAGAIN || errno == EINTR;
        connection.pending.append(buffer, static_cast<size_t>(count));
        for (size_t end; (end = connection.pending.find("\r\n\r\n")) != std::string::npos;) {
            connection.pending.erase(0, end + 4);
            if (replyDelay_.count() > 0) std::this_thread::sleep_for(replyDelay_);
            if (::send(connection.fd, reply_.data(), reply_.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(reply_.size()))
                return false;
        }
        return true;
    }

    std::chrono::microseconds replyDelay_;
    int listener_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
    std::string reply_;
    std::thread thread_;
};

const net::Params kParams = {{"member.id", "1024"}, {"page.pageNumber", "1"}};

// One GET through the client, its completion taken on the main run loop.
bool clientGet(net::HttpClient& client) {
    std::optional<long> status;
    client.get("member!info.action", kParams, [&](const net::Response& r) { status = r.statusCode; });
    base::RunLoop::main().runUntil([&] { return status.has_value(); }, 5.0);
    return status == 200;
}

void clientRoundTrip(benchmark::State& state) {
    LoopbackServer server;
    net::HttpClient client(server.base());
    for (auto _ : state) {
        if (!clientGet(client)) state.SkipWithError("no reply");
    }
}
BENCHMARK(clientRoundTrip)->UseRealTime();

size_t collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

// The same request on one kept easy handle, performed on the calling thread.
class BareCurl {
  public:
    explicit BareCurl(const std::string& base)
        : url_(base + "/member!info.action?" + kParams.encoded()), easy_(curl_easy_init()) {
        const std::string userAgent = "User-Agent: " + net::userAgent();
        const std::string language = "Accept-Language: " + net::acceptLanguage();
        headers_ = curl_slist_append(nullptr, userAgent.c_str());
        headers_ = curl_slist_append(headers_, language.c_str());
        curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_COOKIEFILE, "");
        curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &collect);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, &body_);
    }
    ~BareCurl() {
        curl_easy_cleanup(easy_);
        curl_slist_free_all(headers_);
    }
    BareCurl(const BareCurl&) = delete;
    BareCurl& operator=(const BareCurl&) = delete;

    bool get() {
        body_.clear();
        long status = 0;
        if (curl_easy_perform(easy_) == CURLE_OK) curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        return status == 200;
    }

  private:
    std::string url_;
    std::string body_;
    CURL* easy_;
    curl_slist* headers_ = nullptr;
};

void bareCurlRoundTrip(benchmark::State& state) {
    LoopbackServer server;
    BareCurl bare(server.base());
    for (auto _ : state) {
        if (!bare.get()) state.SkipWithError("no reply");
    }
}
BENCHMARK(bareCurlRoundTrip)->UseRealTime();

// Both ways on one server, in alternating blocks of requests (client first,
// then bare first), so a change in the machine's load falls on both alike.
// Counters: each way's median time a request over the blocks, and the median
// of the blocks' ratios (client / bare); the same for the CPU time of the
// calling thread, which a wait for the other thread's wake-up does not
// count. The time column is one pair of blocks.
void pairedRoundTrip(benchmark::State& state) {
    constexpr int kBlock = 50;
    LoopbackServer server;
    net::HttpClient client(server.base());
    BareCurl bare(server.base());
    using Clock = std::chrono::steady_clock;
    const auto threadCpu = [] {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
    };
    struct Block {
        double wall, cpu;
    };
    const auto block = [&](bool throughClient) {
        const auto start = Clock::now();
        const double cpuStart = threadCpu();
        for (int i = 0; i < kBlock; ++i) {
            if (!(throughClient ? clientGet(client) : bare.get())) state.SkipWithError("no reply");
        }
        return Block{std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kBlock,
                     (threadCpu() - cpuStart) / kBlock};
    };
    // Both connections opened and used before the first timed pair.
    block(true);
    block(false);
    std::vector<double> clientTimes, bareTimes, ratios, clientCpu, bareCpu, cpuRatios;
    bool clientFirst = true;
    for (auto _ : state) {
        Block clientBlock{}, bareBlock{};
        if (clientFirst) {
            clientBlock = block(true);
            bareBlock = block(false);
        } else {
            bareBlock = block(false);
            clientBlock = block(true);
        }
        clientFirst = !clientFirst;
        clientTimes.push_back(clientBlock.wall);
        bareTimes.push_back(bareBlock.wall);
        ratios.push_back(clientBlock.wall / bareBlock.wall);
        clientCpu.push_back(clientBlock.cpu);
        bareCpu.push_back(bareBlock.cpu);
        cpuRatios.push_back(clientBlock.cpu / bareBlock.cpu);
    }
    const auto median = [](std::vector<double> values) {
        if (values.empty()) return 0.0;
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    state.counters["client_us"] = median(clientTimes);
    state.counters["bare_us"] = median(bareTimes);
    state.counters["ratio"] = median(ratios);
    state.counters["client_cpu_us"] = median(clientCpu);
    state.counters["bare_cpu_us"] = median(bareCpu);
    state.counters["cpu_ratio"] = median(cpuRatios);
}
BENCHMARK(pairedRoundTrip)->UseRealTime();

// Instructions a request costs the calling thread, for valgrind's callgrind
// (bench/net_round_trip_instructions.sh): a machine slower than this one
// takes time in proportion to them, where this machine's wall time hides a
// difference under its load. After a warm-up of both ways, 1,000 requests
// each way in alternating blocks of 50, every block through clientBlock or
// bareBlock, whose inclusive counts callgrind gives; the first argument is
// the server's reply delay in microseconds.
[[gnu::noinline]] bool clientBlock(net::HttpClient& client) {
    bool ok = true;
    for (int i = 0; i < 50; ++i) ok = clientGet(client) && ok;
    return ok;
}

[[gnu::noinline]] bool bareBlock(BareCurl& bare) {
    bool ok = true;
    for (int i = 0; i < 50; ++i) ok = bare.get() && ok;
    return ok;
}

void countedRoundTrips(benchmark::State& state) {
    LoopbackServer server(std::chrono::microseconds(state.range(0)));
    net::HttpClient client(server.base());
    BareCurl bare(server.base());
    for (int i = 0; i < 50; ++i) {
        if (!clientGet(client) || !bare.get()) state.SkipWithError("no reply");
    }
    for (auto _ : state) {
        for (int pair = 0; pair < 10; ++pair) {
            if (!clientBlock(client) || !bareBlock(bare)) state.SkipWithError("no reply");
            if (!bareBlock(bare) || !clientBlock(client)) state.SkipWithError("no reply");
        }
    }
}
BENCHMARK(countedRoundTrips)->Arg(0)->Arg(100)->Iterations(1)->UseRealTime();

}  // namespace
