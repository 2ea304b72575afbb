/*
 * Drives the profile screen against the seeded sample server, as the demo or second member. The
 * fixture opens the screen in one of two ways: by the idiom's class name, or as a member does, 更多
 * then 我的话机 then 个人资料管理. It also picks an avatar through the album and cropper, and taps the
 * idiom's save. The tests cover these roads: an empty nickname refused, changed fields kept after
 * reopening, and the region wheel writing nothing unless moved. Two more cover late server
 * answers, where a retry or a look-up finds the save made without sending it again.
 */
#include <gtest/gtest.h>

#include "AccountSteps.h"
#include "account/TamvoPersonForm.h"
#include "account/TamvoPersonViewController_iPad.h"
#include "account/TamvoPersonViewController_iPhone.h"
#include "kit/AlertView.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/PickerView.h"
#include "kit/RemoteImageView.h"
#include "kit/TabBar.h"
#include "kit/Utf16.h"
#include "member/TamvoMoreViewController.h"
#include "net/HttpClient.h"
#include "server/SampleServer.h"
#include "server/core/Database.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoUnsettledSends.h"
#include "support/PickerPopover.h"
#include "support/ScreenRoadTest.h"
#include "support/TapOutcome.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoImageCropper.h"
#include "ui/TamvoImagePicker.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoRegionPickerModel.h"

namespace person_road_test {

namespace {

class PersonRoadTest : public testing_support::ScreenRoadTest {
  protected:
    // Opens the idiom's class by name, then waits and advances the clock so the profile load has
    // its chance to fill the form.
    std::shared_ptr<TamvoPersonViewController> openProfile() {
        auto screen = std::dynamic_pointer_cast<TamvoPersonViewController>(
            open(idiom() == kit::Idiom::Phone ? "TamvoPersonViewController_iPhone"
                                              : "TamvoPersonViewController_iPad"));
        EXPECT_TRUE(idle());
        host().advance(1);
        return screen;
    }
    // Unlike tapShown, this taps the first view found by text itself and gives up at once if that
    // tap fails.
    bool tapText(std::string_view text) {
        auto* view = host().findByText(text);
        if (!view || !host().tap(*view)) return false;
        host().advance(1);
        return true;
    }
    // A showing view with this text, the first found.
    kit::View* shownText(std::string_view text) {
        return host().find<kit::View>([&](kit::View& view) {
            return view.displayedText() == text && host::HeadlessHost::isVisible(view);
        });
    }
    // The walk up stops at the first view that takes the tap and fails when none does. The comma
    // then advances the clock once between two waits, so work the tap started and anything due
    // after the advance both settle.
    bool tapShown(std::string_view text) {
        auto* view = shownText(text);
        // A label taps through to the button or row that holds it.
        while (view && !host().tap(*view)) view = view->superview();
        return view && idle() && (host().advance(1), idle());
    }
    // As a member goes there: 更多, 我的话机, 个人资料管理.
    kit::TextField* openProfileFromTheTab() {
        if (!idle()) return nullptr;
        host().advance(1);
        auto* bar = host().find<kit::TabBar>([](kit::TabBar& b) { return host::HeadlessHost::isVisible(b); });
        if (!bar) return nullptr;
        for (const auto& item : bar->items())
            if (item->title() == "更多" && !host().tap(*bar->buttonForItem(item.get()))) return nullptr;
        if (!idle() || !tapShown("我的话机")) return nullptr;
        EXPECT_TRUE(everyControlTappable());
        if (!tapShown("个人资料管理")) return nullptr;
        EXPECT_TRUE(everyControlTappable());
        return host().find<kit::TextField>([](kit::TextField& field) {
            return field.tag() == person_form::kNickNameTag && host::HeadlessHost::isVisible(field);
        });
    }
    // The avatar: 我的相册, the first picture, cropped as it comes.
    void chooseAvatarFromTheAlbum(TamvoPersonViewController& screen) {
        ASSERT_TRUE(host().tap(screen.headButton()));
        host().advance(1);
        ASSERT_TRUE(tapText("我的相册"));
        ASSERT_TRUE(idle());
        if (idiom() == kit::Idiom::Tablet) {
            auto* picker = testing_support::shownPicker(host());
            ASSERT_TRUE(picker && picker->popover());
            EXPECT_TRUE(testing_support::popoverPointsAt(*picker->popover(), screen.headButton()))
                << "the avatar";
        }
        auto* thumbnail = host().findByTag(TamvoImagePicker::kFirstThumbnailTag);
        ASSERT_TRUE(thumbnail);
        ASSERT_TRUE(host().tap(*thumbnail));
        auto cropperBar = [&] { return account_test::cropperBar(host()); };
        ASSERT_TRUE(runUntil([&] {
            host().advance(0.1);
            return cropperBar() != nullptr;
        }));
        host().advance(1);
        ASSERT_TRUE(host().tap(cropperBar()->rightButton()));
        host().advance(1);
    }
    // The phone's 保存, the tablet's 修改.
    bool tapSave(TamvoPersonViewController& screen) {
        if (auto* phone = dynamic_cast<TamvoPersonViewController_iPhone*>(&screen))
            return host().tap(phone->topBar()->rightButton());
        return host().tap(dynamic_cast<TamvoPersonViewController_iPad&>(screen).modifyButton());
    }
};

// An empty nickname must give kEmptyNameMessage with no spinner. A typed one then saves, and the
// login manager holds the new nickname.
TEST_P(PersonRoadTest, AnEmptyNickNameIsRefusedNotReportedAsSaved) {
    logIn(kDemoUser, kDemoPassword);
    auto* nickName = openProfileFromTheTab();
    ASSERT_TRUE(nickName);
    ASSERT_TRUE(runUntil([&] { return nickName->text() == "演示会员"; }));
    ASSERT_TRUE(host().tap(*nickName));
    // The count is the text's UTF-16 length, four for 演示会员, enough to empty the field.
    ASSERT_TRUE(host().deleteBackward(int(kit::utf16Length(nickName->text()))));
    EXPECT_EQ(nickName->text(), "");
    ASSERT_TRUE(tapShown(idiom() == kit::Idiom::Phone ? "保存" : "修改"));
    ASSERT_TRUE(visibleAlert());
    ASSERT_EQ(visibleAlert()->message, person_form::kEmptyNameMessage);
    EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
    ASSERT_TRUE(pressAlertButton(0));

    // A name typed again saves.
    ASSERT_TRUE(host().tap(*nickName));
    ASSERT_TRUE(host().typeText("新昵称"));
    ASSERT_TRUE(tapShown(idiom() == kit::Idiom::Phone ? "保存" : "修改"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "保存成功");
    ASSERT_TRUE(pressAlertButton(0));
    ASSERT_TRUE(idle());
    EXPECT_EQ(TamvoLoginManager::shareManager()->userNickName(), "新昵称");
}

TEST_P(PersonRoadTest, ChangeSignatureRegionAndAvatarThenReloadShowsThem) {
    logIn(kDemoUser, kDemoPassword);
    auto screen = openProfile();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->isProfileLoaded());
    EXPECT_EQ(screen->idTextField().text(), "演示会员");

    screen->signField().setText("");
    ASSERT_TRUE(host().tap(screen->signField()));
    ASSERT_TRUE(host().typeText("新的签名"));
    // Row 1 of section 0 is the region row; tapping it shows pickerView.
    auto cell = screen->personTable().cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(host().tap(*cell));
    host().advance(1);
    auto& picker = screen->pickerView();
    ASSERT_FALSE(picker.isHidden());
    // A person's tap on the province below the middle.
    auto centre = host::HeadlessHost::screenCenter(picker);
    centre.x -= picker.rowSizeForComponent(0).width;
    centre.y += kit::PickerView::defaultRowHeight;
    ASSERT_TRUE(host().tapAt(centre));
    host().advance(1);
    const std::string region = screen->addressLable().text();
    // The tap must have moved the wheel: the label no longer shows 北京市朝阳区 and is not empty.
    EXPECT_NE(region, "北京市朝阳区");
    EXPECT_FALSE(region.empty());

    chooseAvatarFromTheAlbum(*screen);
    EXPECT_FALSE(screen->pictureData().empty());

    ASSERT_TRUE(tapSave(*screen));
    ASSERT_TRUE(idle());
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "保存成功");
    ASSERT_TRUE(pressAlertButton(0));
    ASSERT_TRUE(idle());
    host().advance(1);
    // The changePic notice is only checked on the tablet.
    if (idiom() == kit::Idiom::Tablet) EXPECT_EQ(postCount("changePic"), 1);
    EXPECT_EQ(TamvoLoginManager::shareManager()->signString(), "新的签名");

    auto again = openProfile();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->signField().text(), "新的签名");
    EXPECT_EQ(again->addressLable().text(), region);
    EXPECT_FALSE(again->headPicImage().imageURL().empty());
    // Waiting lets the avatar download replace the placeholder before the comparison.
    ASSERT_TRUE(idle());
    EXPECT_NE(again->headPicImage().image(), again->headPicImage().placeholder());
}

// The region wheel opens on the region she has and writes nothing until she
// moves it: opened and closed by a tap outside, then 保存 for another
// change, her region stays on the form and on the server.
TEST_P(PersonRoadTest, TheRegionWheelOpensOnHerRegionAndKeepsItWithoutAPick) {
    // The second member is used here; her stored region is 上海市浦东新区.
    logIn(kSecondUser, kSecondPassword);
    ASSERT_TRUE(openProfileFromTheTab());
    auto screen = testing_support::findController<TamvoPersonViewController>(root());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(runUntil([&] { return screen->addressLable().text() == "上海市浦东新区"; }));
    auto cell = screen->personTable().cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0));
    ASSERT_TRUE(cell && host().tap(*cell));
    ASSERT_TRUE(idle());
    host().advance(1);
    auto& picker = screen->pickerView();
    ASSERT_TRUE(host::HeadlessHost::isVisible(picker));
    EXPECT_EQ(screen->addressLable().text(), "上海市浦东新区") << "opening chose nothing";
    std::string shown;
    // Joins the titles of the selected rows in the wheel's three columns; value_or adds nothing
    // for a row without a title.
    for (int column = 0; column < 3; ++column)
        shown += screen->regionModel()
                     .titleForRow(picker, picker.selectedRowInComponent(column), column)
                     .value_or("");
    EXPECT_EQ(shown, "上海市上海市浦东新区") << "the wheel stands on her region";

    // A tap on the header beside the avatar, outside the wheel.
    auto header = screen->personTable().tableHeaderView();
    ASSERT_TRUE(header);
    // The point (80, 5) is in the header's own coordinates.
    ASSERT_TRUE(host().tapAt(host::HeadlessHost::screenPoint(*header, {80, 5})));
    host().advance(1);
    EXPECT_TRUE(picker.isHidden());
    EXPECT_EQ(screen->addressLable().text(), "上海市浦东新区");

    ASSERT_TRUE(host().tap(screen->signField()));
    ASSERT_TRUE(host().typeText("!"));
    screen->signField().resignFirstResponder();
    ASSERT_TRUE(tapShown(idiom() == kit::Idiom::Phone ? "保存" : "修改"));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "保存成功");
    ASSERT_TRUE(pressAlertButton(0));
    ASSERT_TRUE(idle());
    const auto stored = sampleServer().database().queryOne("SELECT address, sign FROM members WHERE id = ?",
                                                           {memberIdOf(kSecondUser)});
    ASSERT_TRUE(stored);
    // The stored signature is her seeded one with the typed ! added, since the field was not
    // cleared first.
    EXPECT_EQ(stored->text("sign"), "今天也要开心!");
    EXPECT_EQ(stored->text("address"), "上海市浦东新区");
}

// 保存 with the server late (it stores the profile after the program gave
// up): the spinner over the form, one update however often tapped, the
// outcome said to be unknown (never "not saved"); 保存 again finds it saved
// and goes on as after an answer (the phone's form closes), sending nothing
// more.
TEST_P(PersonRoadTest, ASaveTheServerMadeLateIsFoundByTheRetry) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(openProfileFromTheTab());
    auto* sign = host().find<kit::TextField>([](kit::TextField& field) {
        return field.tag() == person_form::kSignTag && host::HeadlessHost::isVisible(field);
    });
    ASSERT_TRUE(sign && host().tap(*sign));
    // Emptied after the tap so the typed text is the whole signature.
    sign->setText("");
    ASSERT_TRUE(host().typeText("今天很好"));
    sign->resignFirstResponder();
    ASSERT_TRUE(idle());
    host().advance(1);
    // A weak pointer lets the test see the form close without keeping it alive.
    std::weak_ptr<kit::View> form = sign->superview()->shared_from_this();
    const char* save = idiom() == kit::Idiom::Phone ? "保存" : "修改";
    answerLate();
    ASSERT_TRUE(tapText(save));
    ASSERT_TRUE(tapText(save));
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }));
    host().settle();
    // One held request after two taps shows the second tap sent nothing.
    EXPECT_EQ(sampleServer().heldRequests(), 1u) << "only one update went out";
    // Makes the held update give up in the program while the server still holds it, so the outcome
    // is unknown.
    net::HttpClient::timeOutEveryRequest();
    // The update is an upload: its end comes back from another thread.
    ASSERT_TRUE(runUntil([&] {
        host().settle();
        return !tap_outcome::wordsShown().empty();
    }));
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    pressAlertButton(0);
    // The server now carries out what it held, so the profile is stored late.
    carryOutLateRequests();

    std::vector<std::string> updates;
    // Records each updateMember.action path the retry sends; the test expects none.
    sampleServer().setRequestObserver([&](const server::RequestRecord& record) {
        if (record.path.ends_with("updateMember.action")) updates.push_back(record.path);
    });
    ASSERT_TRUE(tapShown(save));
    const auto found = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(found)) << found;
    // Clearing the observer stops later requests from calling a lambda that holds a reference to
    // the local vector.
    sampleServer().setRequestObserver({});
    EXPECT_TRUE(updates.empty()) << "sent again although the server had it";
    if (idiom() == kit::Idiom::Phone)
        EXPECT_TRUE(form.expired() || !form.lock()->window()) << "the form went on";
}

// A new avatar saved from 更多 with the server stopped: it stores it when
// it resumes. Once the program looks, she reads that it was saved (in front
// of the promise she may still be reading), and the member hub (the
// tablet's left pane, the phone's 更多 header) shows the new avatar.
TEST_P(PersonRoadTest, AnAvatarSavedLateIsFoundAndTheMemberHubShowsIt) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(openProfileFromTheTab());
    auto more = testing_support::findController<TamvoMoreViewController>(root());
    ASSERT_TRUE(more);
    const auto before = TamvoLoginManager::shareManager()->imagePath();
    // The member hub starts on the current avatar, so a later change is seen as new.
    ASSERT_EQ(more->userPic().imageURL(), before);
    auto screen = testing_support::findController<TamvoPersonViewController>(root());
    ASSERT_TRUE(screen);
    chooseAvatarFromTheAlbum(*screen);
    ASSERT_FALSE(screen->pictureData().empty());
    answerLate();
    ASSERT_TRUE(tapSave(*screen));
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }));
    net::HttpClient::timeOutEveryRequest();
    // The update is an upload: its end comes back from another thread.
    ASSERT_TRUE(runUntil([&] {
        host().settle();
        return bool(kit::AlertView::visibleAlert());
    }));
    EXPECT_FALSE(tap_outcome::saysNotDone(tap_outcome::wordsShown()));
    carryOutLateRequests();

    // Moves past the first look-up time, with half a step to spare, so the look-up runs.
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(idle());
    host().settle();
    EXPECT_EQ(tap_outcome::wordsShown(), "已为您核对：保存个人资料已成功");
    ASSERT_TRUE(pressAlertButton(0));
    ASSERT_TRUE(idle());
    host().advance(1);
    const auto now = TamvoLoginManager::shareManager()->imagePath();
    // A changed image path shows the profile was read anew after the look-up.
    EXPECT_NE(now, before) << "the profile was read anew";
    EXPECT_EQ(more->userPic().imageURL(), now) << "the member hub shows the new avatar";
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TAMVO_BOTH_IDIOMS(PersonRoadTest);

}  // namespace

}  // namespace person_road_test
