// One GET round trip on loopback: through net::HttpClient (the transfer moved
// on by the main run loop, completion on the main queue) against the same
// request made with a bare libcurl easy handle on the calling thread. Both
// reuse their connection; the server keeps it open.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <optional>
#include <string>
#include <thread>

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

void clientRoundTrip(benchmark::State& state) {
    LoopbackServer server;
    net::HttpClient client(server.base());
    for (auto _ : state) {
        std::optional<long> status;
        client.get("member!info.action", kParams, [&](const net::Response& r) { status = r.statusCode; });
        base::RunLoop::main().runUntil([&] { return status.has_value(); }, 5.0);
        if (status != 200) state.SkipWithError("no reply");
    }
}
BENCHMARK(clientRoundTrip)->UseRealTime();

size_t collect(char* data, size_t size, size_t count, void* body) {
    static_cast<std::string*>(body)->append(data, size * count);
    return size * count;
}

void bareCurlRoundTrip(benchmark::State& state) {
    LoopbackServer server;
    std::string url = server.base() + "/member!info.action?" + kParams.encoded();
    std::string userAgent = "User-Agent: " + net::userAgent();
    std::string language = "Accept-Language: " + net::acceptLanguage();
    curl_slist* headers = curl_slist_append(nullptr, userAgent.c_str());
    headers = curl_slist_append(headers, language.c_str());
    CURL* easy = curl_easy_init();
    std::string body;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    for (auto _ : state) {
        body.clear();
        long status = 0;
        if (curl_easy_perform(easy) == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (status != 200) state.SkipWithError("no reply");
    }
    curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
}
BENCHMARK(bareCurlRoundTrip)->UseRealTime();

}  // namespace
