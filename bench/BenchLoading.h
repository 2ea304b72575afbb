#pragma once
// Getting a screen of a bench ready against the in-process sample server:
// waiting until no request or picture decode is under way, and scrolling
// through a list once, a screenful at a time, so every picture it shows has
// arrived and been drawn before the frames are measured: a picture is
// scaled to its view the first time it shows, as under a finger, not in the
// measured frames.

#include "gfx/Bitmap.h"
#include "host/HeadlessHost.h"
#include "kit/ImageDownloader.h"
#include "kit/Renderer.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"
#include "net/HttpClient.h"

// Real time one page or one screenful of pictures may take on a loaded machine.
constexpr double kBenchLoadingPatience = 30;

inline bool benchNetworkQuiet() {
    return net::HttpClient::requestsUnderWay() == 0 && kit::ImageDownloader::shared().decodesUnderWay() == 0;
}

// False when a screenful's pictures did not arrive in time.
inline bool benchFetchEveryPicture(host::HeadlessHost& host, kit::ScrollView& view) {
    gfx::Bitmap frame(kit::Screen::main().bounds().size, kit::Screen::main().scale());
    const double bottom = view.maximumContentOffset().y;
    const double step = view.bounds().size.height;
    for (double y = 0;; y = std::min(bottom, y + step)) {
        view.setContentOffset({0, y});
        host.settle();
        if (!host.runUntil(benchNetworkQuiet, kBenchLoadingPatience)) return false;
        host.settle();
        kit::Renderer::drawScreen(frame.context());
        if (y >= bottom) break;
    }
    view.setContentOffset({0, 0});
    host.settle();
    return true;
}
