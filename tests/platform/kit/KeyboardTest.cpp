/*
 * Checks the on-screen keyboard in both the phone and the tablet idiom. The layout function
 * keyboardKeys is tested on its own for every keyboard type: each key must have a label, lie
 * inside the keyboard and not overlap another key, and each page must show the function keys its
 * layout calls for. A focused text field then raises the shared keyboard inside the ControllerTest
 * window, and taps on visible key views must type, shift, change page, delete, return and put the
 * keyboard away. KeyboardTest resets the shared keyboard after each test so a raised keyboard
 * cannot carry over; KeyboardTapTest finds keys by title or glyph and taps them through the host.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ViewControllerTestJournal.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardLayout.h"
#include "kit/KeyboardView.h"
#include "kit/Label.h"
#include "kit/TextField.h"
#include "kit/TextView.h"

namespace keyboard_test {

namespace {

using kit::KeyboardType;

// The types the layout test walks through; a KeyboardType left off this list goes untested.
const KeyboardType kEveryType[] = {
    KeyboardType::Default,      KeyboardType::ASCIICapable, KeyboardType::NumbersAndPunctuation,
    KeyboardType::URL,          KeyboardType::NumberPad,    KeyboardType::PhonePad,
    KeyboardType::EmailAddress, KeyboardType::DecimalPad};

// A key shows its glyph when it has one and its title otherwise, so function keys match the glyph
// constants and letters match their titles.
std::vector<std::string> labelsOf(const std::vector<kit::KeyboardKey>& keys) {
    std::vector<std::string> labels;
    for (const auto& key : keys) labels.push_back(key.glyph.empty() ? key.title : key.glyph);
    return labels;
}

bool has(const std::vector<std::string>& labels, const std::string& label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

class KeyboardTest : public controller_test::ControllerTest,
                     public ::testing::WithParamInterface<kit::Idiom> {
  protected:
    // The idiom comes from the suite parameter, which is Phone or Tablet by the two instantiations
    // at the end of the file.
    kit::Idiom idiom() const override { return GetParam(); }
    // The shared keyboard outlives each test, so it is reset before the base teardown; otherwise a
    // raised keyboard or a turned page would leak into the next test.
    void TearDown() override {
        kit::Keyboard::shared().reset();
        ControllerTest::TearDown();
    }
    // The full screen width and the Default type's height; every type's layout is asked for at
    // this one size.
    gfx::Size keyboardSize() const {
        return {kit::Screen::main().bounds().size.width, kit::Keyboard::heightFor(KeyboardType::Default)};
    }
};

TEST_P(KeyboardTest, EveryKeyIsLabelledAndLiesApartInsideTheKeyboard) {
    const gfx::Rect keyboard{{0, 0}, keyboardSize()};
    for (auto type : kEveryType) {
        SCOPED_TRACE(int(type));
        const auto keys = kit::keyboardKeys(type, idiom(), keyboard.size);
        // At least eleven keys, a bound that the twelve-key phone pad also meets.
        ASSERT_GE(keys.size(), 11u);
        for (size_t i = 0; i < keys.size(); ++i) {
            const auto& key = keys[i];
            SCOPED_TRACE(key.title + key.glyph);
            EXPECT_FALSE(key.title.empty() && key.glyph.empty());
            // A contained origin plus max edges that do not go past the keyboard's own puts the
            // whole frame inside.
            EXPECT_TRUE(keyboard.contains(key.frame.origin));
            EXPECT_LE(key.frame.maxX(), keyboard.maxX());
            EXPECT_LE(key.frame.maxY(), keyboard.maxY());
            EXPECT_GT(key.frame.size.width, 20);
            // Each pair is compared once, since j starts past i: n keys cost n(n-1)/2 checks.
            for (size_t j = i + 1; j < keys.size(); ++j) EXPECT_FALSE(key.frame.intersects(keys[j].frame));
        }
    }
}

TEST_P(KeyboardTest, FunctionKeysShowWhatTheirLayoutShows) {
    const bool phone = idiom() == kit::Idiom::Phone;
    const auto letters = labelsOf(kit::keyboardKeys(KeyboardType::Default, idiom(), keyboardSize()));
    // Both idioms can put the keyboard away: on a touch screen it is the only keyboard.
    for (const char* label : {kit::keyboardShiftGlyph, kit::keyboardDeleteGlyph, "123", "space", "return",
                              kit::keyboardPutAwayGlyph})
        EXPECT_TRUE(has(letters, label)) << label;

    const auto numbers =
        labelsOf(kit::keyboardKeys(KeyboardType::NumbersAndPunctuation, idiom(), keyboardSize()));
    for (const char* label : {kit::keyboardDeleteGlyph, "ABC", "#+=", "space", "return", "1", "0"})
        EXPECT_TRUE(has(numbers, label)) << label;
    // The numbers page shows "ABC" to go back to the letters in place of "123".
    EXPECT_FALSE(has(numbers, "123"));

    const auto email = labelsOf(kit::keyboardKeys(KeyboardType::EmailAddress, idiom(), keyboardSize()));
    EXPECT_TRUE(has(email, "@"));

    // The phone's pad: ten digits, delete and put-away, with "." only for decimals.
    const auto pad = labelsOf(kit::keyboardKeys(KeyboardType::NumberPad, idiom(), keyboardSize()));
    const auto decimal = labelsOf(kit::keyboardKeys(KeyboardType::DecimalPad, idiom(), keyboardSize()));
    EXPECT_TRUE(has(pad, kit::keyboardDeleteGlyph));
    EXPECT_TRUE(has(pad, kit::keyboardPutAwayGlyph));
    // Only the phone pad's key count and decimal point are pinned; the tablet's pad is checked
    // just for delete and put-away.
    if (phone) {
        EXPECT_EQ(pad.size(), 12u);
        EXPECT_FALSE(has(pad, "."));
        EXPECT_TRUE(has(decimal, "."));
    }
}

TEST_P(KeyboardTest, TheRisenKeyboardShowsItsKeysWithTextsAndPictures) {
    auto field = std::make_shared<kit::TextField>(gfx::Rect{20, 100, 200, 30});
    window_->addSubview(field);
    ASSERT_TRUE(host_->tap(*field));
    // Lets the keyboard's rising run on the host clock before its labels are looked for.
    host_->advance(1);
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    for (const char* text : {"space", "return", "123", "Q"}) {
        auto* label = host_->findByText(text);
        ASSERT_TRUE(label) << text;
        EXPECT_TRUE(host::HeadlessHost::isVisible(*label)) << text;
        // The label's centre in screen coordinates must fall on the risen keyboard, not just
        // anywhere on screen.
        EXPECT_TRUE(kit::Keyboard::shared().frame().contains(host::HeadlessHost::screenCenter(*label)))
            << text;
    }
    for (const char* glyph : {kit::keyboardShiftGlyph, kit::keyboardDeleteGlyph}) {
        // Shift and delete are drawn as pictures named by their glyph, and they are matched by
        // pointer to that same shared Image.
        const auto picture = gfx::Image::named(glyph);
        auto* key = host_->find<kit::ImageView>([&](kit::ImageView& view) {
            return view.image() == picture && host::HeadlessHost::isVisible(view);
        });
        EXPECT_TRUE(key) << glyph;
    }
    // A number field brings the pad's keys.
    field->resignFirstResponder();
    // The field resigns before its type changes, and the keyboard shows the new type's keys only
    // when the field is tapped again.
    field->setKeyboardType(KeyboardType::NumberPad);
    ASSERT_TRUE(host_->tap(*field));
    host_->advance(1);
    EXPECT_FALSE(host_->findByText("Q"));
    EXPECT_TRUE(host_->findByText("0"));
}

// Answers return as a form does: moves on, and says how often it was asked.
class ReturnCounter : public kit::TextFieldDelegate {
  public:
    // Counts every call, so a return handled twice would show up as 2.
    int returns = 0;
    bool textFieldShouldReturn(kit::TextField&) override {
        ++returns;
        // Answering true lets the return go ahead.
        return true;
    }
};

class KeyboardTapTest : public KeyboardTest {
  protected:
    // The showing key with this title or glyph.
    kit::KeyboardKeyView* key(const std::string& label) {
        // Only visible keys count, so keys on pages that are not showing cannot be found or
        // tapped.
        return host_->find<kit::KeyboardKeyView>([&](kit::KeyboardKeyView& view) {
            return (view.key().title == label || view.key().glyph == label) &&
                   host::HeadlessHost::isVisible(view);
        });
    }
    // Taps each key at its centre, as a finger does.
    ::testing::AssertionResult tapKeys(const std::vector<std::string>& labels) {
        // Stops at the first key that is missing or refuses the tap, and the failure message names
        // its label.
        for (const auto& label : labels) {
            auto* view = key(label);
            if (!view) return ::testing::AssertionFailure() << "no key " << label;
            if (!host_->tap(*view))
                return ::testing::AssertionFailure() << "key " << label << " takes no tap";
        }
        return ::testing::AssertionSuccess();
    }
    std::shared_ptr<kit::TextField> focusedField(KeyboardType type = KeyboardType::Default) {
        auto field = std::make_shared<kit::TextField>(gfx::Rect{20, 100, 200, 30});
        field->setKeyboardType(type);
        window_->addSubview(field);
        EXPECT_TRUE(host_->tap(*field));
        // Waits out the keyboard's animation so the key views are in place before any tap.
        host_->advance(kit::Keyboard::animationDuration);
        return field;
    }
};

TEST_P(KeyboardTapTest, KeysTypeShiftTurnPagesAndDeleteInTheFocusedField) {
    auto field = focusedField();
    // Letters type lowercase, so H, I, space, shift, Y, O gives "hi Yo", with only Y capitalised.
    ASSERT_TRUE(tapKeys({"H", "I", "space", kit::keyboardShiftGlyph, "Y", "O"}));
    EXPECT_EQ(field->text(), "hi Yo") << "a letter types small; shift holds for one letter";
    ASSERT_TRUE(tapKeys({kit::keyboardDeleteGlyph}));
    EXPECT_EQ(field->text(), "hi Y");

    // 123 turns to the digits, #+= to the symbols, ABC back to the letters.
    ASSERT_TRUE(tapKeys({"123"}));
    EXPECT_FALSE(key("Q"));
    // "4" and "2" come from the digits page; "#+=" turns to the symbols page, where "[" is found.
    ASSERT_TRUE(tapKeys({"4", "2", "#+=", "["}));
    EXPECT_FALSE(key("4"));
    ASSERT_TRUE(tapKeys({"ABC", "K"}));
    EXPECT_EQ(field->text(), "hi Y42[k");
    // ABC returns to the letters, not to the digits page that was open before the symbols.
    EXPECT_FALSE(key("4"));

    // A new field opens on its own type's first page.
    ASSERT_TRUE(tapKeys({"123"}));
    // The first field leaves the keyboard on its digits page; the next field must still open on
    // its letters.
    field->resignFirstResponder();
    auto other = focusedField();
    EXPECT_TRUE(key("Q"));
    ASSERT_TRUE(tapKeys({"Q"}));
    EXPECT_EQ(other->text(), "q");
    // Typing into the new field leaves the first field's text untouched.
    EXPECT_EQ(field->text(), "hi Y42[k");
}

TEST_P(KeyboardTapTest, ReturnIsTheFieldsReturnAndPutAwayTakesTheKeyboardDown) {
    auto field = focusedField();
    auto delegate = std::make_shared<ReturnCounter>();
    field->setDelegate(delegate);
    bool endedOnExit = false;
    field->addAction([&](kit::Control&) { endedOnExit = true; }, kit::ControlEventEditingDidEndOnExit);
    ASSERT_TRUE(tapKeys({"A", "return"}));
    EXPECT_EQ(delegate->returns, 1);
    EXPECT_TRUE(endedOnExit) << "return ends editing as the field's return does";
    EXPECT_EQ(field->text(), "a");
    // Return also gives up first responder, which starts the keyboard's fall.
    EXPECT_FALSE(field->isFirstResponder());
    // The keyboard is still visible until its animation time has passed.
    host_->advance(kit::Keyboard::animationDuration);
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());

    // A text view takes return as a line break; put-away ends its editing.
    auto note = std::make_shared<kit::TextView>(gfx::Rect{20, 150, 200, 80});
    window_->addSubview(note);
    ASSERT_TRUE(host_->tap(*note));
    host_->advance(kit::Keyboard::animationDuration);
    ASSERT_TRUE(tapKeys({"A", "return", "B"}));
    EXPECT_EQ(note->text(), "a\nb");
    ASSERT_TRUE(tapKeys({kit::keyboardPutAwayGlyph}));
    EXPECT_FALSE(note->isFirstResponder());
    host_->advance(kit::Keyboard::animationDuration);
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());

    // The number pad types digits, deletes and puts itself away too.
    auto number = focusedField(KeyboardType::NumberPad);
    // 7, 0, 5 and then delete leaves "70".
    ASSERT_TRUE(tapKeys({"7", "0", "5", kit::keyboardDeleteGlyph}));
    EXPECT_EQ(number->text(), "70");
    ASSERT_TRUE(tapKeys({kit::keyboardPutAwayGlyph}));
    EXPECT_FALSE(number->isFirstResponder());
    // After put-away from the pad, the keyboard is expected to be gone without the clock being
    // advanced.
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
}

// The name generator gives each test readable Phone and Tablet suffixes, so every test runs once
// per idiom.
INSTANTIATE_TEST_SUITE_P(Idioms, KeyboardTapTest, ::testing::Values(kit::Idiom::Phone, kit::Idiom::Tablet),
                         [](const auto& info) {
                             return info.param == kit::Idiom::Phone ? "Phone" : "Tablet";
                         });

INSTANTIATE_TEST_SUITE_P(Idioms, KeyboardTest, ::testing::Values(kit::Idiom::Phone, kit::Idiom::Tablet),
                         [](const auto& info) {
                             return info.param == kit::Idiom::Phone ? "Phone" : "Tablet";
                         });

}  // namespace

}  // namespace keyboard_test
