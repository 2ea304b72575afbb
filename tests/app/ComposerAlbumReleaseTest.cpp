// The tablet composers (new thread, reply, show-order) open the photo album
// in a popover. Whatever takes the popover down, a tap beside it, a picture
// chosen or the composer's screen going, the picker and its popover are let
// go once its fade is over; and a screen that goes with the popover up lets
// both go at once, with no time after it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/TamvoAppScreens.h"
#include "base/Folders.h"
#include "base/Settings.h"
#include "forum/TamvoForumRightVC_iPad.h"
#include "forum/TamvoPostComposer.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/PopoverController.h"
#include "kit/Screen.h"
#include "orders/TamvoBaskOrderForm.h"
#include "support/ScreenTest.h"
#include "ui/TamvoImagePicker.h"

namespace composer_album_release_test {

namespace {

// This is the sample server's reply to a POST to menu.action: one forum with one first-level type,
// whose second-level list is empty.
constexpr const char* kMenu = R"({"ResultStatus":200,"forums":[
    {"forumName":"拍照技巧","forumId":31,"oneType":[{"typeNmae":"人像","typeId":5,"twoType":[]}]}]})";

// These are the three ways the album popover is taken down. Each is tried for every composer.
enum class Ending { tapBeside, pictureChosen, screenGone };

const char* nameOf(Ending ending) {
    switch (ending) {
        case Ending::tapBeside:
            return "a tap beside it";
        case Ending::pictureChosen:
            return "a picture chosen";
        case Ending::screenGone:
            return "its screen gone";
    }
    // This is reached only for a value outside the enum.
    return "";
}

// Fixture that gives each test only the app's screens, the test server as shop host, the sample
// pictures folder and a logged-in user.
class ComposerAlbumReleaseTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // Clearing before registering leaves exactly the app's screens. TearDown clears again so
        // later tests start empty.
        kit::ClassRegistry::shared().clear();
        registerAppScreens();
        base::Settings::shared().setFlags({{base::setting::kShopHost, server().url()},
                                           {"PicturesFolder", (base::resourcesDir() / "sample").string()}});
        replyForum("POST", "menu.action", kMenu);
        logIn();
    }
    void TearDown() override {
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // The composer presented over a plain screen, as the forum and the order list present them.
    std::shared_ptr<kit::ViewController> present(const std::string& className) {
        auto composer = createScreen(className, "x");
        // The show-order form is given one goods entry and an order id before it is presented.
        if (auto* bask = dynamic_cast<TamvoBaskOrderForm*>(composer.get())) {
            bask->setGoodsDic({{"goodsid", "31"}, {"goodsname", "原装手机壳"}});
            bask->setOrderId("7");
        }
        // The composer is presented without animation, and advance(1) lets it come on screen.
        presenter_->presentViewController(composer, false);
        host().advance(1);
        return composer;
    }
    // The composer's album button, as a person finds it.
    kit::Button* albumButton(kit::ViewController& composer) {
        // The show-order form hands out its library button directly. For the others, the match
        // must be inside this composer's view and visible, so a button with the same tag elsewhere
        // is not taken.
        if (auto* bask = dynamic_cast<TamvoBaskOrderForm*>(&composer))
            return &bask->pictureButton(TamvoBaskOrderForm::kLibraryTag);
        return host().find<kit::Button>([&](kit::Button& button) {
            return button.tag() == TamvoPostComposer::kLibraryTag &&
                   button.isDescendantOf(composer.view().get()) && host::HeadlessHost::isVisible(button);
        });
    }

    // The picker on show, found from its first thumbnail (the show-order
    // form's own album button is titled "相册" too).
    TamvoPickerController* shownPicker() {
        // The search walks up the responder chain from the first thumbnail to the first picker
        // controller. It returns null when no thumbnail is shown.
        for (kit::Responder* next = host().findByTag(TamvoImagePicker::kFirstThumbnailTag); next;
             next = next->nextResponder())
            if (auto* picker = dynamic_cast<TamvoPickerController*>(next)) return picker;
        return nullptr;
    }

    // The plain screen composers are presented over. The first test keeps one for all nine cases;
    // the second makes and drops one per case.
    std::shared_ptr<kit::ViewController> presenter_;
};

TEST_P(ComposerAlbumReleaseTest, ThePickerAndItsPopoverGoHoweverThePopoverIsTakenDown) {
    if (idiom() != kit::Idiom::Tablet) GTEST_SKIP() << "the phone presents the album full screen";
    presenter_ = std::make_shared<kit::ViewController>();
    show(presenter_, true);
    // Three composers times three endings make nine cases, each named in the trace.
    for (const char* composerName : {TamvoForumRightVC_iPad::kComposerScreen,
                                     "TamvoReplayPostViewController_iPad", "TamvoBaskViewController_iPad"}) {
        for (Ending ending : {Ending::tapBeside, Ending::pictureChosen, Ending::screenGone}) {
            SCOPED_TRACE(std::string(composerName) + ", " + nameOf(ending));
            auto composer = present(composerName);
            ASSERT_TRUE(composer);
            auto* album = albumButton(*composer);
            ASSERT_TRUE(album);
            ASSERT_TRUE(host().tap(*album));
            host().advance(1);
            auto* picker = shownPicker();
            ASSERT_TRUE(picker && picker->popover());
            // Only a weak pointer is kept, and the raw one is dropped, so the test itself keeps
            // nothing alive. The card's frame is kept for the tap beside it.
            std::weak_ptr<kit::ViewController> weak = picker->shared_from_this();
            const gfx::Rect card = picker->popover()->popoverFrame();
            picker = nullptr;

            switch (ending) {
                case Ending::tapBeside: {
                    const auto screen = kit::Screen::main().bounds();
                    // If the card's left edge is past 40, the tap lands at x = 20. Otherwise it
                    // lands 20 in from the screen's right edge, at the card's vertical middle. A
                    // card at minX 300 gets (20, midY); one at minX 10 on a 1024-wide screen gets
                    // (1004, midY).
                    const double x = card.minX() > 40 ? 20 : screen.maxX() - 20;
                    ASSERT_TRUE(host().tapAt({x, card.midY()}));
                    break;
                }
                case Ending::pictureChosen: {
                    auto* thumbnail = host().findByTag(TamvoImagePicker::kFirstThumbnailTag);
                    ASSERT_TRUE(thumbnail);
                    ASSERT_TRUE(host().tap(*thumbnail));
                    // The picture is read off the main loop; then the composer closes the picker.
                    ASSERT_TRUE(runUntil([&] {
                        // The wait ends when the picker is gone or closing.
                        auto shown = std::dynamic_pointer_cast<TamvoPickerController>(weak.lock());
                        return !shown || shown->isClosing();
                    }));
                    break;
                }
                case Ending::screenGone:
                    // The composer is dismissed at once, and the test drops its own reference.
                    presenter_->dismissViewControllerAnimated(false);
                    composer.reset();
                    break;
            }
            // The fade is over.
            host().advance(2 * kit::PopoverController::fadeDuration);
            // One more turn after two fade lengths. Any composer still presented is dismissed so
            // the next case starts from the presenter alone.
            host().advance(1);
            EXPECT_TRUE(weak.expired()) << "the picker is still held";
            EXPECT_FALSE(shownPicker());
            if (presenter_->presentedViewController()) presenter_->dismissViewControllerAnimated(false);
            host().advance(1);
        }
    }
}

// These are the ways the composer's screen goes while the popover is still up.
enum class Teardown { dismissed, dismissedAnimated, windowEmptied };

const char* nameOf(Teardown teardown) {
    switch (teardown) {
        case Teardown::dismissed:
            return "dismissed";
        case Teardown::dismissedAnimated:
            return "dismissed with its slide";
        case Teardown::windowEmptied:
            return "its window emptied";
    }
    return "";
}

TEST_P(ComposerAlbumReleaseTest, AComposerGoneWithThePopoverUpLetsBothGoWithNoTimeAfter) {
    if (idiom() != kit::Idiom::Tablet) GTEST_SKIP() << "the phone presents the album full screen";
    for (const char* composerName : {TamvoForumRightVC_iPad::kComposerScreen,
                                     "TamvoReplayPostViewController_iPad", "TamvoBaskViewController_iPad"}) {
        for (Teardown teardown :
             {Teardown::dismissed, Teardown::dismissedAnimated, Teardown::windowEmptied}) {
            SCOPED_TRACE(std::string(composerName) + ", " + nameOf(teardown));
            // A new presenter per case, since emptying the window takes away the root and every
            // view.
            presenter_ = std::make_shared<kit::ViewController>();
            show(presenter_, true);
            auto composer = present(composerName);
            ASSERT_TRUE(composer);
            auto* album = albumButton(*composer);
            ASSERT_TRUE(album);
            ASSERT_TRUE(host().tap(*album));
            host().advance(1);
            auto* picker = shownPicker();
            ASSERT_TRUE(picker && picker->popover());
            // The popover must be on show, so each teardown happens with it up.
            ASSERT_TRUE(picker->popover()->isPopoverVisible());
            std::weak_ptr<kit::ViewController> weakPicker = picker->shared_from_this();
            std::weak_ptr<kit::PopoverController> weakPopover = picker->popover()->shared_from_this();
            picker = nullptr;

            switch (teardown) {
                case Teardown::dismissed:
                    presenter_->dismissViewControllerAnimated(false);
                    // settle() runs the next turn without moving the clock.
                    host().settle();  // the dismissal ends on the next turn, at the same time
                    ASSERT_FALSE(composer->view()->window());
                    break;
                case Teardown::dismissedAnimated:
                    presenter_->dismissViewControllerAnimated(true);
                    // The clock moves exactly one slide length, enough for the animated dismissal
                    // to take the composer off the window.
                    host().advance(kit::ViewController::modalDuration);
                    ASSERT_FALSE(composer->view()->window());
                    break;
                case Teardown::windowEmptied:
                    // As a window torn down: its views go, with no dismissal.
                    kit::ViewController::setRootViewController(window(), nullptr);
                    // A copy of the subview list is walked, so removals do not change the list
                    // being iterated.
                    for (const auto& view : std::vector(window().subviews())) view->removeFromSuperview();
                    break;
            }
            // These drop the last references the test holds. The checks follow at once.
            composer.reset();
            presenter_.reset();
            // No time from here: no fade, no timer.
            EXPECT_TRUE(weakPicker.expired()) << "the picker is still held";
            EXPECT_TRUE(weakPopover.expired()) << "the popover is still held";
            EXPECT_FALSE(shownPicker());
        }
    }
}

TAMVO_BOTH_IDIOMS(ComposerAlbumReleaseTest);

}  // namespace

}  // namespace composer_album_release_test
