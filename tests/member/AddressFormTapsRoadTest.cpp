// The delivery-address form reached from 更多 as a member reaches it, on
// both devices, filled field by field: the number fields take digits
// alone, and once the keyboard goes down the form is back where it rested,
// whatever the keyboard scrolled to show the lower fields.

#include <gtest/gtest.h>

#include <string>

#include "MoreTabRoad.h"
#include "kit/Keyboard.h"
#include "kit/ScrollView.h"
#include "kit/TextField.h"
#include "member/TamvoAddressScreens_Twins.h"

namespace address_form_taps_road_test {

namespace {

gfx::Rect onScreen(const kit::View& view) {
    return {host::HeadlessHost::screenPoint(view, {0, 0}), view.bounds().size};
}

class AddressFormTapsRoadTest : public member_test::MoreTabRoad {
  protected:
    // A person's slow drag of the form until `field` shows above the keyboard.
    bool dragAboveTheKeyboard(kit::ScrollView& scroll, const kit::View& field) {
        for (int tries = 0; tries < 4; ++tries) {
            const double keyboardTop =
                kit::Keyboard::shared().isVisible() ? kit::Keyboard::shared().frame().minY() : 1e9;
            const double covered = onScreen(field).maxY() - keyboardTop;
            if (covered <= 0) return true;
            const auto centre = host::HeadlessHost::screenPoint(*scroll.superview(), scroll.center());
            const gfx::Point from{centre.x, std::min(centre.y, keyboardTop - 20)};
            host().drag(from, {from.x, from.y - covered - 30}, 1.0, 20);
            host().advance(2);
        }
        return false;
    }
    std::shared_ptr<TamvoNewAddressViewController> openNewAddress() {
        openMoreTab();
        if (!openHubRow("收货地址管理")) return nullptr;
        auto* add = host().find<kit::Button>([](kit::Button& b) {
            return b.titleLabel().text() == "添加" && host::HeadlessHost::isVisible(b);
        });
        if (!add || !host().tap(*add)) return nullptr;
        settleRoad();
        return topOf<TamvoNewAddressViewController>(stack());
    }
};

TEST_P(AddressFormTapsRoadTest, TheFormComesBackWhenTheKeyboardGoesDown) {
    logIn(kDemoUser, kDemoPassword);
    auto form = openNewAddress();
    ASSERT_TRUE(form);
    EXPECT_TRUE(everyControlTappable());
    std::vector<kit::TextField*> fields;
    std::vector<gfx::Rect> atRest;
    for (int row = 0; row < TamvoAddressForm::kRowCount; ++row) {
        if (row == TamvoAddressForm::kRegionRow) continue;
        ASSERT_TRUE(form->field(row));
        fields.push_back(form->field(row));
        atRest.push_back(onScreen(*form->field(row)));
    }
    const gfx::Point restOffset = form->mainScrollView().contentOffset();

    const std::vector<std::string> typed{"王小明", "1361234567a8", "2111x00", "双龙大道1号"};
    const std::vector<std::string> kept{"王小明", "13612345678", "211100", "双龙大道1号"};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i]->placeholder());
        ASSERT_TRUE(dragAboveTheKeyboard(form->mainScrollView(), *fields[i]));
        ASSERT_TRUE(host().tap(*fields[i]));
        host().advance(1);
        ASSERT_TRUE(fields[i]->isFirstResponder());
        // In sight above the keyboard.
        EXPECT_LE(onScreen(*fields[i]).maxY(), kit::Keyboard::shared().frame().minY());
        ASSERT_TRUE(host().typeText(typed[i]));
        EXPECT_EQ(fields[i]->text(), kept[i]);
    }
    // The keyboard goes down: every row shows where it rested (a drag that
    // reached a covered row was the keyboard's scroll, given back with it).
    fields.back()->resignFirstResponder();
    host().advance(1);
    EXPECT_EQ(form->mainScrollView().contentOffset(), restOffset);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(fields[i]->placeholder());
        EXPECT_EQ(onScreen(*fields[i]), atRest[i]);
    }
    EXPECT_TRUE(everyControlTappable());
}

// With the keys up for any field that shows at rest, 所在地区 reads above
// them and a tap at its centre opens the region picker (the keys go), with
// no drag of the form first.
TEST_P(AddressFormTapsRoadTest, WithTheKeysUpTheRegionRowTakesATapAtItsCentre) {
    logIn(kDemoUser, kDemoPassword);
    auto form = openNewAddress();
    ASSERT_TRUE(form);
    for (int row = 0; row < TamvoAddressForm::kRegionRow; ++row) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(form->field(row));
        ASSERT_TRUE(host().tap(*form->field(row)));
        host().advance(1);
        ASSERT_TRUE(kit::Keyboard::shared().isVisible());
        auto region = form->addressTable().cellForRowAtIndexPath({0, TamvoAddressForm::kRegionRow});
        ASSERT_TRUE(region);
        const auto centre = host::HeadlessHost::screenCenter(*region);
        EXPECT_LT(centre.y, kit::Keyboard::shared().frame().minY()) << "所在地区 lies under the keys";
        ASSERT_TRUE(host().tapAt(centre));
        host().advance(1);
        EXPECT_FALSE(form->pickerView().isHidden()) << "the tap at its centre opened nothing";
        EXPECT_FALSE(kit::Keyboard::shared().isVisible());
        // A touch on the bar's title puts the picker away.
        auto* title = host().findByText(TamvoNewAddressViewController::kNewTitle);
        ASSERT_TRUE(title);
        ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*title)));
        host().advance(1);
        ASSERT_TRUE(form->pickerView().isHidden());
    }
}

TAMVO_BOTH_IDIOMS(AddressFormTapsRoadTest);

}  // namespace

}  // namespace address_form_taps_road_test
