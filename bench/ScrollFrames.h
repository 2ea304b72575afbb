#pragma once
// The scroll loop the list benchmarks share: each iteration moves the content
// seven points, as a finger dragging at an even pace does, and draws the
// whole screen at its scale; past the bottom it starts again at the top.

#include <benchmark/benchmark.h>

#include "gfx/Bitmap.h"
#include "kit/Renderer.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"

inline void scrollFramesSevenPointsApart(benchmark::State& state, kit::ScrollView& scrolled) {
    gfx::Bitmap frame(kit::Screen::main().bounds().size, kit::Screen::main().scale());
    const double bottom = scrolled.maximumContentOffset().y;
    double y = 0;
    for (auto _ : state) {
        y = y + 7 > bottom ? 0 : y + 7;
        scrolled.setContentOffset({0, y});
        kit::Renderer::drawScreen(frame.context());
        benchmark::DoNotOptimize(frame.pixels());
    }
}
