// Decoding a 1 MB reply (a goods list with Chinese names) with the tolerant
// reader base::json::parse, and with nlohmann::json directly for reference.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "base/Json.h"

namespace {

// About `bytes` of a list reply as the shop API sends it.
std::string goodsListReply(std::size_t bytes) {
    std::string reply = R"({"ResultStatus":200,"totalcount":"4096","goods":[)";
    for (int i = 0; reply.size() < bytes; ++i) {
        if (i > 0) reply += ',';
        reply += fmt::format(
            R"({{"goodsId":{},"name":"新款智能手机 {} 号 黑色 64G","price":"{}.50","marketPrice":{}.0,)"
            R"("image":"/upload/goods/{}/small.jpg","isMarketable":true,"stock":{},"tags":["热卖","包邮"]}})",
            100000 + i, i, 1999 + i % 300, 2599 + i % 300, i, i % 50);
    }
    reply += "]}";
    return reply;
}

const std::string& reply() {
    static const std::string text = goodsListReply(1 << 20);
    return text;
}

void decodeWithBaseJson(benchmark::State& state) {
    for (auto _ : state) {
        auto json = base::json::parse(reply());
        if (!json) state.SkipWithError("did not decode");
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply().size()));
}
BENCHMARK(decodeWithBaseJson)->Unit(benchmark::kMillisecond);

void decodeWithNlohmann(benchmark::State& state) {
    for (auto _ : state) {
        auto json = nlohmann::json::parse(reply());
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * reply().size()));
}
BENCHMARK(decodeWithNlohmann)->Unit(benchmark::kMillisecond);

}  // namespace
