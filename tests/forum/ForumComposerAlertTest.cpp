// The composers' empty-text alerts come up while the keyboard is up (the
// title or the reply box still focused), on both devices: the alert lies in
// front of the keyboard, its 确定 takes a tap at its centre and closes it,
// and nothing is typed into the text behind it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ForumScreenRegistry.h"
#include "ForumTaps.h"
#include "RecordingThreadView.h"
#include "forum/TamvoNewPostComposer.h"
#include "forum/TamvoReplayPostComposer.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/Keyboard.h"
#include "kit/PickerView.h"
#include "kit/TextField.h"
#include "kit/TextView.h"
#include "kit/ViewController.h"
#include "support/ScreenTest.h"
#include "ui/TamvoScreens.h"

namespace forum_composer_alert_test {

namespace {

const char* kMenu = R"({"ResultStatus":200,"forums":[
    {"forumName":"拍照技巧","forumId":31,"oneType":[{"typeNmae":"人像","typeId":5,"twoType":[{"typeNmae":"夜景人像","typeId":51}]}]}]})";

class ForumComposerAlertTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        forum_test::registerForumAndNeighbourScreens();
        forum_test::RecordingThreadView::install();
        replyForum("POST", "menu.action", kMenu);
        logIn();
    }
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    // A plain screen presents the composer, as the forum home does.
    template <class Composer>
    std::shared_ptr<Composer> present(const std::string& className) {
        presenter_ = std::make_shared<kit::ViewController>();
        show(presenter_, true);
        auto screen = std::dynamic_pointer_cast<Composer>(createScreen(className, "发帖"));
        if (!screen) return nullptr;
        presenter_->presentViewController(screen, false);
        host().settle();
        runUntil([] { return false; }, 0.3);
        host().advance(1);
        return screen;
    }
    kit::Button* buttonTitled(const std::string& title, const kit::View* inside = nullptr) {
        return host().find<kit::Button>([&](kit::Button& button) {
            return button.currentTitle() == title && host::HeadlessHost::isVisible(button) &&
                   (!inside || button.isDescendantOf(inside));
        });
    }
    // The alert with `message` is up in front of the keyboard; a tap at the
    // centre of its 确定 closes it.
    void expectAlertTakesItsTapOverTheKeyboard(const std::string& message) {
        ASSERT_TRUE(kit::Keyboard::shared().isVisible());
        auto alert = kit::AlertView::visibleAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message().value_or(""), message);
        host().advance(0.5);
        EXPECT_TRUE(testing_support::everyControlTappable(alert->window()));
        auto* ok = buttonTitled("确定", alert.get());
        ASSERT_TRUE(ok);
        ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*ok)));
        host().advance(0.5);
        EXPECT_FALSE(kit::AlertView::visibleAlert()) << "the tap reached 确定";
    }

    std::shared_ptr<kit::ViewController> presenter_;
};

TEST_P(ForumComposerAlertTest, ANewThreadsEmptyTextAlertTakesItsTapWithTheKeyboardUp) {
    auto composer = present<TamvoNewPostComposer>(phone() ? "TamvoNewPostViewController"
                                                          : "TamvoNewPostViewController_iPad");
    ASSERT_TRUE(composer);
    ASSERT_TRUE(forum_taps::tapText(host(), TamvoNewPostComposer::kBoardPrompt));
    host().advance(1);
    // The board the picker shows in its middle, nudged and come back to rest.
    auto& picker = composer->pickerView();
    auto* chooser = dynamic_cast<kit::PickerViewDelegate*>(picker.delegate().get());
    ASSERT_TRUE(chooser);
    chooser->didSelectRow(picker, picker.selectedRowInComponent(0), 0);
    host().advance(1);
    ASSERT_TRUE(host().tap(composer->titleText()));
    ASSERT_TRUE(host().typeText("夜景"));
    host().advance(1);
    auto* send = buttonTitled("发表");
    ASSERT_TRUE(send);
    ASSERT_TRUE(host().tap(*send));
    expectAlertTakesItsTapOverTheKeyboard(TamvoNewPostComposer::kContentPrompt);
    EXPECT_EQ(composer->titleText().text(), "夜景") << "nothing typed into the title";
    EXPECT_EQ(composer->contentView().text(), "");
}

TEST_P(ForumComposerAlertTest, AnEmptyReplysAlertTakesItsTapWithTheKeyboardUp) {
    auto composer = present<TamvoReplayPostComposer>(phone() ? "TamvoReplayPostViewController"
                                                             : "TamvoReplayPostViewController_iPad");
    ASSERT_TRUE(composer);
    ASSERT_TRUE(host().tap(composer->mainTextView()));
    host().advance(1);
    auto* send = buttonTitled("确定");
    ASSERT_TRUE(send);
    ASSERT_TRUE(host().tap(*send));
    expectAlertTakesItsTapOverTheKeyboard(TamvoReplayPostComposer::kEmptyMessage);
    EXPECT_EQ(composer->mainTextView().text(), "") << "nothing typed into the reply box";
}

}  // namespace

TAMVO_BOTH_IDIOMS(ForumComposerAlertTest);

}  // namespace forum_composer_alert_test
