/*
 * Tests the kit's controls driven through a headless host: buttons and their touch events and
 * per-state titles, labels and their text layout, value controls (switch, segmented control, page
 * control, progress bar) and the activity spinner. Each test adds its views to a key, visible
 * window that the fixture creates after the host and releases before it. Taps and drags go through
 * the host, and the events a control sends are recorded in order so whole sequences can be
 * compared. Changes made from code are checked separately from those made by a finger.
 */
#include <gtest/gtest.h>

#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "host/HeadlessHost.h"
#include "kit/ActivityIndicator.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/PageControl.h"
#include "kit/PanGestureRecognizer.h"
#include "kit/ProgressView.h"
#include "kit/Renderer.h"
#include "kit/SegmentedControl.h"
#include "kit/Switch.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace controls_test {

namespace {

using gfx::Point;
using gfx::Rect;

class ControlsTest : public testing_support::TamvoTest {
  protected:
    // The base fixture is set up first, then the host, then the window that the tests add their
    // views to.
    void SetUp() override {
        TamvoTest::SetUp();
        host = std::make_unique<host::HeadlessHost>();
        window = std::make_shared<kit::Window>();
        window->makeKeyAndVisible();
    }
    // Tears down in reverse order of setup: the window first, then the host, then the base
    // fixture.
    void TearDown() override {
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
};

// Which of its events a control sent, in order.
std::shared_ptr<std::vector<std::string>> recordEvents(kit::Control& control) {
    // The log is shared with every action added below, so it lives as long as the control keeps
    // those actions.
    auto log = std::make_shared<std::vector<std::string>>();
    const std::pair<unsigned, const char*> names[] = {
        {kit::ControlEventTouchDown, "down"},
        {kit::ControlEventTouchUpInside, "up-inside"},
        {kit::ControlEventTouchUpOutside, "up-outside"},
        {kit::ControlEventTouchCancel, "cancel"},
        {kit::ControlEventTouchDragExit, "exit"},
        {kit::ControlEventTouchDragEnter, "enter"},
    };
    // Each event gets its own action, so one touch that sends several events logs one name for
    // each, in the order they were sent.
    for (auto [event, name] : names) {
        // The name is copied into a string so the lambda holds its own copy.
        std::string n = name;
        control.addAction([log, n](kit::Control&) { log->push_back(n); }, event);
    }
    return log;
}

TEST_F(ControlsTest, ButtonFiresTouchUpInsideOnlyWhenReleasedInside) {
    struct Case {
        const char* name;
        Point release;  // relative to the button's centre
        std::vector<std::string> events;
    };
    // Releases are measured from the centre of a 44 pt tall button. At 50 pt below it, the finger
    // is 28 pt past the bottom edge and still counts as inside, so a margin beyond the bounds is
    // expected. At 200 pt the finger is past that margin and logs an exit.
    const Case cases[] = {
        {"released where pressed", {0, 0}, {"down", "up-inside"}},
        {"slid a little outside", {0, 50}, {"down", "up-inside"}},
        {"dragged far away", {0, 200}, {"down", "exit", "up-outside"}},
        {"dragged away and back", {10, 0}, {"down", "up-inside"}},
    };
    for (const auto& c : cases) {
        // Each case gets a new button and removes it at the end, so no event log or highlight
        // carries over to the next case.
        auto button = std::make_shared<kit::Button>(Rect{100, 100, 120, 44});
        button->setTitle("买");
        window->addSubview(button);
        auto events = recordEvents(*button);
        const Point start = host->screenCenter(*button);
        host->drag(start, {start.x + c.release.x, start.y + c.release.y});
        EXPECT_EQ(*events, c.events) << c.name;
        // Whether the finger ends inside or outside, releasing must leave the button
        // unhighlighted.
        EXPECT_FALSE(button->isHighlighted()) << c.name;
        button->removeFromSuperview();
    }
}

TEST_F(ControlsTest, DisabledButtonTakesNoTouches) {
    auto button = std::make_shared<kit::Button>(Rect{100, 100, 120, 44});
    window->addSubview(button);
    auto events = recordEvents(*button);
    // While disabled, the host's tap reports that it was not taken and no event is logged.
    // Enabling the button again restores the usual down, up-inside pair.
    button->setEnabled(false);
    EXPECT_FALSE(host->tap(*button));
    EXPECT_TRUE(events->empty());
    button->setEnabled(true);
    EXPECT_TRUE(host->tap(*button));
    EXPECT_EQ(*events, (std::vector<std::string>{"down", "up-inside"}));
}

TEST_F(ControlsTest, ButtonShowsTheValueOfItsStateOrTheNormalOne) {
    auto button = std::make_shared<kit::Button>(Rect{0, 0, 100, 40});
    button->setTitle("普通");
    button->setTitle("选中", kit::ControlStateSelected);
    // Only the title colour is set for the highlighted state, so it is the only value that changes
    // when highlighted.
    button->setTitleColor(gfx::Color::red(), kit::ControlStateHighlighted);
    EXPECT_EQ(button->currentTitle(), "普通");
    button->setHighlighted(true);
    // Highlighted has no title of its own, so it shows the normal title but uses the highlighted
    // red colour. The title label mirrors these current values.
    EXPECT_EQ(button->currentTitle(), "普通");
    EXPECT_EQ(button->currentTitleColor(), gfx::Color::red());
    EXPECT_EQ(button->titleLabel().textColor(), gfx::Color::red());
    button->setHighlighted(false);
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "选中");
    EXPECT_EQ(button->titleLabel().text(), "选中");
    // Selected and highlighted together falls back to selected.
    button->setHighlighted(true);
    EXPECT_EQ(button->currentTitle(), "选中");
    // Clearing the selected title with nullopt makes the selected state fall back to the normal
    // title.
    button->setTitle(std::nullopt, kit::ControlStateSelected);
    EXPECT_EQ(button->currentTitle(), "普通");
}

TEST_F(ControlsTest, ButtonPlacesImageBesideTitleWithinInsets) {
    auto button = std::make_shared<kit::Button>(Rect{0, 0, 200, 60});
    auto image = gfx::Image::named("VYRK_iPhone_star_full.png");
    button->setImage(image);
    button->setTitle("收藏");
    // Insets of 10 on the left and right. Left alignment places the image exactly at x = 10.
    button->setContentEdgeInsets({0, 10, 0, 10});
    button->layoutIfNeeded();
    const Rect imageFrame = button->imageView().frame();
    const Rect titleFrame = button->titleLabel().frame();
    EXPECT_EQ(imageFrame.size, image->size());
    // The title starts where the image ends, with no gap between them.
    EXPECT_DOUBLE_EQ(titleFrame.minX(), imageFrame.maxX());
    // The pair is centred as a group.
    EXPECT_NEAR(imageFrame.minX() - 0, 200 - titleFrame.maxX(), 1.0);
    button->setContentHorizontalAlignment(kit::ContentHorizontalAlignment::Left);
    button->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(button->imageView().frame().minX(), 10);
}

TEST_F(ControlsTest, LabelMeasuresTheSameEveryTimeAndKeepsItsLayout) {
    const std::string text = "正品低价，品质保障，配送及时，购物放心。欢迎选购本店的各类商品";
    auto label = std::make_shared<kit::Label>(Rect{0, 0, 200, 300});
    label->setFont(gfx::Font::system(16));
    label->setNumberOfLines(0);
    label->setLineBreakMode(gfx::LineBreakMode::wordWrap);
    label->setText(text);
    const gfx::Size first = label->sizeThatFits({200, 300});
    EXPECT_GT(first.height, 16 * 1.5);  // wrapped onto several lines
    EXPECT_LE(first.width, 200);
    // New labels with the same font and text must measure to the same size every time, even
    // without the line-break mode being set.
    for (int run = 0; run < 3; ++run) {
        auto other = std::make_shared<kit::Label>(Rect{0, 0, 200, 300});
        other->setFont(gfx::Font::system(16));
        other->setNumberOfLines(0);
        other->setText(text);
        EXPECT_EQ(other->sizeThatFits({200, 300}), first);
    }
    // The free measuring function agrees with the label's own measurement.
    EXPECT_EQ(gfx::measureText(text, gfx::Font::system(16), {200, 300}), first);

    // Drawing again does not lay the text out again; a new text does.
    window->addSubview(label);
    kit::Renderer::snapshot(*label);
    // The build count after the first snapshot is the baseline. Later snapshots, and setting the
    // same text again, must not rebuild. A different text rebuilds exactly once at the next
    // snapshot.
    const int builds = label->layout().buildCount();
    kit::Renderer::snapshot(*label);
    kit::Renderer::snapshot(*label);
    label->setText(text);
    EXPECT_EQ(label->layout().buildCount(), builds);
    label->setText("短");
    kit::Renderer::snapshot(*label);
    EXPECT_EQ(label->layout().buildCount(), builds + 1);
}

TEST_F(ControlsTest, OneLineLabelShrinksItsFontToFit) {
    auto label = std::make_shared<kit::Label>(Rect{0, 0, 100, 20});
    label->setFont(gfx::Font::boldSystem(16));
    label->setText("一二三四五六七八九十");
    EXPECT_EQ(label->effectiveFont().size(), 16);
    // Ten characters in bold 16 do not fit in 100 pt. Once shrinking is turned on, the effective
    // font drops below 16 until the text width is at most 100.
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(6);
    const gfx::Font shrunk = label->effectiveFont();
    EXPECT_LT(shrunk.size(), 16);
    EXPECT_LE(gfx::textWidth(label->text(), shrunk), 100);
    // Raising the floor to 14 gives exactly 14, so the size that would fit lies at or below 14 and
    // the floor is what wins.
    label->setMinimumFontSize(14);
    EXPECT_EQ(label->effectiveFont().size(), 14);
}

TEST_F(ControlsTest, SuperviewTapDoesNotStealAButtonsTap) {
    auto panel = std::make_shared<kit::View>(Rect{0, 0, 320, 568});
    window->addSubview(panel);
    auto button = std::make_shared<kit::Button>(Rect{100, 100, 120, 44});
    panel->addSubview(button);
    auto events = recordEvents(*button);
    int panelTaps = 0;
    auto tap = std::make_shared<kit::TapGestureRecognizer>();
    tap->addAction([&](kit::GestureRecognizer&) { ++panelTaps; });
    panel->addGestureRecognizer(tap);

    host->tap(*button);
    EXPECT_EQ(*events, (std::vector<std::string>{"down", "up-inside"}));
    EXPECT_EQ(panelTaps, 0);
    // The point (10, 400) lies outside the button's frame (x 100–220, y 100–144), so the touch
    // reaches the panel and its tap recognizer fires.
    host->tapAt({10, 400});
    EXPECT_EQ(panelTaps, 1);

    // A pan of the superview takes the touch over: the button hears a cancel.
    events->clear();
    auto pan = std::make_shared<kit::PanGestureRecognizer>();
    panel->addGestureRecognizer(pan);
    const Point c = host->screenCenter(*button);
    // A 60 pt sideways drag that starts on the button lets the panel's pan recognize. The button
    // then gets a cancel instead of any touch-up event.
    host->drag(c, {c.x + 60, c.y});
    EXPECT_EQ(*events, (std::vector<std::string>{"down", "cancel"}));
}

TEST_F(ControlsTest, ValueControlsChangeUnderTheFingerAndReport) {
    int changes = 0;
    auto count = [&](kit::Control&) { ++changes; };

    auto toggle = std::make_shared<kit::Switch>(Point{20, 40});
    window->addSubview(toggle);
    toggle->addAction(count, kit::ControlEventValueChanged);
    // Each tap flips the switch and sends value-changed once, which gives two changes.
    host->tap(*toggle);
    EXPECT_TRUE(toggle->isOn());
    host->tap(*toggle);
    EXPECT_FALSE(toggle->isOn());
    toggle->setOn(true);  // code changes report nothing
    EXPECT_EQ(changes, 2);

    changes = 0;
    auto sort = std::make_shared<kit::SegmentedControl>(std::vector<std::string>{"销量", "价格", "评价"});
    sort->setFrame({10, 100, 300, 29});
    window->addSubview(sort);
    sort->addAction(count, kit::ControlEventValueChanged);
    // 300 pt split into three segments makes each 100 pt wide, so x = 250 falls in segment 2.
    host->tapAt(host->screenPoint(*sort, {250, 14}));
    EXPECT_EQ(sort->selectedSegmentIndex(), 2);
    // Taps are spaced a second apart so each one stands on its own.
    host->advance(1);
    host->tapAt(host->screenPoint(*sort, {250, 14}));
    sort->setEnabled(false, 0);
    host->advance(1);
    // Segment 0 is disabled, so the tap at x = 20 leaves index 2 selected and sends nothing.
    host->tapAt(host->screenPoint(*sort, {20, 14}));
    EXPECT_EQ(sort->selectedSegmentIndex(), 2);
    EXPECT_EQ(changes, 1);  // tapping the selected segment again changes nothing

    changes = 0;
    auto pages = std::make_shared<kit::PageControl>(Rect{0, 200, 320, 30});
    pages->setNumberOfPages(3);
    window->addSubview(pages);
    pages->addAction(count, kit::ControlEventValueChanged);
    // With three pages, the three taps on the right side go 0→1→2 and then stay at 2. The tap on
    // the left goes back to 1, which makes three changes.
    for (double x : {300.0, 300.0, 300.0, 10.0}) {
        host->advance(1);
        host->tapAt(host->screenPoint(*pages, {x, 15}));
    }
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_EQ(changes, 3);  // the third tap right had no page to go to
    // Reducing the page count to one pulls the current page back into range, to 0.
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);

    auto bar = std::make_shared<kit::ProgressView>(Rect{0, 300, 200, 2});
    // Progress above 1 is clamped to 1.
    bar->setProgress(1.7);
    EXPECT_EQ(bar->progress(), 1);
}

TEST_F(ControlsTest, SpinnerTurnsOnlyWhileAnimating) {
    auto spinner = std::make_shared<kit::ActivityIndicator>(kit::ActivityIndicatorStyle::WhiteLarge);
    window->addSubview(spinner);
    // The large white style has a fixed 37×37 size and stays hidden until it starts animating.
    EXPECT_EQ(spinner->bounds().size, (gfx::Size{37, 37}));
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    host->advance(0.26);
    // In a rotation transform, b is the sine of the angle, so a value of 1 means exactly 90°.
    // Stopping the animation hides the spinner and resets the transform to identity.
    EXPECT_NEAR(spinner->presentationState().transform.b, 1, 1e-9);  // three ticks: a quarter turn
    spinner->stopAnimating();
    EXPECT_TRUE(spinner->isHidden());
    EXPECT_TRUE(spinner->presentationState().transform.isIdentity());
}

}  // namespace

}  // namespace controls_test
