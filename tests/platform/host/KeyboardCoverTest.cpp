// What the risen keyboard may cover and what it may not: an alert and an
// action sheet lie in front of it and take their taps where they show, on
// both devices; the tap-reach check asks their buttons and the keyboard's
// own keys, and excuses only the screen behind the keyboard.

#include <gtest/gtest.h>

#include <algorithm>

#include "host/ControlReach.h"
#include "host/HeadlessHost.h"
#include "kit/ActionSheet.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/Keyboard.h"
#include "kit/KeyboardView.h"
#include "kit/TextField.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace keyboard_cover_test {

namespace {

using gfx::Rect;

// A message long enough that the alert's button lies over the keyboard's top rows.
const char* const kLongMessage =
    "请输入帖子内容。请输入帖子内容。请输入帖子内容。请输入帖子内容。请输入帖子内容。请输入帖子内容。"
    "请输入帖子内容。请输入帖子内容。请输入帖子内容。请输入帖子内容。请输入帖子内容。请输入帖子内容。";

class SheetAnswers : public kit::ActionSheetDelegate {
  public:
    std::vector<int> clicked;
    void clickedButtonAtIndex(kit::ActionSheet&, int index) override { clicked.push_back(index); }
};

class KeyboardCoverTest : public testing_support::TamvoTest,
                          public ::testing::WithParamInterface<kit::Idiom> {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        host = std::make_unique<host::HeadlessHost>(GetParam());
        window = std::make_shared<kit::Window>();
        window->makeKeyAndVisible();
        field = std::make_shared<kit::TextField>(Rect{20, 100, 200, 30});
        field->setText("标题");
        window->addSubview(field);
        // Below the keyboard's top: the keyboard may cover it.
        const double low = kit::Screen::main().bounds().size.height - 60;
        lowButton = std::make_shared<kit::Button>(Rect{20, low, 100, 44});
        lowButton->setTitle("下面");
        window->addSubview(lowButton);
        ASSERT_TRUE(host->tap(*field));
        host->advance(kit::Keyboard::animationDuration);
        ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    }
    void TearDown() override {
        kit::AlertView::resetQueue();
        kit::ActionSheet::resetAll();
        kit::Keyboard::shared().reset();
        field.reset();
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }
    kit::Button* buttonTitled(const kit::View& in, const std::string& title) {
        return host->find<kit::Button>([&](kit::Button& button) {
            return button.currentTitle() == title && button.isDescendantOf(&in) &&
                   host::HeadlessHost::isVisible(button);
        });
    }
    // A finger at the view's centre, wherever the windows send it.
    void tapCentre(const kit::View& view) {
        host->tapAt(host::HeadlessHost::screenCenter(view));
        host->advance(0.5);
    }
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::TextField> field;
    std::shared_ptr<kit::Button> lowButton;
};

TEST_P(KeyboardCoverTest, TheKeyboardsKeysAreAskedAndWhatItCoversIsExcused) {
    const auto keys = host->findAll<kit::KeyboardKeyView>();
    ASSERT_GT(keys.size(), 11u);
    EXPECT_TRUE(kit::Keyboard::shared().frame().contains(host::HeadlessHost::screenCenter(*lowButton)));
    EXPECT_EQ(host::describe(host::unreachableControls()), "");

    // A view laid over a key is found: the keys are asked like any control.
    auto* space = host->find<kit::KeyboardKeyView>(
        [](kit::KeyboardKeyView& key) { return key.key().title == "space"; });
    ASSERT_TRUE(space);
    const gfx::Point corner = host::HeadlessHost::screenPoint(*space, {0, 0});
    auto cover = std::make_shared<kit::Window>(Rect{corner, space->bounds().size});
    cover->setWindowLevel(kit::windowLevelAlert);
    cover->setHidden(false);
    const auto found = host::unreachableControls();
    ASSERT_EQ(found.size(), 1u) << host::describe(found);
    EXPECT_EQ(found[0].control, space);
}

TEST_P(KeyboardCoverTest, AnAlertIsInFrontOfTheKeyboardAndItsButtonTakesTheTapWhereItShows) {
    auto alert = std::make_shared<kit::AlertView>(std::nullopt, kLongMessage,
                                                  std::weak_ptr<kit::AlertViewDelegate>(), "确定");
    alert->show();
    host->advance(0.3);
    auto* ok = buttonTitled(*alert, "确定");
    ASSERT_TRUE(ok);
    ASSERT_TRUE(kit::Keyboard::shared().frame().contains(host::HeadlessHost::screenCenter(*ok)))
        << "the button lies where the keyboard is";
    // Asked, not excused for the keyboard, and reachable.
    EXPECT_EQ(host::describe(host::unreachableControls(alert->window())), "");

    tapCentre(*ok);
    EXPECT_FALSE(kit::AlertView::visibleAlert()) << "the tap closed the alert";
    EXPECT_EQ(field->text(), "标题") << "nothing was typed under it";
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_P(KeyboardCoverTest, AnActionSheetIsInFrontOfTheKeyboardToo) {
    auto answers = std::make_shared<SheetAnswers>();
    auto sheet = std::make_shared<kit::ActionSheet>("选择付款方式", answers, "取消", std::nullopt,
                                                    std::vector<std::string>{"支付宝", "银联"});
    // Shown from the low button, which on the tablet puts its box over the keyboard.
    sheet->showInView(*lowButton);
    host->advance(0.5);
    auto* pay = buttonTitled(*sheet, "银联");
    ASSERT_TRUE(pay);
    ASSERT_TRUE(kit::Keyboard::shared().frame().contains(host::HeadlessHost::screenCenter(*pay)));
    EXPECT_EQ(host::describe(host::unreachableControls(sheet->window())), "");

    tapCentre(*pay);
    EXPECT_EQ(answers->clicked, std::vector<int>{1});
    EXPECT_EQ(field->text(), "标题");
}

INSTANTIATE_TEST_SUITE_P(Idioms, KeyboardCoverTest, ::testing::Values(kit::Idiom::Phone, kit::Idiom::Tablet),
                         [](const auto& info) {
                             return info.param == kit::Idiom::Phone ? "Phone" : "Tablet";
                         });

}  // namespace

}  // namespace keyboard_cover_test
