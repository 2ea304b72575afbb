#include <gtest/gtest.h>

#include <algorithm>

#include "ViewControllerTestJournal.h"
#include "gfx/Image.h"
#include "kit/ImageView.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardLayout.h"
#include "kit/Label.h"
#include "kit/TextField.h"

namespace keyboard_test {

namespace {

using kit::KeyboardType;

const KeyboardType kEveryType[] = {
    KeyboardType::Default,      KeyboardType::ASCIICapable, KeyboardType::NumbersAndPunctuation,
    KeyboardType::URL,          KeyboardType::NumberPad,    KeyboardType::PhonePad,
    KeyboardType::EmailAddress, KeyboardType::DecimalPad};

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
    kit::Idiom idiom() const override { return GetParam(); }
    void TearDown() override {
        kit::Keyboard::shared().reset();
        ControllerTest::TearDown();
    }
    gfx::Size keyboardSize() const {
        return {kit::Screen::main().bounds().size.width, kit::Keyboard::heightFor(KeyboardType::Default)};
    }
};

TEST_P(KeyboardTest, EveryKeyIsLabelledAndLiesApartInsideTheKeyboard) {
    const gfx::Rect keyboard{{0, 0}, keyboardSize()};
    for (auto type : kEveryType) {
        SCOPED_TRACE(int(type));
        const auto keys = kit::keyboardKeys(type, idiom(), keyboard.size);
        ASSERT_GE(keys.size(), 11u);
        for (size_t i = 0; i < keys.size(); ++i) {
            const auto& key = keys[i];
            SCOPED_TRACE(key.title + key.glyph);
            EXPECT_FALSE(key.title.empty() && key.glyph.empty());
            EXPECT_TRUE(keyboard.contains(key.frame.origin));
            EXPECT_LE(key.frame.maxX(), keyboard.maxX());
            EXPECT_LE(key.frame.maxY(), keyboard.maxY());
            EXPECT_GT(key.frame.size.width, 20);
            for (size_t j = i + 1; j < keys.size(); ++j) EXPECT_FALSE(key.frame.intersects(keys[j].frame));
        }
    }
}

TEST_P(KeyboardTest, FunctionKeysShowWhatTheirLayoutShows) {
    const bool phone = idiom() == kit::Idiom::Phone;
    const auto letters = labelsOf(kit::keyboardKeys(KeyboardType::Default, idiom(), keyboardSize()));
    for (const char* label : {kit::keyboardShiftGlyph, kit::keyboardDeleteGlyph, "123", "space", "return"})
        EXPECT_TRUE(has(letters, label)) << label;
    EXPECT_EQ(has(letters, kit::keyboardPutAwayGlyph), !phone);

    const auto numbers =
        labelsOf(kit::keyboardKeys(KeyboardType::NumbersAndPunctuation, idiom(), keyboardSize()));
    for (const char* label : {kit::keyboardDeleteGlyph, "ABC", "#+=", "space", "return", "1", "0"})
        EXPECT_TRUE(has(numbers, label)) << label;
    EXPECT_FALSE(has(numbers, "123"));

    const auto email = labelsOf(kit::keyboardKeys(KeyboardType::EmailAddress, idiom(), keyboardSize()));
    EXPECT_TRUE(has(email, "@"));

    // The phone's pad: ten digits and delete, with "." only for decimals.
    const auto pad = labelsOf(kit::keyboardKeys(KeyboardType::NumberPad, idiom(), keyboardSize()));
    const auto decimal = labelsOf(kit::keyboardKeys(KeyboardType::DecimalPad, idiom(), keyboardSize()));
    EXPECT_TRUE(has(pad, kit::keyboardDeleteGlyph));
    if (phone) {
        EXPECT_EQ(pad.size(), 11u);
        EXPECT_FALSE(has(pad, "."));
        EXPECT_TRUE(has(decimal, "."));
    }
}

TEST_P(KeyboardTest, TheRisenKeyboardShowsItsKeysWithTextsAndPictures) {
    auto field = std::make_shared<kit::TextField>(gfx::Rect{20, 100, 200, 30});
    window_->addSubview(field);
    ASSERT_TRUE(host_->tap(*field));
    host_->advance(1);
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    for (const char* text : {"space", "return", "123", "Q"}) {
        auto* label = host_->findByText(text);
        ASSERT_TRUE(label) << text;
        EXPECT_TRUE(host::HeadlessHost::isVisible(*label)) << text;
        EXPECT_TRUE(kit::Keyboard::shared().frame().contains(host::HeadlessHost::screenCenter(*label)))
            << text;
    }
    for (const char* glyph : {kit::keyboardShiftGlyph, kit::keyboardDeleteGlyph}) {
        const auto picture = gfx::Image::named(glyph);
        auto* key = host_->find<kit::ImageView>([&](kit::ImageView& view) {
            return view.image() == picture && host::HeadlessHost::isVisible(view);
        });
        EXPECT_TRUE(key) << glyph;
    }
    // A number field brings the pad's keys.
    field->resignFirstResponder();
    field->setKeyboardType(KeyboardType::NumberPad);
    ASSERT_TRUE(host_->tap(*field));
    host_->advance(1);
    EXPECT_FALSE(host_->findByText("Q"));
    EXPECT_TRUE(host_->findByText("0"));
}

INSTANTIATE_TEST_SUITE_P(Idioms, KeyboardTest, ::testing::Values(kit::Idiom::Phone, kit::Idiom::Tablet),
                         [](const auto& info) {
                             return info.param == kit::Idiom::Phone ? "Phone" : "Tablet";
                         });

}  // namespace

}  // namespace keyboard_test
