#pragma once
// The frames of a finger's scroll, as the window host draws them: each frame
// moves the content seven points down (back to the top after the end) and
// draws the whole screen at its scale.

#include <benchmark/benchmark.h>

#include "gfx/Bitmap.h"
#include "kit/Renderer.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"

inline void benchScrollFrames(benchmark::State& state, kit::ScrollView& view) {
    gfx::Bitmap frame(kit::Screen::main().bounds().size, kit::Screen::main().scale());
    const double bottom = view.maximumContentOffset().y;
    double y = 0;
    for (auto _ : state) {
        y = y + 7 > bottom ? 0 : y + 7;
        view.setContentOffset({0, y});
        kit::Renderer::drawScreen(frame.context());
        benchmark::DoNotOptimize(frame.pixels());
    }
}
