// Laying out a 200-character Chinese text at a label's width: a kept layout
// (what a label holds between frames) against one rebuilt every time, and
// drawing the kept layout into a bitmap at scale 2.

#include <benchmark/benchmark.h>

#include <string>

#include "gfx/Bitmap.h"
#include "gfx/Context.h"
#include "gfx/TextLayout.h"

namespace {

const std::string& chineseText() {
    static const std::string text = [] {
        const std::string sentence =
            "购物车里的商品已经为您保存好了，请在三十分钟之内完成支付，逾期订单将自动取消。";
        std::string result;
        // 38 characters a sentence; three bytes each in UTF-8.
        while (result.size() < 200 * 3) result += sentence;
        return result.substr(0, 200 * 3);
    }();
    return text;
}

gfx::TextLayout labelLayout() {
    gfx::TextLayout layout(chineseText(), gfx::Font::system(14));
    layout.setWidth(280);
    return layout;
}

void BM_KeptLayout(benchmark::State& state) {
    const gfx::TextLayout layout = labelLayout();
    for (auto _ : state) benchmark::DoNotOptimize(layout.size());
}
BENCHMARK(BM_KeptLayout);

void BM_RebuiltLayout(benchmark::State& state) {
    for (auto _ : state) {
        const gfx::TextLayout layout = labelLayout();
        benchmark::DoNotOptimize(layout.size());
    }
}
BENCHMARK(BM_RebuiltLayout);

void BM_DrawKeptLayout(benchmark::State& state) {
    const gfx::TextLayout layout = labelLayout();
    gfx::Bitmap bitmap({300, layout.size().height + 4}, 2);
    for (auto _ : state) bitmap.context().drawText(layout, {10, 2}, gfx::Color::black());
}
BENCHMARK(BM_DrawKeptLayout);

}  // namespace
