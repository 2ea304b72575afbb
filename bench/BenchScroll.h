#pragma once
// The frames of a finger's scroll, as the window host draws them: each frame
// moves the content seven points down (back to the top after the end), turns
// the run loop once (pictures read or decoded off the main thread arrive, as
// they would under a finger) and draws the whole screen at its scale.
//
// The "scalings" counter is how many times a picture was resampled to a
// pixel size other than its own (into a frame or into a kept copy) after the
// first screenful had scrolled by: a steady scroll should make none.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/RunLoop.h"
#include "gfx/Bitmap.h"
#include "gfx/Image.h"
#include "kit/Renderer.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"
#include "kit/Window.h"

inline void benchScrollFrames(benchmark::State& state, kit::ScrollView& view) {
    gfx::Bitmap frame(kit::Screen::main().bounds().size, kit::Screen::main().scale());
    const double bottom = view.maximumContentOffset().y;
    // A list shorter than a screen is steady once it has come round.
    const double screenful = std::min(view.bounds().size.height, bottom);
    double y = 0;
    std::optional<std::uint64_t> steadyFrom;
    for (auto _ : state) {
        y = y + 7 > bottom ? 0 : y + 7;
        view.setContentOffset({0, y});
        base::RunLoop::main().runOnce(0);
        kit::Window::layoutAllIfNeeded();
        kit::Renderer::drawScreen(frame.context());
        benchmark::DoNotOptimize(frame.pixels());
        if (!steadyFrom && y >= screenful) steadyFrom = gfx::pictureScalings();
    }
    state.counters["scalings"] = steadyFrom ? double(gfx::pictureScalings() - *steadyFrom) : 0.0;
}
