// The contract-package buyer form of both idioms against the scripted
// server: the checks in their order, the buyer's details as handed to
// settlement, the date and number pickers in the mask window, and the
// number panel's grid.

#include <gtest/gtest.h>

#include "BuyerFormSteps.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "base/Settings.h"
#include "base/Text.h"
#include "checkout/CheckoutScreens.h"
#include "checkout/TamvoChoseNumView_iPhone.h"
#include "checkout/TamvoFillUserInfoVC.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/DatePicker.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "kit/PickerView.h"
#include "kit/ScrollView.h"
#include "net/HttpClient.h"
#include "services/TamvoShopCartItem.h"
#include "support/ScreenTest.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoActionMaskWindow.h"
#include "ui/TamvoImagePicker.h"
#include "ui/TamvoOrderSettlement.h"
#include "ui/TamvoPackageForm.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace fill_user_info_screen_test {

namespace {

// Both `replyShop` (the scripted answer) and `shopRequests` (the count of asks that the waits
// below depend on) are keyed by this path.
constexpr const char* kFillUserInfoPoolAction = "phone_no!list.action";
constexpr const char* kFillUserInfoValidId = checkout_test::BuyerFormSteps::kValidId;

// Ids run from `first` to `first+count-1`, and each phone is "1860000" followed by 1000+id. For
// example, `first` 1 gives id 1 as 18600001001, and `first` 11 at i 9 gives id 20 as 18600001020.
// A count of 0 yields an empty phoneNos list.
std::string fillUserInfoPool(int first, int count) {
    std::string numbers;
    for (int i = 0; i < count; ++i) {
        // A comma goes before every entry but the first, so the joined list stays valid JSON.
        if (i) numbers += ",";
        numbers += R"({"id":)" + std::to_string(first + i) + R"(,"phone":"1860000)" +
                   std::to_string(1000 + first + i) + R"("})";
    }
    // The tests parse this envelope as the pool's answer, with phoneNos as the list the number
    // panel lays out.
    return R"({"ResultStatus":200,"phoneNos":[)" + numbers + "]}";
}

class FillUserInfoScreenTest : public testing_support::ScreenTest {
  protected:
    // The class registry is cleared before the checkout screens are registered, so `open()` finds
    // its two class names among the registrations made here.
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerCheckoutScreens();
        // With TAMVO_SOURCE_DIR unset, the sample pictures are looked up under the working
        // directory.
        const char* source = std::getenv("TAMVO_SOURCE_DIR");
        pictures_ = (std::filesystem::path(source ? source : ".") / "resources" / "sample").string();
        // The library the photo picker shows, beside the fake shop.
        base::Settings::shared().setFlags(
            {{base::setting::kShopHost, server().url()}, {"PicturesFolder", pictures_}});
        // The default pool holds ids 1 to 10. Choice index 0 shows 18600001001, and index 1 sends
        // id 2.
        replyShop("GET", kFillUserInfoPoolAction, fillUserInfoPool(1, 10));
        // This is the only cart line handed to the form. The details test checks that this very
        // pointer comes back in orderArray.
        line_ = std::make_shared<TamvoShopCartItem>();
        line_->setGoodsId("77");
        line_->setGoodsNum(1);
    }
    // Action sheets, the mask window and the tour stops are shared state, so they are reset before
    // the base teardown. Without this, each parameterised run could find the previous run's sheet
    // or mask still up.
    void TearDown() override {
        kit::ActionSheet::resetAll();
        TamvoActionMaskWindow::resetForTesting();
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // The screen class is picked by idiom. A failed cast is recorded as a test failure and returns
    // null, which each caller ASSERTs against.
    std::shared_ptr<TamvoFillUserInfoVC> open() {
        auto screen = std::dynamic_pointer_cast<TamvoFillUserInfoVC>(createScreen(
            idiom() == kit::Idiom::Tablet ? "TamvoFillUserInfoVC_iPad" : "TamvoFillUserInfoVC_iPhone",
            "填写资料"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        // Pool id "3" is what the number picker later sends as phoneNoPool.id. The order array
        // carries `line_` alone.
        screen->setGoodsItem({{TamvoPackageForm::kPoolIdKey, std::string("3")},
                              {TamvoPackageForm::kOrderArrayKey, TamvoOrderSettlement::OrderLines{line_}}});
        show(screen, true);
        navigation()->setNavigationBarHidden(true);
        host().settle();
        return screen;
    }
    // A fresh helper is built on each call, bound to this host and screen; it keeps nothing
    // between steps.
    checkout_test::BuyerFormSteps steps(TamvoFillUserInfoVC& screen) {
        return checkout_test::BuyerFormSteps(host(), screen);
    }
    // The pool's answer number `requests` is in.
    checkout_test::BuyerFormSteps::PoolAnswered poolAsked(std::size_t requests) {
        // The count of pool requests is cumulative over the whole test. Each opening therefore
        // passes the running total it waits for: 1 for the first, 2 for the reopening, and so on.
        return [this, requests] { return shopRequests("GET", kFillUserInfoPoolAction).size() >= requests; };
    }
    bool tapSheetButton(const std::string& title) {
        return checkout_test::BuyerFormSteps::tapSheetButton(host(), title);
    }
    TamvoChoseNumView_iPhone* openNumbers(TamvoFillUserInfoVC& screen, std::size_t requests) {
        return steps(screen).openNumbers(poolAsked(requests));
    }
    void chooseNumber(TamvoFillUserInfoVC& screen, std::size_t index, std::size_t requests) {
        steps(screen).chooseNumber(index, poolAsked(requests));
    }
    void fillEverything(TamvoFillUserInfoVC& screen) { steps(screen).fillEverything(1, poolAsked(1)); }
    void scrollToTop(TamvoFillUserInfoVC& screen) {
        screen.mainScrollView().setContentOffset({0, 0}, false);
        host().settle();
    }
    void finish(TamvoFillUserInfoVC& screen) { steps(screen).finish(); }
    // The posted notifications are walked from newest to oldest, so after several finishes this
    // returns the latest saveOrderView's userform. It returns null when none was posted.
    const base::UserInfo* lastUserform() {
        for (auto it = posted().rbegin(); it != posted().rend(); ++it)
            if (it->name == "saveOrderView") return it->info<base::UserInfo>("userform");
        return nullptr;
    }

    std::string pictures_;
    std::shared_ptr<TamvoShopCartItem> line_;
};

// Each step spoils one more field, from the last check to the first, so
// every message shows only while every earlier check still passes: the
// checks go down the form as its fields do, a missing field before a
// refused one.
TEST_P(FillUserInfoScreenTest, TheChecksRunInTheirOrderAndTheFirstFailureIsShown) {
    auto screen = open();
    ASSERT_TRUE(screen);
    // A fully filled form must pass every check and post once before the spoiling starts.
    // Otherwise the first message seen would come from the fill, not from a spoil.
    fillEverything(*screen);
    finish(*screen);
    EXPECT_FALSE(visibleAlert()) << (visibleAlert() ? visibleAlert()->message : std::string());
    ASSERT_EQ(postCount("saveOrderView"), 1);

    // Only the empty-contact message differs between idioms; every other message is shared.
    const bool phone = idiom() == kit::Idiom::Phone;
    struct Step {
        std::function<void()> spoil;
        std::string shown;
    } steps[] = {
        {[&] { host().tap(screen->bDelBtn()); }, "请添加证件反面照片"},
        {[&] { host().tap(screen->aDelBtn()); }, "请添加证件正面照片"},
        {[&] { screen->choosePhoneTF().setText(""); }, "请选择套餐手机号码"},
        {[&] { screen->mailaddressTF().setText(""); }, "请输入正确邮箱地址"},
        {[&] { screen->phonenameTF().setText("12345"); }, "请输入正确手机号码"},
        {[&] { screen->phonenameTF().setText(""); }, phone ? "请输入联系方式" : "请输入正确的联系方式"},
        {[&] { screen->validitydateTF().setText(""); }, "请选择证件有效期"},
        {[&] { screen->idenaddressTF().setText(""); }, "请输入证件地址"},
        {[&] { screen->birthdayTF().setText(""); }, "请输入出生日期"},
        {[&] { screen->idennumTF().setText("110105194912310021"); }, "请输入正确的身份证号"},
        {[&] { screen->idennumTF().setText(""); }, "请输入身份证号"},
        {[&] { screen->sexTF().setText(""); }, "请选择性别"},
        {[&] { screen->nameTF().setText(""); }, "请输入用户名"},
    };
    // The spoils accumulate: nothing is refilled between steps. Each finish must therefore show
    // the earliest failing check. The alert is dismissed before the next step so `visibleAlert`
    // reads the new one.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        step.spoil();
        host().settle();
        finish(*screen);
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message, step.shown);
        EXPECT_EQ(visibleAlert()->title, "");
        pressAlertButton(0);
        host().settle();
    }
    // No finish after a failed check posted again; the count stays at the one from the full form.
    EXPECT_EQ(postCount("saveOrderView"), 1);
    // The two delete taps also clear the front-photo button's selected look and hide its delete
    // button.
    EXPECT_FALSE(screen->aIdenImageBtn().isSelected());
    EXPECT_TRUE(screen->aDelBtn().isHidden());
}

TEST_P(FillUserInfoScreenTest, TheBuyersDetailsGoToSettlementAsTyped) {
    auto screen = open();
    ASSERT_TRUE(screen);
    fillEverything(*screen);
    // A blank name counts as typed; the document kind carries no data.
    screen->nameTF().setText(" ");
    scrollToTop(*screen);
    // Tapping the document-kind button leaves it unselected, and cardType still goes as 0.
    host().tap(screen->identypeBtn());
    EXPECT_FALSE(screen->identypeBtn().isSelected());
    if (idiom() == kit::Idiom::Phone) EXPECT_TRUE(keepScreenshot("checkout-combo-form-phone.png"));
    if (idiom() == kit::Idiom::Tablet) EXPECT_TRUE(keepScreenshot("checkout-combo-form-tablet.png"));
    finish(*screen);
    ASSERT_EQ(postCount("saveOrderView"), 1);
    const auto& notification = posted().back();
    ASSERT_EQ(notification.name, "saveOrderView");
    ASSERT_TRUE(notification.info<int>("orderType"));
    EXPECT_EQ(*notification.info<int>("orderType"), TamvoOrderSettlement::kContractPackage);
    const auto* lines = notification.info<TamvoOrderSettlement::OrderLines>("orderArray");
    ASSERT_TRUE(lines && lines->size() == 1);
    EXPECT_EQ(lines->front(), line_);

    const auto* form = lastUserform();
    ASSERT_TRUE(form);
    auto text = [&](const char* key) {
        auto it = form->find(key);
        const auto* value = it == form->end() ? nullptr : std::any_cast<std::string>(&it->second);
        return value ? *value : std::string("<none>");
    };
    auto number = [&](const char* key) {
        auto it = form->find(key);
        const auto* value = it == form->end() ? nullptr : std::any_cast<int>(&it->second);
        return value ? *value : -1;
    };
    // Today is formatted the same way as the form's dates. This lets the birthday be compared as
    // text: fixed-width yyyy-MM-dd strings order like the dates they hold.
    const std::string today = base::text::formatDate(double(std::time(nullptr)), "yyyy-MM-dd");
    EXPECT_EQ(text("comboInfo.name"), " ");
    // Sex 1 is the "女" that fillEverything chose; the later check shows "男" sends 0.
    EXPECT_EQ(number("comboInfo.sex"), 1);
    EXPECT_EQ(number("comboInfo.cardType"), 0);
    EXPECT_EQ(text("comboInfo.cardPhone"), kFillUserInfoValidId);
    EXPECT_EQ(text("comboInfo.phone"), "13800138000");
    EXPECT_LT(text("comboInfo.birthday"), today) << "a birth date lies in the past";
    EXPECT_EQ(text("comboInfo.cardDate"), today);
    EXPECT_EQ(text("comboInfo.cardAddress"), "北京市朝阳区一号");
    EXPECT_EQ(text("comboInfo.email"), "buyer@shop.cn");
    // fillEverything took choice index 1 from the first pool. That is id 2, stored as JSON, and
    // its phone 18600001002 is shown in the field.
    const auto* poolNumber = std::any_cast<nlohmann::json>(&form->at("comboInfo.phoneNo"));
    ASSERT_TRUE(poolNumber);
    EXPECT_EQ(*poolNumber, nlohmann::json(2));
    EXPECT_EQ(screen->choosePhoneTF().text(), "18600001002");
    // Both photos must arrive as non-null images, not merely as present keys.
    for (const char* photo : {"comboInfo.cardImg", "comboInfo.backImg"}) {
        const auto* image = std::any_cast<std::shared_ptr<const gfx::Image>>(&form->at(photo));
        EXPECT_TRUE(image && *image) << photo;
    }

    // Back from settlement, the same details go again; "男" sends 0.
    scrollToTop(*screen);
    // Cancelling the sheet must keep the earlier "女". The second finish then posts the same
    // details again, bringing the count to 2.
    if (idiom() == kit::Idiom::Phone) {  // the tablet's sheet has no cancel button of its own
        host().tap(screen->sexTF());
        ASSERT_TRUE(tapSheetButton("取消"));
        EXPECT_EQ(screen->sexTF().text(), "女");
        scrollToTop(*screen);
    }
    finish(*screen);
    EXPECT_EQ(postCount("saveOrderView"), 2);
    scrollToTop(*screen);
    // The third finish carries "男". `lastUserform` reads that newest post, so sex must now be 0.
    host().tap(screen->sexTF());
    ASSERT_TRUE(tapSheetButton("男"));
    finish(*screen);
    ASSERT_TRUE(lastUserform());
    EXPECT_EQ(std::any_cast<int>(lastUserform()->at("comboInfo.sex")), 0);
}

// The birth-date wheel opens on the date the field holds, else on a day
// years back, and offers no day after today; the validity date may lie ahead.
TEST_P(FillUserInfoScreenTest, TheBirthDateWheelOpensOnTheBuyersDateAndOffersNoDayToCome) {
    auto screen = open();
    ASSERT_TRUE(screen);
    // Each case sets the field's text first, then opens the wheel through the field as a person
    // would.
    const double now = double(std::time(nullptr));
    const std::string today = base::text::formatDate(now, "yyyy-MM-dd");
    const int thisYear = std::stoi(today.substr(0, 4));
    struct Case {
        kit::TextField* field;
        std::string holds;
        std::string opensOn;  // empty: before today
        bool offersYearsToCome;
    };
    const Case cases[] = {
        {&screen->birthdayTF(), "", "", false},
        {&screen->birthdayTF(), "1985-06-15", "1985-06-15", false},
        {&screen->birthdayTF(), today, today, false},
        {&screen->validitydateTF(), "", today, true},
        {&screen->validitydateTF(), "2031-03-09", "2031-03-09", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field->placeholder() + " holding " + c.holds);
        c.field->setText(c.holds);
        steps(*screen).tapInSight(*c.field);
        // The 0.6 seconds let the mask window's date wheel finish showing before it is read.
        host().advance(0.6);
        auto* wheel = screen->datePicker();
        ASSERT_TRUE(wheel && host::HeadlessHost::isVisible(*wheel));
        const std::string shown = base::text::formatDate(wheel->date(), "yyyy-MM-dd");
        // An empty `opensOn` means only that the shown day is before today, compared as yyyy-MM-dd
        // text.
        if (c.opensOn.empty())
            EXPECT_LT(shown, today);
        else
            EXPECT_EQ(shown, c.opensOn);
        // The year column's last row is the latest year offered. It may pass this year only for
        // the validity date.
        auto& years = wheel->pickerView();
        const std::string lastYear =
            *years.delegate()->titleForRow(years, years.numberOfRowsInComponent(0) - 1, 0);
        EXPECT_EQ(std::stoi(lastYear) > thisYear, c.offersYearsToCome) << "last year offered " << lastYear;
        // Month and day are capped only when the wheel shows the current year and month. Then the
        // last month row must equal today's month and the last day row today's day.
        if (!c.offersYearsToCome && shown.substr(0, 7) == today.substr(0, 7)) {
            // Shown on this month: neither a month nor a day to come is offered.
            auto last = [&](int column) {
                return std::stoi(
                    *years.delegate()->titleForRow(years, years.numberOfRowsInComponent(column) - 1, column));
            };
            EXPECT_EQ(last(1), std::stoi(today.substr(5, 2))) << "a month to come is offered";
            EXPECT_EQ(last(2), std::stoi(today.substr(8, 2))) << "a day to come is offered";
        }
        // Closing the mask writes the shown day into the field, including the default day when the
        // field was empty.
        steps(*screen).closeMask();
        EXPECT_EQ(c.field->text(), shown) << "closing takes the day shown";
    }
}

TEST_P(FillUserInfoScreenTest, TheNumberPickerAsksThePoolOnEveryOpeningAndConfirmOnlyTakesAChoice) {
    auto screen = open();
    ASSERT_TRUE(screen);
    // The first opening makes pool request 1 and takes index 0, giving 18600001001 with id 1.
    chooseNumber(*screen, 0, 1);
    const auto asked = shopRequests("GET", kFillUserInfoPoolAction);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().queryValue("phoneNoPool.id"), "3");
    EXPECT_EQ(screen->choosePhoneTF().text(), "18600001001");

    // Reopened: the old grid, nothing chosen; cancel keeps the number.
    replyShop("GET", kFillUserInfoPoolAction, fillUserInfoPool(11, 10));
    auto* panel = openNumbers(*screen, 2);
    ASSERT_TRUE(panel);
    // Confirm stays disabled until a number is tapped.
    EXPECT_FALSE(panel->confirmBtn().isEnabled());
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return panel->numberButton(0) && panel->numberButton(0)->currentTitle() == "18600001011";
    }));
    ASSERT_TRUE(host().tap(*panel->numberButton(4)));
    EXPECT_TRUE(panel->confirmBtn().isEnabled());
    // Upright on both device kinds, whatever the status bar's orientation.
    EXPECT_TRUE(panel->transform().isIdentity());
    if (idiom() == kit::Idiom::Phone) EXPECT_TRUE(keepScreenshot("checkout-number-picker-phone.png"));
    if (idiom() == kit::Idiom::Tablet) EXPECT_TRUE(keepScreenshot("checkout-number-picker-tablet.png"));
    // Cancel drops the tapped choice: the field and the form's chosen item keep id 1.
    ASSERT_TRUE(host().tap(panel->cancelBtn()));
    host().advance(1);
    EXPECT_EQ(screen->choosePhoneTF().text(), "18600001001");
    ASSERT_TRUE(screen->form().choseNumItem());
    EXPECT_EQ(screen->form().choseNumItem()->at("id"), 1);

    // 换一批 asks again; a second choice replaces the first. A batch is in
    // once its answer was taken: the busy HUD over the panel, which takes
    // the panel's taps while it waits, has gone (a person waits for it too).
    const auto batchIn = [&] {
        return runUntil([&] {
            host().advance(0.1);
            return net::HttpClient::requestsUnderWay() == 0 && hud().kind != ProgressHUD::Kind::spinner;
        });
    };
    // This is the third opening. The refresh tap then makes the fourth ask, awaited by count.
    panel = openNumbers(*screen, 3);
    ASSERT_TRUE(batchIn());
    ASSERT_TRUE(host().tap(panel->refreshBtn()));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return shopRequests("GET", kFillUserInfoPoolAction).size() == 4;
    }));
    ASSERT_TRUE(batchIn());
    host().advance(0.5);
    // Index 9 of the ids 11 to 20 batch is id 20, phone 18600001020, and confirming it replaces id
    // 1.
    ASSERT_TRUE(host().tap(*panel->numberButton(9)));
    ASSERT_TRUE(host().tap(panel->confirmBtn()));
    host().advance(1);
    EXPECT_EQ(screen->choosePhoneTF().text(), "18600001020");
    EXPECT_EQ(screen->form().choseNumItem()->at("id"), 20);
    // A confirmed choice also closes the mask window.
    EXPECT_EQ(TamvoActionMaskWindow::sharedView()->currentMaskWindow(), nullptr);
}

TAMVO_BOTH_IDIOMS(FillUserInfoScreenTest);

// The grid: two columns sharing the container's free space in equal gaps.
TEST(ChoseNumPanelTest, NumbersFillTwoColumnsRowByRowAndOnlyAChoiceConfirms) {
    // The expected centres fit a button width of 130 in the 300-wide container. The gaps are
    // (300−260)/3 ≈ 13.33, so the centres are 13.33+65 = 78.33 and 2·13.33+195 = 221.67.
    auto panel = TamvoChoseNumView_iPhone::make(320);
    panel->containerView().setFrame({0, 44, 300, 200});
    int confirmed = 0;
    panel->setConfirmHandler([&](const nlohmann::json&) { ++confirmed; });
    panel->setPhoneNunArr(nlohmann::json::parse(fillUserInfoPool(1, 7))["phoneNos"]);
    struct Cell {
        std::size_t index;
        double x, y;
    } cells[] = {{0, 78.33, 25}, {1, 221.67, 25}, {2, 78.33, 62.5}, {6, 78.33, 137.5}};
    for (const auto& cell : cells) {
        auto* button = panel->numberButton(cell.index);
        ASSERT_TRUE(button) << cell.index;
        EXPECT_NEAR(button->center().x, cell.x, 0.01) << cell.index;
        EXPECT_NEAR(button->center().y, cell.y, 0.01) << cell.index;
        EXPECT_EQ(button->frame().size.width, NumChooseBtn::kWidth);
    }
    // Seven numbers make seven buttons, so index 7 has none.
    EXPECT_FALSE(panel->numberButton(7));
    // Index 3 holds id 4, whose phone is 18600001004.
    EXPECT_EQ(panel->numberButton(3)->currentTitle(), "18600001004");

    // Confirming before any choice must not call the handler.
    panel->confirmBtnTapped(panel->confirmBtn());
    EXPECT_EQ(confirmed, 0);
    // Selection is single: tapping index 5 unselects index 2.
    panel->numchosebtnTapped(*panel->numberButton(2));
    panel->numchosebtnTapped(*panel->numberButton(5));
    EXPECT_FALSE(panel->numberButton(2)->isSelected());
    EXPECT_TRUE(panel->numberButton(5)->isSelected());
    // The check mark is read after a layout pass, so its highlighted state reflects the selection.
    panel->numberButton(5)->layoutSubviews();
    ASSERT_TRUE(panel->numberButton(5)->checkView());
    EXPECT_TRUE(panel->numberButton(5)->checkView()->isHighlighted());
    ASSERT_TRUE(panel->selectedNumItem());
    // Index 5 holds id 6.
    EXPECT_EQ(panel->selectedNumItem()->at("id"), 6);
    panel->confirmBtnTapped(panel->confirmBtn());
    EXPECT_EQ(confirmed, 1);

    // A new answer, or none, forgets the choice before it shows.
    panel->setPhoneNunArr(nlohmann::json());
    EXPECT_FALSE(panel->selectedNumItem());
    EXPECT_FALSE(panel->confirmBtn().isEnabled());
    EXPECT_FALSE(panel->numberButton(0));
}

}  // namespace

}  // namespace fill_user_info_screen_test
