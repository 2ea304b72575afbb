// The goods comment in the headless host against the scripted server, on
// both idioms: what 发表 refuses and sends, the rating buttons and stars, the
// order list told before the screen closes, a refusal that keeps the form,
// and a second 发表 while the first is under way.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AfterSaleSteps.h"
#include "kit/ClassRegistry.h"
#include "kit/Keyboard.h"
#include "kit/NavigationController.h"
#include "kit/ScrollView.h"
#include "kit/TextView.h"
#include "orders/OrdersScreens.h"
#include "orders/TamvoCommentViewController.h"
#include "orders/TamvoCommentViewController_Twins.h"
#include "support/ScreenTest.h"
#include "ui/TamvoScreens.h"

namespace comment_screen_test {

namespace {

using after_sale_test::tapBarButton;
// The comment save action's path, scripted per test and counted by saves().
constexpr const char* kCommentSave = "comment!save.action";

// Each test opens the comment screen through open(), and the probe records which (order id, goods
// id) pairs the order list was told about.
class CommentScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerOrdersScreens();
    }
    void TearDown() override {
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    // As the order list opens it: presented on the phone, pushed on the tablet.
    std::shared_ptr<TamvoCommentViewController> open(const nlohmann::json& line = {
                                                         {"goodsid", "31"},
                                                         {"goodsname", "原装手机壳"},
                                                         {"goodsImage", "/img/31.png"},
                                                         {"productcount", 2},
                                                         {"productprice", "39.5"}}) {
        // From the default line, the test expects productcount 2 to show as "x2" and the price
        // "39.5" as "¥39.50". The tablet pushes the screen and the phone presents it, as the order
        // list does.
        const bool tablet = idiom() == kit::Idiom::Tablet;
        auto screen = std::dynamic_pointer_cast<TamvoCommentViewController>(createScreen(
            tablet ? "TamvoCommentViewController_iPad" : "TamvoCommentViewController_iPhone", "x"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        screen->setGoodsDic(line);
        screen->setOrderId("7");
        // The time string is shown exactly as it was given.
        screen->setTimeString("2026-12-01 10:20");
        screen->setDelegate(probe_);
        show(std::make_shared<kit::ViewController>(), true);
        if (tablet)
            navigation()->pushViewController(screen, false);
        else
            navigation()->presentViewController(screen, false);
        host().advance(0.5);
        return screen;
    }
    bool isShown(TamvoCommentViewController& screen) {
        return screen.isViewLoaded() && host::HeadlessHost::isVisible(*screen.view());
    }
    // Tag 0 means no rating button is tapped; any other tag taps that rating button after the text
    // is set.
    void fill(TamvoCommentViewController& screen, const std::string& text, int tag) {
        screen.contentTextView().setText(text);
        if (tag) ASSERT_TRUE(host().tap(screen.ratingButton(tag)));
    }
    std::size_t saves() { return shopRequests("POST", kCommentSave).size(); }
    std::shared_ptr<after_sale_test::OrderListProbe> probe_ =
        std::make_shared<after_sale_test::OrderListProbe>();
};

TEST_P(CommentScreenTest, MissingTextOrRatingIsRefusedWithoutARequest) {
    replyShopStatus("POST", kCommentSave, 200);
    auto screen = open();
    ASSERT_TRUE(screen);
    // Text is checked before rating: empty text with rating 2 still names the text, and only text
    // without a rating names the rating.
    struct Case {
        const char* text;
        int tag;
        const char* message;
    };
    const Case cases[] = {
        {"", 0, "请输入评论的内容"}, {"", 2, "请输入评论的内容"}, {"很好用", 0, "请勾选好评、中评、差评"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // A case with no rating starts on a fresh screen, because a rating tapped in an earlier
        // case would otherwise still be chosen; the second case reuses the first case's screen.
        if (c.tag == 0) {
            screen.reset();
            navigation()->dismissViewControllerAnimated(false);
            screen = open();
        }
        fill(*screen, c.text, c.tag);
        ASSERT_TRUE(tapBarButton(host(), true));
        ASSERT_TRUE(visibleAlert());
        EXPECT_EQ(visibleAlert()->message, c.message);
        EXPECT_EQ(waitingAlertCount(), 0u);  // only the first missing part is named
        pressAlertButton(0);
    }
    host().advance(1);
    EXPECT_EQ(saves(), 0u);
    EXPECT_TRUE(isShown(*screen));
}

// The shown labels come from the goods line and time string that open() set.
TEST_P(CommentScreenTest, TheChosenRatingAndStarsAreSentAndTheListHearsBeforeTheScreenCloses) {
    replyShopStatus("POST", kCommentSave, 200);
    auto screen = open();
    ASSERT_TRUE(screen);
    EXPECT_NE(host().findByText("原装手机壳"), nullptr);
    EXPECT_NE(host().findByText("x2"), nullptr);
    EXPECT_NE(host().findByText("¥39.50"), nullptr);
    EXPECT_NE(host().findByText("2026-12-01 10:20"), nullptr);
    ASSERT_TRUE(host().tap(screen->contentTextView()));
    // The text is typed through the host rather than set directly, and editing is ended before the
    // ratings are tapped.
    ASSERT_TRUE(host().typeText("用了一周，很满意"));
    screen->view()->endEditing(true);
    host().advance(0.5);
    ASSERT_TRUE(host().tap(screen->ratingButton(1)));
    // Rating buttons replace each other: tags 1 then 3 send type "3".
    ASSERT_TRUE(host().tap(screen->ratingButton(3)));  // good, then bad: only bad counts
    // The far right end of the stars lights all five.
    auto& stars = screen->starView();
    // Tapping one point inside the right end lights five stars, and tapping at x 2 drops back to
    // one; that last choice is sent as level "1".
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenPoint(stars, {stars.bounds().size.width - 1, 5})));
    EXPECT_EQ(stars.rateNum(), 5);
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenPoint(stars, {2, 5})));
    EXPECT_EQ(stars.rateNum(), 1);

    bool shownWhenTold = false;
    // The probe's callback records whether the screen was still up with no alert showing at the
    // moment the list was told.
    probe_->onTold = [&] { shownWhenTold = isShown(*screen) && !visibleAlert(); };
    ASSERT_TRUE(tapBarButton(host(), true));
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return !probe_->comments.empty();
    }));
    host().advance(1);
    const auto sent = shopRequests("POST", kCommentSave).at(0);
    EXPECT_EQ(sent.formValue("goodsid"), "31");
    EXPECT_EQ(sent.formValue("content"), "用了一周，很满意");
    // The tapped button's tag is what goes out as the type.
    EXPECT_EQ(sent.formValue("type"), "3");
    EXPECT_EQ(sent.formValue("level"), "1");
    EXPECT_EQ(sent.formValue("order.id"), "7");
    ASSERT_EQ(probe_->comments.size(), 1u);
    EXPECT_EQ(probe_->comments[0], std::make_pair(std::string("7"), std::string("31")));
    EXPECT_TRUE(shownWhenTold);
    EXPECT_FALSE(isShown(*screen));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "发表成功");
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

// Each status is answered without words of its own, so the alert shows the status table's text for
// that code.
TEST_P(CommentScreenTest, ARefusalStopsTheSpinnerAndKeepsTheForm) {
    struct Case {
        int status;
        const char* message;
    };
    // A status without words of its own: the status table's text.
    for (const auto& c :
         {Case{999, "系统错误,请联系管理员"}, Case{401, "您还没有登录或登录已超时，请重新登录"}}) {
        SCOPED_TRACE(c.status);
        replyShopStatus("POST", kCommentSave, c.status);
        auto screen = open();
        ASSERT_TRUE(screen);
        fill(*screen, "还行", 2);
        ASSERT_TRUE(tapBarButton(host(), true));
        ASSERT_TRUE(runUntil([&] {
            host().advance(0.1);
            return visibleAlert().has_value();
        }));
        host().advance(1);
        EXPECT_EQ(visibleAlert()->message, c.message);
        pressAlertButton(0);
        EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
        EXPECT_TRUE(isShown(*screen));
        EXPECT_EQ(screen->contentTextView().text(), "还行");
        EXPECT_TRUE(probe_->comments.empty());
        // The form can be sent again.
        replyShopStatus("POST", kCommentSave, 200);
        ASSERT_TRUE(tapBarButton(host(), true));
        ASSERT_TRUE(runUntil([&] {
            host().advance(0.1);
            return probe_->comments.size() == 1u;
        }));
        host().advance(1);
        while (visibleAlert()) pressAlertButton(0);
        probe_->comments.clear();
        server().clearLog();
    }
}

TEST_P(CommentScreenTest, ASecondSendWhileTheFirstIsUnderWayIsIgnored) {
    server().hold("POST", shopPath(kCommentSave),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    auto screen = open();
    ASSERT_TRUE(screen);
    fill(*screen, "好", 1);
    // Waiting for the host to go quiet lets the goods picture's request finish, so the count taken
    // next excludes it and before + 1 is the save.
    ASSERT_TRUE(after_sale_test::quiet(host()));  // the goods picture's request
    const auto before = server().requestCount();
    ASSERT_TRUE(tapBarButton(host(), true));
    ASSERT_TRUE(server().waitForRequests(before + 1));
    // While the save is held, the spinner turns but lets touches through, which is what makes the
    // two further taps reach 发表.
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner);
    EXPECT_FALSE(hud().blocksTouches);
    // The spinner lets the touch through to 发表 again.
    ASSERT_TRUE(tapBarButton(host(), true));
    ASSERT_TRUE(tapBarButton(host(), true));
    host().advance(0.5);
    server().release();
    ASSERT_TRUE(runUntil([&] {
        host().advance(0.1);
        return !probe_->comments.empty();
    }));
    host().advance(1);
    // Three taps, one held reply: exactly one save and one report to the list.
    EXPECT_EQ(saves(), 1u);
    EXPECT_EQ(probe_->comments.size(), 1u);
}

// The form ends where the keyboard begins and the text scrolls into sight
// above it; nothing is lifted (no pane is asked to rise), so the bar stays.
TEST_P(CommentScreenTest, TheFormMakesRoomForTheKeyboard) {
    auto screen = open();
    ASSERT_TRUE(screen);
    auto& scroll = screen->mainScrollView();
    // The scroll view's built frame is kept to check that it is restored once editing ends.
    const auto built = scroll.frame();
    ASSERT_TRUE(host().tap(screen->contentTextView()));
    host().advance(1);
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    const double keyboardTop = kit::Keyboard::shared().frame().origin.y;
    const auto shown = scroll.convertRect(scroll.bounds(), nullptr);
    // In window coordinates the scroll view's bottom meets the keyboard's top.
    EXPECT_DOUBLE_EQ(shown.maxY(), keyboardTop);
    auto& text = screen->contentTextView();
    EXPECT_LE(text.convertRect(text.bounds(), nullptr).maxY(), keyboardTop) << "the text shows above it";
    // No "changeFrame" is posted either when the keyboard shows or when it hides.
    EXPECT_EQ(postCount("changeFrame"), 0);
    screen->view()->endEditing(true);
    host().advance(1);
    EXPECT_EQ(scroll.frame(), built);
    EXPECT_EQ(postCount("changeFrame"), 0);
}

// The TEST_P cases above run through this instantiation, and idiom() reports which idiom each run
// has.
TAMVO_BOTH_IDIOMS(CommentScreenTest);

}  // namespace

}  // namespace comment_screen_test
