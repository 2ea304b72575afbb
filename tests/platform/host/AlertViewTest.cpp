/*
 * Drives kit::AlertView through a HeadlessHost and checks the delegate calls each button press
 * produces. Recorder logs every delegate callback as an Answer, so a whole sequence can be
 * compared in one assertion. Each host.advance(0.3) moves the host's clock on between steps so
 * that showing and dismissing complete before the next check. The tests cover button indexing, a
 * queue for alerts shown while another is visible, dismissal from code, relayout after a message
 * change, and an alert that outlives both its caller's pointer and its delegate.
 */
#include <gtest/gtest.h>

#include "host/HeadlessHost.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace alert_view_test {

namespace {

// One delegate callback: the alert's tag, the button index, and which callback fired; the
// defaulted == lets whole vectors be compared.
struct Answer {
    int tag;
    int index;
    std::string event;
    friend bool operator==(const Answer&, const Answer&) = default;
};

class Recorder : public kit::AlertViewDelegate {
  public:
    std::vector<Answer> answers;
    void clickedButtonAtIndex(kit::AlertView& alert, int index) override {
        answers.push_back({alert.tag(), index, "clicked"});
    }
    void didDismissWithButtonIndex(kit::AlertView& alert, int index) override {
        answers.push_back({alert.tag(), index, "dismissed"});
    }
};

class AlertViewTest : public testing_support::TamvoTest {
  protected:
    host::HeadlessHost host;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();

    // Each alert has no title and a fixed message, and reports to this fixture's recorder; the tag
    // tells apart answers from several alerts.
    std::shared_ptr<kit::AlertView> makeAlert(int tag, std::optional<std::string> cancel,
                                              std::vector<std::string> others) {
        auto alert = std::make_shared<kit::AlertView>(std::nullopt, "您尚未登录，无法签到，是否现在登录？",
                                                      recorder, cancel, others);
        alert->setTag(tag);
        return alert;
    }
};

TEST_F(AlertViewTest, ButtonReachesTheDelegateWithItsIndex) {
    struct Case {
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        std::string pressed;
        int index;
    };
    // Index rule: when a cancel button exists it is 0 and the other buttons follow from 1; without
    // one, the others start at 0.
    const Case cases[] = {
        {"取消", {"确定"}, "确定", 1},
        {"取消", {"确定"}, "取消", 0},
        {"确定", {}, "确定", 0},
        {std::nullopt, {"好", "再想想", "不要"}, "不要", 2},
        {"取消", {"拍照", "相册"}, "相册", 2},
    };
    for (const auto& c : cases) {
        recorder->answers.clear();
        // The returned pointer is dropped at once, yet the alert stays up and answers the tap.
        makeAlert(21, c.cancel, c.others)->show();
        host.advance(0.3);
        ASSERT_TRUE(host.tapAlertButton(c.pressed)) << c.pressed;
        host.advance(0.3);
        EXPECT_EQ(recorder->answers,
                  (std::vector<Answer>{{21, c.index, "clicked"}, {21, c.index, "dismissed"}}))
            << c.pressed;
        // Nothing is left showing, so each case starts from an empty screen.
        EXPECT_EQ(kit::AlertView::visibleAlert(), nullptr);
    }
}

TEST_F(AlertViewTest, SecondAlertWaitsForTheFirst) {
    auto screen = std::make_shared<kit::Window>();
    screen->makeKeyAndVisible();
    makeAlert(1, "确定", {})->show();
    makeAlert(2, "取消", {"好"})->show();
    host.advance(0.3);
    auto first = kit::AlertView::visibleAlert();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tag(), 1);
    // The second alert is queued behind the first rather than shown.
    EXPECT_EQ(kit::AlertView::waitingCount(), 1u);
    // Only the front alert's buttons can be pressed; the screen below takes no touches.
    EXPECT_FALSE(host.tapAlertButton("好"));
    auto below = std::make_shared<kit::Button>(gfx::Rect{0, 500, 320, 60});
    screen->addSubview(below);
    // The button lies on the key window under the alert and takes no tap while the alert shows.
    EXPECT_FALSE(host.tap(*below));

    ASSERT_TRUE(host.tapAlertButton("确定"));
    host.advance(0.3);
    auto second = kit::AlertView::visibleAlert();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->tag(), 2);
    ASSERT_TRUE(host.tapAlertButton("好"));
    host.advance(0.3);
    EXPECT_EQ(recorder->answers,
              (std::vector<Answer>{
                  {1, 0, "clicked"}, {1, 0, "dismissed"}, {2, 1, "clicked"}, {2, 1, "dismissed"}}));
    // The screen is key and takes touches again.
    EXPECT_TRUE(screen->isKeyWindow());
    // The same tap that failed at the start now succeeds.
    EXPECT_TRUE(host.tap(*below));
}

TEST_F(AlertViewTest, DismissingInCodeSkipsTheClick) {
    auto alert = makeAlert(401, "确定", {});
    auto waiting = makeAlert(402, "确定", {});
    alert->show();
    waiting->show();
    // A waiting alert just leaves the queue.
    waiting->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(kit::AlertView::waitingCount(), 0u);
    alert->dismissWithClickedButtonIndex(0, true);
    host.advance(0.3);
    // Only the dismissal is reported, with no click, and the alert that was removed from the queue
    // reports nothing.
    EXPECT_EQ(recorder->answers, (std::vector<Answer>{{401, 0, "dismissed"}}));
    EXPECT_EQ(kit::AlertView::visibleAlert(), nullptr);
}

TEST_F(AlertViewTest, AShowingAlertGivenNewWordsFitsThemAndKeepsOneWorkingButton) {
    auto screen = std::make_shared<kit::Window>();
    screen->makeKeyAndVisible();
    auto alert = makeAlert(7, "确定", {});
    alert->show();
    host.advance(0.3);
    const auto before = alert->frame();
    alert->setMessage("已核对");
    host.advance(0.3);
    // A shorter message must shrink the box.
    EXPECT_LT(alert->frame().size.height, before.size.height) << "the box keeps the longer text's height";
    EXPECT_NEAR(alert->frame().midY(), before.midY(), 1) << "it stays where it stood";
    EXPECT_NE(host.findByText("已核对"), nullptr);
    // Exactly one "确定" button exists after the relayout, so fitting the new text did not add a
    // second copy.
    EXPECT_EQ(host.findAll<kit::Button>([](kit::Button& b) { return b.currentTitle() == "确定"; }).size(),
              1u);
    ASSERT_TRUE(host.tapAlertButton("确定"));
    host.advance(0.3);
    EXPECT_EQ(recorder->answers, (std::vector<Answer>{{7, 0, "clicked"}, {7, 0, "dismissed"}}));
}

TEST_F(AlertViewTest, AlertLivesWithoutTheCallerHoldingItAndForgivesAGoneDelegate) {
    {
        auto gone = std::make_shared<Recorder>();
        // Both the alert and its delegate are held only inside this block and go out of scope at
        // its end.
        auto alert = std::make_shared<kit::AlertView>("提示", "登录超时，请重新登录", gone, "确定");
        alert->show();
    }
    host.advance(0.3);
    ASSERT_NE(kit::AlertView::visibleAlert(), nullptr);
    EXPECT_EQ(host.findByText("登录超时，请重新登录") != nullptr, true);
    // The tap must still work and dismiss the alert although its delegate has been released.
    EXPECT_TRUE(host.tapAlertButton("确定"));
    host.advance(0.3);
    EXPECT_EQ(kit::AlertView::visibleAlert(), nullptr);
}

}  // namespace

}  // namespace alert_view_test
