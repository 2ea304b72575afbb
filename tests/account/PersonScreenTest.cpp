#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include "AccountSteps.h"

#include "account/AccountScreens.h"
#include "account/TamvoPersonViewController_iPad.h"
#include "account/TamvoPersonViewController_iPhone.h"
#include "base/Folders.h"
#include "base/Settings.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/EventDispatcher.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/PickerView.h"
#include "kit/RemoteImageView.h"
#include "net/HttpClient.h"
#include "services/TamvoShopCartManager.h"
#include "support/ScreenTest.h"
#include "support/TapOutcome.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoNoNetworkView.h"
#include "ui/TamvoRegionPickerModel.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTapWait.h"
#include "ui/TopBarView.h"

namespace person_screen_test {

namespace {

const char* kPersonProfileReply =
    R"({"ResultStatus":200,"name":"演示会员","email":"demo@shop.cn","address":"北京市朝阳区","sign":"你好","sex":0,"img":""})";
const char* kPersonTreeReply = R"({"ResultStatus":200,"list":[
    {"id":"11","name":"北京市","children":[{"id":"1101","name":"北京市","children":[{"id":"110105","name":"朝阳区","children":[]}]}]}]})";

class PersonScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerAccountScreens();
        logIn();
        replyShop("GET", "area!all.action", kPersonTreeReply);
        base_ = std::make_shared<kit::ViewController>();
        show(base_, true);
        // As in the login screen's and the member hub's navigation: the screen has its own bar.
        navigation()->setNavigationBarHidden(true);
    }
    // Pushed, as the member hub opens it; `answered`: once what it asked was answered.
    TamvoPersonViewController& open(bool answered = true) {
        screen_ = std::dynamic_pointer_cast<TamvoPersonViewController>(
            createScreen(idiom() == kit::Idiom::Phone ? "TamvoPersonViewController_iPhone"
                                                      : "TamvoPersonViewController_iPad",
                         "个人资料"));
        EXPECT_TRUE(screen_);
        navigation()->pushViewController(screen_, true);
        host().advance(1);
        if (answered) awaitRequests();
        return *screen_;
    }
    void awaitRequests() {
        ASSERT_TRUE(runUntil([] { return net::HttpClient::requestsUnderWay() == 0; }));
        host().advance(1);
    }
    void tapSave() {
        if (auto* phone = dynamic_cast<TamvoPersonViewController_iPhone*>(screen_.get()))
            ASSERT_TRUE(host().tap(phone->topBar()->rightButton()));
        else
            ASSERT_TRUE(host().tap(dynamic_cast<TamvoPersonViewController_iPad&>(*screen_).modifyButton()));
        host().settle();
    }
    void tapRow(int row) {
        auto cell = screen_->personTable().cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(host().tap(*cell));
        host().advance(1);
    }
    bool isOpen() const { return navigation()->topViewController() == screen_; }
    // Whether a save shows for a person to tap: the phone bar's 保存, the tablet's 修改.
    bool saveShows() const {
        if (auto* phone = dynamic_cast<TamvoPersonViewController_iPhone*>(screen_.get()))
            return host::HeadlessHost::isVisible(phone->topBar()->rightButton());
        return host::HeadlessHost::isVisible(
            dynamic_cast<TamvoPersonViewController_iPad&>(*screen_).modifyButton());
    }

    std::shared_ptr<kit::ViewController> base_;
    std::shared_ptr<TamvoPersonViewController> screen_;
};

TEST_P(PersonScreenTest, LoadsTheProfileAndSavesTheChangedSexAndRegion) {
    replyForum("POST", "getMemberInfo.action", kPersonProfileReply);
    open();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    EXPECT_EQ(screen_->idTextField().text(), "演示会员");
    EXPECT_EQ(screen_->sexLable().text(), "女");
    EXPECT_EQ(screen_->addressLable().text(), "北京市朝阳区");

    tapRow(0);
    auto* male = host().findByText("男");
    ASSERT_TRUE(male);
    ASSERT_TRUE(host().tap(*male));
    host().advance(1);
    EXPECT_EQ(screen_->sexLable().text(), "男");
    tapRow(1);
    EXPECT_FALSE(screen_->pickerView().isHidden());
    EXPECT_TRUE(keepScreenshot("account-profile-" + idiomName() + ".png"));

    // Held, so the spinner can be seen before the answer.
    server().hold("POST", forumPath("updateMember.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    const auto before = server().requestCount();
    tapSave();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner);
    ASSERT_TRUE(server().waitForRequests(before + 1));
    // The spinner lets touches through: a second tap while the save waits sends nothing.
    tapSave();
    host().advance(1);
    server().release();
    awaitRequests();
    // A second upload would leave after the first (uploads go one by one).
    server().waitForRequests(before + 2, 1.0);
    awaitRequests();
    const auto sent = forumRequests("POST", "updateMember.action");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0].part("sex"));
    EXPECT_EQ(sent[0].part("sex")->content, "1");
    EXPECT_FALSE(sent[0].part("pic"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "保存成功");
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    EXPECT_FALSE(isOpen());
}

// However the profile failed to load (refused in the server's words, the
// connection closed without an answer), it could not load: 重新加载 stands
// in the form's place, no blank field reads as hers and no save is offered.
TEST_P(PersonScreenTest, AFailedLoadStopsTheSpinnerAndNothingIsSavedOverTheProfile) {
    for (int status : {1024, 999, 0}) {
        SCOPED_TRACE(status ? std::to_string(status) : "no answer");
        if (status)
            replyForumStatus("POST", "getMemberInfo.action", status);
        else
            server().dropConnection("POST", forumPath("getMemberInfo.action"));
        open();
        EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
        host().advance(3);  // a message goes by
        while (visibleAlert()) ASSERT_TRUE(pressAlertButton(0));
        EXPECT_TRUE(host::HeadlessHost::isVisible(screen_->noNetworkView().reloadButton()));
        EXPECT_FALSE(saveShows());
        EXPECT_FALSE(host::HeadlessHost::isVisible(screen_->emailField())) << "blank fields read as hers";
        EXPECT_TRUE(forumRequests("POST", "updateMember.action").empty());
        navigation()->popViewControllerAnimated(false);
        host().advance(1);
    }
}

// A profile that could not be reached: the no-network view stands under a
// bar with the screen's title and 返回, and no save is offered.
TEST_P(PersonScreenTest, AProfileOutOfReachShowsItsTitledBarWithoutASave) {
    // Nothing listens on the discard port of this machine.
    base::Settings::shared().setFlags({{base::setting::kShopHost, std::string("http://127.0.0.1:9")}});
    open();
    host().advance(3);  // the manager's message goes by
    while (visibleAlert()) ASSERT_TRUE(pressAlertButton(0));
    ASSERT_TRUE(host::HeadlessHost::isVisible(screen_->noNetworkView()));
    EXPECT_FALSE(saveShows());
    const kit::View* bar = nullptr;
    const kit::Button* back = nullptr;
    if (auto* phone = dynamic_cast<TamvoPersonViewController_iPhone*>(screen_.get())) {
        bar = phone->topBar().get();
        back = &phone->topBar()->backButton();
        EXPECT_EQ(phone->topBar()->titleLable().text(), "个人资料");
    } else {
        auto& pad = dynamic_cast<TamvoPersonViewController_iPad&>(*screen_);
        bar = &pad.noFormBar();
        back = &pad.backButton();
        EXPECT_EQ(pad.noFormBar().titleLable().text(), "个人资料");
    }
    ASSERT_TRUE(bar && host::HeadlessHost::isVisible(*bar));
    EXPECT_EQ(back->currentTitle(), "返回");
    EXPECT_TRUE(back->isDescendantOf(bar)) << "返回 stands alone, outside a bar";
    EXPECT_TRUE(host::HeadlessHost::isVisible(*back));
    const auto barFrame = bar->convertRect(bar->bounds(), nullptr);
    const auto noNetwork = screen_->noNetworkView().convertRect(screen_->noNetworkView().bounds(), nullptr);
    EXPECT_GE(noNetwork.minY(), barFrame.maxY()) << "the no-network view lies under the bar";
    EXPECT_TRUE(testing_support::everyControlTappable());
}

TEST_P(PersonScreenTest, ABadAddressIsRefusedAndARefusedSaveKeepsTheForm) {
    replyForum("POST", "getMemberInfo.action", kPersonProfileReply);
    open();
    screen_->emailField().setText("demo@Shop.cn");
    tapSave();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->title, "");
    EXPECT_EQ(visibleAlert()->message, "请输入正确格式的邮箱");
    ASSERT_TRUE(pressAlertButton(0));
    EXPECT_TRUE(forumRequests("POST", "updateMember.action").empty());
    EXPECT_EQ(postCount("changePic"), 0);

    screen_->emailField().setText("demo@shop.cn");
    enum class Road { refused, outOfReach, noAnswer };
    for (auto road : {Road::refused, Road::outOfReach, Road::noAnswer}) {
        SCOPED_TRACE(road == Road::refused      ? "refused"
                     : road == Road::outOfReach ? "out of reach"
                                                : "no answer");
        if (road == Road::refused)
            replyForumStatus("POST", "updateMember.action", 1023);
        else if (road == Road::outOfReach)
            server().refuseConnections();
        else
            server().dropConnection("POST", forumPath("updateMember.action"));
        tapSave();
        awaitRequests();
        server().acceptConnections();
        EXPECT_NE(hud().kind, ProgressHUD::Kind::spinner);
        // Not words the manager has: the wait's. Out of reach, it was not
        // saved; without an answer, the server may have saved it.
        const auto words = tap_outcome::wordsShown();
        if (road == Road::outOfReach) EXPECT_EQ(words, "未能连接到服务器，未能保存个人资料，请稍后重试");
        if (road == Road::noAnswer)
            EXPECT_EQ(words, "与服务器的连接中断，暂不知道保存个人资料是否成功。服务器答复后将为您核对。");
        host().advance(3);
        while (visibleAlert()) ASSERT_TRUE(pressAlertButton(0));
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(screen_->emailField().text(), "demo@shop.cn");
    }
    EXPECT_EQ(forumRequests("POST", "updateMember.action").size(), 2u)
        << "nothing reached a server out of reach";
}

// The avatar: the library picture, then the square cropper under our own bar.
TEST_P(PersonScreenTest, APickedPictureIsCroppedAndShownAsTheNewAvatar) {
    const char* source = std::getenv("TAMVO_SOURCE_DIR");
    const std::string pictures =
        (std::filesystem::path(source ? source : ".") / "resources" / "sample").string();
    // The library the photo picker shows, beside the fake server.
    base::Settings::shared().setFlags(
        {{base::setting::kShopHost, server().url()}, {"PicturesFolder", pictures}});
    replyForum("POST", "getMemberInfo.action", kPersonProfileReply);
    open();
    ASSERT_TRUE(host().tap(screen_->headButton()));
    host().advance(1);
    auto* library = host().findByText("我的相册");
    ASSERT_TRUE(library);
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenCenter(*library)));
    host().advance(1);
    auto* cropper = account_test::cropFirstPhoto(host());
    ASSERT_TRUE(cropper);
    if (idiom() == kit::Idiom::Phone) EXPECT_TRUE(keepScreenshot("account-cropper-phone.png"));
    ASSERT_TRUE(host().tap(cropper->rightButton()));
    host().advance(1);
    EXPECT_FALSE(screen_->pictureData().empty());
    EXPECT_EQ(screen_->headPicImage().cornerRadius(), 6);
    EXPECT_FALSE(account_test::cropperBar(host()));
    EXPECT_EQ(postCount("changePic"), 0);  // only once the server stored it

    // A refused save keeps the more page's avatar; a stored one reaches it on the tablet.
    // The picture goes up on a transfer of its own: wait for its answer.
    const auto saveAnswered = [&](std::size_t saves) {
        return runUntil([&] {
            host().advance(0.1);
            return forumRequests("POST", "updateMember.action").size() == saves &&
                   hud().kind != ProgressHUD::Kind::spinner;
        });
    };
    replyForumStatus("POST", "updateMember.action", 1023);
    tapSave();
    ASSERT_TRUE(saveAnswered(1));
    host().advance(1);
    while (visibleAlert()) ASSERT_TRUE(pressAlertButton(0));
    EXPECT_EQ(postCount("changePic"), 0);
    replyForum("POST", "updateMember.action", R"({"ResultStatus":200})");
    tapSave();
    ASSERT_TRUE(saveAnswered(2));
    host().advance(1);
    EXPECT_EQ(postCount("changePic"), idiom() == kit::Idiom::Tablet ? 1 : 0);
}

class PersonPaneDelegateProbe : public PersonDelegate {
  public:
    void switchTag() override { ++switches; }
    int switches = 0;
};

// The tablet pane: its keyboard lifts the more page's pane, and cancel shows the member hub again.
TEST_P(PersonScreenTest, TabletPaneAsksToBeLiftedForTheKeyboardAndCancelSwitchesBack) {
    if (idiom() != kit::Idiom::Tablet) GTEST_SKIP() << "a tablet pane";
    replyForum("POST", "getMemberInfo.action", kPersonProfileReply);
    open();
    auto& pane = dynamic_cast<TamvoPersonViewController_iPad&>(*screen_);
    auto probe = std::make_shared<PersonPaneDelegateProbe>();
    pane.setPersonDelegate(probe);
    ASSERT_TRUE(host().tap(screen_->emailField()));
    host().advance(1);
    ASSERT_EQ(postCount("changeFrame"), 1);
    screen_->view()->endEditing(true);
    host().advance(1);
    ASSERT_EQ(postCount("changeFrame"), 2);
    std::vector<bool> lifts;
    for (const auto& note : posted())
        if (note.name == "changeFrame" && note.objectAs<bool>()) lifts.push_back(*note.objectAs<bool>());
    EXPECT_EQ(lifts, (std::vector<bool>{true, false}));
    ASSERT_TRUE(host().tap(pane.cancelButton()));
    host().advance(1);
    EXPECT_EQ(probe->switches, 1);
    EXPECT_FALSE(isOpen());
}

TEST_P(PersonScreenTest, TheRegionPickerClosesOnATouchOutsideIt) {
    replyForum("POST", "getMemberInfo.action", kPersonProfileReply);
    open();
    tapRow(1);
    ASSERT_FALSE(screen_->pickerView().isHidden());
    // A touch in the picker chooses, and the picker stays.
    ASSERT_TRUE(host().tap(screen_->pickerView()));
    host().advance(1);
    EXPECT_FALSE(screen_->pickerView().isHidden());
    // The plain header above the name bar, right of the avatar: no control of its own.
    auto header = screen_->personTable().tableHeaderView();
    ASSERT_TRUE(header);
    const auto outside = host::HeadlessHost::screenPoint(*header, {80, 5});
    ASSERT_FALSE(dynamic_cast<kit::Control*>(kit::EventDispatcher::hitTest(outside)));
    ASSERT_TRUE(host().tapAt(outside));
    host().advance(1);
    EXPECT_TRUE(screen_->pickerView().isHidden());
    EXPECT_FALSE(visibleAlert());
}

TEST_P(PersonScreenTest, LeavingBeforeTheSaveIsAnsweredStopsTheSpinnerAndTheProfileStillFollows) {
    replyForum("POST", "getMemberInfo.action", kPersonProfileReply);
    open();
    server().hold("POST", forumPath("updateMember.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    const auto before = server().requestCount();
    tapSave();
    ASSERT_TRUE(server().waitForRequests(before + 1));
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::spinner);
    navigation()->popViewControllerAnimated(false);
    host().advance(1);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);

    const auto loads = forumRequests("POST", "getMemberInfo.action").size();
    const auto updates = postCount("updataPersonInfo");
    screen_.reset();
    server().release();
    ASSERT_TRUE(runUntil([&] { return postCount("updataPersonInfo") > updates; }));
    EXPECT_EQ(forumRequests("POST", "getMemberInfo.action").size(), loads + 1);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
}

TEST_P(PersonScreenTest, AProfileLeftWhileItWasAwaitedIsToldOnceNoAnswerCame) {
    server().hold("POST", forumPath("getMemberInfo.action"));
    open(false);
    ASSERT_TRUE(server().waitForRequests(1));
    EXPECT_TRUE(tap_outcome::waitsOver(*screen_->view()));
    navigation()->popViewControllerAnimated(false);
    host().advance(1);
    screen_.reset();
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    net::HttpClient::timeOutEveryRequest();
    ASSERT_TRUE(runUntil([] { return !tap_outcome::wordsShown().empty(); }));
}

// The region tree is asked while the screen has none: a tap on 地区 without
// it asks with a wait and says when it does not come; once there it is not
// asked again as the screen shows again.
TEST_P(PersonScreenTest, TheRegionTreeIsAskedWhileMissingAndATapWithoutItWaitsAndSaysSo) {
    // No copy of the tree kept from an earlier opening.
    std::filesystem::remove(base::documentsDir() / TamvoShopCartManager::kRegionFileName);
    replyForum("POST", "getMemberInfo.action", kPersonProfileReply);
    server().dropConnection("GET", shopPath("area!all.action"));
    open();
    ASSERT_TRUE(screen_->regionModel().provinces().empty());
    tapRow(1);
    // A read: nothing was changed, so the words say only that it did not come.
    ASSERT_TRUE(runUntil([] { return !tap_outcome::wordsShown().empty(); }));
    EXPECT_EQ(tap_outcome::wordsShown(), "与服务器的连接中断，请稍后重试");
    EXPECT_TRUE(screen_->pickerView().isHidden());
    host().advance(TamvoTapWait::kMessageDuration + 1);

    server().hold("GET", shopPath("area!all.action"), testing_support::FakeReply::json(kPersonTreeReply));
    const auto before = server().requestCount();
    auto row = screen_->personTable().cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
    ASSERT_TRUE(row && host().tap(*row));
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*screen_->view()));
    ASSERT_TRUE(server().waitForRequests(before + 1));
    server().release();
    ASSERT_TRUE(runUntil([&] { return !screen_->pickerView().isHidden(); }));
    EXPECT_FALSE(screen_->regionModel().provinces().empty());
    EXPECT_FALSE(visibleAlert());

    const auto asked = shopRequests("GET", "area!all.action").size();
    navigation()->pushViewController(std::make_shared<kit::ViewController>(), false);
    host().advance(1);
    navigation()->popViewControllerAnimated(false);
    host().advance(1);
    awaitRequests();
    EXPECT_EQ(shopRequests("GET", "area!all.action").size(), asked);
}

// What nothing reaches: the default delivery address's region, and a second cropper's picture.
TEST_P(PersonScreenTest, UnreachedAddressFillAndWidePictureHalving) {
    replyForum("POST", "getMemberInfo.action", kPersonProfileReply);
    open();
    for (
        const auto& [reply, region] :
        {std::pair{
             R"({"ResultStatus":200,"list":[{"id":"a1","addressinfo":"江苏省南京市"},)"
             R"({"id":"a2","isdefual":true,"addressinfo":"北京市朝阳区"},{"id":"a3","addressinfo":"上海市"}]})",
             "北京市朝阳区"},
         {R"({"ResultStatus":200,"list":[{"id":"a1","addressinfo":"江苏省南京市"},{"id":"a3","addressinfo":"上海市"}]})",
          "上海市"}}) {
        replyShop("GET", "receiver!list.action", reply);
        screen_->loadAddressList();
        awaitRequests();
        EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
        EXPECT_EQ(screen_->addressLable().text(), region);
    }
    auto wide = gfx::Image::named("VYRK_iPhone_morepage_loginbox_mid_bar.png")->scaledTo({2000, 300});
    ASSERT_TRUE(wide);
    screen_->cropImageViewControllerDidFinished(wide);
    auto stored = gfx::Image::fromBytes(screen_->pictureData());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), (gfx::Size{1000, 150}));
}

TAMVO_BOTH_IDIOMS(PersonScreenTest);

}  // namespace

}  // namespace person_screen_test
