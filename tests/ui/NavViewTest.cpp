/*
 * Checks the two navigation bars. The phone bar always takes a 56-point frame 20 points down and
 * keeps only the given width, and the tablet bar ignores its given frame. Taps on either bar's
 * buttons go to one Taps recorder that implements both delegate interfaces and logs which callback
 * ran and which button sent it. Releasing the recorder leaves the buttons tappable with nothing
 * heard, and the phone bar's initWithTitle can be called again to change its titles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "WindowTest.h"
#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/Window.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

namespace nav_view_test {

namespace {

// Records which operation each tap reached and from which button.
class Taps : public NavgationDelegate, public iPadNavDelegate {
  public:
    // Button pointers let the tests tell which of the bar's buttons sent each call.
    std::vector<std::pair<std::string, const kit::Button*>> calls;
    void navBackClick(kit::Button& sender) override { calls.emplace_back("navBackClick", &sender); }
    void navOkClick(kit::Button& sender) override { calls.emplace_back("navOkClick", &sender); }
    void backClick(kit::Button& sender) override { calls.emplace_back("backClick", &sender); }
    void commitClick(kit::Button& sender) override { calls.emplace_back("commitClick", &sender); }
};

class NavViewTest : public testing_support::WindowTest {
  protected:
    void start(kit::Idiom idiom) {
        openWindow(idiom);
        taps_ = std::make_shared<Taps>();
    }

    std::shared_ptr<Taps> taps_;
};

TEST_F(NavViewTest, ThePhoneBarSitsBelowTheStatusBarAndKeepsItsWidth) {
    start(kit::Idiom::Phone);
    struct Case {
        gfx::Rect given;
        double width;
    };
    // An empty rect gives the phone width, 320; otherwise only the given width is kept, and origin
    // and height are replaced by y 20 and height 56.
    for (const Case c : {Case{{}, 320}, Case{{0, 0, 480, 44}, 480}, Case{{30, 90, 300, 10}, 300}}) {
        auto bar = TamvoNavgationView::make(c.given);
        EXPECT_EQ(bar->frame(), (gfx::Rect{0, 20, c.width, 56}));
        // The title is centred across the width and at half the 56-point height.
        EXPECT_EQ(bar->titleLable().center(), (gfx::Point{c.width / 2, 28}));
        EXPECT_EQ(bar->backButton().frame(), (gfx::Rect{5, 10, 45, 30}));
        // The right button keeps to the bar's end (a popover's card is narrower than the phone).
        EXPECT_EQ(bar->rightButton().frame(), (gfx::Rect{c.width - 50, 10, 45, 30}));
    }
}

TEST_F(NavViewTest, PhoneBarTapsReachTheDelegateWithTheirButton) {
    start(kit::Idiom::Phone);
    auto bar = TamvoNavgationView::make();
    bar->initWithTitle("登录", "返回", std::nullopt);
    bar->setDelegate(taps_);
    window_->addSubview(bar);
    host_->settle();
    EXPECT_EQ(bar->titleLable().text(), "登录");
    EXPECT_EQ(bar->backButton().currentTitle(), "返回");
    EXPECT_EQ(bar->rightButton().currentTitle(), "");

    // The right button has an empty title here, yet it still takes a tap and reaches navOkClick.
    ASSERT_TRUE(host_->tap(bar->rightButton()));  // empty, still tappable
    ASSERT_TRUE(host_->tap(bar->backButton()));
    ASSERT_EQ(taps_->calls.size(), 2u);
    EXPECT_EQ(taps_->calls[0],
              std::pair(std::string("navOkClick"), static_cast<const kit::Button*>(&bar->rightButton())));
    EXPECT_EQ(taps_->calls[1],
              std::pair(std::string("navBackClick"), static_cast<const kit::Button*>(&bar->backButton())));

    // A released screen hears nothing.
    std::weak_ptr<Taps> gone = taps_;
    taps_.reset();
    ASSERT_TRUE(gone.expired());
    EXPECT_TRUE(host_->tap(bar->rightButton()));

    // std::nullopt leaves that button with an empty title, replacing the earlier one.
    bar->initWithTitle("注册", std::nullopt, "提交");
    EXPECT_EQ(bar->backButton().currentTitle(), "");
    EXPECT_EQ(bar->rightButton().currentTitle(), "提交");
    bar->initWithTitle("登录", "返回", "注册");
    host_->settle();
    ASSERT_TRUE(keepScreenshot("navbar-phone.png"));
}

TEST_F(NavViewTest, TheTabletBarShowsOnlyItsBackButtonUntilTheScreenShowsTheOther) {
    start(kit::Idiom::Tablet);
    auto bar = TamvoiPadNavView::make({0, 300, 100, 10});
    // The tablet bar's frame is fixed at x 20, 720 wide and 56 tall, whatever frame is given.
    EXPECT_EQ(bar->frame(), (gfx::Rect{20, 0, 720, 56}));
    bar->titleLable().setText("我的订单");
    bar->setDelegate(taps_);
    window_->addSubview(bar);
    host_->settle();

    EXPECT_EQ(host_->findByText(TamvoiPadNavView::kBackTitle), &bar->leftButton());
    // The right button starts hidden, so a tap on it does not land until the screen unhides it.
    EXPECT_FALSE(host_->tap(bar->rightButton()));
    ASSERT_TRUE(host_->tap(bar->leftButton()));
    bar->rightButton().setHidden(false);
    bar->rightButton().setTitle("提交");
    host_->settle();
    ASSERT_TRUE(host_->tap(bar->rightButton()));
    ASSERT_EQ(taps_->calls.size(), 2u);
    EXPECT_EQ(taps_->calls[0].first, "backClick");
    EXPECT_EQ(taps_->calls[0].second, &bar->leftButton());
    EXPECT_EQ(taps_->calls[1].first, "commitClick");
    EXPECT_EQ(taps_->calls[1].second, &bar->rightButton());
    ASSERT_TRUE(keepScreenshot("navbar-tablet.png"));
}

}  // namespace

}  // namespace nav_view_test
