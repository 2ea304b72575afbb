#pragma once
// The buyer form filled in as a person fills it, shared by its screen test
// and the package road: texts typed, sex from the sheet, both dates from the
// mask's picker, a pool number from the number panel, both card photos from
// the photo library; the form dragged until what is tapped shows. On the
// tablet each sheet stands by the field or box that opened it.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CheckoutScreenSupport.h"

#include "base/RunLoop.h"
#include "checkout/TamvoChoseNumView_iPhone.h"
#include "checkout/TamvoFillUserInfoVC.h"
#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/Screen.h"
#include "kit/ScrollView.h"
#include "kit/TabBar.h"
#include "support/FormSight.h"
#include "support/Patience.h"
#include "support/PickerPopover.h"
#include "ui/TamvoActionMaskWindow.h"
#include "ui/TamvoImagePicker.h"

namespace checkout_test {

class BuyerFormSteps {
  public:
    static constexpr const char* kValidId = "11010519491231002X";
    // Whether the number pool's latest answer is in: the fake server counts
    // its requests, the sample server is simply idle.
    using PoolAnswered = std::function<bool()>;

    BuyerFormSteps(host::HeadlessHost& host, TamvoFillUserInfoVC& form) : host_(host), form_(form) {}

    // Taps the sheet's button and lets the sheet slide away.
    static bool tapSheetButton(host::HeadlessHost& host, const std::string& title) {
        const bool tapped = checkout_test::tapSheetButton(host, title);
        host.advance(1);
        return tapped;
    }
    bool tapSheetButton(const std::string& title) { return tapSheetButton(host_, title); }
    void closeMask() {
        TamvoActionMaskWindow::endMaskWindow();
        host_.advance(1);
    }
    // Opens the number field's panel and waits for the pool's answer.
    TamvoChoseNumView_iPhone* openNumbers(const PoolAnswered& answered) {
        EXPECT_TRUE(testing_support::dragIntoSight(host_, form_.choosePhoneTF()));
        host_.tap(form_.choosePhoneTF());
        host_.advance(0.6);
        auto* panel = form_.choseNumView();
        EXPECT_TRUE(panel);
        EXPECT_TRUE(base::RunLoop::main().runUntil(
            [&] {
                host_.advance(0.1);
                return answered() && panel && panel->numberButton(0) != nullptr;
            },
            testing_support::kPatience));
        return panel;
    }
    void chooseNumber(std::size_t index, const PoolAnswered& answered) {
        auto* panel = openNumbers(answered);
        ASSERT_TRUE(panel && panel->numberButton(index));
        ASSERT_TRUE(host_.tap(*panel->numberButton(index)));
        ASSERT_TRUE(host_.tap(panel->confirmBtn()));
        host_.advance(1);
    }
    // On the tablet the sheet a tap on `opener` brought stands right by it
    // (above or below, across its columns), not in the middle of the pane.
    void expectSheetBy(const kit::View& opener) {
        if (kit::Screen::main().idiom() != kit::Idiom::Tablet) return;
        host_.advance(1);
        const auto sheets = kit::ActionSheet::visibleSheets();
        ASSERT_FALSE(sheets.empty());
        const auto box = sheets.back()->convertRect(sheets.back()->bounds(), nullptr);
        const auto from = opener.convertRect(opener.bounds(), nullptr);
        const double gap = box.minY() >= from.maxY() ? box.minY() - from.maxY() : from.minY() - box.maxY();
        EXPECT_GE(gap, 0) << "the sheet lies over what opened it";
        EXPECT_LE(gap, 12) << "the sheet stands away from what opened it";
        EXPECT_TRUE(box.minX() < from.maxX() && from.minX() < box.maxX())
            << "the sheet is off its opener's columns";
    }
    // The first library picture, as the buyer picks it for `button`.
    void pickPhoto(kit::Button& button) {
        ASSERT_TRUE(testing_support::dragIntoSight(host_, button));
        ASSERT_TRUE(host_.tap(button));
        expectSheetBy(button);
        ASSERT_TRUE(tapSheetButton("我的相册"));
        host_.advance(1);
        if (kit::Screen::main().idiom() == kit::Idiom::Tablet) {
            auto* picker = testing_support::shownPicker(host_);
            ASSERT_TRUE(picker && picker->popover());
            EXPECT_TRUE(testing_support::popoverPointsAt(*picker->popover(), button)) << "the photo box";
            // The album keeps off the root's tab bar where one shows.
            if (auto* tabs =
                    host_.find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); }))
                EXPECT_LE(picker->popover()->popoverFrame().maxY(),
                          tabs->convertRect(tabs->bounds(), nullptr).minY())
                    << "the album runs over the tab bar";
        }
        auto* thumbnail = host_.findByTag(TamvoImagePicker::kFirstThumbnailTag);
        ASSERT_TRUE(thumbnail);
        ASSERT_TRUE(host_.tap(*thumbnail));
        ASSERT_TRUE(base::RunLoop::main().runUntil(
            [&] {
                host_.advance(0.1);
                return button.isSelected();
            },
            testing_support::kPatience));
        host_.advance(1);
    }
    // Every field, the pool number at `numberIndex` and both photos.
    void fillEverything(std::size_t numberIndex, const PoolAnswered& answered) {
        form_.nameTF().setText("张三");
        tapInSight(form_.sexTF());
        expectSheetBy(form_.sexTF());
        ASSERT_TRUE(tapSheetButton("女"));
        form_.idennumTF().setText(kValidId);
        tapInSight(form_.birthdayTF());
        host_.advance(0.6);
        closeMask();
        form_.idenaddressTF().setText("北京市朝阳区一号");
        tapInSight(form_.validitydateTF());
        host_.advance(0.6);
        closeMask();
        form_.phonenameTF().setText("13800138000");
        form_.mailaddressTF().setText("buyer@shop.cn");
        chooseNumber(numberIndex, answered);
        pickPhoto(form_.aIdenImageBtn());
        pickPhoto(form_.bIdenImageBtn());
        form_.view()->endEditing(true);
        host_.settle();
    }
    // A tap on `view` once a drag of the form brought it into sight.
    void tapInSight(kit::View& view) {
        ASSERT_TRUE(testing_support::dragIntoSight(host_, view));
        ASSERT_TRUE(host_.tap(view));
    }
    // 完成, scrolled to where it shows.
    void finish() {
        form_.mainScrollView().scrollRectToVisible(form_.finishBtn().frame(), false);
        host_.settle();
        host_.tap(form_.finishBtn());
        host_.advance(0.5);
    }

  private:
    host::HeadlessHost& host_;
    TamvoFillUserInfoVC& form_;
};

}  // namespace checkout_test
