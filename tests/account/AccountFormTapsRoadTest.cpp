// Registration and password retrieval filled as a person fills them, on
// both devices, against the sample server: right after typing into a field
// the next field is tapped where it showed, so opening a row must move no
// row below it, and the text goes where it was aimed. The number fields
// take digits alone, a valid number is not shown as wrong, and the detailed
// address stays in sight once left.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "AccountSteps.h"
#include "account/TamvoFindWordViewController_iPad.h"
#include "account/TamvoFindWordViewController_iPhone.h"
#include "account/TamvoLoginViewController.h"
#include "account/TamvoRegistViewController_iPad.h"
#include "account/TamvoRegistViewController_iPhone.h"
#include "account/TamvoSmsCountdown.h"
#include "kit/Keyboard.h"
#include "kit/Label.h"
#include "kit/Screen.h"
#include "kit/TabBar.h"
#include "services/TamvoLoginManager.h"
#include "support/ScreenRoadTest.h"
#include "support/TextTaps.h"
#include "ui/UnderLineLabel.h"

namespace account_form_taps_road_test {

namespace {

class AccountFormTapsRoadTest : public testing_support::ScreenRoadTest {
  protected:
    static constexpr const char* kNewMobile = "13612345678";

    // 更多, then its 登录 button: the login screen the root presents.
    std::shared_ptr<TamvoLoginViewController> openLogin() {
        if (!idle()) return nullptr;
        host().advance(1);
        auto* bar = host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
        if (!bar) return nullptr;
        for (const auto& item : bar->items())
            if (item->title() == "更多" && !host().tap(*bar->buttonForItem(item.get()))) return nullptr;
        if (!idle()) return nullptr;
        auto* login = host().find<kit::Button>([](kit::Button& b) {
            return b.titleLabel().text() == "登录" && host::HeadlessHost::isVisible(b);
        });
        if (!login || !host().tap(*login)) return nullptr;
        host().advance(1);
        return testing_support::findController<TamvoLoginViewController>(root());
    }
    // The login screen's 注册 link tapped.
    std::shared_ptr<TamvoRegistViewController> openRegistration() {
        auto login = openLogin();
        if (!login || !host().tap(login->registLable())) return nullptr;
        return opened<TamvoRegistViewController>();
    }
    template <class Screen>
    std::shared_ptr<Screen> opened() {
        host().advance(1);
        EXPECT_TRUE(idle());
        return testing_support::findController<Screen>(root());
    }

    // Where a view lies in the form that moves it: the nearest scrolling
    // scroll view's content, or the screen when none scrolls it.
    static gfx::Rect inForm(const kit::View& view) {
        for (auto* v = view.superview(); v; v = v->superview())
            if (auto* scroll = dynamic_cast<kit::ScrollView*>(v); scroll && scroll->isScrollEnabled())
                return view.convertRect(view.bounds(), scroll);
        return account_test::onScreen(view);
    }
    // The screen point where a view at `place` in its form shows now.
    static gfx::Point shownAt(const kit::View& view, const gfx::Rect& place) {
        for (auto* v = view.superview(); v; v = v->superview())
            if (auto* scroll = dynamic_cast<kit::ScrollView*>(v); scroll && scroll->isScrollEnabled())
                return host::HeadlessHost::screenPoint(*scroll, place.center());
        return place.center();
    }

    // Types into the field in focus, then taps `next` where it showed before
    // that field was tapped (moved only by what the form scrolled since).
    void typeThenTap(std::string_view text, kit::TextField& next, const gfx::Rect& nextPlace) {
        ASSERT_TRUE(host().typeText(text));
        if (!account_test::dragIntoSight(host(), next)) FAIL() << "cannot bring " << next.placeholder();
        ASSERT_TRUE(host().tapAt(shownAt(next, nextPlace)));
        host().advance(1);
        ASSERT_TRUE(next.isFirstResponder()) << "the tap aimed at " << next.placeholder() << " missed it";
    }
};

TEST_P(AccountFormTapsRoadTest, RegistrationFieldByFieldEachTapLandsWhereItWasAimed) {
    auto screen = openRegistration();
    ASSERT_TRUE(screen);
    auto field = [&](int tag) -> kit::TextField& { return screen->row(tag).titleField(); };
    EXPECT_TRUE(everyControlTappable());

    // The short form: each field tapped right after typing in the one above.
    auto& name = field(regist_form::kUserNameTag);
    auto& mobile = field(regist_form::kMobileTag);
    const auto mobilePlace = inForm(mobile);
    ASSERT_TRUE(host().tap(name));
    host().advance(1);
    typeThenTap("新会员", mobile, mobilePlace);
    ASSERT_TRUE(host().typeText(kNewMobile));
    ASSERT_TRUE(host().tap(screen->countdown().button()));
    ASSERT_TRUE(idle());
    ASSERT_FALSE(visibleAlert()) << visibleAlert()->message;
    ASSERT_TRUE(screen->layout().isFull());
    const std::string code = smsCode(kNewMobile, "register");
    ASSERT_FALSE(code.empty());

    // The full form, top to bottom.
    auto& codeField = field(regist_form::kCodeTag);
    auto& password = field(regist_form::kPasswordTag);
    auto& zip = field(regist_form::kZipCodeTag);
    auto& email = field(regist_form::kEmailTag);
    ASSERT_TRUE(screen->detailAddress());
    auto& detail = *screen->detailAddress();
    const auto passwordPlace = inForm(password);
    const auto detailPlace = inForm(detail);
    const auto zipPlace = inForm(zip);
    const auto emailPlace = inForm(email);
    ASSERT_TRUE(account_test::dragIntoSight(host(), codeField));
    ASSERT_TRUE(host().tap(codeField));
    host().advance(1);
    // Letters never reach the code.
    ASSERT_TRUE(host().typeText("ab"));
    EXPECT_EQ(codeField.text(), "");
    typeThenTap(code, password, passwordPlace);
    typeThenTap("fresh123", detail, detailPlace);
    typeThenTap("双龙大道1号", zip, zipPlace);
    typeThenTap("2111x00", email, emailPlace);
    ASSERT_TRUE(host().typeText("new@shop.cn"));

    EXPECT_EQ(name.text(), "新会员");
    EXPECT_EQ(mobile.text(), kNewMobile);
    EXPECT_EQ(mobile.textColor(), gfx::Color::black());
    EXPECT_EQ(codeField.text(), code);
    EXPECT_EQ(password.text(), "fresh123");
    EXPECT_EQ(zip.text(), "211100");
    EXPECT_EQ(email.text(), "new@shop.cn");
    // The detailed address stays in sight with its text once left.
    EXPECT_EQ(detail.text(), "双龙大道1号");
    EXPECT_TRUE(host::HeadlessHost::isVisible(detail));
    EXPECT_TRUE(keepScreenshot("account-register-typed-" + idiomName() + ".png"));

    if (auto* phone = dynamic_cast<TamvoRegistViewController_iPhone*>(screen.get()))
        ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
    else {
        // The keyboard still up for the e-mail: the tablet's bar stays whole
        // below the status bar, its 注册 taken where it shows.
        ASSERT_TRUE(email.isFirstResponder());
        auto& pad = dynamic_cast<TamvoRegistViewController_iPad&>(*screen);
        const kit::View* pieces[] = {&pad.backButton(), pad.registButton().superview(), &pad.registButton()};
        for (const kit::View* piece : pieces) {
            const auto shown = account_test::onScreen(*piece);
            EXPECT_GE(shown.minY(), kit::Screen::statusBarHeight) << "under the status bar";
            EXPECT_LE(shown.maxY(), kit::Keyboard::shared().frame().minY());
            EXPECT_TRUE(testing_support::insideItsClips(*piece));
        }
        EXPECT_TRUE(everyControlTappable());
        ASSERT_TRUE(host().tap(pad.registButton()));
    }
    ASSERT_TRUE(idle());
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "注册成功");
}

TEST_P(AccountFormTapsRoadTest, RetrievalFieldByFieldEachTapLandsWhereItWasAimed) {
    auto login = openLogin();
    ASSERT_TRUE(login);
    ASSERT_TRUE(host().tap(login->accountField()));
    ASSERT_TRUE(host().typeText(kDemoUser));
    ASSERT_TRUE(host().tap(login->passwdLable()));
    auto screen = opened<TamvoFindWordViewController>();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(everyControlTappable());

    ASSERT_TRUE(host().tap(screen->countdown().button()));
    ASSERT_TRUE(idle());
    const std::string code = smsCode(kDemoUser, "retrieve");
    ASSERT_FALSE(code.empty());
    const auto newPlace = inForm(screen->newPasswordField());
    const auto confirmPlace = inForm(screen->confirmField());
    ASSERT_TRUE(host().tap(screen->codeField()));
    host().advance(1);
    ASSERT_TRUE(host().typeText("x"));
    EXPECT_EQ(screen->codeField().text(), "");
    typeThenTap(code, screen->newPasswordField(), newPlace);
    typeThenTap("again123", screen->confirmField(), confirmPlace);
    ASSERT_TRUE(host().typeText("again123"));
    EXPECT_EQ(screen->codeField().text(), code);
    EXPECT_EQ(screen->newPasswordField().text(), "again123");
    EXPECT_EQ(screen->confirmField().text(), "again123");

    if (auto* phone = dynamic_cast<TamvoFindWordViewController_iPhone*>(screen.get()))
        ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
    else
        ASSERT_TRUE(host().tap(dynamic_cast<TamvoFindWordViewController_iPad&>(*screen).confirmButton()));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "密码修改成功");
}

TEST_P(AccountFormTapsRoadTest, ARowTheKeyboardScrolledIntoSightComesBackAsTheKeyboardGoes) {
    if (idiom() == kit::Idiom::Tablet)
        GTEST_SKIP() << "the tablet's short form shows whole above the keyboard (the test below)";
    auto screen = openRegistration();
    ASSERT_TRUE(screen);
    // The short form's last row lies where the keyboard will rest.
    auto& email = screen->row(regist_form::kEmailTag).titleField();
    const gfx::Rect atRest = account_test::onScreen(email);
    ASSERT_TRUE(host().tap(email));
    host().advance(1);
    ASSERT_GT(atRest.maxY(), kit::Keyboard::shared().frame().minY());
    EXPECT_LE(account_test::onScreen(email).maxY(), kit::Keyboard::shared().frame().minY());
    ASSERT_TRUE(host().typeText("ming@shop.cn"));
    email.resignFirstResponder();
    host().advance(1);
    EXPECT_EQ(account_test::onScreen(email), atRest);
}

// On the tablet the open row's hint stands beside it, so no hint line lies
// between the rows: while the password is typed every row of the short
// form, 电子邮箱 under it too, shows above the keyboard where it was, and a
// tap there types into it, not into the password.
TEST_P(AccountFormTapsRoadTest, TheTabletsShortFormShowsWholeAboveTheKeyboardWhileThePasswordIsTyped) {
    if (idiom() != kit::Idiom::Tablet) GTEST_SKIP() << "the phone's form scrolls a row the keyboard covers";
    auto screen = openRegistration();
    ASSERT_TRUE(screen);
    auto field = [&](int tag) -> kit::TextField& { return screen->row(tag).titleField(); };
    auto& password = field(regist_form::kPasswordTag);
    auto& email = field(regist_form::kEmailTag);
    host().advance(1);
    const gfx::Rect emailAtRest = account_test::onScreen(email);
    ASSERT_TRUE(host().tap(password));
    host().advance(1);
    ASSERT_TRUE(host().typeText("abc123"));
    host().advance(1);
    const double keyboardTop = kit::Keyboard::shared().frame().minY();
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    for (int tag : {regist_form::kUserNameTag, regist_form::kMobileTag, regist_form::kCodeTag,
                    regist_form::kPasswordTag, regist_form::kEmailTag}) {
        const gfx::Rect shown = account_test::onScreen(field(tag));
        EXPECT_LE(shown.maxY(), keyboardTop) << field(tag).placeholder() << " lies under the keyboard";
    }
    EXPECT_EQ(account_test::onScreen(email), emailAtRest) << "电子邮箱 moved while the password was typed";
    // The person's finger goes where 电子邮箱 was.
    ASSERT_TRUE(host().tapAt(emailAtRest.center()));
    host().advance(1);
    EXPECT_TRUE(email.isFirstResponder());
    EXPECT_EQ(password.text(), "abc123") << "the tap typed into the password";
    ASSERT_TRUE(host().typeText("a@b.cn"));
    EXPECT_EQ(email.text(), "a@b.cn");
}

// The code's answer grows the form while a person fills it: every row they
// saw stays where it was, so the e-mail row under the password is still
// there to be tapped after the password, above the keyboard.
TEST_P(AccountFormTapsRoadTest, TheFormGrowingForTheCodeMovesNoRowAlreadyShown) {
    auto screen = openRegistration();
    ASSERT_TRUE(screen);
    auto field = [&](int tag) -> kit::TextField& { return screen->row(tag).titleField(); };
    const int shortForm[] = {regist_form::kUserNameTag, regist_form::kMobileTag, regist_form::kCodeTag,
                             regist_form::kPasswordTag, regist_form::kEmailTag};
    ASSERT_FALSE(screen->layout().isFull());

    auto& mobile = field(regist_form::kMobileTag);
    ASSERT_TRUE(host().tap(field(regist_form::kUserNameTag)));
    host().advance(1);
    typeThenTap("新会员", mobile, inForm(mobile));
    ASSERT_TRUE(host().typeText(kNewMobile));
    std::map<int, gfx::Rect> before;
    for (int tag : shortForm) before[tag] = inForm(field(tag));
    ASSERT_TRUE(host().tap(screen->countdown().button()));
    ASSERT_TRUE(idle());
    host().advance(1);
    ASSERT_TRUE(screen->layout().isFull());
    for (int tag : shortForm)
        EXPECT_EQ(inForm(field(tag)), before[tag]) << field(tag).placeholder() << " moved";

    // Code and password typed, the e-mail row is tapped where it showed before the form grew.
    auto& code = field(regist_form::kCodeTag);
    auto& password = field(regist_form::kPasswordTag);
    auto& email = field(regist_form::kEmailTag);
    ASSERT_TRUE(account_test::dragIntoSight(host(), code));
    ASSERT_TRUE(host().tap(code));
    host().advance(1);
    typeThenTap(smsCode(kNewMobile, "register"), password, before[regist_form::kPasswordTag]);
    typeThenTap("fresh123", email, before[regist_form::kEmailTag]);
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    EXPECT_LE(account_test::onScreen(email).maxY(), kit::Keyboard::shared().frame().minY())
        << "the field in focus lies under the keyboard";
}

TAMVO_BOTH_IDIOMS(AccountFormTapsRoadTest);

}  // namespace

}  // namespace account_form_taps_road_test
