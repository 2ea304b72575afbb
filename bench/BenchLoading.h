#pragma once
// Getting a screen of a bench ready against the in-process sample server:
// waiting until no request or picture decode is under way, and scrolling
// through a list once, a screenful at a time, so every picture it shows has
// arrived before the frames are measured.

#include "host/HeadlessHost.h"
#include "kit/ImageDownloader.h"
#include "kit/ScrollView.h"
#include "net/HttpClient.h"

// Real time one page or one screenful of pictures may take on a loaded machine.
constexpr double kBenchLoadingPatience = 30;

inline bool benchNetworkQuiet() {
    return net::HttpClient::requestsUnderWay() == 0 && kit::ImageDownloader::shared().decodesUnderWay() == 0;
}

// False when a screenful's pictures did not arrive in time.
inline bool benchFetchEveryPicture(host::HeadlessHost& host, kit::ScrollView& view) {
    const double bottom = view.maximumContentOffset().y;
    const double step = view.bounds().size.height;
    for (double y = 0;; y = std::min(bottom, y + step)) {
        view.setContentOffset({0, y});
        host.settle();
        if (!host.runUntil(benchNetworkQuiet, kBenchLoadingPatience)) return false;
        host.settle();
        if (y >= bottom) break;
    }
    view.setContentOffset({0, 0});
    host.settle();
    return true;
}
