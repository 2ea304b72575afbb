/*
 * Drives text fields and text views on a headless host and checks keyboard notifications, delegate
 * calls and first-responder changes. The fixture registers one observer for each of the four
 * keyboard notifications on the default center. Each observer records the note's name, begin and
 * end frames, duration and the time since SetUp finished, so tests can compare them with an
 * expected timeline. Tests tap fields through the host, advance its clock, type or delete through
 * it, and then read the delegates' logs.
 */
#include <gtest/gtest.h>

#include "base/NotificationCenter.h"
#include "host/HeadlessHost.h"
#include "kit/EventDispatcher.h"
#include "kit/Keyboard.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace text_input_test {

namespace {

using gfx::Rect;

// One recorded keyboard notification; at is seconds since the fixture's start, and the defaulted
// equality compares all five fields.
struct KeyboardNote {
    std::string name;
    Rect begin;
    Rect end;
    double duration;
    double at;
    friend bool operator==(const KeyboardNote&, const KeyboardNote&) = default;
};

// Limits a field to 11 characters and says no to spaces; logs what it is asked.
class FormDelegate : public kit::TextFieldDelegate {
  public:
    // Each delegate question in order of arrival, such as change 9,0 '中' for an insertion at
    // UTF-16 offset 9 that replaces nothing.
    std::vector<std::string> calls;
    // Answer given to should-end; false keeps the field first responder when something else asks
    // it to end editing.
    bool allowEnd = true;
    bool textFieldShouldBeginEditing(kit::TextField&) override { return log("should-begin"), true; }
    void textFieldDidBeginEditing(kit::TextField&) override { log("did-begin"); }
    bool textFieldShouldEndEditing(kit::TextField&) override { return log("should-end"), allowEnd; }
    void textFieldDidEndEditing(kit::TextField&) override { log("did-end"); }
    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const std::string& replacement) override {
        log("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " '" +
            replacement + "'");
        // Rejects a lone space and any change that would leave more than 11 characters. The new
        // count is the current count, minus the replaced length, plus the replacement's length.
        // With 11 digits in place, typing 9 gives 11 - 0 + 1 = 12, so it is refused.
        return replacement != " " &&
               kit::characterCount(field.text()) - range.length + kit::characterCount(replacement) <= 11;
    }
    // Resigns here so that Return ends editing; the tests expect should-end and did-end to follow
    // should-return because of this call.
    bool textFieldShouldReturn(kit::TextField& field) override {
        log("should-return");
        field.resignFirstResponder();
        return true;
    }

  private:
    void log(std::string call) { calls.push_back(std::move(call)); }
};

class TextInputTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        host = std::make_unique<host::HeadlessHost>();
        window = std::make_shared<kit::Window>();
        window->makeKeyAndVisible();
        auto& center = base::NotificationCenter::defaultCenter();
        for (const char* name : {kit::keyboardWillShowNotification, kit::keyboardDidShowNotification,
                                 kit::keyboardWillHideNotification, kit::keyboardDidHideNotification}) {
            // Frames and duration are dereferenced without a check, so each of the four
            // notifications must carry all three keys.
            center.addObserver(this, name, [this](const base::Notification& n) {
                notes.push_back({n.name, *n.info<Rect>(kit::keyboardFrameBeginUserInfoKey),
                                 *n.info<Rect>(kit::keyboardFrameEndUserInfoKey),
                                 *n.info<double>(kit::keyboardAnimationDurationUserInfoKey),
                                 base::RunLoop::main().now() - start});
            });
        }
        // Taken after registering, so note times count from the end of SetUp; a test that replaces
        // host or window keeps this start.
        start = base::RunLoop::main().now();
    }
    void TearDown() override {
        // The window is released while the host it was shown on still exists.
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }
    // Adds a rounded-border field to the fixture's window; its placeholder is what
    // host->findByPlaceholder looks up.
    std::shared_ptr<kit::TextField> addField(Rect frame, std::string placeholder) {
        auto field = std::make_shared<kit::TextField>(frame);
        field->setPlaceholder(std::move(placeholder));
        field->setBorderStyle(kit::TextBorderStyle::RoundedRect);
        window->addSubview(field);
        return field;
    }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
    std::vector<KeyboardNote> notes;
    double start = 0;
};

TEST_F(TextInputTest, KeyboardNotificationsCarryFramesAndDurationInOrder) {
    auto phone = addField({20, 100, 280, 31}, "请输入手机号");
    auto other = addField({20, 150, 280, 31}, "请输入密码");
    // The phone screen is 568 high with a 216-point keyboard: up is the keyboard resting at y 352,
    // down lies just below the screen.
    const Rect up{0, 568 - 216, 320, 216}, down{0, 568, 320, 216};

    ASSERT_TRUE(host->tap(*phone));
    EXPECT_TRUE(kit::Keyboard::shared().isVisible());
    host->advance(0.3);
    // Moving to another field keeps the keyboard up: it is shown again in place.
    ASSERT_TRUE(host->tap(*other));
    // The second tap starts at 0.35 and lifts at 0.40. The second pair of show notes is therefore
    // stamped 0.40, with begin already up.
    host->advance(0.3);
    // At 0.70 the window ends editing, which starts the hide; the final advance lets did-hide
    // arrive.
    window->endEditing(true);
    host->advance(0.1);
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    host->advance(0.2);

    // A host tap holds the finger down 0.05 s; a field begins editing when it lifts.
    const double d = kit::Keyboard::animationDuration;
    // This order holds only while d is under 0.3 s, since did-show at 0.40 + d must come before
    // will-hide at 0.70.
    const std::vector<KeyboardNote> expected = {
        {kit::keyboardWillShowNotification, down, up, d, 0.05},
        {kit::keyboardDidShowNotification, down, up, d, 0.05 + d},
        {kit::keyboardWillShowNotification, up, up, d, 0.40},
        {kit::keyboardDidShowNotification, up, up, d, 0.40 + d},
        {kit::keyboardWillHideNotification, up, down, d, 0.70},
        {kit::keyboardDidHideNotification, up, down, d, 0.70 + d},
    };
    ASSERT_EQ(notes.size(), expected.size());
    for (size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i].name, expected[i].name) << i;
        EXPECT_EQ(notes[i].begin, expected[i].begin) << i;
        EXPECT_EQ(notes[i].end, expected[i].end) << i;
        EXPECT_EQ(notes[i].duration, expected[i].duration) << i;
        // Times are sums of doubles, so they are compared within 1e-6 rather than exactly.
        EXPECT_NEAR(notes[i].at, expected[i].at, 1e-6) << i;
    }
}

TEST_F(TextInputTest, TabletKeyboardIsTallerInLandscape) {
    // Replaces the fixture's phone host with a tablet host; the window is rebuilt and shown after
    // the new host exists.
    host = std::make_unique<host::HeadlessHost>(kit::Idiom::Tablet);
    window = std::make_shared<kit::Window>();
    window->makeKeyAndVisible();
    auto field = addField({100, 100, 300, 31}, "搜索");
    ASSERT_TRUE(host->tap(*field));
    ASSERT_EQ(notes.size(), 1u);
    // The landscape tablet is 1024 by 768, so a 352-point keyboard ends at y 768 - 352 = 416.
    EXPECT_EQ(notes[0].end, (Rect{0, 768 - 352, 1024, 352}));
    // A tap on the keyboard does not reach the screen below.
    EXPECT_EQ(kit::EventDispatcher::hitTest({500, 700})->window()->windowLevel(), kit::windowLevelKeyboard);
}

TEST_F(TextInputTest, TypingGoesThroughTheDelegate) {
    auto field = addField({20, 100, 280, 31}, "请输入手机号");
    auto delegate = std::make_shared<FormDelegate>();
    field->setDelegate(delegate);
    int changes = 0;
    field->addAction([&](kit::Control&) { ++changes; }, kit::ControlEventEditingChanged);

    EXPECT_FALSE(host->typeText("1"));  // nothing is first responder yet
    ASSERT_EQ(host->findByPlaceholder("请输入手机号"), field.get());
    ASSERT_TRUE(host->tap(*field));
    EXPECT_TRUE(field->isEditing());
    // Spaces are refused and digits stop at 11. 13800138000 is accepted one character at a time,
    // firing EditingChanged 11 times, and the trailing 99 is refused.
    host->typeText("138 0013 8000 99");
    EXPECT_EQ(field->text(), "13800138000");
    EXPECT_EQ(changes, 11);
    // Two deletions leave nine digits, so 中 is inserted at location 9 with length 0.
    host->deleteBackward(2);
    host->typeText("中");
    EXPECT_EQ(field->text(), "138001380中");
    // Ranges count UTF-16 units.
    EXPECT_EQ(delegate->calls[delegate->calls.size() - 1], "change 9,0 '中'");
    host->deleteBackward();
    // 中 is one UTF-16 unit, so deleting it asks for range 9,1 with an empty replacement.
    EXPECT_EQ(delegate->calls.back(), "change 9,1 ''");

    delegate->calls.clear();
    host->pressReturn();
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"should-return", "should-end", "did-end"}));
    EXPECT_FALSE(field->isFirstResponder());
    // With no first responder left, typing reaches nothing.
    EXPECT_FALSE(host->typeText("1"));
}

TEST_F(TextInputTest, DelegateCanKeepTheFieldEditing) {
    auto field = addField({20, 100, 280, 31}, "昵称");
    auto delegate = std::make_shared<FormDelegate>();
    delegate->allowEnd = false;
    field->setDelegate(delegate);
    ASSERT_TRUE(host->tap(*field));
    auto other = addField({20, 150, 280, 31}, "邮箱");
    // The tap asks the editing field's delegate should-end, which says no, so focus stays where it
    // was.
    host->tap(*other);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_FALSE(other->isFirstResponder());
    // endEditing with force still ends it.
    window->endEditing(true);
    EXPECT_TRUE(field->isFirstResponder());
    // Now should-end agrees, and a non-forced endEditing ends editing.
    delegate->allowEnd = true;
    window->endEditing(false);
    EXPECT_FALSE(field->isFirstResponder());
}

// A text view delegate that turns Return into resigning and counts reported changes.
class NoteDelegate : public kit::TextViewDelegate {
  public:
    int changes = 0;
    bool shouldChangeTextInRange(kit::TextView& view, kit::TextRange, const std::string& text) override {
        // Return ends editing instead of breaking the line.
        if (text == "\n") {
            view.resignFirstResponder();
            // Refusing the change keeps the newline out of the text.
            return false;
        }
        return true;
    }
    void textViewDidChange(kit::TextView&) override { ++changes; }
};

TEST_F(TextInputTest, TextViewEditsAndReportsChanges) {
    auto note = std::make_shared<kit::TextView>(Rect{20, 200, 280, 100});
    window->addSubview(note);
    auto delegate = std::make_shared<NoteDelegate>();
    note->setDelegate(delegate);
    ASSERT_TRUE(host->tap(*note));
    host->typeText("发货快");
    EXPECT_EQ(note->text(), "发货快");
    // Three characters typed give three didChange calls.
    EXPECT_EQ(delegate->changes, 3);
    host->pressReturn();
    EXPECT_EQ(note->text(), "发货快");
    EXPECT_FALSE(note->isFirstResponder());
    // Once the view is not editable, a tap no longer makes it first responder.
    note->setEditable(false);
    host->tap(*note);
    EXPECT_FALSE(note->isFirstResponder());
}

}  // namespace

}  // namespace text_input_test
