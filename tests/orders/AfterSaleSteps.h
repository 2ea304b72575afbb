#pragma once
// What the after-sale screen tests share: the screens opened as the order
// list and the goods detail open them, their bars' buttons, and a delegate
// that records what the composers tell the order list.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/ImageDownloader.h"
#include "kit/ViewController.h"
#include "net/HttpClient.h"
#include "orders/TamvoOrderLineComposers.h"
#include "ui/TopBarView.h"

namespace after_sale_test {

// The order list's side of the two composers.
class OrderListProbe : public commentDelegate, public BaskOrderDelegate {
  public:
    void updata(const std::string& orderId, const std::string& goodsId) override {
        comments.emplace_back(orderId, goodsId);
        if (onTold) onTold();
    }
    void updataBaskInfo(const std::string& orderId, const std::string& goodsId) override {
        showOrders.emplace_back(orderId, goodsId);
        if (onTold) onTold();
    }
    std::vector<std::pair<std::string, std::string>> comments, showOrders;
    std::function<void()> onTold;
};

// The bar of the screen on top (the last one that shows).
inline TopBarView* shownBar(host::HeadlessHost& host) {
    auto bars = host.findAll<TopBarView>([](TopBarView& bar) { return host::HeadlessHost::isVisible(bar); });
    return bars.empty() ? nullptr : bars.back();
}

inline bool tapBarButton(host::HeadlessHost& host, bool right) {
    auto* bar = shownBar(host);
    if (!bar) return false;
    const bool tapped = host.tap(right ? bar->rightButton() : bar->leftButton());
    host.settle();
    return tapped;
}

// Turns the run loop until no request (pictures included) is under way, so a count of the
// server's requests names the next one the test makes.
inline bool quiet(host::HeadlessHost& host) {
    return host.runUntil([&] {
        host.advance(0.05);
        return net::HttpClient::requestsUnderWay() == 0 &&
               kit::ImageDownloader::shared().decodesUnderWay() == 0;
    });
}

inline kit::Button* buttonTitled(host::HeadlessHost& host, const std::string& title) {
    return host.find<kit::Button>(
        [&](kit::Button& b) { return b.currentTitle() == title && host::HeadlessHost::isVisible(b); });
}

}  // namespace after_sale_test
