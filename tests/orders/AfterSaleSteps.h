#pragma once
// What the after-sale screen tests share: the screens opened as the order
// list and the goods detail open them, their bars' buttons, a delegate
// that records what the composers tell the order list, and how the
// show-order list's rows read.

#include <gtest/gtest.h>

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
#include "orders/TamvoShowOrderCells.h"
#include "orders/TamvoShowOrderListVC.h"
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

// Whether the rows the show-order list shows are all one height and each
// reads as its two lines: the title whole on the first, the date and the
// replies on the next, right under it, and no blank line between or below.
inline ::testing::AssertionResult rowsReadAsTwoLines(TamvoShowOrderListVC& list) {
    auto result = ::testing::AssertionSuccess();
    bool fits = true;
    double height = -1;
    for (const auto& shown : list.showTableView().visibleCells()) {
        auto* cell = dynamic_cast<TamvoShowOrderCell*>(shown.get());
        if (!cell) continue;
        cell->layoutIfNeeded();
        const auto title = cell->contentLabel->frame();
        const auto date = cell->dateLabel->frame();
        const double content = cell->contentView()->bounds().size.height;
        const double line = cell->dateLabel->sizeThatFits({date.size.width, 1000}).height;
        const auto fail = [&](const std::string& why) {
            if (fits) result = ::testing::AssertionFailure();
            fits = false;
            result << "\n" << cell->contentLabel->text() << ": " << why;
        };
        if (height < 0) height = cell->bounds().size.height;
        if (cell->bounds().size.height != height)
            fail("a row " + std::to_string(cell->bounds().size.height) + " high among rows " +
                 std::to_string(height) + " high");
        if (cell->contentLabel->sizeThatFits({title.size.width, 1000}).height > title.size.height + 0.5)
            fail("the title does not fit its line");
        if (line > date.size.height + 0.5) fail("the date does not fit its line");
        if (cell->replyLabel->frame().origin.y != date.origin.y) fail("the replies leave the date's line");
        if (date.origin.y < title.maxY() || date.origin.y - title.maxY() >= line)
            fail("a gap of " + std::to_string(date.origin.y - title.maxY()) + " between title and date");
        if (date.maxY() > content || content - date.maxY() >= line)
            fail("a foot of " + std::to_string(content - date.maxY()) + " under the date");
    }
    if (height < 0) return ::testing::AssertionFailure() << "no row shows";
    return result;
}

}  // namespace after_sale_test
