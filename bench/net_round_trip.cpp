// One GET round trip on loopback: through net::HttpClient (the transfer moved
// on by the main run loop, completion on the main queue) against the same
// request made with a bare libcurl easy handle on the calling thread. Both
// reuse their connection; the server keeps it open. Neither decodes the body:
// the client hands over status, headers and body, the bare handle the body.
// pairedRoundTrip runs both in alternating blocks for a ratio that holds
// under a changing load.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/RunLoop.h"
#include "net/DeviceInfo.h"
#include "net/HttpClient.h"

namespace {

constexpr const char* kReply =
    R"({"ResultStatus":200,"member":{"id":1024,"username":"kai","nickname":"会员小开","point":3200}})";

class LoopbackServer {
  public:
    LoopbackServer() {
        server_.set_keep_alive_max_count(1000000);
        server_.set_keep_alive_timeout(1);
        // Headers and body go out in two writes; without this, Nagle and delayed
        // acknowledgements add 40 ms to every reply.
        server_.set_tcp_nodelay(true);
        server_.Get("/qelmart/api/member!info.action",
                    [](const httplib::Request&, httplib::Response& response) {
                        response.set_content(kReply, "application/json; charset=utf-8");
                    });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/qelmart/api"; }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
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
// of the blocks' ratios (client / bare); the time column is one pair of blocks.
void pairedRoundTrip(benchmark::State& state) {
    constexpr int kBlock = 50;
    LoopbackServer server;
    net::HttpClient client(server.base());
    BareCurl bare(server.base());
    using Clock = std::chrono::steady_clock;
    const auto block = [&](bool throughClient) {
        const auto start = Clock::now();
        for (int i = 0; i < kBlock; ++i) {
            if (!(throughClient ? clientGet(client) : bare.get())) state.SkipWithError("no reply");
        }
        return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kBlock;
    };
    std::vector<double> clientTimes, bareTimes, ratios;
    bool clientFirst = true;
    for (auto _ : state) {
        double clientTime = 0, bareTime = 0;
        if (clientFirst) {
            clientTime = block(true);
            bareTime = block(false);
        } else {
            bareTime = block(false);
            clientTime = block(true);
        }
        clientFirst = !clientFirst;
        clientTimes.push_back(clientTime);
        bareTimes.push_back(bareTime);
        ratios.push_back(clientTime / bareTime);
    }
    const auto median = [](std::vector<double> values) {
        if (values.empty()) return 0.0;
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    state.counters["client_us"] = median(clientTimes);
    state.counters["bare_us"] = median(bareTimes);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(pairedRoundTrip)->UseRealTime();

}  // namespace
