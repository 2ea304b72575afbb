// The address list, detail and form of both idioms against the scripted
// server: rows and the default's mark, the empty picture, the detail's two
// actions and the form's checks, region and save, each request sent once
// however often its button is tapped, and the ways back.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "MemberScreenSupport.h"
#include "gfx/Image.h"
#include "kit/EventDispatcher.h"
#include "kit/Keyboard.h"
#include "kit/NavigationController.h"
#include "kit/TableViewCell.h"
#include "member/TamvoAddressScreens_Twins.h"
#include "member/TamvoModifyCell.h"
#include "services/TamvoAddressItem.h"
#include "support/FormSight.h"
#include "support/ScreenTest.h"
#include "ui/TamvoAddressCell.h"
#include "ui/TamvoRegionPickerModel.h"

namespace address_screen_test {

namespace {

// Two rows for the list: the first is marked default and the second has an empty phone. Tests rely
// on row 0 carrying the default's hook, on row 1's id "9" being the one the detail's delete and
// default requests send, and on area "105" matching a district in kRegions, so a modified address
// shows its region text.
constexpr const char* kTwoAddresses = R"({"ResultStatus":200,"list":[
    {"id":"7","name":"张明","phone":"13800138000","zipcode":"100020","areaid":"105","address":"建国路88号",
     "addressinfo":"北京市北京市朝阳区","isdefual":true},
    {"id":"9","name":"李静","phone":"","zipcode":"200120","areaid":"206","address":"张杨路500号",
     "addressinfo":"上海市上海市浦东新区","isdefual":false}]})";

// A province → city → district tree. Picking row 0 in each of the three columns gives 北京市 + 北京市 +
// 朝阳区, so the field reads "北京市北京市朝阳区" with area id "105", which several tests expect. The second
// province has one city with a single district.
constexpr const char* kRegions = R"({"ResultStatus":200,"list":[
    {"id":"1","name":"北京市","children":[{"id":"2","name":"北京市","children":[
        {"id":"105","name":"朝阳区","children":[]},{"id":"106","name":"海淀区","children":[]}]}]},
    {"id":"3","name":"上海市","children":[{"id":"4","name":"上海市","children":[
        {"id":"206","name":"浦东新区","children":[]}]}]}]})";

// Each test starts logged in with the region tree answered, and runs once per idiom through
// TAMVO_BOTH_IDIOMS at the end. tablet() chooses between the _iPad and _iPhone twins of each
// screen.
class AddressScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, so the host and the scripted server exist before logIn and
        // the reply are registered.
        ScreenTest::SetUp();
        logIn();
        // Registered before any form opens, because the form loads the region tree on its own.
        // Tests that wait for provinces() to fill depend on this reply being in place.
        replyShop("GET", "area!all.action", kRegions);
    }
    bool tablet() const { return idiom() == kit::Idiom::Tablet; }

    std::shared_ptr<TamvoAddressViewController> showList(const std::string& reply = kTwoAddresses) {
        // The reply is registered before the screen is shown, so the load that showing starts
        // finds it. Each call replaces the reply, which is how AnEmptyListShowsItsPicture gets an
        // empty list.
        replyShop("GET", "receiver!list.action", reply);
        std::shared_ptr<TamvoAddressViewController> list;
        if (tablet())
            list = std::make_shared<TamvoAddressViewController_iPad>();
        else
            list = std::make_shared<TamvoAddressViewController_iPhone>();
        show(list, true);
        navigation()->setNavigationBarHidden(true);
        // The list is returned only after its load's HUD is gone, so its rows can be read at once.
        waitIdle();
        return list;
    }
    // Steps the clock in 0.25 s slices until the HUD reads hidden. It then gives half a second
    // more, so a push or pop begun as the HUD went has time to land before the caller checks
    // topViewController.
    void waitIdle() {
        runUntil([&] {
            host().advance(0.25);
            return hud().kind == ProgressHUD::Kind::hidden;
        });
        host().advance(0.5);
    }
    // dynamic_pointer_cast yields null when the top screen is of another type. A wrong screen then
    // fails the comparison instead of being misread.
    template <class Screen>
    std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(navigation()->topViewController());
    }
    // Returns null when the row's cell is not loaded or the tap hits nothing. Otherwise it returns
    // whatever detail screen is on top half a second later.
    std::shared_ptr<TamvoAddressDetailViewController> openDetail(TamvoAddressViewController& list, int row) {
        auto cell = list.tableView().cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0));
        if (!cell || !host().tap(*cell)) return nullptr;
        host().advance(0.5);
        return top<TamvoAddressDetailViewController>();
    }
    // 修改 on the row's detail: its form.
    std::shared_ptr<TamvoNewAddressViewController> openModifyForm(TamvoAddressViewController& list, int row) {
        if (!openDetail(list, row) || !member_test::tapTitled(host(), "修改")) return nullptr;
        host().advance(0.5);
        return top<TamvoNewAddressViewController>();
    }
    // Each of the detail's actions sits at row 0 of its own section, so the section alone picks
    // the action, as kDeleteSection and kDefaultSection do.
    bool tapDetailRow(TamvoAddressDetailViewController& detail, int section) {
        auto cell = detail.addressTable().cellForRowAtIndexPath(kit::IndexPath::forRow(0, section));
        return cell && host().tap(*cell);
    }
    // Counts every list GET so far. A difference of one before and after a step shows that the
    // step reloaded the list exactly once.
    std::size_t listLoads() const { return shopRequests("GET", "receiver!list.action").size(); }
    bool typeInto(TamvoNewAddressViewController& form, int row, const std::string& text) {
        // Back to the top, as a person scrolls to a row the region row moved away.
        form.mainScrollView().setContentOffset({0, 0});
        auto* field = form.field(row);
        if (!field || !host().tap(*field)) return false;
        host().settle();
        return host().typeText(text);
    }
    // The picker needs the loaded provinces, hence the wait. Each column is set on the wheel and
    // also reported to the model's didSelectRow, as a person's turn would be, so the model fills
    // the field and area id. The columns go in province, city, district order.
    void chooseRegion(TamvoNewAddressViewController& form, int province, int city, int district) {
        ASSERT_TRUE(runUntil([&] { return !form.regionModel().provinces().empty(); }));
        auto cell = form.addressTable().cellForRowAtIndexPath(kit::IndexPath::forRow(3, 0));
        ASSERT_TRUE(cell && host().tap(*cell));
        host().advance(0.5);
        ASSERT_FALSE(form.pickerView().isHidden());
        for (auto [component, row] : {std::pair{0, province}, {1, city}, {2, district}}) {
            form.pickerView().selectRow(row, component, false);
            form.regionModel().didSelectRow(form.pickerView(), row, component);
        }
        host().advance(0.5);
    }
};

TEST_P(AddressScreenTest, RowsMarkTheDefaultAndARowOpensItsDetail) {
    // With kTwoAddresses, the 2-row count and the hidden empty picture hold together.
    auto list = showList();
    ASSERT_EQ(list->model().rows().size(), 2u);
    EXPECT_TRUE(list->backImageView().isHidden());
    auto first = std::dynamic_pointer_cast<TamvoAddressCell>(
        list->tableView().cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    auto second = std::dynamic_pointer_cast<TamvoAddressCell>(
        list->tableView().cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(first && second);
    // Only the default row (isdefual true) carries a hook; the other's hook is null.
    EXPECT_NE(first->hook(), nullptr);
    EXPECT_EQ(second->hook(), nullptr);
    // The row's upper line is the reply's addressinfo, shown as given.
    EXPECT_EQ(second->addresTop().text(), "上海市上海市浦东新区");

    auto detail = openDetail(*list, 1);
    ASSERT_TRUE(detail);
    // Row 1 opens the detail of the address with id "9".
    EXPECT_EQ(detail->addressItem()->opertionId(), "9");
    // The empty mobile keeps its row; the postcode stays under its label.
    EXPECT_TRUE(host().findByText("手机号码"));
    EXPECT_TRUE(host().findByText("200120"));
    EXPECT_TRUE(host().findByText(TamvoAddressDetailViewController::kDeleteTitle));

    // Back on the list, it loads again.
    const auto loads = listLoads();
    ASSERT_TRUE(member_test::tapTitled(host(), "返回"));
    waitIdle();
    EXPECT_EQ(top<TamvoAddressViewController>(), list);
    EXPECT_EQ(listLoads(), loads + 1);
}

TEST_P(AddressScreenTest, AnEmptyListShowsItsPicture) {
    auto list = showList(R"({"ResultStatus":200,"list":[]})");
    EXPECT_EQ(list->tableView().numberOfRowsInSection(0), 0);
    // With no rows, the list shows the picture and not an empty table.
    EXPECT_FALSE(list->backImageView().isHidden());
    EXPECT_EQ(list->backImageView().image(), gfx::Image::named(TamvoAddressListModel::kEmptyPicture));
}

// Delete and set-default act at the first tap; a second tap while the first
// is under way sends nothing more. Each returns to the list.
TEST_P(AddressScreenTest, DeleteAndDefaultAreSentOnceAndReturnToTheList) {
    // Delete goes out as a GET and set-default as a POST, each checked through the same steps with
    // a fresh list every time round.
    for (const auto& [section, method, action] :
         {std::tuple{TamvoAddressDetailViewController::kDeleteSection, "GET", "receiver!delete.action"},
          std::tuple{TamvoAddressDetailViewController::kDefaultSection, "POST", "receiver!def.action"}}) {
        SCOPED_TRACE(action);
        auto list = showList();
        auto detail = openDetail(*list, 1);
        ASSERT_TRUE(detail);
        // The reply is held until release(), so the second tap below lands while the first request
        // is still under way.
        server().hold(method, shopPath(action), testing_support::FakeReply::json(R"({"ResultStatus":200})"));
        ASSERT_TRUE(tapDetailRow(*detail, section));
        // Waits until the first request has reached the server, so the second tap cannot come
        // before it.
        ASSERT_TRUE(runUntil([&] { return shopRequests(method, action).size() == 1; }));
        ASSERT_TRUE(tapDetailRow(*detail, section));
        host().advance(0.5);
        // While busy, the detail has sent nothing for the second tap.
        EXPECT_TRUE(detail->isBusy());
        server().release();
        waitIdle();
        EXPECT_EQ(shopRequests(method, action).size(), 1u);
        // The id travels in the query for the GET and in the form for the POST. Joining both reads
        // expects "9", row 1's id, from whichever of the two carries it.
        EXPECT_EQ(shopRequests(method, action)[0].queryValue("id") +
                      shopRequests(method, action)[0].formValue("id"),
                  "9");
        EXPECT_EQ(top<TamvoAddressViewController>(), list);
    }
}

// Left for the hub while a change is under way (the tablet's 我的话机 does
// this): the detail's HUD goes with it.
TEST_P(AddressScreenTest, ADetailLeftWhileItsChangeIsUnderWayTakesItsHUDWithIt) {
    // A plain root under the list, so popToRoot has a screen to land on, as the tablet's 我的话机
    // would.
    show(std::make_shared<kit::ViewController>(), true);
    navigation()->setNavigationBarHidden(true);
    replyShop("GET", "receiver!list.action", kTwoAddresses);
    std::shared_ptr<TamvoAddressViewController> list;
    if (tablet())
        list = std::make_shared<TamvoAddressViewController_iPad>();
    else
        list = std::make_shared<TamvoAddressViewController_iPhone>();
    navigation()->pushViewController(list, false);
    waitIdle();
    auto detail = openDetail(*list, 1);
    ASSERT_TRUE(detail);
    server().hold("GET", shopPath("receiver!delete.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    ASSERT_TRUE(tapDetailRow(*detail, TamvoAddressDetailViewController::kDeleteSection));
    ASSERT_TRUE(runUntil([&] { return shopRequests("GET", "receiver!delete.action").size() == 1; }));
    // The held delete keeps the detail's HUD up at the moment the detail is left.
    ASSERT_NE(hud().kind, ProgressHUD::Kind::hidden);
    navigation()->popToRootViewControllerAnimated(false);
    host().advance(1);
    host().settle();
    // The HUD went with the detail, although its request is still held.
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    // Releasing afterwards lets the held reply arrive with the detail already gone, and the extra
    // second lets that land.
    server().release();
    host().advance(1);
}

TEST_P(AddressScreenTest, ARefusedDeleteStaysOnTheDetail) {
    auto list = showList();
    auto detail = openDetail(*list, 0);
    ASSERT_TRUE(detail);
    // Status 999 stands for a refusal. The detail must show an alert, stay on top and drop its
    // busy state.
    replyShopStatus("GET", "receiver!delete.action", 999);
    ASSERT_TRUE(tapDetailRow(*detail, TamvoAddressDetailViewController::kDeleteSection));
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    waitIdle();
    EXPECT_EQ(top<TamvoAddressDetailViewController>(), detail);
    EXPECT_FALSE(detail->isBusy());
}

TEST_P(AddressScreenTest, TheFormChecksTheRegionFirstAndAddsOnce) {
    auto list = showList();
    ASSERT_TRUE(member_test::tapTitled(host(), "添加"));
    host().advance(0.5);
    auto form = top<TamvoNewAddressViewController>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isModifyAddress());
    // On an empty form, the first check to fail is the region's, before name, phone or address.
    ASSERT_TRUE(member_test::tapTitled(host(), "保存"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoAddressForm::kNoRegion);
    pressAlertButton(0);

    chooseRegion(*form, 0, 0, 0);
    EXPECT_EQ(form->field(3)->text(), "北京市北京市朝阳区");
    // Typing into another field also puts the region picker away.
    ASSERT_TRUE(typeInto(*form, 0, "王芳"));
    EXPECT_TRUE(form->pickerView().isHidden());
    // Fifteen digits typed, eleven kept: the mobile field stops at 11 digits.
    ASSERT_TRUE(typeInto(*form, 1, "139001390001234"));
    EXPECT_EQ(form->field(1)->text(), "13900139000");
    // Seven digits typed, six kept for the postcode.
    ASSERT_TRUE(typeInto(*form, 2, "1000200"));
    EXPECT_EQ(form->field(2)->text(), "100020");
    // With the region, name, phone and postcode filled, the detailed address is the check left, so
    // the alert asks for it.
    ASSERT_TRUE(member_test::tapTitled(host(), "保存"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "添加地址必须填写详细地址");
    pressAlertButton(0);
    ASSERT_TRUE(typeInto(*form, 4, "朝阳路1号"));

    server().hold("POST", shopPath("receiver!add.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    ASSERT_TRUE(member_test::tapTitled(host(), "保存"));
    // The held add has reached the server once. The next 保存 must send nothing more.
    ASSERT_TRUE(runUntil([&] { return shopRequests("POST", "receiver!add.action").size() == 1; }));
    ASSERT_TRUE(member_test::tapTitled(host(), "保存"));
    host().advance(0.5);
    server().release();
    waitIdle();
    const auto added = shopRequests("POST", "receiver!add.action");
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].formValue("receiver.name"), "王芳");
    EXPECT_EQ(added[0].formValue("receiver.mobile"), "13900139000");
    EXPECT_EQ(added[0].formValue("receiver.zipCode"), "100020");
    // "105" comes from the region chosen with (0, 0, 0), not from anything typed.
    EXPECT_EQ(added[0].formValue("areaId"), "105");
    EXPECT_EQ(added[0].formValue("receiver.address"), "朝阳路1号");
    EXPECT_EQ(top<TamvoAddressViewController>(), list);
}

// The region picker goes on a touch outside it, and the touch still reaches
// what it landed on: a plain spot of the bar, or a field, which begins
// editing. The phone gives the rows back the room the picker took.
TEST_P(AddressScreenTest, TheRegionPickerClosesOnATouchOutsideIt) {
    showList();
    ASSERT_TRUE(member_test::tapTitled(host(), "添加"));
    host().advance(0.5);
    auto form = top<TamvoNewAddressViewController>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(runUntil([&] { return !form->regionModel().provinces().empty(); }));
    const double fullHeight = form->mainScrollView().frame().size.height;
    auto openPicker = [&] {
        // Each opening starts from offset 0, so the region row is where the cell lookup expects
        // it.
        form->mainScrollView().setContentOffset({0, 0});
        auto regionRow = form->addressTable().cellForRowAtIndexPath(kit::IndexPath::forRow(3, 0));
        if (!regionRow || !host().tap(*regionRow)) return false;
        host().advance(0.5);
        return !form->pickerView().isHidden();
    };

    // A touch in the picker chooses, and the picker stays.
    ASSERT_TRUE(openPicker());
    ASSERT_TRUE(host().tap(form->pickerView()));
    host().advance(0.5);
    EXPECT_FALSE(form->pickerView().isHidden());

    auto* title = host().findByText(TamvoNewAddressViewController::kNewTitle);
    ASSERT_TRUE(title);
    const auto plainSpot = host::HeadlessHost::screenCenter(*title);
    // The spot must not be a control, so the picker's closing comes from the touch outside it and
    // not from a button's action.
    ASSERT_FALSE(dynamic_cast<kit::Control*>(kit::EventDispatcher::hitTest(plainSpot)));
    ASSERT_TRUE(host().tapAt(plainSpot));
    host().advance(0.5);
    EXPECT_TRUE(form->pickerView().isHidden());
    EXPECT_EQ(form->mainScrollView().frame().size.height, fullHeight);

    // The postcode, which the region row brought into view just above it.
    ASSERT_TRUE(openPicker());
    // A tap on a field both closes the picker and reaches the field, which then becomes first
    // responder.
    ASSERT_TRUE(host().tap(*form->field(2)));
    host().settle();
    EXPECT_TRUE(form->pickerView().isHidden());
    EXPECT_TRUE(form->field(2)->isFirstResponder());
}

// The picker opens on a region and that region is chosen: the field shows
// it as any value reads; the digits' fields bring the number pad.
TEST_P(AddressScreenTest, WhatThePickerShowsChosenIsChosen) {
    showList();
    ASSERT_TRUE(member_test::tapTitled(host(), "添加"));
    host().advance(0.5);
    auto form = top<TamvoNewAddressViewController>();
    ASSERT_TRUE(form);
    // The mobile and postcode fields bring up the number pad.
    EXPECT_EQ(form->field(1)->keyboardType(), kit::KeyboardType::NumberPad);
    EXPECT_EQ(form->field(2)->keyboardType(), kit::KeyboardType::NumberPad);
    EXPECT_TRUE(form->field(3)->text().empty());
    ASSERT_TRUE(runUntil([&] { return !form->regionModel().provinces().empty(); }));
    // Loading the provinces alone must not fill the field. Only the picker's showing chooses.
    EXPECT_TRUE(form->field(3)->text().empty()) << "nothing chosen before the picker shows";
    auto regionRow = form->addressTable().cellForRowAtIndexPath(kit::IndexPath::forRow(3, 0));
    ASSERT_TRUE(regionRow && host().tap(*regionRow));
    host().advance(0.5);
    ASSERT_FALSE(form->pickerView().isHidden());
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(form->pickerView().selectedRowInComponent(column), 0) << column;
        // Each column shows row 0 with a title, so what the wheel shows is a real choice.
        EXPECT_FALSE(form->regionModel().titleForRow(form->pickerView(), 0, column)->empty()) << column;
    }
    EXPECT_EQ(form->field(3)->text(), "北京市北京市朝阳区");
    // The shown choice is also the form's value: area "105", the first district of kRegions.
    EXPECT_EQ(form->form().areaId(), "105");
    // Drawn in the text's colour, not the grey of a field that cannot be used.
    EXPECT_TRUE(form->field(3)->isEnabled());
    // The region field stays enabled and in the text colour of field 0, not greyed out.
    EXPECT_EQ(form->field(3)->textColor(), form->field(0)->textColor());
}

// A space typed before a filled field is refused alone: the field keeps its text.
TEST_P(AddressScreenTest, ASpaceTypedAtTheStartKeepsTheField) {
    showList();
    ASSERT_TRUE(member_test::tapTitled(host(), "添加"));
    host().advance(0.5);
    auto form = top<TamvoNewAddressViewController>();
    ASSERT_TRUE(form && typeInto(*form, 4, "朝阳路1号"));
    auto* street = form->field(4);
    // A leading space is refused on its own: the call returns false and the text stays as it was.
    EXPECT_FALSE(form->shouldChangeCharactersInRange(*street, {0, 0}, " "));
    EXPECT_EQ(street->text(), "朝阳路1号");
    // Typed after the text, the space is kept, so only the leading space is refused.
    ASSERT_TRUE(host().typeText(" 2"));
    EXPECT_EQ(street->text(), "朝阳路1号 2");
}

TEST_P(AddressScreenTest, AModifiedAddressKeepsItsRegionAndReturnsToTheList) {
    auto list = showList();
    auto form = openModifyForm(*list, 0);
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isModifyAddress());
    EXPECT_TRUE(host().findByText(TamvoNewAddressViewController::kModifyTitle));
    // The modify form opens filled from row 0 of kTwoAddresses (张明, id "7").
    EXPECT_EQ(form->field(0)->text(), "张明");
    EXPECT_EQ(form->field(3)->text(), "北京市北京市朝阳区");
    // The picker opens on the address's own region.
    auto regionRow = form->addressTable().cellForRowAtIndexPath(kit::IndexPath::forRow(3, 0));
    ASSERT_TRUE(regionRow && host().tap(*regionRow));
    host().advance(0.5);
    // Opening the picker on a modified address keeps the address's own region and does not jump to
    // the wheel's first entry.
    EXPECT_EQ(form->field(3)->text(), "北京市北京市朝阳区");
    // The typed text goes after what is already there, so the name becomes 张明华.
    ASSERT_TRUE(typeInto(*form, 0, "华"));
    replyShop("POST", "receiver!edit.action", R"({"ResultStatus":200})");
    ASSERT_TRUE(member_test::tapTitled(host(), "保存"));
    waitIdle();
    const auto edits = shopRequests("POST", "receiver!edit.action");
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0].formValue("id"), "7");
    EXPECT_EQ(edits[0].formValue("receiver.name"), "张明华");
    EXPECT_EQ(edits[0].formValue("areaId"), "105");
    // Row 0 was the default (isdefual true), and the edit sends that on as "1".
    EXPECT_EQ(edits[0].formValue("receiver.isDefault"), "1");
    EXPECT_EQ(top<TamvoAddressViewController>(), list);
}

// 修改收货地址: however the region wheel goes (a touch outside it, another
// field tapped and its keyboard put away), the form comes back as it was:
// 收货人 where it stood before the wheel opened, in sight.
TEST_P(AddressScreenTest, TheFormComesBackAsItWasWhenTheRegionWheelGoes) {
    auto list = showList();
    auto form = openModifyForm(*list, 0);
    ASSERT_TRUE(form);
    ASSERT_TRUE(runUntil([&] { return !form->regionModel().provinces().empty(); }));
    const auto& scroll = form->mainScrollView();
    auto* receiver = form->field(0);
    ASSERT_TRUE(receiver);
    // The scroll view's frame in screen points. The receiver field must lie inside this area both
    // before the wheel opens and after it goes.
    const auto shownArea = [&] {
        return gfx::Rect{host::HeadlessHost::screenPoint(*scroll.superview(), scroll.frame().origin),
                         scroll.frame().size};
    };
    const auto before = testing_support::onScreen(*receiver);
    ASSERT_TRUE(shownArea().contains(before));
    const auto plainSpot =
        host::HeadlessHost::screenCenter(*host().findByText(TamvoNewAddressViewController::kModifyTitle));

    struct Case {
        const char* name;
        std::function<void()> close;
    };
    // Two ways of closing the wheel, each run in turn on the same form: a tap on a plain spot of
    // the bar, and the mobile field taken and then its keyboard put away.
    const Case cases[] = {
        {"a touch outside it", [&] { host().tapAt(plainSpot); }},
        {"the mobile number tapped, its keyboard put away",
         [&] {
             EXPECT_TRUE(host().tap(*form->field(1)));
             host().settle();
             form->view()->endEditing(true);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto regionRow = form->addressTable().cellForRowAtIndexPath(kit::IndexPath::forRow(3, 0));
        ASSERT_TRUE(regionRow && host().tap(*regionRow));
        host().advance(0.5);
        ASSERT_FALSE(form->pickerView().isHidden());
        // The phone lifts the rows above the wheel; the tablet's wheel stands beside them.
        if (!tablet()) EXPECT_NE(testing_support::onScreen(*receiver), before) << "the wheel lifted the rows";
        c.close();
        host().advance(1);
        EXPECT_TRUE(form->pickerView().isHidden());
        const auto after = testing_support::onScreen(*receiver);
        // Only y is compared. The wheel moves the rows up and down, so the receiver must come back
        // to its first height.
        EXPECT_EQ(after.origin.y, before.origin.y) << "收货人 stands at y " << after.origin.y;
        EXPECT_TRUE(shownArea().contains(after)) << "收货人 out of sight";
    }
    // The region row tapped again while its wheel shows is the region row's
    // tap: the rows stay under the finger and the wheel stays.
    for (int taps = 0; taps < 2; ++taps) {
        auto regionRow = form->addressTable().cellForRowAtIndexPath(kit::IndexPath::forRow(3, 0));
        ASSERT_TRUE(regionRow && host().tap(*regionRow));
        host().advance(0.5);
    }
    EXPECT_FALSE(form->pickerView().isHidden());
    EXPECT_FALSE(kit::Keyboard::shared().isVisible()) << "another row took the tap";
}

// The form ends where the keyboard begins; no pane is lifted (its bar would go with it).
TEST_P(AddressScreenTest, TheFormFollowsTheKeyboard) {
    showList();
    ASSERT_TRUE(member_test::tapTitled(host(), "添加"));
    host().advance(0.5);
    auto form = top<TamvoNewAddressViewController>();
    ASSERT_TRUE(form);
    // The scroll view's frame as built, before any keyboard, against which the frame after editing
    // is compared.
    const auto built = form->mainScrollView().frame();
    ASSERT_TRUE(host().tap(*form->field(0)));
    host().advance(0.5);
    // The keyboard's frame is in screen coordinates. Converting it from nullptr gives its top in
    // the form view's own coordinates.
    const auto keyboardTop = form->view()->convertRectFrom(kit::Keyboard::shared().frame(), nullptr).origin.y;
    const auto shown = form->mainScrollView().frame();
    // The bottom edge must not pass the keyboard's top. The max() keeps the bound at the frame's
    // origin when the keyboard's top lies above it, and the 0.5 allows for rounding.
    EXPECT_LE(shown.origin.y + shown.size.height, std::max(keyboardTop, shown.origin.y) + 0.5);
    form->view()->endEditing(true);
    host().advance(0.5);
    EXPECT_EQ(form->mainScrollView().frame(), built);
    // No "changeFrame" post may be counted: the form shrinks, and no pane is lifted.
    EXPECT_EQ(postCount("changeFrame"), 0);
}

// The tablet's list pops when pushed, and closes the stack it is the root of when presented.
TEST_P(AddressScreenTest, TheTabletListGoesBackTheWayItCame) {
    // Only the tablet list can be either pushed or presented.
    if (!tablet()) GTEST_SKIP() << "the phone's list is always pushed";
    auto hub = std::make_shared<kit::ViewController>();
    show(hub, true);
    replyShop("GET", "receiver!list.action", kTwoAddresses);
    auto pushed = std::make_shared<TamvoAddressViewController_iPad>();
    // Pushed on the hub, its 返回 pops back to the hub.
    navigation()->pushViewController(pushed, false);
    waitIdle();
    ASSERT_TRUE(member_test::tapTitled(host(), "返回"));
    host().advance(1);
    EXPECT_EQ(navigation()->topViewController(), hub);

    // Presented as the root of its own navigation controller, its 返回 dismisses that whole
    // controller, so the hub has nothing presented afterwards.
    auto presented =
        std::make_shared<kit::NavigationController>(std::make_shared<TamvoAddressViewController_iPad>());
    presented->setNavigationBarHidden(true);
    hub->presentViewController(presented, false);
    waitIdle();
    ASSERT_TRUE(member_test::tapTitled(host(), "返回"));
    host().advance(1);
    EXPECT_FALSE(hub->presentedViewController());
}

}  // namespace

// Outside the anonymous namespace, so both idioms' instances of every test above are registered.
TAMVO_BOTH_IDIOMS(AddressScreenTest);

}  // namespace address_screen_test
