// The forms of the member centre as a member fills them, on both devices:
// a field the keyboard leaves in view stays where the finger expects it,
// and a field it would cover rises (the tablet pane, or the form's scroll)
// just above it.

#include <gtest/gtest.h>

#include "AccountSteps.h"
#include "MoreTabAccountRoad.h"
#include "account/TamvoPersonForm.h"
#include "host/HeadlessHost.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardLift.h"
#include "kit/PickerView.h"
#include "kit/SearchBar.h"
#include "kit/TabBar.h"
#include "kit/TextField.h"
#include "member/TamvoNewAddressViewController.h"
#include "support/FormSight.h"

namespace keyboard_lift_road_test {

namespace {

using account_test::onScreen;

class KeyboardLiftRoadTest : public account_test::MoreTabAccountRoad {
  protected:
    // The fields a person can type into on the form (not the root's search field).
    std::vector<kit::TextField*> shownFields() {
        return host().findAll<kit::TextField>([](kit::TextField& field) {
            for (const kit::View* v = &field; v; v = v->superview())
                if (dynamic_cast<const kit::SearchBar*>(v)) return false;
            return field.isEnabled() && field.isUserInteractionEnabled() &&
                   host::HeadlessHost::isVisible(field);
        });
    }
    // Focuses each field in turn, the keyboard put away between them.
    void expectEachFieldStaysOrRisesJustAboveTheKeyboard(const std::vector<kit::TextField*>& fields) {
        ASSERT_FALSE(fields.empty());
        for (auto* field : fields) {
            SCOPED_TRACE(field->placeholder() + " " + std::to_string(field->tag()));
            const kit::View& kept = *field;
            const gfx::Rect atRest = onScreen(kept);
            ASSERT_TRUE(host().tap(*field));
            host().advance(1);
            ASSERT_TRUE(field->isFirstResponder());
            const double keyboardTop = kit::Keyboard::shared().frame().minY();
            const gfx::Rect focused = onScreen(kept);
            if (atRest.maxY() + kit::KeyboardLift::margin <= keyboardTop) {
                // Nothing covered it: nothing moves.
                EXPECT_EQ(focused, atRest);
            } else {
                EXPECT_LE(focused.maxY() + kit::KeyboardLift::margin, keyboardTop + 0.5);
                // Risen only as far as needed.
                EXPECT_GE(focused.maxY() + kit::KeyboardLift::margin, keyboardTop - 0.5);
            }
            field->resignFirstResponder();
            host().advance(1);
        }
    }
};

TEST_P(KeyboardLiftRoadTest, TheAddressFormInItsPaneMovesOnlyForWhatTheKeyboardCovers) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(openMoreTab());
    EXPECT_TRUE(everyControlTappable());
    ASSERT_TRUE(tapShown("我的话机"));
    EXPECT_TRUE(everyControlTappable());
    ASSERT_TRUE(tapShown("收货地址管理"));
    EXPECT_TRUE(everyControlTappable());
    ASSERT_TRUE(tapShown("添加"));
    ASSERT_TRUE(host().findByPlaceholder("收货人姓名"));
    EXPECT_TRUE(everyControlTappable());
    ASSERT_TRUE(testing_support::findController<TamvoNewAddressViewController>(root()));
    expectEachFieldStaysOrRisesJustAboveTheKeyboard(shownFields());
}

// While the first row is typed, 所在地区 is in sight above the keyboard or
// a drag brings it there, and a tap at its middle opens the region wheel:
// never only by putting the keyboard away.
TEST_P(KeyboardLiftRoadTest, TheAddressFormsRegionRowIsReachedWithTheKeyboardUp) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(openMoreTab());
    ASSERT_TRUE(tapShown("我的话机"));
    ASSERT_TRUE(tapShown("收货地址管理"));
    ASSERT_TRUE(tapShown("添加"));
    auto form = testing_support::findController<TamvoNewAddressViewController>(root());
    ASSERT_TRUE(form);
    auto* name = host().findByPlaceholder("收货人姓名");
    ASSERT_TRUE(name && host().tap(*name));
    host().advance(1);
    ASSERT_TRUE(host().typeText("李"));
    auto* region = form->field(TamvoAddressForm::kRegionRow);
    ASSERT_TRUE(region);
    kit::View& row = *region->superview();
    ASSERT_TRUE(testing_support::dragIntoSight(host(), row));
    ASSERT_TRUE(kit::Keyboard::shared().isVisible()) << "the drag put the keyboard away";
    EXPECT_LE(onScreen(row).maxY(), kit::Keyboard::shared().frame().minY());
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(row)));
    host().advance(1);
    EXPECT_TRUE(host::HeadlessHost::isVisible(form->pickerView())) << "the region wheel did not open";
    EXPECT_EQ(name->text(), "李") << "the tap typed into the name";
}

TEST_P(KeyboardLiftRoadTest, TheProfileFormMovesOnlyForWhatTheKeyboardCovers) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(openMoreTab());
    ASSERT_TRUE(tapShown("我的话机"));
    ASSERT_TRUE(tapShown("个人资料管理"));
    EXPECT_TRUE(everyControlTappable());
    auto fields = shownFields();
    std::erase_if(fields, [](kit::TextField* field) {
        return field->tag() != person_form::kNickNameTag && field->tag() != person_form::kEmailTag &&
               field->tag() != person_form::kSignTag;
    });
    EXPECT_EQ(fields.size(), 3u);
    expectEachFieldStaysOrRisesJustAboveTheKeyboard(fields);
}

TAMVO_BOTH_IDIOMS(KeyboardLiftRoadTest);

}  // namespace

}  // namespace keyboard_lift_road_test
