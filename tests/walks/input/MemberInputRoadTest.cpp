// Two roads by taps on the sample server, both idioms, where one member's
// session ends (the server forgets it, as after a time-out) while a form
// holds what they typed, and the next member logs in on the form the
// program offers: the new-thread composer of 社区 and the new-address form
// of 更多 → 我的话机 → 收货地址管理. Afterwards nothing of the first member
// shows anywhere, and nothing of it reached the server in the second
// member's name. And one where the form was left, not closed, before the
// session ended: the recharge number the tablet's category pane keeps
// while another row shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "InputRoads.h"
#include "app/TamvoTabTable.h"
#include "checkout/CheckoutRoadSupport.h"
#include "forum/CommunityRoadSteps.h"
#include "forum/TamvoNewPostComposer.h"
#include "kit/Label.h"
#include "kit/PickerView.h"
#include "member/AddressFormSteps.h"
#include "member/MemberScreenSupport.h"
#include "member/MoreTabRoad.h"
#include "member/TamvoAddressScreens_Twins.h"
#include "member/TamvoNewAddressViewController.h"
#include "server/core/Database.h"
#include "support/WheelTaps.h"
#include "ui/TamvoRegionPickerModel.h"

namespace member_input_road_test {

namespace {

using testing_support::findController;

// ASCII, so it reads the same in the server's record of a form body.
constexpr const char* kMarker = "QxFirstMember";

class NewThreadRoadTest : public input_roads::InputRoad<forum_roads::CommunityRoadTest> {
  protected:
    void pickTitle(kit::PickerView& picker, int component, const std::string& title) {
        testing_support::pickTitle(host(), picker, component, title);
    }
};

// 社区 → ✎: a board, a title and a text typed by the first member; the
// session ends; 发表 is answered "登录超时，请重新登录", whose 确定 opens the
// login form, where the second member logs in. The composer has gone with
// the first member's words: no thread of the second member holds them.
TEST_P(NewThreadRoadTest, AThreadTypedByOneMemberIsNeverPostedAsTheNextMembers) {
    openCommunityAsDemoMember();
    ASSERT_TRUE(tapNewThreadButton());
    settleRoad();
    auto composer = findController<TamvoNewPostComposer>(root());
    ASSERT_TRUE(composer) << "the new-thread button opens the composer";
    ASSERT_TRUE(tapText(TamvoNewPostComposer::kBoardPrompt));
    pickTitle(composer->pickerView(), 0, "使用技巧");
    ASSERT_TRUE(host().tap(composer->nextButton()));
    pickTitle(composer->pickerView(), 0, "拍照技巧");
    pickTitle(composer->pickerView(), 1, "人像");
    pickTitle(composer->pickerView(), 2, "夜景人像");
    host().advance(1);
    // On the phone the board's wheel lies over the title until the text is tapped.
    std::vector<kit::View*> fields{&composer->titleText(), &composer->contentView()};
    if (idiom() == kit::Idiom::Phone) std::swap(fields[0], fields[1]);
    for (kit::View* field : fields) {
        ASSERT_TRUE(host().tap(*field));
        ASSERT_TRUE(host().typeText(std::string(kMarker) + " words"));
    }
    composer->view()->endEditing(true);
    host().advance(0.5);

    sampleServer().endAllSessions();
    ASSERT_TRUE(tapText("发表"));
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    EXPECT_EQ(visibleAlert()->message, "登录超时，请重新登录");
    // 确定 pressed at once, while the composer is still sliding away: the
    // login form must not go with it.
    ASSERT_TRUE(pressAlertButton(0)) << "the alert's 确定 leads to the login";
    settleRoad();
    ASSERT_TRUE(logInOnTheForm(kSecondUser, kSecondPassword));
    settleRoad();
    // Whatever the road showed on the way (a message) is answered.
    while (visibleAlert()) {
        ASSERT_TRUE(pressAlertButton(0));
        settleRoad();
    }

    EXPECT_EQ(viewsHolding(kMarker), std::vector<std::string>{}) << "the first member's words show nowhere";
    EXPECT_FALSE(findController<TamvoNewPostComposer>(root())) << "the composer closed";
    if (auto left = findController<TamvoNewPostComposer>(root())) {
        // Where it still shows, 发表 sends nothing of the first member.
        ASSERT_TRUE(tapText("发表"));
        settleRoad();
    }
    EXPECT_EQ(sentUnder(memberIdOf(kSecondUser), kMarker), std::vector<std::string>{});
    const auto stored = sampleServer().database().queryOne(
        "SELECT COUNT(*) AS n FROM forum_threads WHERE title LIKE '%' || ? || '%'", {std::string(kMarker)});
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->integer("n"), 0) << "no thread holds the first member's words";
}

class NewAddressRoadTest : public input_roads::InputRoad<member_test::MoreTabRoad> {
  protected:
    bool typeInto(TamvoNewAddressViewController& form, int row, const std::string& text) {
        return member_test::typeIntoAddressRow(host(), form, row, text);
    }
    // The first region of each column, as the picker offers it.
    void chooseARegion(TamvoNewAddressViewController& form) {
        auto regionRow = form.addressTable().cellForRowAtIndexPath(kit::IndexPath::forRow(3, 0));
        ASSERT_TRUE(regionRow && host().tap(*regionRow));
        host().advance(0.5);
        ASSERT_FALSE(form.pickerView().isHidden());
        for (int component = 0; component < 3; ++component) {
            form.pickerView().selectRow(0, component, true);
            form.regionModel().didSelectRow(form.pickerView(), 0, component);
            host().advance(0.5);
        }
        ASSERT_FALSE(form.field(3)->text().empty());
    }
    std::int64_t addressesHolding(const std::string& text) {
        const auto row = sampleServer().database().queryOne(
            "SELECT COUNT(*) AS n FROM receivers WHERE name LIKE '%' || ? || '%' OR address LIKE '%' || ? || "
            "'%'",
            {text, text});
        return row ? row->integer("n") : -1;
    }
};

// 更多 → 我的话机 → 收货地址管理 → 添加, every field filled by the first
// member; the session ends; 保存 is answered "登录超时，请重新登录", whose
// 确定 opens the login form, where the second member logs in. The form has
// gone, and her address book holds nothing of the first member's.
TEST_P(NewAddressRoadTest, AnAddressTypedByOneMemberIsNeverSavedIntoTheNextMembersBook) {
    logIn(kDemoUser, kDemoPassword);
    openMoreTab();
    ASSERT_TRUE(openHubRow("收货地址管理"));
    ASSERT_TRUE(member_test::tapTitled(host(), "添加"));
    settleRoad();
    auto form = topOf<TamvoNewAddressViewController>(stack());
    ASSERT_TRUE(form);
    ASSERT_TRUE(runUntil([&] { return !form->regionModel().provinces().empty(); }));
    ASSERT_TRUE(typeInto(*form, 0, kMarker));
    ASSERT_TRUE(typeInto(*form, 1, "13612345678"));
    ASSERT_TRUE(typeInto(*form, 2, "211100"));
    ASSERT_TRUE(typeInto(*form, 4, std::string(kMarker) + " Road 1"));
    form->view()->endEditing(true);
    host().advance(0.5);
    chooseARegion(*form);

    sampleServer().endAllSessions();
    ASSERT_TRUE(member_test::tapTitled(host(), "保存"));
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    EXPECT_EQ(visibleAlert()->message, "登录超时，请重新登录");
    ASSERT_TRUE(pressAlertButton(0)) << "pressed while the editor is still sliding away";
    settleRoad();
    ASSERT_TRUE(logInOnTheForm(kSecondUser, kSecondPassword));
    settleRoad();

    EXPECT_EQ(viewsHolding(kMarker), std::vector<std::string>{})
        << "the first member's address shows nowhere";
    form.reset();
    if (auto left = findController<TamvoNewAddressViewController>(root())) {
        ADD_FAILURE() << "the form still shows";
        if (left->view()->window()) {
            ASSERT_TRUE(member_test::tapTitled(host(), "保存"));
            settleRoad();
        }
    }
    EXPECT_EQ(sentUnder(memberIdOf(kSecondUser), kMarker), std::vector<std::string>{});
    EXPECT_EQ(addressesHolding(kMarker), 0);
}

class RechargeLeftRoadTest : public input_roads::InputRoad<checkout_test::CheckoutRoad> {
  protected:
    // A Unicom number, which the form takes and pays for.
    static constexpr const char* kNumber = "13012345678";

    void settleRoad() {
        idle();
        host().advance(1);
        idle();
    }

    // 产品 by its button in the tab bar.
    std::shared_ptr<kit::ViewController> productsTab() {
        if (!tapTab(TamvoTabTable::kProducts)) return nullptr;
        if (tablet()) return findController<TamvoProductVC_iPad>(root());
        return findController<TamvoProductVC_iPhone>(root());
    }
    std::shared_ptr<TamvoRechargeVC> openRechargeByTaps() {
        auto products = productsTab();
        if (!products || !tapCategoryRow(*products, TamvoCategoryVC_iPad::kRechargeRow)) return nullptr;
        if (auto pad = std::dynamic_pointer_cast<TamvoProductVC_iPad>(products))
            return std::dynamic_pointer_cast<TamvoRechargeVC>(pad->leftViewController()->chargeVC());
        return std::dynamic_pointer_cast<TamvoRechargeVC>(goodsNavigation(*products)->topViewController());
    }
    std::int64_t tradesOf(const std::string& user, const std::string& phone) {
        const auto row = sampleServer().database().queryOne(
            "SELECT COUNT(*) AS n FROM trades WHERE member_id = ? AND phone = ?",
            {std::to_string(memberIdOf(user)), phone});
        return row ? row->integer("n") : -1;
    }
};

// As the second member: 产品 → 话费充值, a number typed, then another
// category row (the tablet's pane keeps the form while the goods list
// shows; the phone's only way off the form is 返回). The sessions end; the
// cart tab asks under the login and meets the end: the alert, its 确定,
// the form, a login; 产品 → 话费充值 again holds no number and no carrier,
// and 立即充值 → 账户余额支付 pays nothing for it: the first member after
// another, and the same member after her own session's end.
TEST_P(RechargeLeftRoadTest, ANumberTypedBeforeASessionsEndIsNotPaidAfterTheNextLogin) {
    const struct {
        const char* next;
        const char* password;
    } cases[] = {{kDemoUser, kDemoPassword}, {kSecondUser, kSecondPassword}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("then ") + c.next);
        logIn(kSecondUser, kSecondPassword);
        auto form = openRechargeByTaps();
        ASSERT_TRUE(form);
        ASSERT_TRUE(host().tap(form->numberTF()));
        host().settle();
        ASSERT_TRUE(host().typeText(kNumber));
        form->view()->endEditing(true);
        host().settle();
        ASSERT_EQ(form->typeNameLabel().text(), "中国联通");
        if (tablet()) {
            auto products = productsTab();
            ASSERT_TRUE(products && tapCategoryRow(*products, 1));
        } else {
            ASSERT_TRUE(checkout_test::tapButton(host(), "返回"));
            host().advance(1);
        }
        EXPECT_FALSE(form->view()->window()) << "the form was left";
        form.reset();

        sampleServer().endAllSessions();
        auto* cartTab = host().findByText("购物车");
        ASSERT_TRUE(cartTab && host().tap(*cartTab));
        ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); })) << "no word of the session's end";
        EXPECT_EQ(visibleAlert()->message, "登录超时，请重新登录");
        ASSERT_TRUE(pressAlertButton(0));
        settleRoad();
        ASSERT_TRUE(logInOnTheForm(c.next, c.password));
        settleRoad();

        form = openRechargeByTaps();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->numberTF().text(), "") << "the number typed before the session's end";
        EXPECT_EQ(form->typeNameLabel().text(), "");
        EXPECT_EQ(viewsHolding(kNumber), std::vector<std::string>{});
        ASSERT_TRUE(checkout_test::tapButton(host(), "立即充值"));
        if (!visibleAlert()) {
            ADD_FAILURE() << "立即充值 offered to pay for a number nobody typed";
            ASSERT_TRUE(tapSheetButton("账户余额支付"));
            idle();
        }
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->title, TamvoRechargeVC::kInvalidNumber);
        ASSERT_TRUE(pressAlertButton(0));
        EXPECT_EQ(tradesOf(c.next, kNumber), 0);
        EXPECT_EQ(sentUnder(memberIdOf(c.next), kNumber), std::vector<std::string>{});

        form.reset();
        if (tablet()) {
            auto products = productsTab();
            ASSERT_TRUE(products && tapCategoryRow(*products, 0));
        } else {
            ASSERT_TRUE(checkout_test::tapButton(host(), "返回"));
            host().advance(1);
        }
        logOut();
        forgetRequests();
    }
}

}  // namespace

TAMVO_BOTH_IDIOMS(NewThreadRoadTest);
TAMVO_BOTH_IDIOMS(NewAddressRoadTest);
TAMVO_BOTH_IDIOMS(RechargeLeftRoadTest);

}  // namespace member_input_road_test
