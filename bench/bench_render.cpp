// Cost of drawing the whole demo screen at scale 2, as the window host draws
// a frame (the budget at 60 Hz is 16.7 ms).

#include <benchmark/benchmark.h>

#include "demo/DemoScreen.h"
#include "gfx/Bitmap.h"
#include "host/HeadlessHost.h"
#include "kit/Renderer.h"
#include "kit/Window.h"

namespace {

void renderDemo(benchmark::State& state, kit::Idiom idiom) {
    host::HeadlessHost host(idiom);
    auto window = demo::buildDemoScreen();
    host.settle();
    gfx::Bitmap frame(kit::Screen::main().bounds().size, kit::Screen::main().scale());
    for (auto _ : state) {
        // Move the clock a frame so the spinners turn as they would on screen.
        host.advance(1.0 / 60);
        kit::Renderer::drawScreen(frame.context());
        benchmark::DoNotOptimize(frame.pixels());
    }
}

void BM_RenderDemoPhone(benchmark::State& state) {
    renderDemo(state, kit::Idiom::Phone);
}
void BM_RenderDemoTablet(benchmark::State& state) {
    renderDemo(state, kit::Idiom::Tablet);
}

BENCHMARK(BM_RenderDemoPhone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderDemoTablet)->Unit(benchmark::kMillisecond);

}  // namespace
