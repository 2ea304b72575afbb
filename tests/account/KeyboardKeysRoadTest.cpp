// The drawn keyboard as the only keyboard of a touch screen, on a real form:
// the address form reached from the more tab, on both devices. A word, a
// digit and a deletion go in by taps on the keys, and the put-away key takes
// the keyboard down and gives back the fields it moved.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AccountSteps.h"
#include "MoreTabAccountRoad.h"
#include "host/HeadlessHost.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardView.h"
#include "kit/TabBar.h"
#include "kit/TextField.h"

namespace keyboard_keys_road_test {

namespace {

using account_test::onScreen;

class KeyboardKeysRoadTest : public account_test::MoreTabAccountRoad {
  protected:
    // Taps each key (by its text or glyph) at its centre, as a finger does.
    ::testing::AssertionResult tapKeys(const std::vector<std::string>& labels) {
        for (const auto& label : labels) {
            auto* key = host().find<kit::KeyboardKeyView>([&](kit::KeyboardKeyView& view) {
                return (view.key().title == label || view.key().glyph == label) &&
                       host::HeadlessHost::isVisible(view);
            });
            if (!key) return ::testing::AssertionFailure() << "no key " << label;
            if (!host().tap(*key)) return ::testing::AssertionFailure() << "key " << label << " takes no tap";
        }
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult focus(kit::TextField& field) {
        if (!host().tap(field))
            return ::testing::AssertionFailure() << field.placeholder() << " takes no tap";
        host().advance(1);
        if (!field.isFirstResponder() || !kit::Keyboard::shared().isVisible())
            return ::testing::AssertionFailure() << field.placeholder() << " did not take the keyboard";
        return ::testing::AssertionSuccess();
    }
};

TEST_P(KeyboardKeysRoadTest, TheAddressFormIsFilledByKeyTapsAndPutAwayGivesTheCoveredFieldsBack) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(openMoreTab());
    ASSERT_TRUE(tapShown("我的话机"));
    ASSERT_TRUE(tapShown("收货地址管理"));
    ASSERT_TRUE(tapShown("添加"));
    auto* name = host().findByPlaceholder("收货人姓名");
    auto* mobile = host().findByPlaceholder("手机号码");
    auto* detail = host().findByPlaceholder("详细地址");
    ASSERT_TRUE(name && mobile && detail);
    const std::vector<kit::TextField*> fields = {name, mobile, host().findByPlaceholder("邮政编码"), detail};
    ASSERT_TRUE(fields[2]);
    std::vector<gfx::Rect> atRest;
    for (auto* field : fields) atRest.push_back(onScreen(*field));

    // A word with a capital, and a deletion.
    ASSERT_TRUE(focus(*name));
    ASSERT_TRUE(tapKeys({kit::keyboardShiftGlyph, "W", "A", "N", "G", "G", kit::keyboardDeleteGlyph}));
    EXPECT_EQ(name->text(), "Wang");
    // Digits on the number pad.
    ASSERT_TRUE(focus(*mobile));
    ASSERT_TRUE(tapKeys({"1", "3", "9", kit::keyboardDeleteGlyph, "8"}));
    EXPECT_EQ(mobile->text(), "138");
    EXPECT_TRUE(everyControlTappable()) << "the keys and the form take their taps";

    // The field typed in shows above the keyboard; the rows the keyboard lies
    // over (所在地区 among them) wait for it to go.
    EXPECT_LE(onScreen(*mobile).maxY(), kit::Keyboard::shared().frame().minY());

    ASSERT_TRUE(tapKeys({kit::keyboardPutAwayGlyph}));
    host().advance(1);
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    EXPECT_FALSE(mobile->isFirstResponder());
    for (size_t i = 0; i < fields.size(); ++i)
        EXPECT_EQ(onScreen(*fields[i]), atRest[i]) << fields[i]->placeholder() << " is back where it rests";
    EXPECT_TRUE(everyControlTappable());

    // The street address takes its tap again, rises above the keyboard and
    // takes a digit from the numbers page and letters.
    ASSERT_TRUE(focus(*detail));
    EXPECT_LE(onScreen(*detail).maxY(), kit::Keyboard::shared().frame().minY());
    ASSERT_TRUE(tapKeys({"123", "8", "8", "ABC", "H", "A", "O"}));
    EXPECT_EQ(detail->text(), "88hao");
    EXPECT_EQ(name->text(), "Wang");
    EXPECT_EQ(mobile->text(), "138");
}

TAMVO_BOTH_IDIOMS(KeyboardKeysRoadTest);

}  // namespace

}  // namespace keyboard_keys_road_test
