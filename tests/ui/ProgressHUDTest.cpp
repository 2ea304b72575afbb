/*
 * Checks the shared progress HUD: which kind it shows, whether it dims, whether touches reach the
 * application's window beneath, how its timers and fades run, where its box sits, and how Hold
 * objects tie spinners to the screens that started them. The fixture makes a plain key window that
 * stands for the application; the HUD brings its own overlay window. touchesReachTheScreen
 * hit-tests the screen centre to see which window would take a tap. Tests move time with advance
 * and read what is showing through hud(), both from ServicesTest. An error shown without a
 * duration goes after one second and then fades for kAnimationDuration before its overlay is
 * removed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "kit/EventDispatcher.h"
#include "kit/Keyboard.h"
#include "kit/Renderer.h"
#include "kit/Screen.h"
#include "kit/Window.h"
#include "support/ServicesTest.h"
#include "ui/ProgressHUD.h"

namespace progress_hud_test {

using testing_support::ServicesTest;
using Kind = ProgressHUD::Kind;

namespace {

// Length of the HUD's show and hide animation. After a hide, the overlay and box stay until this
// much time has passed.
constexpr double kFade = ProgressHUD::kAnimationDuration;

class ProgressHUDTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The application's own window, under the HUD.
        screenWindow_ = std::make_shared<kit::Window>();
        screenWindow_->makeKeyAndVisible();
    }
    void TearDown() override {
        // Released before the services are torn down.
        screenWindow_.reset();
        ServicesTest::TearDown();
    }

    // Whether a touch in the middle of the screen reaches the application's window.
    bool touchesReachTheScreen() {
        std::shared_ptr<kit::Window> window;
        // Hit-tests the screen centre and reads which window took the touch: the application's
        // window means the tap gets through, any other means the HUD's overlay took it.
        kit::EventDispatcher::hitTest(kit::Screen::main().bounds().center(), &window);
        return window == screenWindow_;
    }
    // The shared HUD view. Its overlay and box are null once it has fully hidden.
    ProgressHUD& view() { return *ProgressHUD::sharedView(); }

    std::shared_ptr<kit::Window> screenWindow_;
};

TEST_F(ProgressHUDTest, ErrorWithNothingShowingLetsTouchesThroughForOneSecondThenHides) {
    ProgressHUD::stopWithError("网络连接失败");
    auto shown = hud();
    EXPECT_EQ(shown.kind, Kind::error);
    EXPECT_EQ(shown.text, "网络连接失败");
    // The next tap goes where it lands while the words show.
    EXPECT_FALSE(shown.dims);
    EXPECT_FALSE(shown.blocksTouches);
    EXPECT_TRUE(touchesReachTheScreen());
    // The overlay becomes key while it shows, even though touches pass through it.
    EXPECT_TRUE(view().overlayWindow()->isKeyWindow());

    // The error lasts exactly one second: it is still there at 0.99 and hidden from 1.00.
    advance(0.99);
    EXPECT_EQ(hud().kind, Kind::error);
    advance(0.01);
    // Fading: already transparent, cleaned up once the fade has ended.
    EXPECT_EQ(hud().kind, Kind::hidden);
    EXPECT_TRUE(view().overlayWindow());
    // Overlay and box are released after the fade, and the key returns to the application's
    // window.
    advance(kFade);
    EXPECT_FALSE(view().overlayWindow());
    EXPECT_FALSE(view().hudView());
    EXPECT_TRUE(touchesReachTheScreen());
    EXPECT_TRUE(screenWindow_->isKeyWindow());
}

TEST_F(ProgressHUDTest, OnlyASpinnerThatAskedToHoldTheWindowHoldsItNeverTheWordsAfterIt) {
    struct Case {
        const char* name;
        bool spinnerEnabled;
        Kind result;
        bool dims;
        bool blocks;
    };
    // startIsEnabled(true) gives a spinner that lets touches through; false gives one that dims
    // and blocks. Whichever spinner came first, the success or error after it neither dims nor
    // blocks.
    const Case cases[] = {
        {"pass-through spinner, then success", true, Kind::success, false, false},
        {"pass-through spinner, then error", true, Kind::error, false, false},
        {"blocking spinner, then success", false, Kind::success, false, false},
        {"blocking spinner, then error", false, Kind::error, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressHUD::startIsEnabled(c.spinnerEnabled);
        auto spinning = hud();
        EXPECT_EQ(spinning.kind, Kind::spinner);
        EXPECT_EQ(spinning.text, "");
        EXPECT_EQ(spinning.dims, !c.spinnerEnabled);
        EXPECT_EQ(touchesReachTheScreen(), c.spinnerEnabled);

        if (c.result == Kind::success)
            ProgressHUD::stopWithSuccess("保存成功");
        else
            ProgressHUD::stopWithError("保存失败");
        auto result = hud();
        EXPECT_EQ(result.kind, c.result);
        EXPECT_EQ(result.dims, c.dims);
        EXPECT_EQ(result.blocksTouches, c.blocks);
        EXPECT_EQ(touchesReachTheScreen(), !c.blocks);
        // One second of message plus the fade leaves nothing behind before the next case.
        advance(1.0 + kFade);
        EXPECT_EQ(hud().kind, Kind::hidden);
        EXPECT_FALSE(view().overlayWindow());
    }
}

TEST_F(ProgressHUDTest, ToastShowsTextAloneHigherUpAndLetsTouchesThrough) {
    // A text-only toast for 0.9 seconds, with no image and no spinner, and its label at y 36.
    ProgressHUD::startWithoutActivityIndicatorViewWithStatus("已加入购物车", 0.9);
    auto shown = hud();
    EXPECT_EQ(shown.kind, Kind::text);
    EXPECT_EQ(shown.text, "已加入购物车");
    EXPECT_FALSE(shown.dims);
    EXPECT_TRUE(touchesReachTheScreen());
    EXPECT_TRUE(view().imageView()->isHidden());
    EXPECT_TRUE(view().spinnerView()->isHidden());
    EXPECT_EQ(view().stringLabel()->frame().origin.y, 36);
    EXPECT_TRUE(view().isWithoutActivityIndicatorView());

    advance(0.9 + kFade);
    EXPECT_EQ(hud().kind, Kind::hidden);
    // The toast mode is cleared once the toast hides.
    EXPECT_FALSE(view().isWithoutActivityIndicatorView());
    EXPECT_FALSE(view().overlayWindow());
}

TEST_F(ProgressHUDTest, AResultDuringAToastIsShownTheToastsWay) {
    ProgressHUD::startWithoutActivityIndicatorViewWithStatus("提示一下", 2);
    // A result that arrives during a toast is shown as plain text in the toast's place, at the
    // same label height.
    ProgressHUD::stopWithSuccess("成功");
    auto success = hud();
    EXPECT_EQ(success.kind, Kind::text);
    EXPECT_EQ(success.text, "成功");
    EXPECT_FALSE(success.dims);
    EXPECT_EQ(view().stringLabel()->frame().origin.y, 36);

    ProgressHUD::stopWithError("失败");
    auto error = hud();
    EXPECT_EQ(error.kind, Kind::text);
    EXPECT_EQ(error.text, "失败");
    EXPECT_FALSE(error.dims);
    // The overlay made for the toast still lets touches through.
    EXPECT_TRUE(touchesReachTheScreen());

    // The last message's timer ends it, not the toast's.
    advance(1.0 + kFade);
    EXPECT_EQ(hud().kind, Kind::hidden);
    EXPECT_FALSE(view().isWithoutActivityIndicatorView());
}

TEST_F(ProgressHUDTest, ANewSpinnerIsNotTakenAwayByThePreviousMessagesTimer) {
    // A message with a one-second timer. Half way through it a new spinner takes its place and its
    // timer is dropped, so at 2.5 seconds the spinner is still there.
    ProgressHUD::stopWithSuccess("已保存", 1.0);
    hud();
    advance(0.5);
    ProgressHUD::startIsEnabled(false);
    EXPECT_EQ(hud().kind, Kind::spinner);
    EXPECT_FALSE(view().hasFadeOutTimer());
    advance(2.0);
    EXPECT_EQ(hud().kind, Kind::spinner);
    // Stop starts the fade; after it the HUD is hidden and its overlay is gone.
    ProgressHUD::stop();
    hud();
    advance(kFade);
    EXPECT_EQ(hud().kind, Kind::hidden);
    EXPECT_FALSE(view().overlayWindow());
}

TEST_F(ProgressHUDTest, AShowDuringTheFadeKeepsTheOverlay) {
    // A blocking spinner stops and starts fading. Half way through the fade a pass-through spinner
    // starts and keeps the same overlay window.
    ProgressHUD::startIsEnabled(false);
    hud();
    auto* overlay = view().overlayWindow();
    ProgressHUD::stop();
    hud();
    advance(kFade / 2);
    ProgressHUD::startIsEnabled(true);
    EXPECT_EQ(hud().kind, Kind::spinner);
    advance(kFade);
    EXPECT_EQ(hud().kind, Kind::spinner);
    EXPECT_EQ(view().overlayWindow(), overlay);
    // The touch rule follows the latest show.
    EXPECT_TRUE(touchesReachTheScreen());
    EXPECT_FALSE(hud().dims);
}

// A screen stops the spinner it started when it goes, and only that one:
// what another screen or a manager showed since stays.
TEST_F(ProgressHUDTest, AHoldStopsOnlyTheSpinnerItStarted) {
    {
        // A Hold that goes out of scope stops the spinner it started.
        ProgressHUD::Hold gone;
        gone.start(true);
        EXPECT_EQ(hud().kind, Kind::spinner);
        EXPECT_TRUE(gone.isHolding());
    }
    advance(kFade);
    EXPECT_EQ(hud().kind, Kind::hidden) << "a hold that ends stops its spinner";

    // Two holds: stopping the first leaves the second one's spinner showing.
    ProgressHUD::Hold left, next;
    left.start(true);
    next.start(false);
    left.stop();
    EXPECT_EQ(hud().kind, Kind::spinner) << "the next screen's spinner stays";
    EXPECT_FALSE(left.isHolding());
    next.stop();
    advance(kFade);
    EXPECT_EQ(hud().kind, Kind::hidden);

    left.start(true);
    // A message shown over a hold's spinner is not cut short when that hold stops; it lasts
    // kDefaultDuration.
    ProgressHUD::stopWithError("余额不足");
    left.stop();
    EXPECT_EQ(hud().kind, Kind::error) << "a manager's message is read to its end";
    advance(ProgressHUD::kDefaultDuration + kFade);
    EXPECT_EQ(hud().kind, Kind::hidden);
}

// A wait shows as long as its request is under way, wherever its screen
// shows again: another wait or a message only stands in front of it for a
// while, and a screen out of sight shows none.
TEST_F(ProgressHUDTest, AWaitShowsWhileItsScreenIsInSightWhateverShowedMeanwhile) {
    // Two views standing for screens: the top 240 and the next 240 points of the window.
    auto screen = std::make_shared<kit::View>(gfx::Rect{0, 0, 320, 240});
    auto other = std::make_shared<kit::View>(gfx::Rect{0, 240, 320, 240});
    screenWindow_->addSubview(screen);
    screenWindow_->addSubview(other);
    // True when the HUD box's centre lies inside the view's rect in window coordinates.
    const auto boxInside = [&](const kit::View& place) {
        return place.convertRect(place.bounds(), nullptr).contains(view().hudView()->center());
    };
    ProgressHUD::Hold list, save;
    // startOver puts the spinner over the given view.
    list.startOver(*screen);
    ASSERT_EQ(hud().kind, Kind::spinner);
    EXPECT_TRUE(boxInside(*screen));

    save.startOver(*other);
    ASSERT_EQ(hud().kind, Kind::spinner);
    EXPECT_TRUE(boxInside(*other));
    // Stopping save brings list's spinner back over its own screen.
    save.stop();
    ASSERT_EQ(hud().kind, Kind::spinner) << "the list's wait went with the save's";
    EXPECT_TRUE(boxInside(*screen));
    EXPECT_TRUE(list.isHolding());

    // A message covers the wait for kDefaultDuration, and then the spinner comes back.
    ProgressHUD::stopWithError("服务器出错，请稍后重试");
    EXPECT_EQ(hud().kind, Kind::error) << "a message is read to its end";
    advance(ProgressHUD::kDefaultDuration + kFade);
    EXPECT_EQ(hud().kind, Kind::spinner) << "the list still waits after the message";

    // Another tab: the screen leaves the window, its wait goes on unseen.
    screen->removeFromSuperview();
    advance(0);
    advance(kFade);
    EXPECT_EQ(hud().kind, Kind::hidden) << "a spinner over a screen out of sight";
    EXPECT_TRUE(list.isWaiting());
    // When the screen is added back, the spinner shows over it again.
    screenWindow_->addSubview(screen);
    advance(0);
    EXPECT_EQ(hud().kind, Kind::spinner) << "back on the screen, its wait does not show";
    EXPECT_TRUE(boxInside(*screen));

    // A sheet laid over it (a filled view in front) hides it too.
    auto sheet = std::make_shared<kit::View>(screenWindow_->bounds());
    sheet->setBackgroundColor(gfx::Color::white());
    screenWindow_->addSubview(sheet);
    advance(0);
    advance(kFade);
    EXPECT_EQ(hud().kind, Kind::hidden) << "the wait shows over the sheet laid over its screen";
    sheet->removeFromSuperview();
    advance(0);
    EXPECT_EQ(hud().kind, Kind::spinner);

    // Stopping the last hold hides everything and releases the overlay.
    list.stop();
    advance(kFade);
    EXPECT_EQ(hud().kind, Kind::hidden);
    EXPECT_FALSE(view().overlayWindow());
}

// Two panes side by side, each with its own wait: each shows its own
// spinner over its pane, whichever started first or ends first, and what
// the one that ends says leaves the other's spinner where it is. The boxes
// take no touches.
TEST_F(ProgressHUDTest, EachWaitInSightShowsItsOwnSpinnerOverItsPlace) {
    const auto screen = kit::Screen::main().bounds();
    // Left pane is a third of the screen width, right pane the rest.
    auto left = std::make_shared<kit::View>(gfx::Rect{0, 0, screen.width() / 3, screen.height()});
    auto right = std::make_shared<kit::View>(
        gfx::Rect{screen.width() / 3, 0, screen.width() - screen.width() / 3, screen.height()});
    screenWindow_->addSubview(left);
    screenWindow_->addSubview(right);
    // Counts the spinner boxes whose centre lies inside the view's rect in window coordinates.
    const auto spinnersOver = [&](const kit::View& place) {
        const auto area = place.convertRect(place.bounds(), nullptr);
        int count = 0;
        for (const auto& box : ProgressHUD::spinnerBoxes()) count += area.contains(box.center());
        return count;
    };
    for (const bool leftEndsFirst : {true, false}) {
        SCOPED_TRACE(leftEndsFirst ? "the later wait ends first" : "the earlier wait ends first");
        ProgressHUD::Hold message, group;
        // Right starts first, then left. Both boxes must show at once, both holds count as seen,
        // and touches still reach the application, even on a box itself.
        message.startOver(*right);
        advance(0);
        ASSERT_EQ(spinnersOver(*right), 1);
        group.startOver(*left);
        advance(0);
        EXPECT_EQ(spinnersOver(*left), 1);
        EXPECT_EQ(spinnersOver(*right), 1) << "the other pane's wait lost its spinner";
        EXPECT_EQ(ProgressHUD::spinnerBoxes().size(), 2u);
        EXPECT_TRUE(message.wasSeen() && group.wasSeen());
        EXPECT_TRUE(touchesReachTheScreen());
        std::shared_ptr<kit::Window> window;
        kit::EventDispatcher::hitTest(ProgressHUD::spinnerBoxes().back().center(), &window);
        EXPECT_EQ(window, screenWindow_) << "a spinner's box takes a touch";

        // Picks which hold ends first and which pane keeps its spinner. The ending hold's success
        // message stands where its spinner stood.
        auto& first = leftEndsFirst ? group : message;
        auto& second = leftEndsFirst ? message : group;
        auto& stays = leftEndsFirst ? *right : *left;
        auto& ends = leftEndsFirst ? *left : *right;
        first.stop();
        ProgressHUD::stopWithSuccess("添加成功");
        advance(0);
        EXPECT_EQ(spinnersOver(stays), 1) << "a wait ended, the other's spinner went with it";
        EXPECT_EQ(spinnersOver(ends), 0);
        EXPECT_EQ(hud().text, "添加成功");
        EXPECT_TRUE(ends.convertRect(ends.bounds(), nullptr).contains(view().hudView()->center()))
            << "what came of a wait stands where its spinner stood";
        // Once the message's time is up, the remaining spinner is the only box left.
        advance(ProgressHUD::kDefaultDuration + kFade);
        EXPECT_EQ(spinnersOver(stays), 1);
        EXPECT_EQ(ProgressHUD::spinnerBoxes().size(), 1u);
        // Stopping the second hold leaves no boxes after the fade.
        second.stop();
        advance(kFade);
        EXPECT_TRUE(ProgressHUD::spinnerBoxes().empty()) << "a spinner outlived its wait";
        EXPECT_EQ(hud().kind, Kind::hidden);
    }
}

TEST_F(ProgressHUDTest, AWaitStartedOutOfSightShowsOnceItsScreenDoesAndIsSeenOnlyThen) {
    // A view that is in no window yet: its hold shows nothing and is not seen until the view is
    // added.
    auto screen = std::make_shared<kit::View>(gfx::Rect{0, 0, 320, 480});
    ProgressHUD::Hold list;
    list.startOver(*screen);
    EXPECT_EQ(hud().kind, Kind::hidden) << "a wait out of sight shows over whatever shows";
    EXPECT_FALSE(list.wasSeen());
    screenWindow_->addSubview(screen);
    advance(0);
    EXPECT_EQ(hud().kind, Kind::spinner);
    EXPECT_TRUE(list.wasSeen());
}

TEST_F(ProgressHUDTest, StopWithNothingShowingChangesNothing) {
    // Stop with nothing showing makes no overlay and leaves the key window unchanged.
    ProgressHUD::stop();
    EXPECT_EQ(hud().kind, Kind::hidden);
    advance(kFade);
    EXPECT_FALSE(view().overlayWindow());
    EXPECT_TRUE(touchesReachTheScreen());
    EXPECT_TRUE(screenWindow_->isKeyWindow());
}

TEST_F(ProgressHUDTest, TheKeyGoesBackToAShowingWindowNeverToAHiddenOne) {
    // An overlay a screen closed by hiding it, shown after the screen's window.
    auto closedOverlay = std::make_shared<kit::Window>();
    closedOverlay->makeKeyAndVisible();
    closedOverlay->setHidden(true);
    screenWindow_->makeKeyWindow();

    ProgressHUD::stopWithError("网络连接失败");
    EXPECT_EQ(hud().kind, Kind::error);
    ASSERT_TRUE(view().overlayWindow());
    EXPECT_TRUE(view().overlayWindow()->isKeyWindow());
    // When the HUD goes, the key returns to the visible application window, not to the hidden one.
    advance(1.0 + kFade);
    EXPECT_FALSE(view().overlayWindow());
    EXPECT_FALSE(closedOverlay->isKeyWindow());
    EXPECT_TRUE(screenWindow_->isKeyWindow());
}

TEST_F(ProgressHUDTest, TheBoxFitsItsText) {
    const gfx::Font font = gfx::Font::boldSystem(16);
    struct Case {
        const char* text;
        bool wraps;
    };
    const Case cases[] = {
        {"成功", false},
        {"订单已提交成功", false},
        {"网络连接失败，请检查您的网络设置之后再重新试一次，谢谢", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ProgressHUD::stopWithSuccess(c.text);
        hud();
        // The expected text size, measured in bold 16 within a 200 x 300 area.
        const gfx::Size text = gfx::measureText(c.text, font, {200, 300});
        const gfx::Rect box = view().hudView()->bounds();
        const gfx::Rect label = view().stringLabel()->frame();
        // The label area is the box width less 24, that is 12 on each side. It must be at least
        // 80, at least the text width, under 2 more than the larger of the two, and even, so the
        // width is rounded up to an even number.
        const double w = box.width() - 24;
        EXPECT_GE(w, 80);
        EXPECT_GE(w, text.width);
        EXPECT_LT(w, std::max(80.0, text.width) + 2);
        EXPECT_EQ(std::fmod(w, 2), 0);
        // The height is the text height plus 80: the label starts at 66, and the icon is centred
        // at y 36 above it.
        EXPECT_EQ(box.height(), text.height + 80);
        EXPECT_EQ(label.origin.y, 66);
        EXPECT_EQ(label.height(), text.height);
        // Text taller than 20 counts as wrapped and gets the 12 inset and the inner width; a
        // single line spans the whole box from x 0.
        if (c.wraps) {
            EXPECT_GT(text.height, 20);
            EXPECT_EQ(label.origin.x, 12);
            EXPECT_EQ(label.width(), w);
        } else {
            EXPECT_LE(text.height, 20);
            EXPECT_EQ(label.origin.x, 0);
            EXPECT_EQ(label.width(), box.width());
        }
        EXPECT_EQ(view().imageView()->center(), (gfx::Point{box.width() / 2, 36}));
        EXPECT_FALSE(view().imageView()->isHidden());
        advance(1.0 + kFade);
    }
}

TEST_F(ProgressHUDTest, TheSpinnerAloneSitsInTheMiddleOfAnEmptyBox) {
    ProgressHUD::startIsEnabled(true);
    hud();
    // A bare spinner gives an 80 x 80 box with the spinner centred at 40.5, and the label and
    // image hidden.
    EXPECT_EQ(view().hudView()->bounds().size, (gfx::Size{80, 80}));
    EXPECT_EQ(view().spinnerView()->center(), (gfx::Point{40.5, 40.5}));
    EXPECT_TRUE(view().stringLabel()->isHidden());
    EXPECT_TRUE(view().imageView()->isHidden());
}

TEST_F(ProgressHUDTest, TheBoxStaysAboveTheKeyboardAndFollowsTheOrientation) {
    ProgressHUD::startIsEnabled(true);
    hud();
    // Phone, 320 × 568: 45 % of the height.
    EXPECT_EQ(view().hudView()->center(), (gfx::Point{160, 255}));

    kit::Keyboard::shared().show(kit::KeyboardType::Default);
    // 45 % of 568 + 2 × 20 − 216.
    EXPECT_EQ(view().hudView()->center(), (gfx::Point{160, 176}));
    kit::Keyboard::shared().hide();
    EXPECT_EQ(view().hudView()->center(), (gfx::Point{160, 255}));

    // After rotating to landscape, the centre is worked out again from the rotated bounds.
    kit::Screen::main().setStatusBarOrientation(kit::InterfaceOrientation::LandscapeRight);
    const gfx::Rect bounds = kit::Screen::main().bounds();
    EXPECT_EQ(view().hudView()->center(),
              (gfx::Point{bounds.width() / 2, std::floor(bounds.height() * 0.45)}));

    // A HUD that starts over a keyboard already up takes it into account.
    ProgressHUD::stop();
    hud();
    advance(kFade);
    kit::Screen::main().setStatusBarOrientation(kit::InterfaceOrientation::Portrait);
    kit::Keyboard::shared().show(kit::KeyboardType::Default);
    // A HUD that starts while the keyboard is already up gets the same raised centre as when the
    // keyboard came after it.
    ProgressHUD::startIsEnabled(true);
    hud();
    EXPECT_EQ(view().hudView()->center(), (gfx::Point{160, 176}));
}

}  // namespace

namespace {

// Renders the three result states over a white screen; the pictures go to
// $TAMVO_SCREENSHOT_DIR when it is set (tests/fixtures/screens keeps them for people to look at).
TEST_F(ProgressHUDTest, ResultsRenderOverTheScreenUndimmed) {
    // A white background, so the corner pixel reads 1.0 when nothing dims it.
    screenWindow_->setBackgroundColor(gfx::Color::white());
    struct Case {
        const char* file;
        std::function<void()> show;
        bool dims;
    };
    const Case cases[] = {
        {"hud-success.png", [] { ProgressHUD::stopWithSuccess("保存成功"); }, false},
        {"hud-error.png", [] { ProgressHUD::stopWithError("网络连接失败，请检查您的网络设置"); }, false},
        {"hud-toast.png", [] { ProgressHUD::startWithoutActivityIndicatorViewWithStatus("已加入购物车", 2); },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case is shown, its show animation is run out, and then the screen is written to a
        // PNG in the temp folder.
        c.show();
        hud();
        advance(kFade);  // the show animation has ended
        const auto path = tempDir() / c.file;
        ASSERT_TRUE(kit::Renderer::writeScreenPng(path));
        testing_support::keepScreenshot(path);
        auto picture = gfx::Image::fromFile(path);
        ASSERT_TRUE(picture);
        // Away from the box: white, or half-darkened under a dimming HUD.
        const gfx::Color corner = picture->pixel(20, picture->pixelHeight() - 20);
        EXPECT_NEAR(corner.r, c.dims ? 0.5 : 1.0, 0.02);
        // The box itself is dark.
        const gfx::Point middle = view().hudView()->center();
        // The box centre in points, doubled for the picture's pixels and moved 20 points up as the
        // code places it; the box there has red under 0.3.
        const gfx::Color box = picture->pixel(int(middle.x * 2), int((middle.y - 20) * 2));
        EXPECT_LT(box.r, 0.3);
        // Two seconds covers the toast's time and the results' one second, so each case ends with
        // the HUD hidden.
        advance(2 + kFade);
        ASSERT_EQ(hud().kind, Kind::hidden);
    }
}

}  // namespace

}  // namespace progress_hud_test
