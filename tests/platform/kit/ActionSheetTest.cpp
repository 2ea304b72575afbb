/*
 * Checks action sheets shown on a headless host, on phone and tablet: the index each button
 * reports, the order of delegate calls, key status handed back, and where the panel lies. start
 * builds a fresh host of the chosen idiom, a window, and a full-size screen view that sheets are
 * shown in. TearDown clears every sheet before dropping window and host. Listener logs each
 * delegate call with the sheet's tag and button index, and may run onClick so that one sheet can
 * open another. Tests find buttons through the host by their titles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/ControlReach.h"
#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace action_sheet_test {

namespace {

using gfx::Rect;
using kit::ActionSheet;

class Listener : public kit::ActionSheetDelegate {
  public:
    std::vector<std::string> log;
    // Runs after the click is logged, so a test can dismiss the sheet or open another from inside
    // the click.
    std::function<void(ActionSheet&, int)> onClick;

    void clickedButtonAtIndex(ActionSheet& s, int i) override {
        log.push_back("clicked " + std::to_string(s.tag()) + ":" + std::to_string(i));
        if (onClick) onClick(s, i);
    }
    void willDismissWithButtonIndex(ActionSheet& s, int i) override {
        log.push_back("will dismiss " + std::to_string(s.tag()) + ":" + std::to_string(i));
    }
    void didDismissWithButtonIndex(ActionSheet& s, int i) override {
        log.push_back("did dismiss " + std::to_string(s.tag()) + ":" + std::to_string(i));
    }
};

class ActionSheetTest : public testing_support::TamvoTest {
  protected:
    // May be called again in one test to switch idiom; each call replaces host, window, screen
    // view and listener. settle lets showing finish before the test goes on.
    void start(kit::Idiom idiom) {
        host = std::make_unique<host::HeadlessHost>(idiom);
        window = std::make_shared<kit::Window>();
        screen = std::make_shared<kit::View>(window->bounds());
        window->addSubview(screen);
        window->makeKeyAndVisible();
        listener = std::make_shared<Listener>();
        host->settle();
    }
    void TearDown() override {
        ActionSheet::resetAll();
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }
    std::vector<std::string> shownTitles(ActionSheet& sheet) {
        std::vector<std::string> out;
        // Titles of the buttons the sheet shows, in order; on tablet the cancel button is absent
        // from this list.
        for (auto* b : sheet.buttons()) out.push_back(b->currentTitle());
        return out;
    }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::View> screen;
    std::shared_ptr<Listener> listener;
};

TEST_F(ActionSheetTest, ButtonsReportTheirIndexInDestructiveOtherCancelOrder) {
    start(kit::Idiom::Phone);
    struct Case {
        const char* name;
        std::optional<std::string> cancel, destructive;
        std::vector<std::string> others;
        std::string tapped;
        int index;
    };
    // Indexes run destructive, then others, then cancel. With destructive 删除, other 移动分组 and a
    // cancel button they are 0, 1 and 2; without cancel, 组二 is simply index 1.
    const Case cases[] = {
        {"sex sheet", "取消", std::nullopt, {"男", "女"}, "女", 1},
        {"its cancel button is last", "取消", std::nullopt, {"男", "女"}, "取消", 2},
        {"destructive first", "取消", "删除", {"移动分组"}, "删除", 0},
        {"then the others", "取消", "删除", {"移动分组"}, "移动分组", 1},
        {"no cancel button", std::nullopt, std::nullopt, {"组一", "组二"}, "组二", 1},
    };
    for (const auto& c : cases) {
        auto sheet = std::make_shared<ActionSheet>(std::nullopt, listener, c.cancel, c.destructive, c.others);
        sheet->setTag(30);
        sheet->showInView(*screen);
        // Dropping the test's pointer checks that a showing sheet stays alive on its own.
        sheet.reset();  // the platform keeps it while it shows
        host->advance(1);
        ASSERT_EQ(ActionSheet::visibleSheets().size(), 1u) << c.name;
        listener->log.clear();
        ASSERT_TRUE(host->tap(*host->findByText(c.tapped))) << c.name;
        host->advance(1);
        const std::string i = std::to_string(c.index);
        EXPECT_EQ(listener->log, (std::vector<std::string>{"clicked 30:" + i, "will dismiss 30:" + i,
                                                           "did dismiss 30:" + i}))
            << c.name;
        // After dismissal the sheet is gone from the visible list and its buttons from the screen.
        EXPECT_TRUE(ActionSheet::visibleSheets().empty()) << c.name;
        EXPECT_EQ(host->findByText(c.tapped), nullptr) << c.name;
    }
}

TEST_F(ActionSheetTest, AddedButtonsWithACancelIndexMakeAPaymentChoice) {
    start(kit::Idiom::Phone);
    auto sheet = std::make_shared<ActionSheet>("选择付款方式", listener, std::nullopt, std::nullopt);
    for (auto* method : {"支付宝", "货到付款"}) sheet->addButtonWithTitle(method);
    // addButtonWithTitle returns the new index, 2 for the third button, and that becomes the
    // cancel index. With no destructive button, the other buttons start at 0.
    sheet->setCancelButtonIndex(sheet->addButtonWithTitle("取消"));
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 0);
    sheet->showInView(*screen);
    host->advance(1);
    EXPECT_EQ(shownTitles(*sheet), (std::vector<std::string>{"支付宝", "货到付款", "取消"}));
    EXPECT_NE(host->findByText("选择付款方式"), nullptr);
    // It rests against the bottom of the screen, the cancel button lowest.
    EXPECT_EQ(sheet->frame().maxY(), window->bounds().maxY());
    EXPECT_GT(host->findByText("取消")->frame().minY(), host->findByText("货到付款")->frame().maxY());
    ASSERT_TRUE(host->tap(*host->findByText("取消")));
    host->advance(1);
    // This sheet's tag was never set, so it logs as 0.
    EXPECT_EQ(listener->log.front(), "clicked 0:2");
}

TEST_F(ActionSheetTest, AClickMayDismissItsSheetAndOpenTheNext) {
    start(kit::Idiom::Phone);
    auto menu = std::make_shared<ActionSheet>(std::nullopt, listener, "取消", std::nullopt,
                                              std::vector<std::string>{"移动分组"});
    menu->setTag(1024);
    // Only the first menu chains. Its index 0 shows the groups sheet before dismissing the menu,
    // so the log holds only the menu's three calls.
    listener->onClick = [&](ActionSheet& s, int i) {
        if (s.tag() != 1024) return;
        if (i == 0) {
            auto groups = std::make_shared<ActionSheet>("选择移动到的分组", listener, "取消", std::nullopt,
                                                        std::vector<std::string>{"好友", "同学"});
            groups->setTag(1025);
            groups->showInView(*screen);
        }
        s.dismissWithClickedButtonIndex(i, false);
    };
    menu->showInView(*screen);
    host->advance(1);
    ASSERT_TRUE(host->tap(*host->findByText("移动分组")));
    host->advance(1);
    EXPECT_EQ(listener->log,
              (std::vector<std::string>{"clicked 1024:0", "will dismiss 1024:0", "did dismiss 1024:0"}));
    auto showing = ActionSheet::visibleSheets();
    ASSERT_EQ(showing.size(), 1u);
    EXPECT_EQ(showing.front()->tag(), 1025);
    EXPECT_EQ(host->findByText("移动分组"), nullptr);

    // Once the second closes, the screen's window is key again, as before the first.
    ASSERT_TRUE(host->tap(*host->findByText("同学")));
    showing.front()->dismissWithClickedButtonIndex(1, true);
    host->advance(1);
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
    // Key status ends on the fixture's window even though a second sheet opened while the first
    // was closing.
    EXPECT_EQ(kit::Window::keyWindow(), window);
}

TEST_F(ActionSheetTest, AClosedSheetGivesTheKeyBackToTheWindowItCameFrom) {
    for (auto idiom : {kit::Idiom::Phone, kit::Idiom::Tablet}) {
        start(idiom);
        auto sheet = std::make_shared<ActionSheet>(std::nullopt, listener, "取消", std::nullopt,
                                                   std::vector<std::string>{"拍照"});
        sheet->showInView(*screen);
        host->advance(1);
        EXPECT_NE(kit::Window::keyWindow(), window);
        // Animated dismissal; the advance lets it finish before key status is checked.
        sheet->dismissWithClickedButtonIndex(0, true);
        host->advance(1);
        // What opens screens next finds its window.
        EXPECT_EQ(kit::Window::keyWindow(), window);
        // Clears the sheets before the next idiom's start replaces host and window.
        ActionSheet::resetAll();
    }
}

TEST_F(ActionSheetTest, TabletHidesCancelAndTakesATapOutsideAsCancel) {
    start(kit::Idiom::Tablet);
    auto sheet = std::make_shared<ActionSheet>(std::nullopt, listener, "取消", std::nullopt,
                                               std::vector<std::string>{"拍照", "我的相册"});
    sheet->showInView(*screen);
    host->advance(1);
    EXPECT_EQ(shownTitles(*sheet), (std::vector<std::string>{"拍照", "我的相册"}));
    // Shown from the full-size screen view, the tablet box is centred on the window.
    EXPECT_EQ(sheet->frame().center(), window->bounds().center());
    // A point outside the centred box counts as tapping cancel, reported as index 2 after the two
    // others.
    EXPECT_TRUE(host->tapAt({20, 700}));
    host->advance(1);
    EXPECT_EQ(listener->log.front(), "clicked 0:2");
    EXPECT_TRUE(ActionSheet::visibleSheets().empty());
}

// The space between the panel's edge and what it holds, at the top and at the bottom.
struct Margins {
    double top;
    double bottom;
};

// Top is the first item's y inside the panel; bottom is the panel's height left below the lowest
// button. lowest starts at 0, so a sheet with no buttons would report its whole height.
Margins marginsOf(ActionSheet& sheet, const kit::View& first) {
    const auto buttons = sheet.buttons();
    double lowest = 0;
    for (auto* button : buttons) lowest = std::max(lowest, button->frame().maxY());
    return {first.frame().minY(), sheet.bounds().maxY() - lowest};
}

TEST_F(ActionSheetTest, TheLastButtonKeepsAMarginAboveThePanelsBottomAsTheTopDoes) {
    for (auto idiom : {kit::Idiom::Phone, kit::Idiom::Tablet}) {
        SCOPED_TRACE(idiom == kit::Idiom::Phone ? "phone" : "tablet");
        start(idiom);
        // The three sheets that ended flush on their bottom edge.
        auto pay = std::make_shared<ActionSheet>("选择付款方式", listener, std::nullopt, std::nullopt);
        for (auto* method : {"支付宝", "银联"}) pay->addButtonWithTitle(method);
        pay->setCancelButtonIndex(pay->addButtonWithTitle("取消"));
        auto comment = std::make_shared<ActionSheet>("请选择你想评价的商品", listener, "取消", std::nullopt,
                                                     std::vector<std::string>{"手机壳"});
        auto group = std::make_shared<ActionSheet>("请选择分组", listener, "取消", std::nullopt,
                                                   std::vector<std::string>{"好友", "同学"});
        auto untitled = std::make_shared<ActionSheet>(std::nullopt, listener, "取消", std::nullopt,
                                                      std::vector<std::string>{"拍照"});
        for (auto& sheet : {pay, comment, group, untitled}) {
            SCOPED_TRACE(sheet->title().value_or("untitled"));
            sheet->showInView(*screen);
            host->advance(1);
            // A titled sheet is measured from its title label, an untitled one from its first
            // button.
            const kit::View* first = sheet->title()
                                         ? static_cast<const kit::View*>(host->findByText(*sheet->title()))
                                         : sheet->buttons().front();
            ASSERT_TRUE(first);
            const auto margins = marginsOf(*sheet, *first);
            EXPECT_GT(margins.top, 0);
            EXPECT_DOUBLE_EQ(margins.bottom, margins.top);
            // Dismisses through the cancel index without animation; settle finishes this before
            // the next sheet shows.
            sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
            host->settle();
        }
        ActionSheet::resetAll();
    }
}

TEST_F(ActionSheetTest, ATabletSheetShownFromAViewNearAnEdgeLiesWhollyOnTheScreen) {
    start(kit::Idiom::Tablet);
    const Rect screenArea = window->bounds();
    // Views at or beyond the tablet's edges. Wherever the sheet is shown from, it must stay at
    // least 1 point inside the screen and below the status bar.
    const Rect places[] = {
        {0, 300, 44, 44},      // a group button at the left edge
        {980, 730, 44, 38},    // the bottom right corner
        {500, 0, 44, 20},      // under the status bar
        {-200, 100, 300, 500}  // a pane partly off the left edge
    };
    for (const auto& place : places) {
        SCOPED_TRACE(::testing::Message() << place.origin.x << "," << place.origin.y);
        auto from = std::make_shared<kit::View>(place);
        screen->addSubview(from);
        auto sheet = std::make_shared<ActionSheet>("请选择分组", listener, "取消", std::nullopt,
                                                   std::vector<std::string>{"好友", "同学", "家人"});
        sheet->showInView(*from);
        host->advance(1);
        const Rect box = sheet->frame();
        EXPECT_GE(box.minX(), screenArea.minX() + 1);
        EXPECT_LE(box.maxX(), screenArea.maxX() - 1);
        EXPECT_GE(box.minY(), kit::Screen::main().statusBarFrame().maxY() + 1);
        EXPECT_LE(box.maxY(), screenArea.maxY() - 1);
        // Expects no control of the sheet to be reported out of reach.
        EXPECT_EQ(host::describe(host::unreachableControls(sheet.get())), "");
        ActionSheet::resetAll();
        from->removeFromSuperview();
    }
}

// A list in a pane narrower than the box (the tablet's left pane): the box
// narrows to stand inside the pane, clear of its edges; a wide pane keeps
// the box's own width, centred on the pane.
TEST_F(ActionSheetTest, ATabletSheetStandsInsideThePaneItIsShownIn) {
    start(kit::Idiom::Tablet);
    struct Case {
        Rect pane;
        double width;
    };
    // A 262-wide pane gives a box 262 - 2 * 10 = 242 wide. The 762-wide pane keeps the box's own
    // 272, centred to within a point.
    for (const Case c : {Case{{0, 0, 262, 704}, 242}, Case{{262, 0, 762, 704}, 272}}) {
        SCOPED_TRACE(c.pane.size.width);
        auto pane = std::make_shared<kit::View>(c.pane);
        screen->addSubview(pane);
        auto sheet = std::make_shared<ActionSheet>(std::nullopt, listener, "取消", std::nullopt,
                                                   std::vector<std::string>{"移动分组"});
        sheet->showInView(*pane);
        host->advance(1);
        const Rect box = sheet->frame();
        EXPECT_DOUBLE_EQ(box.size.width, c.width);
        EXPECT_GE(box.minX(), c.pane.minX() + 10);
        EXPECT_LE(box.maxX(), c.pane.maxX() - 10);
        EXPECT_NEAR(box.midX(), c.pane.midX(), 1);
        EXPECT_EQ(host::describe(host::unreachableControls(sheet.get())), "");
        ActionSheet::resetAll();
        pane->removeFromSuperview();
    }
}

// Shown from a control, the tablet box stands just below it, across its
// columns and inside the pane; a control near the bottom gets the box above
// it. The phone's sheet rises from the bottom as ever.
TEST_F(ActionSheetTest, ASheetShownFromAControlStandsByIt) {
    struct Case {
        kit::Idiom idiom;
        Rect control;
        bool above;
    };
    for (const Case c : {Case{kit::Idiom::Tablet, {400, 300, 130, 80}, false},
                         Case{kit::Idiom::Tablet, {800, 640, 130, 40}, true},
                         Case{kit::Idiom::Phone, {100, 100, 100, 40}, false}}) {
        SCOPED_TRACE(c.control.minY());
        // start builds a new host, so the old window and host are dropped first, window before
        // host as in TearDown.
        window.reset();
        host.reset();
        start(c.idiom);
        // On tablet this is a right pane from x 262 to the window's right edge, 704 high; on phone
        // the pane fills the window.
        auto pane = std::make_shared<kit::View>(Rect{262, 0, window->bounds().size.width - 262, 704});
        if (c.idiom == kit::Idiom::Phone) pane->setFrame(window->bounds());
        screen->addSubview(pane);
        // c.control is in the same coordinates as the sheet's frame, which the checks below
        // compare it with; showFromRect receives the rect converted into the pane's coordinates.
        const Rect control = pane->convertRectFrom(c.control, nullptr);
        auto sheet = std::make_shared<ActionSheet>(std::nullopt, listener, "取消", std::nullopt,
                                                   std::vector<std::string>{"我的相册"});
        sheet->showFromRect(control, *pane);
        host->advance(1);
        const Rect box = sheet->frame();
        if (c.idiom == kit::Idiom::Phone) {
            EXPECT_DOUBLE_EQ(box.maxY(), window->bounds().maxY());
        } else {
            // The second tablet control spans y 640 to 680, too near the pane's 704 bottom for a
            // box below it, so the gap is measured above it.
            const double gap = c.above ? c.control.minY() - box.maxY() : box.minY() - c.control.maxY();
            EXPECT_GE(gap, 0);
            EXPECT_LE(gap, 10);
            // The box overlaps the control horizontally.
            EXPECT_TRUE(box.minX() < c.control.maxX() && c.control.minX() < box.maxX());
            EXPECT_GE(box.minX(), 262 + 10);
            EXPECT_LE(box.maxX(), window->bounds().maxX() - 10);
        }
        EXPECT_EQ(host::describe(host::unreachableControls(sheet.get())), "");
        ActionSheet::resetAll();
        pane->removeFromSuperview();
    }
}

}  // namespace

}  // namespace action_sheet_test
