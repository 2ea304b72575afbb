/*
 * Tests the registration screen on its own. The fixture shows a plain base controller, answers the
 * region request with a one-district sample tree, and opens the register screen as the login
 * screens do: pushed on the phone, presented on the tablet. Tests type into rows by tag, tap the
 * code and register buttons, and script the fake server's replies (status codes, held answers,
 * dropped connections). They then check the alerts, the HUD spinner, the SMS countdown, the short
 * and full layouts and the form values posted. Unlike the road test's helper, type here does not
 * empty a field, so further text is added to what it holds.
 */
#include <gtest/gtest.h>

#include "AccountSteps.h"
#include "account/AccountScreens.h"
#include "account/TamvoRegistViewController_iPad.h"
#include "account/TamvoRegistViewController_iPhone.h"
#include "account/TamvoSmsCountdown.h"
#include "kit/Button.h"
#include "kit/EventDispatcher.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/PickerView.h"
#include "kit/TableViewCell.h"
#include "net/HttpClient.h"
#include "support/ScreenTest.h"
#include "support/TapOutcome.h"
#include "ui/TamvoRegionPickerModel.h"
#include "ui/TamvoScreens.h"

namespace regist_screen_test {

namespace {

// One province holding one city holding one district with no children. chooseFirstRegion therefore
// gives "江苏省南京市江宁区" and addressid 320115.
const char* kRegistTreeReply = R"({"ResultStatus":200,"list":[
    {"id":"32","name":"江苏省","children":[
        {"id":"3201","name":"南京市","children":[{"id":"320115","name":"江宁区","children":[]}]}]}]})";

class RegistScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerAccountScreens();
        // Registered before the screen opens, so the region request gets this tree.
        replyShop("GET", "area!all.action", kRegistTreeReply);
        base_ = std::make_shared<kit::ViewController>();
        show(base_, true);
        // As in the login screen's and the member hub's navigation: the screen has its own bar.
        navigation()->setNavigationBarHidden(true);
    }

    // As the login screens open it: pushed on the phone, presented on the tablet.
    TamvoRegistViewController& open() {
        const bool phone = idiom() == kit::Idiom::Phone;
        screen_ = std::dynamic_pointer_cast<TamvoRegistViewController>(createScreen(
            phone ? "TamvoRegistViewController_iPhone" : "TamvoRegistViewController_iPad", "注册"));
        EXPECT_TRUE(screen_);
        if (phone)
            navigation()->pushViewController(screen_, true);
        else
            base_->presentViewController(screen_, true);
        // One second lets the push or present finish.
        host().advance(1);
        return *screen_;
    }
    // The screen counts as open only while it is the navigation's top controller on the phone, or
    // its presented one on the tablet.
    bool isOpen() const {
        return idiom() == kit::Idiom::Phone ? navigation()->topViewController() == screen_
                                            : navigation()->presentedViewController() == screen_;
    }
    kit::TextField& field(int tag) const { return screen_->row(tag).titleField(); }
    // The hint a section shows: in its slot (the last row under its header),
    // or on the tablet beside its row.
    std::string hintShown(int section) const {
        auto& table = *screen_->tableView();
        // With hints beside the rows there is one hint view. It belongs to a section only if it is
        // visible, its top lines up with that section header's top, and it starts at or right of
        // the header's right edge.
        if (screen_->hintsBeside()) {
            const auto* hint = screen_->besideHint();
            if (!hint || !host::HeadlessHost::isVisible(*hint)) return "";
            // Both rectangles are converted to window coordinates (nullptr) so the header and the
            // hint are compared in one space.
            const auto row = table.convertRect(table.rectForHeaderInSection(section), nullptr);
            const auto beside = hint->convertRect(hint->bounds(), nullptr);
            return beside.minY() == row.minY() && beside.minX() >= row.maxX() ? hint->text() : "";
        }
        auto cell = table.cellForRowAtIndexPath({section, table.numberOfRowsInSection(section) - 1});
        return cell && cell->detailTextLabel() ? cell->detailTextLabel()->text() : "<none>";
    }
    void type(int tag, std::string_view text) {
        // The keyboard goes down first, as a person closes it to reach a lower row.
        screen_->view()->endEditing(true);
        host().advance(0.5);
        ASSERT_TRUE(account_test::dragIntoSight(host(), field(tag)));
        ASSERT_TRUE(host().tap(field(tag)));
        ASSERT_TRUE(host().typeText(text));
    }
    void tapCodeButton() {
        ASSERT_TRUE(host().tap(screen_->countdown().button()));
        host().settle();
    }
    // Until no request is under way (the clock stands still).
    void awaitRequests() {
        ASSERT_TRUE(runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }));
        host().settle();
    }
    // Five short-form rows: an 11-digit mobile number and a six-digit code, with no region or zip.
    void fillShortForm() {
        type(regist_form::kUserNameTag, "小明同学");
        type(regist_form::kMobileTag, "13800138001");
        type(regist_form::kCodeTag, "123456");
        type(regist_form::kPasswordTag, "abc123");
        type(regist_form::kEmailTag, "ming@shop.cn");
    }
    void tapRegister() {
        if (auto* phone = dynamic_cast<TamvoRegistViewController_iPhone*>(screen_.get()))
            ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
        else {
            // The tablet's buttons scroll with the form: back up to them.
            auto& regist = dynamic_cast<TamvoRegistViewController_iPad&>(*screen_).registButton();
            ASSERT_TRUE(account_test::dragIntoSight(host(), regist));
            ASSERT_TRUE(host().tap(regist));
        }
        host().settle();
    }
    // A person's turn of the picker's province column onto its first row.
    void chooseFirstRegion() {
        auto& picker = screen_->pickerView();
        // The wheel is set without animation and the region model is told of row 0 in column 0:
        // the two effects of a person's turn.
        picker.selectRow(0, 0, false);
        screen_->regionModel().didSelectRow(picker, 0, 0);
        host().advance(1);
    }

    // The plain controller that the tablet presents from and the phone's navigation starts on.
    std::shared_ptr<kit::ViewController> base_;
    // The register screen last opened, which every helper reads.
    std::shared_ptr<TamvoRegistViewController> screen_;
};

// A number that cannot get a code asks nothing and starts no minute to wait.
TEST_P(RegistScreenTest, ANumberThatCannotGetACodeIsToldAndNothingCountsDown) {
    open();
    auto& countdown = screen_->countdown();
    tapCodeButton();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, "提示");
    EXPECT_EQ(visibleAlert()->message, "请输入手机号码");
    ASSERT_TRUE(pressAlertButton(0));
    // With no number, no code request reaches the server.
    EXPECT_TRUE(shopRequests("GET", "register!smscode.action").empty());
    EXPECT_FALSE(countdown.isCounting());
    // The countdown label exists only while counting.
    EXPECT_FALSE(countdown.label());
    EXPECT_TRUE(countdown.button().isEnabled());

    // Ten digits fail the format check. That alert has an empty title, unlike the 提示 of the
    // empty-number alert.
    type(regist_form::kMobileTag, "1380013800");
    tapCodeButton();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, "");
    EXPECT_EQ(visibleAlert()->message, "请输入正确格式的手机号码");
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_FALSE(countdown.isCounting());
    EXPECT_TRUE(countdown.button().isEnabled());

    // The server could not send one: she may ask again at once.
    type(regist_form::kMobileTag, "1");
    // A 500 with an HTML body: the HUD reports a server error and no countdown starts.
    server().reply("GET", shopPath("register!smscode.action"),
                   testing_support::FakeReply::text("<html>Internal Server Error</html>", 500));
    tapCodeButton();
    awaitRequests();
    EXPECT_EQ(hud().text, "服务器出错，未能获取验证码，请稍后重试");
    EXPECT_FALSE(countdown.isCounting());
    EXPECT_TRUE(countdown.button().isEnabled());
    // Three seconds pass before the server is set to answer 200.
    host().advance(3);
    replyShopStatus("GET", "register!smscode.action", 200);
    tapCodeButton();
    awaitRequests();
    EXPECT_EQ(shopRequests("GET", "register!smscode.action").size(), 2u);
    ASSERT_TRUE(countdown.label());
    // Trace: "60" as the code is sent, "59" after one second, "1" after 58 more, unchanged by a
    // tap, and gone after the last second, when the button is enabled again.
    EXPECT_EQ(countdown.label()->text(), "60");
    EXPECT_FALSE(countdown.button().isEnabled());
    host().advance(1);
    EXPECT_EQ(countdown.label()->text(), "59");
    host().advance(58);
    EXPECT_EQ(countdown.label()->text(), "1");
    host().tap(countdown.button());
    EXPECT_EQ(countdown.label()->text(), "1");
    host().advance(1);
    EXPECT_FALSE(countdown.label());
    EXPECT_TRUE(countdown.button().isEnabled());
    EXPECT_EQ(shopRequests("GET", "register!smscode.action").size(), 2u)
        << "a tap while counting asks nothing";
}

// A code asked for whose answer never came may have been sent: she is told
// so and that asking again is harmless, nothing counts down as though one
// were on its way, and the button asks again at once.
TEST_P(RegistScreenTest, ACodeLeftUnansweredMayHaveBeenSentAndIsAskedForAgainAtOnce) {
    open();
    auto& countdown = screen_->countdown();
    type(regist_form::kMobileTag, "13800138000");
    // The connection closes with no answer, so whether a code was sent is unknown.
    server().dropConnection("GET", shopPath("register!smscode.action"));
    tapCodeButton();
    awaitRequests();
    ASSERT_TRUE(visibleAlert());
    const auto words = visibleAlert()->message;
    EXPECT_NE(words.find("暂不知道获取验证码是否成功"), std::string::npos) << words;
    EXPECT_NE(words.find("可再试一次"), std::string::npos) << words;
    // The message may not promise that the result will be looked up later.
    EXPECT_EQ(words.find("请稍后查看"), std::string::npos) << "nothing will be looked up: " << words;
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_FALSE(countdown.isCounting());
    EXPECT_TRUE(countdown.button().isEnabled());
    // 210 also starts the countdown, and the next test shows it keeps the short form.
    replyShopStatus("GET", "register!smscode.action", 210);
    tapCodeButton();
    awaitRequests();
    EXPECT_EQ(shopRequests("GET", "register!smscode.action").size(), 2u);
    EXPECT_TRUE(countdown.isCounting()) << "the server said one is on its way";
}

TEST_P(RegistScreenTest, CodeSentOpensTheFullFormAlreadySentKeepsTheShortOneAFailureEndsTheCountdown) {
    open();
    type(regist_form::kMobileTag, "13800138001");
    // The e-mail row is open when the form switches.
    type(regist_form::kEmailTag, "ming@shop.cn");
    replyShopStatus("GET", "register!smscode.action", 200);
    tapCodeButton();
    awaitRequests();
    EXPECT_TRUE(screen_->layout().isFull());
    // The full layout has seven sections, and none is open just after the switch, although the
    // e-mail row was open before it.
    EXPECT_EQ(screen_->tableView()->numberOfSections(), 7);
    EXPECT_EQ(screen_->openSectionIndex(), TamvoSectionFormViewController::kNoSection);
    // Tapping the code field opens section 2 and its hint.
    ASSERT_TRUE(host().tap(field(regist_form::kCodeTag)));
    host().advance(1);
    EXPECT_EQ(screen_->openSectionIndex(), 2);
    EXPECT_EQ(hintShown(2), regist_form::rowOfTag(regist_form::kCodeTag).hint);

    // A second tap returns to the short form; 210 keeps it.
    host().advance(60);
    replyShopStatus("GET", "register!smscode.action", 210);
    tapCodeButton();
    awaitRequests();
    EXPECT_FALSE(screen_->layout().isFull());
    EXPECT_TRUE(screen_->countdown().isCounting());

    host().advance(60);
    // 600 is treated as a failure: the countdown stops and the button is enabled.
    replyShopStatus("GET", "register!smscode.action", 600);
    tapCodeButton();
    awaitRequests();
    EXPECT_FALSE(screen_->countdown().isCounting());
    EXPECT_TRUE(screen_->countdown().button().isEnabled());
}

TEST_P(RegistScreenTest, FullFormWithTheAddressRowOpenAndARegionChosen) {
    open();
    fillShortForm();
    replyShopStatus("GET", "register!smscode.action", 200);
    tapCodeButton();
    awaitRequests();
    auto& address = screen_->row(regist_form::kAddressTag);
    ASSERT_TRUE(account_test::dragIntoSight(host(), address.areaText()));
    ASSERT_TRUE(host().tap(address.areaText()));
    host().advance(1);
    EXPECT_FALSE(screen_->pickerView().isHidden());
    const int addressSection = screen_->layout().sectionOfTag(regist_form::kAddressTag);
    EXPECT_EQ(screen_->openSectionIndex(), addressSection);
    EXPECT_EQ(hintShown(addressSection), regist_form::rowOfTag(regist_form::kAddressTag).hint);
    // The area text becomes province, city and district run together.
    chooseFirstRegion();
    EXPECT_EQ(address.areaText().text(), "江苏省南京市江宁区");
    ASSERT_TRUE(screen_->detailAddress());
    ASSERT_TRUE(host().tap(*screen_->detailAddress()));
    ASSERT_TRUE(host().typeText("双龙大道1号"));
    // Tapping the street field hides the picker, and the address row is tapped again to reopen it
    // for the screenshot.
    EXPECT_TRUE(screen_->pickerView().isHidden());
    ASSERT_TRUE(account_test::dragIntoSight(host(), address.areaText()));
    ASSERT_TRUE(host().tap(address.areaText()));
    host().advance(1);
    EXPECT_TRUE(keepScreenshot("account-register-" + idiomName() + ".png"));

    // A region without its zip code is refused before anything is sent.
    tapRegister();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, regist_form::kZipMissingMessage);
    ASSERT_TRUE(pressAlertButton(0));

    type(regist_form::kZipCodeTag, "211100");
    // Held, so the spinner can be seen before the answer.
    server().hold("POST", shopPath("register.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    // The count before the tap lets the test wait for exactly the one register request.
    const auto before = server().requestCount();
    tapRegister();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner);
    // The spinner shows but does not block touches.
    EXPECT_FALSE(hud().blocksTouches);
    ASSERT_TRUE(server().waitForRequests(before + 1));
    server().release();
    awaitRequests();
    host().advance(1);
    const auto sent = shopRequests("POST", "register.action");
    ASSERT_EQ(sent.size(), 1u);
    // The full form posts the district id, zip and street, with existStatus "false". The short
    // form, in the next test, posts "true" with an empty addressid.
    EXPECT_EQ(sent[0].formValue("member.name"), "小明同学");
    EXPECT_EQ(sent[0].formValue("member.password"), "abc123");
    EXPECT_EQ(sent[0].formValue("addressid"), "320115");
    EXPECT_EQ(sent[0].formValue("member.zipCode"), "211100");
    EXPECT_EQ(sent[0].formValue("detailAddress"), "双龙大道1号");
    EXPECT_EQ(sent[0].formValue("existStatus"), "false");
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "注册成功");
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    // After success the alert shows, the HUD is hidden and the screen has closed.
    EXPECT_FALSE(isOpen());
}

TEST_P(RegistScreenTest, RefusalOrNoAnswerStopsTheSpinnerAndKeepsTheForm) {
    open();
    fillShortForm();
    // Road 0 answers 403 and road 1 drops the connection. After each, the spinner must stop and
    // the form must keep its values.
    for (int road = 0; road < 2; ++road) {
        SCOPED_TRACE(road == 0 ? "refused" : "no answer");
        if (road == 0)
            replyShopStatus("POST", "register.action", 403);
        else
            server().dropConnection("POST", shopPath("register.action"));
        tapRegister();
        awaitRequests();
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
        ASSERT_TRUE(visibleAlert());
        // A connection closed without an answer: the server may have
        // registered her, and she is told why she does not know.
        if (road == 1)
            EXPECT_EQ(visibleAlert()->message,
                      std::string("与服务器的连接中断，") + TamvoRegistViewController::kMayBeRegistered);
        ASSERT_TRUE(pressAlertButton(0));
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(field(regist_form::kPasswordTag).text(), "abc123");
    }
    // One post per road, two in all.
    const auto sent = shopRequests("POST", "register.action");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].formValue("existStatus"), "true");
    EXPECT_EQ(sent[0].formValue("addressid"), "");
}

TEST_P(RegistScreenTest, LeavingBeforeTheAnswerStopsTheSpinner) {
    open();
    fillShortForm();
    // The 403 is held until after the screen has left.
    server().hold("POST", shopPath("register.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":403})"));
    const auto before = server().requestCount();
    tapRegister();
    ASSERT_TRUE(server().waitForRequests(before + 1));
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner);
    if (idiom() == kit::Idiom::Phone)
        navigation()->popViewControllerAnimated(false);
    else
        base_->dismissViewControllerAnimated(false);
    host().advance(1);
    EXPECT_FALSE(isOpen());
    // Leaving hides the spinner, and the held refusal that arrives afterwards must not bring it
    // back.
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    server().release();
    awaitRequests();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_P(RegistScreenTest, TheRegionPickerClosesOnATouchOutsideIt) {
    open();
    fillShortForm();
    replyShopStatus("GET", "register!smscode.action", 200);
    tapCodeButton();
    awaitRequests();
    auto& address = screen_->row(regist_form::kAddressTag);
    ASSERT_TRUE(account_test::dragIntoSight(host(), address.areaText()));
    ASSERT_TRUE(host().tap(address.areaText()));
    host().advance(1);
    auto& picker = screen_->pickerView();
    ASSERT_FALSE(picker.isHidden());
    // A tap on the picker itself keeps it open.
    ASSERT_TRUE(host().tap(picker));
    EXPECT_FALSE(picker.isHidden());
    // A plain spot of the form: no control, outside the picker.
    const auto bounds = screen_->view()->bounds();
    std::optional<gfx::Point> plain;
    // Scans down the screen's left edge at x = 5 every 10 points. It takes the first hit view that
    // is outside the picker and is neither a control nor a control's direct child.
    for (double y = 5; y < bounds.size.height && !plain; y += 10) {
        const auto point = host::HeadlessHost::screenPoint(*screen_->view(), {5, y});
        auto* hit = kit::EventDispatcher::hitTest(point);
        bool inPicker = false;
        // Walks up the superviews to see whether the hit view sits inside the picker.
        for (auto* v = hit; v; v = v->superview()) inPicker = inPicker || v == &picker;
        if (hit && !inPicker && !dynamic_cast<kit::Control*>(hit) &&
            !dynamic_cast<kit::Control*>(hit->superview()))
            plain = point;
    }
    ASSERT_TRUE(plain);
    ASSERT_TRUE(host().tapAt(*plain));
    host().advance(1);
    EXPECT_TRUE(picker.isHidden());
}

TEST_P(RegistScreenTest, OpeningARowColoursTheOneLeftAndTheSwitchShowsThePassword) {
    open();
    type(regist_form::kUserNameTag, "abc");
    type(regist_form::kPasswordTag, "abc123");
    // Leaving the user-name row with "abc" colours it red as it closes, and the password row
    // (section 3) becomes the open one.
    EXPECT_EQ(field(regist_form::kUserNameTag).textColor(), gfx::Color::red());
    EXPECT_EQ(screen_->openSectionIndex(), 3);
    // The hint moved to the open row; the rows kept their slots.
    EXPECT_EQ(hintShown(0), "");
    EXPECT_EQ(hintShown(3), regist_form::rowOfTag(regist_form::kPasswordTag).hint);
    EXPECT_TRUE(field(regist_form::kPasswordTag).isSecureTextEntry());
    ASSERT_TRUE(account_test::dragIntoSight(host(), screen_->switchOne()));
    EXPECT_TRUE(account_test::switchReadsOff(screen_->switchOne()));
    // The switch shows the password in plain text, keeping its text and keeping the field focused.
    ASSERT_TRUE(host().tap(screen_->switchOne()));
    host().advance(1);
    EXPECT_TRUE(account_test::switchReadsOn(screen_->switchOne()));
    EXPECT_FALSE(field(regist_form::kPasswordTag).isSecureTextEntry());
    EXPECT_EQ(field(regist_form::kPasswordTag).text(), "abc123");
    EXPECT_TRUE(field(regist_form::kPasswordTag).isFirstResponder());
}

TEST_P(RegistScreenTest, AMendedNumberTurnsBlackAsItIsTypedAndLettersNeverReachTheCode) {
    open();
    type(regist_form::kMobileTag, "1361234567");
    type(regist_form::kUserNameTag, "小明同学");
    auto& mobile = field(regist_form::kMobileTag);
    // The ten-digit number turned red once the user-name row was opened.
    EXPECT_EQ(mobile.textColor(), gfx::Color::red());
    // Back to the number, the last digit typed: valid, so no longer shown as wrong.
    ASSERT_TRUE(host().tap(mobile));
    // The tap and typed "8" add to the existing ten digits, and the colour returns to black as the
    // digit is typed.
    ASSERT_TRUE(host().typeText("8"));
    EXPECT_EQ(mobile.text(), "13612345678");
    EXPECT_EQ(mobile.textColor(), gfx::Color::black());
    // The get-code button opens no row: the number stays as it is shown.
    tapCodeButton();
    EXPECT_EQ(mobile.textColor(), gfx::Color::black());

    type(regist_form::kCodeTag, "12a3b");
    // Letters typed into the code field are dropped, so "12a3b" becomes "123".
    EXPECT_EQ(field(regist_form::kCodeTag).text(), "123");
    type(regist_form::kMobileTag, "136-1234x5678");
    // Typing into a field that already holds eleven digits leaves it as it was.
    EXPECT_EQ(mobile.text(), "13612345678");
}

TAMVO_BOTH_IDIOMS(RegistScreenTest);

}  // namespace

}  // namespace regist_screen_test
