/*
 * Tests host::unreachableControls, which reports controls that show, are enabled and take touches,
 * yet whose tap would land on something else or off the screen. Each report carries a description
 * naming the control's title and what takes the tap, or saying that it lies outside the screen.
 * Each test builds views in a key window of a HeadlessHost and compares the reported controls, in
 * order, with the expected ones. The cases cover views and windows in front, skipped controls and
 * subtrees, scroll clipping, the risen keyboard, a tablet form sheet, a table cell's detail
 * button, and a search limited to one root.
 */
#include <gtest/gtest.h>

#include "host/ControlReach.h"
#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/Keyboard.h"
#include "kit/ScrollView.h"
#include "kit/TableViewCell.h"
#include "kit/TextField.h"
#include "kit/ViewController.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace control_reach_test {

namespace {

using gfx::Rect;

class ControlReachTest : public testing_support::TamvoTest {
  protected:
    // Phone by default; the tablet fixture below passes Tablet through this constructor.
    explicit ControlReachTest(kit::Idiom idiom = kit::Idiom::Phone) : host(idiom) {}
    host::HeadlessHost host;
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();

    void SetUp() override { window->makeKeyAndVisible(); }

    std::shared_ptr<kit::Button> addButton(const Rect& frame, kit::View& parent, const std::string& title) {
        auto button = std::make_shared<kit::Button>(frame);
        button->setTitle(title);
        parent.addSubview(button);
        return button;
    }

    // Keeps only the control pointers so that results compare as ordered lists.
    std::vector<const kit::View*> unreachable() {
        std::vector<const kit::View*> views;
        for (const auto& control : host::unreachableControls()) views.push_back(control.control);
        return views;
    }
};

TEST_F(ControlReachTest, AControlACoverTakesTheTapOfIsNamedWithWhatTakesIt) {
    auto open = addButton({20, 100, 100, 44}, *window, "open");
    auto covered = addButton({20, 200, 100, 44}, *window, "covered");
    EXPECT_TRUE(unreachable().empty());

    // A bar laid over the button's middle, as a root's bar over a pane.
    auto bar = std::make_shared<kit::View>(Rect{0, 190, 320, 44});
    window->addSubview(bar);
    // The bar spans y 190–234, over the middle of "covered" (200–244) but clear of "open"
    // (100–144).
    const auto found = host::unreachableControls();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].control, covered.get());
    EXPECT_NE(found[0].description.find("\"covered\""), std::string::npos) << found[0].description;
    // The description quotes the control's title and names the class of the view that receives the
    // tap.
    EXPECT_NE(found[0].description.find("a tap there reaches kit::View"), std::string::npos)
        << found[0].description;

    // A window in front covers it too; one that lets touches through does not.
    auto front = std::make_shared<kit::Window>();
    front->setFrame({0, 80, 320, 80});
    front->makeKeyAndVisible();
    // The front window spans y 80–160 and so covers "open"; "covered" is still under the bar, and
    // both are listed.
    EXPECT_EQ(unreachable(), (std::vector<const kit::View*>{open.get(), covered.get()}));
    front->setPassesTouchesThrough(true);
    // With touches passed through, "open" is reachable again, while "covered" remains under the
    // bar.
    EXPECT_EQ(unreachable(), (std::vector<const kit::View*>{covered.get()}));
}

TEST_F(ControlReachTest, OnlyControlsThatShowAndTakeTouchesAreAsked) {
    // The bar fills the whole 320 x 568 window and is added after the three buttons, so it lies
    // over all of them.
    auto bar = std::make_shared<kit::View>(Rect{0, 0, 320, 568});
    auto hidden = addButton({20, 100, 100, 44}, *window, "hidden");
    auto disabled = addButton({20, 200, 100, 44}, *window, "disabled");
    auto inert = addButton({20, 300, 100, 44}, *window, "inert");
    hidden->setHidden(true);
    disabled->setEnabled(false);
    inert->setUserInteractionEnabled(false);
    window->addSubview(bar);
    // Hidden, disabled and non-interactive controls are skipped even though the bar covers them.
    EXPECT_TRUE(unreachable().empty());

    // So do the controls of a tree that takes no touches, as content behind an open menu.
    auto behindMenu = std::make_shared<kit::View>(Rect{0, 450, 320, 100});
    addButton({20, 20, 100, 44}, *behindMenu, "behind");
    behindMenu->setUserInteractionEnabled(false);
    // Inserting at index 0 places the subtree behind the bar, so its button would be covered if it
    // were asked.
    window->insertSubview(behindMenu, 0);
    EXPECT_TRUE(unreachable().empty());

    // A field counts like a button.
    auto field = std::make_shared<kit::TextField>(Rect{20, 400, 200, 30});
    window->insertSubview(field, 0);
    // The field, also inserted behind the full-window bar, is the only control reported.
    EXPECT_EQ(unreachable(), (std::vector<const kit::View*>{field.get()}));
}

TEST_F(ControlReachTest, AControlScrolledOutOfViewIsNotAskedButOneOffTheScreenIs) {
    auto scroll = std::make_shared<kit::ScrollView>(Rect{0, 100, 320, 200});
    scroll->setClipsToBounds(true);
    scroll->setContentSize({320, 1000});
    window->addSubview(scroll);
    auto inView = addButton({20, 20, 100, 44}, *scroll, "in view");
    // "below" sits at content y 600, past the 200-point viewport, where it would lie under the
    // cover; clipping keeps it from being asked.
    auto below = addButton({20, 600, 100, 44}, *scroll, "below");
    // Something outside the scroll view that a scrolled-out button would lie under.
    auto cover = std::make_shared<kit::View>(Rect{0, 300, 320, 268});
    window->addSubview(cover);
    EXPECT_TRUE(unreachable().empty());

    // A pane that runs out of the window puts its button where nobody reaches.
    auto pane = std::make_shared<kit::View>(Rect{200, 20, 400, 60});
    window->addSubview(pane);
    // In window coordinates the button spans x 500–600, beyond the 320-point width.
    auto outside = addButton({300, 8, 100, 44}, *pane, "outside");
    const auto found = host::unreachableControls();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].control, outside.get());
    // The off-screen reason replaces the name of a covering view in the description.
    EXPECT_NE(found[0].description.find("outside the screen"), std::string::npos) << found[0].description;
    (void)inView;
    (void)below;
}

TEST_F(ControlReachTest, WhatTheRisenKeyboardCoversIsNotAskedButWhatItLeavesIs) {
    auto tabButton = addButton({20, 520, 100, 44}, *window, "tab");
    // Lifted with its pane above the top while the keyboard shows.
    auto lifted = addButton({20, -60, 100, 44}, *window, "lifted");
    auto save = addButton({20, 200, 100, 44}, *window, "保存");
    auto field = std::make_shared<kit::TextField>(Rect{20, 100, 200, 30});
    window->addSubview(field);
    // The tap focuses the field and raises the keyboard; waiting one animation duration lets it
    // rise fully.
    ASSERT_TRUE(host.tap(*field));
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    host.advance(kit::Keyboard::animationDuration);
    // The tab button and the lifted button are left out while the keyboard shows.
    EXPECT_TRUE(unreachable().empty());

    // A bar over the button the keyboard leaves in sight is still found.
    auto bar = std::make_shared<kit::View>(Rect{0, 190, 320, 44});
    window->addSubview(bar);
    // The bar spans y 190–234 over "保存" (200–244), which the keyboard leaves in sight.
    EXPECT_EQ(unreachable(), (std::vector<const kit::View*>{save.get()}));

    // Once the keyboard is down, what was lifted off the screen counts again.
    field->resignFirstResponder();
    host.advance(kit::Keyboard::animationDuration);
    // The lifted button now counts as off the screen, and the tab button, uncovered once more,
    // stays unreported.
    EXPECT_EQ(unreachable(), (std::vector<const kit::View*>{lifted.get(), save.get()}));
    (void)tabButton;
}

// A sheet leaves what it is presented over in sight, dimmed, on the tablet.
class ControlReachTabletTest : public ControlReachTest {
  protected:
    ControlReachTabletTest() : ControlReachTest(kit::Idiom::Tablet) {}
};

TEST_F(ControlReachTabletTest, OverAPresentedSheetOnlyTheSheetIsAsked) {
    auto root = std::make_shared<kit::ViewController>();
    kit::ViewController::setRootViewController(*window, root);
    auto under = addButton({20, 100, 100, 44}, *root->view(), "under the dimming");
    auto sheet = std::make_shared<kit::ViewController>();
    sheet->setModalPresentationStyle(kit::ModalPresentationStyle::FormSheet);
    root->presentViewController(sheet, false);
    // Settling finishes the presentation before the sheet's button is added.
    host.settle();
    auto inSheet = addButton({10, 10, 100, 44}, *sheet->view(), "in the sheet");
    // The button under the dimming is not reported, even though the sheet lies in front of it.
    EXPECT_TRUE(unreachable().empty());

    // In the sheet's coordinates the cover spans 0–90 by 0–60 and overlaps the button at 10–110 by
    // 10–54.
    auto cover = std::make_shared<kit::View>(Rect{0, 0, 90, 60});
    sheet->view()->addSubview(cover);
    EXPECT_EQ(unreachable(), (std::vector<const kit::View*>{inSheet.get()}));
    (void)under;
}

TEST_F(ControlReachTest, ACellsDetailButtonMustTakeItsTapToo) {
    auto cell = std::make_shared<kit::TableViewCell>();
    cell->setFrame({0, 100, 320, 44});
    // With a detail disclosure button, the cell counts as a control that must take its tap.
    cell->setAccessoryType(kit::TableViewCellAccessoryType::DetailDisclosureButton);
    window->addSubview(cell);
    host.settle();
    EXPECT_TRUE(unreachable().empty());

    // The cover spans x 280–320 and y 90–150, over the cell's right end where the accessory sits;
    // the cell itself is the one reported.
    auto cover = std::make_shared<kit::View>(Rect{280, 90, 40, 60});
    window->addSubview(cover);
    EXPECT_EQ(unreachable(), (std::vector<const kit::View*>{cell.get()}));
}

TEST_F(ControlReachTest, ARootLimitsTheControlsAskedNotWhatCoversThem) {
    auto left = std::make_shared<kit::View>(Rect{0, 0, 160, 568});
    auto right = std::make_shared<kit::View>(Rect{160, 0, 160, 568});
    window->addSubview(left);
    window->addSubview(right);
    auto leftButton = addButton({20, 100, 100, 44}, *left, "left");
    auto rightButton = addButton({20, 100, 100, 44}, *right, "right");
    auto cover = std::make_shared<kit::View>(Rect{0, 90, 320, 60});
    window->addSubview(cover);

    // Passing the right pane limits which controls are asked, yet the cover, a sibling outside
    // that pane, still counts; the left button is covered too but is not reported.
    const auto found = host::unreachableControls(right.get());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].control, rightButton.get());
    (void)leftButton;
}

}  // namespace

}  // namespace control_reach_test
