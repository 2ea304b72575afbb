// The composers and the member's own lists against the scripted forum
// server, on both devices, driven by taps and typing: a thread and a reply
// are sent once however often their button is tapped, the checks come
// before anything is sent, the lists ask their pages in order and keep
// their rows through refused and lost pages, and rows open their thread.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ForumScreenRegistry.h"
#include "ForumTaps.h"
#include "RecordingThreadView.h"
#include "base/Folders.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "forum/ForumNotifications.h"
#include "forum/ForumScreens.h"
#include "forum/TamvoCollectListVC_iPad.h"
#include "forum/TamvoCollectListVC_iPhone.h"
#include "forum/TamvoNewPostComposer.h"
#include "forum/TamvoPictureStrip.h"
#include "forum/TamvoPostVC_iPad.h"
#include "forum/TamvoPostVC_iPhone.h"
#include "forum/TamvoReplayPostComposer.h"
#include "forum/TamvoReplayPostViewController.h"
#include "forum/TamvoReplayPostViewController_iPad.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/Keyboard.h"
#include "kit/NavigationController.h"
#include "kit/PickerView.h"
#include "kit/ScrollView.h"
#include "kit/TextField.h"
#include "services/TamvoPostItem.h"
#include "support/ScreenTest.h"
#include "support/WheelTaps.h"
#include "sys/ImagePicker.h"
#include "ui/ProgressHUD.h"
#include "ui/TamvoImagePicker.h"
#include "ui/TamvoScreens.h"
#include "ui/UITableViewPull.h"

namespace forum_posting_screen_test {

namespace {

using testing_support::FakeReply;
using testing_support::RecordedRequest;

// Drives the forum's new-thread and reply composers, and the member's post and collection lists,
// through taps and typing against a scripted server, with each test run for the phone and the
// tablet idiom. SetUp clears the class registry, registers the forum screens and a recording
// thread view, and scripts menu.action with this answer: one forum, 31, whose single type 5 holds
// a single sub-type 51. Each test first scripts replies, which it can hold, release, drop or
// refuse, then presents a screen and acts on it. It then checks the recorded requests (multipart
// parts and query values), the posted notifications, alerts and the HUD. memberPage builds the
// list pages the list tests serve.
const char* kMenu = R"({"ResultStatus":200,"forums":[
    {"forumName":"拍照技巧","forumId":31,"oneType":[{"typeNmae":"人像","typeId":5,"twoType":[{"typeNmae":"夜景人像","typeId":51}]}]}]})";

// A page of my posts, my replies or collections: rows "<first>" to "<first + count - 1>".
std::string memberPage(int first, int count, int forumId = 3) {
    // The rows go in a JSON array so a count of zero still gives an empty "list", which is the
    // empty replies page one test serves.
    nlohmann::json list = nlohmann::json::array();
    // Each sectionid is 4,000,000,000 plus n, above the 32-bit signed range. memberPage(901, 3, 7)
    // gives rows 901 to 903, the first with sectionid "4000000901" and forumid 7, and a list tap
    // must turn that into postId 4'000'000'901. The content is wrapped in <p> so the lists can be
    // checked for showing it without markup.
    for (int n = first; n < first + count; ++n)
        list.push_back({{"sectionid", std::to_string(4'000'000'000LL + n)},
                        {"title", "帖" + std::to_string(n)},
                        {"content", "<p>正文" + std::to_string(n) + "</p>"},
                        {"username", "u1"},
                        {"createtime", "2014-03-01 12:00"},
                        {"forumid", forumId},
                        {"sectionname", "手机资讯区"}});
    // The ResultStatus 200 envelope around the list is what a successful page looks like to the
    // screens.
    return nlohmann::json{{"ResultStatus", 200}, {"list", list}}.dump();
}

// Fixture parameterised by idiom; its helpers wrap the headless host so the tests read as a
// person's taps and typing.
class ForumPostingScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        // The base setup runs first so host, server and the notification record exist before
        // anything below uses them.
        ScreenTest::SetUp();
        // Clearing the registry before registering means screen classes a test registers itself,
        // such as the failing-encoder composers, do not carry into the next test.
        kit::ClassRegistry::shared().clear();
        forum_test::registerForumAndNeighbourScreens();
        // With the recording view installed, a tap on a list row opens a view whose postId,
        // forumId, isVote and sectionString the tests read back.
        forum_test::RecordingThreadView::install();
        // The default menu answer; a test that scripts menu.action again, as the sub-board test
        // does, gets the later behaviour.
        replyForum("POST", "menu.action", kMenu);
    }
    // Several tests branch on this, because the phone pushes screens and has a bottom bar while
    // the tablet presents and uses a popover.
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    void waitIdle() {
        // The predicate never holds, so this always spends the full 0.3 seconds running the loop;
        // the settle and the one-second advance then let delayed work such as alerts and
        // animations finish.
        runUntil([] { return false; }, 0.3);
        settle();
        host().advance(1);
    }
    // Finds the visible text and taps it; false lets a test ASSERT that the text was there to tap.
    bool tapText(const std::string& text) { return forum_taps::tapText(host(), text); }
    kit::Button* buttonTitled(const std::string& title) {
        // Only a visible button with exactly this current title matches, so a hidden button with
        // the same title is not tapped; no match gives nullptr.
        return host().find<kit::Button>([&](kit::Button& button) {
            return button.currentTitle() == title && host::HeadlessHost::isVisible(button);
        });
    }
    // A plain screen presents the composer, as the forum home does.
    template <class Composer>
    std::shared_ptr<Composer> present(const std::string& className) {
        // A fresh plain controller is the presenter each time, so presentedViewController can
        // later tell whether the composer closed itself.
        presenter_ = std::make_shared<kit::ViewController>();
        show(presenter_, true);
        // The cast fails, giving nullptr, when the class name builds a screen that is not of the
        // expected composer type, and every caller asserts on that.
        auto screen = std::dynamic_pointer_cast<Composer>(createScreen(className, "发帖"));
        if (!screen) return nullptr;
        // Presented without animation, then settled, so the composer's views are laid out and
        // tappable at once.
        presenter_->presentViewController(screen, false);
        host().settle();
        return screen;
    }
    void pickRow(kit::PickerView& picker, int component, int row) {
        // Turns the picker's wheel as a person would, through the shared testing support, so the
        // picker's own selection callbacks run.
        testing_support::pickRow(host(), picker, component, row);
    }
    // The phone's keyboard bar covers the text below the title, the tablet's picker the text: a
    // person types where nothing lies on top.
    void fillTexts(TamvoNewPostComposer& composer, const std::string& title, const std::string& content) {
        if (phone()) type(composer.contentView(), content);
        type(composer.titleText(), title);
        if (!phone()) type(composer.contentView(), content);
    }
    void type(kit::View& field, const std::string& text) {
        // The tap makes the field the first responder so the typed text goes there. These ASSERTs
        // end only this helper, not the calling test.
        ASSERT_TRUE(host().tap(field));
        ASSERT_TRUE(host().typeText(text));
    }

    // Kept after present returns so a test can check whether the composer is still presented.
    std::shared_ptr<kit::ViewController> presenter_;
};

TEST_P(ForumPostingScreenTest, ANewThreadGoesOnceWithItsBoardAndClosesTheComposer) {
    logIn();
    // Holding saveTopic keeps the first send unanswered, so the second tap below lands while it is
    // still in flight.
    server().hold("POST", forumPath("saveTopic.action"), FakeReply::json(R"({"ResultStatus":200})"));
    auto composer = present<TamvoNewPostComposer>(phone() ? "TamvoNewPostViewController"
                                                          : "TamvoNewPostViewController_iPad");
    ASSERT_TRUE(composer);
    waitIdle();
    ASSERT_TRUE(tapText(TamvoNewPostComposer::kBoardPrompt));
    EXPECT_FALSE(composer->pickerView().isHidden());
    EXPECT_EQ(composer->pickerView().numberOfRowsInComponent(0), 7) << "a member: no 聚焦, no votes";
    // Row 5 shows 使用技巧; only once a board is chosen does the next button appear, which the next
    // line requires.
    pickRow(composer->pickerView(), 0, 5);
    EXPECT_EQ(composer->plateLable().text(), "使用技巧");
    ASSERT_FALSE(composer->nextButton().isHidden());
    ASSERT_TRUE(host().tap(composer->nextButton()));
    // After the next button the picker has three wheels: board, type and sub-type, filled from the
    // menu answer.
    ASSERT_EQ(composer->pickerView().numberOfComponents(), 3);
    pickRow(composer->pickerView(), 0, 0);
    EXPECT_EQ(composer->nextPlateLable().text(), "夜景人像") << "the board's first type and sub-type";

    fillTexts(*composer, "夜景", "<b>三脚架</b>");
    EXPECT_TRUE(composer->pickerView().isHidden()) << "the keyboard hides the picker";
    host().renderScreen(tempDir() / ("newpost-" + idiomName() + ".png"));
    EXPECT_TRUE(composer->textLable().isHidden());
    auto* send = buttonTitled("发表");
    ASSERT_TRUE(send);
    ASSERT_TRUE(host().tap(*send));
    ASSERT_TRUE(server().waitForRequests(server().requestCount()));
    // The predicate is expected to stay false, so this is a half-second window in which a
    // duplicate saveTopic could arrive; the count afterwards is what is checked.
    runUntil([&] { return forumRequests("POST", "saveTopic.action").size() > 1; }, 0.5);
    ASSERT_TRUE(host().tap(*send)) << "a second 发表 while the first is on its way";
    runUntil([&] { return forumRequests("POST", "saveTopic.action").size() > 1; }, 0.5);
    EXPECT_EQ(forumRequests("POST", "saveTopic.action").size(), 1u);
    // Releasing the held reply lets the success path run, which posts reloadData exactly once.
    server().release();
    ASSERT_TRUE(runUntil([&] { return postCount("reloadData") == 1; }));
    waitIdle();

    const auto sent = forumRequests("POST", "saveTopic.action");
    ASSERT_EQ(sent.size(), 1u);
    const auto field = [&](const char* name) {
        const auto* part = sent[0].part(name);
        return part ? part->content : std::string("<none>");
    };
    // forumId 31 and typeId 51 are the menu's forum and its sub-type, the values behind the wheel
    // rows chosen above.
    EXPECT_EQ(field("forumId"), "31");
    EXPECT_EQ(field("typeId"), "51");
    EXPECT_EQ(field("title"), "夜景");
    EXPECT_EQ(field("content"), "<b>三脚架</b>");
    EXPECT_EQ(field("category"), "100");
    EXPECT_EQ(field("pic"), "<none>") << "the marker is not sent";
    const base::UserInfo* info = nullptr;
    // The last reloadData posted is the one whose user info is checked, should more than one have
    // been recorded.
    for (const auto& notification : posted())
        if (notification.name == "reloadData") info = notification.objectAs<base::UserInfo>();
    ASSERT_TRUE(info);
    EXPECT_EQ(std::any_cast<int>(info->at("forumId")), 8);
    EXPECT_EQ(visibleAlert()->message, "发帖成功");
    EXPECT_FALSE(presenter_->presentedViewController()) << "the composer closed";
}

TEST_P(ForumPostingScreenTest, SubBoardsThatCouldNotBeFetchedAreSaidSoAndAskedAgain) {
    logIn();
    // Every menu ask now loses its connection, so the sub-boards can never arrive until the menu
    // is scripted again.
    server().dropConnection("POST", forumPath("menu.action"));
    auto composer = present<TamvoNewPostComposer>(phone() ? "TamvoNewPostViewController"
                                                          : "TamvoNewPostViewController_iPad");
    ASSERT_TRUE(composer);
    waitIdle();
    ASSERT_TRUE(tapText(TamvoNewPostComposer::kBoardPrompt));
    pickRow(composer->pickerView(), 0, 5);
    ASSERT_EQ(composer->plateLable().text(), "使用技巧");
    // Counting before the tap lets the test see whether the tap asked the menu again.
    const auto menuAsksAtStart = forumRequests("POST", "menu.action").size();
    ASSERT_TRUE(host().tap(composer->nextButton()));
    waitIdle();
    ASSERT_TRUE(visibleAlert()) << "选择子板块 says why it has nothing to choose";
    EXPECT_EQ(visibleAlert()->message, TamvoNewPostComposer::kMenuUnreached);
    EXPECT_TRUE(composer->pickerView().isHidden()) << "no empty wheel";
    // Dismissing the alert is followed by another menu ask, which fails too but must show nothing
    // further.
    ASSERT_TRUE(pressAlertButton(0));
    waitIdle();
    EXPECT_GT(forumRequests("POST", "menu.action").size(), menuAsksAtStart) << "asked again at the tap";
    EXPECT_FALSE(visibleAlert()) << "the failed second ask, with no wheel shown, adds no message";
    fillTexts(*composer, "夜景", "三脚架");
    auto* send = buttonTitled("发表");
    ASSERT_TRUE(send);
    // Counted again so the send is seen to ask the menu on its own rather than refuse with a
    // choose-a-board message.
    const auto menuAsks = forumRequests("POST", "menu.action").size();
    ASSERT_TRUE(host().tap(*send));
    waitIdle();
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoNewPostComposer::kMenuUnreached) << "not a request to choose";
    EXPECT_GT(forumRequests("POST", "menu.action").size(), menuAsks) << "asked again";
    // No sub-board could be chosen, so no thread reaches the server.
    EXPECT_TRUE(forumRequests("POST", "saveTopic.action").empty());
    ASSERT_TRUE(pressAlertButton(0));
    waitIdle();
    EXPECT_FALSE(visibleAlert()) << "one message, not one per attempt";

    // With the menu answering again, tapping the board label, which now reads 使用技巧, reopens the
    // picker and next fills the sub-boards.
    replyForum("POST", "menu.action", kMenu);
    ASSERT_TRUE(tapText("使用技巧")) << "the board field brings the picker back from under the keyboard";
    ASSERT_TRUE(host().tap(composer->nextButton()));
    waitIdle();
    EXPECT_EQ(composer->nextPlateLable().text(), "夜景人像") << "the sub-boards came with the answer";
}

TEST_P(ForumPostingScreenTest, WhatABoardPickerShowsChosenIsChosenFromTheStart) {
    logIn();
    auto composer = present<TamvoNewPostComposer>(phone() ? "TamvoNewPostViewController"
                                                          : "TamvoNewPostViewController_iPad");
    ASSERT_TRUE(composer);
    waitIdle();
    auto& picker = composer->pickerView();
    ASSERT_TRUE(tapText(TamvoNewPostComposer::kBoardPrompt));
    // The picker must open with a row already selected, and that row's title must already sit in
    // the board label.
    const int shown = picker.selectedRowInComponent(0);
    ASSERT_GE(shown, 0) << "the picker opens on a highlighted row";
    EXPECT_EQ(composer->plateLable().text(), composer->titleForRow(picker, shown, 0)) << "and it is chosen";

    pickRow(picker, 0, 5);
    ASSERT_TRUE(host().tap(composer->nextButton()));
    // One row in each of the type and sub-type wheels, because the menu answer has one type
    // holding one sub-type.
    ASSERT_EQ(picker.numberOfComponents(), 3);
    EXPECT_EQ(picker.numberOfRowsInComponent(1), 1) << "the shown board's types, before any turn";
    EXPECT_EQ(picker.numberOfRowsInComponent(2), 1) << "and their sub-types";
    EXPECT_EQ(composer->nextPlateLable().text(), "夜景人像") << "the shown rows fill the field";
}

TEST_P(ForumPostingScreenTest, ChecksComeBeforeSendingAndALoggedOutMemberIsAskedToLogIn) {
    // No logIn here, and saveTopic answers 401, so the send below meets both a logged-out member
    // and a refusal.
    replyForumStatus("POST", "saveTopic.action", 401);
    auto composer = present<TamvoNewPostComposer>(phone() ? "TamvoNewPostViewController"
                                                          : "TamvoNewPostViewController_iPad");
    ASSERT_TRUE(composer);
    waitIdle();
    auto* send = buttonTitled("发表");
    ASSERT_TRUE(send);
    // With nothing filled, the board check comes first.
    ASSERT_TRUE(host().tap(*send));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, "请选择板块");
    ASSERT_TRUE(pressAlertButton(0));
    ASSERT_TRUE(tapText(TamvoNewPostComposer::kBoardPrompt));
    pickRow(composer->pickerView(), 0, 0);
    ASSERT_TRUE(host().tap(*send));
    EXPECT_EQ(visibleAlert()->message, "请输入标题") << "title before content";
    ASSERT_TRUE(pressAlertButton(0));
    // A single space in each field passes the checks, since the send after this one reaches the
    // server.
    fillTexts(*composer, " ", " ");
    waitIdle();
    EXPECT_EQ(forumRequests("POST", "saveTopic.action").size(), 0u);
    // Counting the prompts first shows the send adds exactly one pushToLogin.
    const int prompts = postCount("pushToLogin");
    ASSERT_TRUE(host().tap(*send));
    EXPECT_EQ(postCount("pushToLogin"), prompts + 1)
        << "logged out: the login screen, and the thread goes all the same";
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    EXPECT_EQ(visibleAlert()->message, "您还没有登录，请登录");
    EXPECT_EQ(forumRequests("POST", "saveTopic.action").size(), 1u);
    // The second alert button; afterwards the composer must be ready to send again, keep the typed
    // title and stay presented.
    ASSERT_TRUE(pressAlertButton(1));
    waitIdle();
    EXPECT_FALSE(composer->isSending()) << "a refusal lets the member send again";
    EXPECT_EQ(composer->titleText().text(), " ");
    EXPECT_TRUE(presenter_->presentedViewController()) << "the composer stays open";
}

TEST_P(ForumPostingScreenTest, AReplyQuotesItsFloorAndGoesOnce) {
    logIn();
    server().hold("POST", forumPath("replyTopic.action"), FakeReply::json(R"({"ResultStatus":200})"));
    // Built directly rather than through present, because the thread, floor and quoting flag must
    // be set before the screen is shown.
    auto screen = createScreen(
        phone() ? "TamvoReplayPostViewController" : "TamvoReplayPostViewController_iPad", "回复");
    auto* composer = dynamic_cast<TamvoReplayPostComposer*>(screen.get());
    ASSERT_TRUE(composer);
    auto floor = std::make_shared<TamvoPostItem>();
    // The sent content below is "[quote]旧话[/quote]新话": the floor's contentTrue with its inner
    // [/quote] dropped, wrapped in quote tags, then the typed text.
    floor->setPostContent("引用：旧话");
    floor->setContentTrue("旧[/quote]话");
    // An id above 32 bits; it must arrive unchanged as topicId "4000000045".
    composer->setPostId(4'000'000'045LL);
    composer->setPostTitle("四十五层");
    // This forum id is what arrives as the request's typeId.
    composer->setForumId(2);
    composer->setPostItem(floor);
    composer->setIsYinYong(true);
    presenter_ = std::make_shared<kit::ViewController>();
    show(presenter_, true);
    // The phone's composer is pushed onto the navigation stack and the tablet's presented,
    // matching how each later closes itself.
    if (phone())
        navigation()->pushViewController(screen, false);
    else
        presenter_->presentViewController(screen, false);
    host().settle();
    EXPECT_EQ(composer->titleLable().text(), "四十五层");

    auto* send = buttonTitled("确定");
    ASSERT_TRUE(send);
    // Nothing typed yet, so the tap only shows kEmptyMessage and sends nothing.
    ASSERT_TRUE(host().tap(*send));
    EXPECT_EQ(visibleAlert()->message, TamvoReplayPostComposer::kEmptyMessage);
    ASSERT_TRUE(pressAlertButton(0));
    type(composer->mainTextView(), "新话");
    ASSERT_TRUE(host().tap(*send));
    // As in the thread test, a half-second window in which a second replyTopic could arrive.
    runUntil([&] { return forumRequests("POST", "replyTopic.action").size() > 1; }, 0.5);
    ASSERT_TRUE(host().tap(*send));
    runUntil([&] { return forumRequests("POST", "replyTopic.action").size() > 1; }, 0.5);
    EXPECT_EQ(forumRequests("POST", "replyTopic.action").size(), 1u) << "a second 确定 is ignored";
    server().release();
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    EXPECT_EQ(visibleAlert()->message, "回复成功");
    waitIdle();
    const auto sent = forumRequests("POST", "replyTopic.action");
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_TRUE(sent[0].part("content"));
    EXPECT_EQ(sent[0].part("content")->content, "[quote]旧话[/quote]新话");
    ASSERT_TRUE(sent[0].part("topicId"));
    EXPECT_EQ(sent[0].part("topicId")->content, "4000000045");
    EXPECT_EQ(sent[0].part("typeId")->content, "2");
    // The phone's stack is back to one controller; the tablet's presenter holds nothing.
    if (phone())
        EXPECT_EQ(navigation()->viewControllers().size(), 1u) << "the phone's composer pops itself";
    else
        EXPECT_FALSE(presenter_->presentedViewController()) << "the tablet's dismisses itself";
}

TEST_P(ForumPostingScreenTest, OnePictureAtATimeAndADeletedOneIsReplacedByTheNext) {
    logIn();
    // The shop host points at the scripted server and the pictures folder at the sample resources,
    // so the picker's library holds known files.
    base::Settings::shared().setFlags({{base::setting::kShopHost, server().url()},
                                       {"PicturesFolder", (base::resourcesDir() / "sample").string()}});
    replyForum("POST", "replyTopic.action", R"({"ResultStatus":200})");
    auto composer = present<TamvoReplayPostComposer>(phone() ? "TamvoReplayPostViewController"
                                                             : "TamvoReplayPostViewController_iPad");
    ASSERT_TRUE(composer);
    const auto library = sys::ImagePicker::shared().libraryImages();
    // The position of the named file in the library; a missing name gives the library's size, so
    // the thumbnail tag matches nothing and the ASSERT reports the name.
    const auto indexOf = [&](const std::string& name) {
        return int(std::find_if(library.begin(), library.end(),
                                [&](const auto& path) { return path.filename() == name; }) -
                   library.begin());
    };
    // Opens the library by its button's tag, taps the file's thumbnail by its offset from the
    // first thumbnail tag, and waits until the composer holds a picture.
    const auto attach = [&](const std::string& name) {
        auto* button = host().findByTag(TamvoPostComposer::kLibraryTag);
        ASSERT_TRUE(button);
        ASSERT_TRUE(host().tap(*button));
        waitIdle();
        auto* thumbnail = host().findByTag(TamvoImagePicker::kFirstThumbnailTag + indexOf(name));
        ASSERT_TRUE(thumbnail) << name;
        ASSERT_TRUE(host().tap(*thumbnail));
        ASSERT_TRUE(runUntil([&] { return !composer->picArray().empty(); }));
        waitIdle();
    };
    attach("flower.png");
    EXPECT_EQ(composer->pictureStrip().slotCount(), 1);
    // Tag 0 is every view's: the camera button is the one with the camera picture.
    const auto camera = gfx::Image::named(TamvoPostComposer::kCameraPicture);
    auto* button = host().find<kit::Button>([&](kit::Button& candidate) {
        return candidate.tag() == TamvoPostComposer::kCameraTag && candidate.currentImage() == camera &&
               host::HeadlessHost::isVisible(candidate);
    });
    ASSERT_TRUE(button);
    // With one picture attached, the camera button only shows kOnePictureMessage.
    ASSERT_TRUE(host().tap(*button));
    ASSERT_TRUE(visibleAlert());
    EXPECT_EQ(visibleAlert()->message, TamvoPostComposer::kOnePictureMessage);
    ASSERT_TRUE(pressAlertButton(0));
    // Deleting slot 0 must empty both the picture data and the strip, so the next attach starts
    // from nothing.
    auto* remove = composer->pictureStrip().deleteButton(0);
    ASSERT_TRUE(remove);
    ASSERT_TRUE(host().tap(*remove));
    EXPECT_TRUE(composer->picDataArray().empty());
    EXPECT_EQ(composer->pictureStrip().slotCount(), 0);
    attach("coffee.jpg");

    type(composer->mainTextView(), "图");
    ASSERT_TRUE(host().tap(*buttonTitled("确定")));
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    const auto sent = forumRequests("POST", "replyTopic.action");
    ASSERT_EQ(sent.size(), 1u);
    std::vector<const testing_support::RecordedPart*> pictures;
    // Every part named "pic" is collected, so a leftover first picture would show up as a second
    // one.
    for (const auto& part : sent[0].parts)
        if (part.name == "pic") pictures.push_back(&part);
    ASSERT_EQ(pictures.size(), 1u) << "only the picture attached last";
    EXPECT_EQ(pictures[0]->fileName, "image1.jpg");
    // Comparing decoded sizes with coffee.jpg shows the replacement, not the deleted picture, went
    // out.
    auto coffee = gfx::Image::fromFile(library[std::size_t(indexOf("coffee.jpg"))]);
    auto arrived = gfx::Image::fromBytes(pictures[0]->content);
    ASSERT_TRUE(coffee && arrived);
    EXPECT_EQ(arrived->size(), coffee->size());
    ASSERT_TRUE(pressAlertButton(0));
    waitIdle();
    EXPECT_FALSE(presenter_->presentedViewController()) << "the composer closed";
}

// The reply composer of the idiom with an encoder that fails, as it fails on a picture it cannot read.
template <class Composer>
class UnencodingComposer : public Composer {
  protected:
    // Returns an empty string for every picture; the test below expects that to show
    // kUnreadablePictureMessage and leave nothing attached.
    std::string encodePicture(const std::shared_ptr<const gfx::Image>&) const override { return {}; }
};

TEST_P(ForumPostingScreenTest, APictureThatCannotBeEncodedIsSaidAndNothingIsAttached) {
    base::Settings::shared().setFlags({{base::setting::kShopHost, server().url()},
                                       {"PicturesFolder", (base::resourcesDir() / "sample").string()}});
    auto& registry = kit::ClassRegistry::shared();
    // Registered under new names so createScreen can build the subclasses; SetUp's clear drops
    // them again before the next test.
    registry.registerClass<UnencodingComposer<TamvoReplayPostViewController>>("UnencodingPhoneComposer");
    registry.registerClass<UnencodingComposer<TamvoReplayPostViewController_iPad>>(
        "UnencodingTabletComposer");
    auto composer =
        present<TamvoReplayPostComposer>(phone() ? "UnencodingPhoneComposer" : "UnencodingTabletComposer");
    ASSERT_TRUE(composer);
    auto* library = host().findByTag(TamvoPostComposer::kLibraryTag);
    ASSERT_TRUE(library && host().tap(*library));
    waitIdle();
    // The first thumbnail, whichever file it is, since every picture fails to encode here.
    auto* thumbnail = host().findByTag(TamvoImagePicker::kFirstThumbnailTag);
    ASSERT_TRUE(thumbnail && host().tap(*thumbnail));
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    EXPECT_EQ(visibleAlert()->message, TamvoPostComposer::kUnreadablePictureMessage);
    EXPECT_TRUE(composer->picArray().empty());
    EXPECT_EQ(composer->pictureStrip().slotCount(), 0);
    // The tablet's picker popover finishes closing.
    host().advance(1);
}

TEST_P(ForumPostingScreenTest, TheKeyboardCarriesThePhonesBottomBarAndItsButtonPutsItAway) {
    auto composer = present<TamvoReplayPostComposer>(phone() ? "TamvoReplayPostViewController"
                                                             : "TamvoReplayPostViewController_iPad");
    ASSERT_TRUE(composer);
    // The bar is recognised by its height and by being a direct child of the composer's view; the
    // tablet has no such view.
    auto* bar = host().find<kit::View>([&](kit::View& view) {
        return view.frame().size.height == TamvoPostComposer::kBottomBarHeight &&
               view.superview() == composer->view().get();
    });
    EXPECT_EQ(bar != nullptr, phone()) << "only the phone has a bottom bar";
    // The bar's resting position, checked again once the keyboard is put away.
    const double rest = bar ? bar->frame().origin.y : 0;
    ASSERT_TRUE(host().tap(composer->mainTextView()));
    host().advance(1);
    ASSERT_TRUE(kit::Keyboard::shared().isVisible());
    const auto keyboard = kit::Keyboard::shared().frame();
    // Converting to window coordinates, the bar's bottom edge must sit exactly on the keyboard's
    // top edge.
    if (bar) EXPECT_DOUBLE_EQ(bar->convertRect(bar->bounds(), nullptr).maxY(), keyboard.origin.y);
    // The thread's title stays in sight above the reply, not scrolled under the top bar.
    const auto title = composer->titleLable().convertRect(composer->titleLable().bounds(), nullptr);
    // Walks up to the nearest enclosing scroll view; the title's top must not be above that scroll
    // view's top.
    for (auto* v = composer->titleLable().superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<kit::ScrollView*>(v)) {
            EXPECT_GE(title.minY(), scroll->convertRect(scroll->bounds(), nullptr).minY())
                << "the title is hidden";
            break;
        }
    EXPECT_LE(title.maxY(), keyboard.origin.y);
    const auto typing = composer->mainTextView().convertRect(composer->mainTextView().bounds(), nullptr);
    // At least 20 points of the typing area must show above whatever covers the bottom: the bar on
    // the phone, the keyboard on the tablet.
    EXPECT_LT(typing.minY() + 20, bar ? bar->convertRect(bar->bounds(), nullptr).minY() : keyboard.origin.y)
        << "the reply's first line is covered";

    // Both devices have a button that puts the keyboard away, where a tap reaches it.
    const auto picture = gfx::Image::named(TamvoPostComposer::kKeyboardPicture);
    auto* button = host().find<kit::Button>([&](kit::Button& candidate) {
        return candidate.currentImage() == picture && host::HeadlessHost::isVisible(candidate);
    });
    ASSERT_TRUE(button);
    ASSERT_TRUE(host().tap(*button));
    host().advance(1);
    EXPECT_FALSE(kit::Keyboard::shared().isVisible());
    EXPECT_FALSE(composer->mainTextView().isFirstResponder());
    if (bar) EXPECT_DOUBLE_EQ(bar->frame().origin.y, rest);
}

TEST_P(ForumPostingScreenTest, MyPostsAskPageOneFirstThenPageTwoAndKeepTheirTabs) {
    logIn();
    // Page p starts at row p*100+1, with ten rows on page 1 and four on every other page: page 1
    // is 101 to 110, page 2 is 201 to 204.
    server().handle("GET", forumPath("myTopic.action"), [](const RecordedRequest& request) {
        const int page = std::stoi(request.queryValue("pageNo"));
        return FakeReply::json(memberPage(page * 100 + 1, page == 1 ? 10 : 4));
    });
    // Replies come from board 7, which has no vote panel.
    replyForum("GET", "myReplyTopic.action", memberPage(901, 3, 7));
    auto screen = std::dynamic_pointer_cast<TamvoPostVC>(
        createScreen(phone() ? "TamvoPostVC_iPhone" : "TamvoPostVC_iPad", "我的帖子"));
    ASSERT_TRUE(screen);
    show(screen, true);
    waitIdle();
    const auto posts = forumRequests("GET", "myTopic.action");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].queryValue("pageNo"), "1");
    EXPECT_EQ(posts[0].queryValue("pageSize"), "10");
    // The replies list is asked once when the screen appears, before its tab is chosen.
    ASSERT_EQ(forumRequests("GET", "myReplyTopic.action").size(), 1u);
    EXPECT_EQ(forumRequests("GET", "myReplyTopic.action")[0].queryValue("pageNo"), "1");
    EXPECT_TRUE(host().findByText("帖101"));
    EXPECT_TRUE(host().findByText("正文101")) << "the text without its markup";

    // Called as the pull-up view would, to load the next page.
    screen->postSource()->tableViewNeedLoadNextPageData();
    waitIdle();
    // Advancing by the list's done-loading delay lets the loading state end before the next check.
    host().advance(TamvoFrmPostTBSrc::kDoneLoadingDelay);
    ASSERT_EQ(forumRequests("GET", "myTopic.action").size(), 2u);
    EXPECT_EQ(forumRequests("GET", "myTopic.action")[1].queryValue("pageNo"), "2");
    // Ten rows from page 1 plus four from page 2.
    EXPECT_EQ(screen->postSource()->dataArr().size(), 14u) << "page 2 appended";
    screen->postSource()->tableViewNeedLoadNextPageData();
    host().advance(TamvoFrmPostTBSrc::kDoneLoadingDelay);
    waitIdle();
    // Page 2 held fewer than ten rows, so a further pull-up asks nothing.
    EXPECT_EQ(forumRequests("GET", "myTopic.action").size(), 2u) << "a short page was the last";
    EXPECT_FALSE(screen->myPostTB().reloading());

    ASSERT_TRUE(tapText(TamvoPostVC::kRepliesTab));
    waitIdle();
    // The replies tab sets postType 1.
    EXPECT_EQ(screen->postType(), 1);
    EXPECT_TRUE(host().findByText("帖901"));
    EXPECT_EQ(forumRequests("GET", "myReplyTopic.action").size(), 1u) << "a loaded list is not asked again";
    // A reply in a 热门评测 thread: no vote panel.
    ASSERT_TRUE(tapText("帖901"));
    waitIdle();
    if (phone()) {
        auto* thread =
            dynamic_cast<forum_test::RecordingThreadView*>(navigation()->topViewController().get());
        ASSERT_TRUE(thread);
        EXPECT_EQ(thread->postId, 4'000'000'901LL);
        EXPECT_EQ(thread->forumId, 7);
        EXPECT_FALSE(thread->isVote);
        EXPECT_EQ(thread->sectionString, "手机资讯区");
        EXPECT_TRUE(thread->hidesBottomBarWhenPushed());
    } else {
        // On the tablet the row posts OpenPostContent with the row's sectionid as a JSON string
        // instead of pushing a screen.
        ASSERT_EQ(postCount("OpenPostContent"), 1);
        EXPECT_EQ(std::any_cast<nlohmann::json>(posted().back().userInfo.at("sectionid")), "4000000901");
        EXPECT_EQ(navigation()->viewControllers().size(), 1u) << "the forum pane opens it";
    }
}

TEST_P(ForumPostingScreenTest, TheEmptyTextBelongsToTheTabShowingAndOnlyToAnEmptyList) {
    logIn();
    replyForum("GET", "myTopic.action", memberPage(101, 10));
    // An empty replies page beside ten posts.
    replyForum("GET", "myReplyTopic.action", memberPage(901, 0));
    auto screen = std::dynamic_pointer_cast<TamvoPostVC>(
        createScreen(phone() ? "TamvoPostVC_iPhone" : "TamvoPostVC_iPad", "我的帖子"));
    ASSERT_TRUE(screen);
    show(screen, true);
    waitIdle();
    ASSERT_EQ(screen->postSource()->dataArr().size(), 10u);
    ASSERT_TRUE(screen->replySource()->dataArr().empty());
    const auto emptyTextShows = [&] {
        // The empty text counts only while the HUD is showing it; a hidden HUD with stale text
        // does not.
        const auto shown = hud();
        return shown.kind != ProgressHUD::Kind::hidden && shown.text == TamvoFrmPostTBSrc::kEmptyMessage;
    };
    EXPECT_FALSE(emptyTextShows()) << "the replies' empty page over ten posts";

    ASSERT_TRUE(tapText(TamvoPostVC::kRepliesTab));
    // The empty list is asked again; its answer says it.
    EXPECT_TRUE(runUntil(emptyTextShows)) << "the empty tab, chosen, says so";
    waitIdle();
    // Time is advanced a second at a time until the HUD has hidden, so it cannot linger into the
    // posts check.
    ASSERT_TRUE(runUntil([&] {
        host().advance(1);
        return hud().kind == ProgressHUD::Kind::hidden;
    }));
    ASSERT_TRUE(tapText(TamvoPostVC::kPostsTab));
    EXPECT_FALSE(emptyTextShows());
}

TEST_P(ForumPostingScreenTest, AThreadOrAReplySavedElsewhereBringsMyListsUpToDate) {
    logIn();
    replyForum("GET", "myTopic.action", memberPage(101, 10));
    replyForum("GET", "myReplyTopic.action", memberPage(901, 3));
    auto screen = std::dynamic_pointer_cast<TamvoPostVC>(
        createScreen(phone() ? "TamvoPostVC_iPhone" : "TamvoPostVC_iPad", "我的帖子"));
    ASSERT_TRUE(screen);
    show(screen, true);
    waitIdle();
    ASSERT_EQ(forumRequests("GET", "myTopic.action").size(), 1u);
    ASSERT_EQ(forumRequests("GET", "myReplyTopic.action").size(), 1u);

    // As the composers post them once the server saved what they sent.
    base::NotificationCenter::defaultCenter().post("reloadData", base::UserInfo{{"forumId", 8}});
    waitIdle();
    EXPECT_EQ(forumRequests("GET", "myTopic.action").size(), 2u) << "a new thread: my posts from page 1";
    base::NotificationCenter::defaultCenter().post(forum_notifications::kReplyPosted, {},
                                                   {{forum_notifications::kTopicKey, std::int64_t{7}}});
    waitIdle();
    const auto replies = forumRequests("GET", "myReplyTopic.action");
    ASSERT_EQ(replies.size(), 2u) << "a reply: my replies from page 1";
    EXPECT_EQ(replies.back().queryValue("pageNo"), "1");
}

TEST_P(ForumPostingScreenTest, CollectionsKeepTheirRowsThroughRefusedAndLostPagesAndAlwaysEndLoading) {
    logIn();
    // An empty first page shows the empty view in place of the table.
    replyForum("GET", "collList.action", R"({"ResultStatus":200,"list":[]})");
    auto screen = std::dynamic_pointer_cast<TamvoCollectListVC>(
        createScreen(phone() ? "TamvoCollectListVC_iPhone" : "TamvoCollectListVC_iPad", "我的收藏"));
    ASSERT_TRUE(screen);
    show(screen, true);
    waitIdle();
    EXPECT_FALSE(screen->emptyView().isHidden());
    EXPECT_TRUE(screen->collectTB().isHidden());

    replyForum("GET", "collList.action", memberPage(1, 10, 6));
    screen->tableViewNeedLoadNewData();
    waitIdle();
    EXPECT_TRUE(screen->emptyView().isHidden());
    EXPECT_EQ(screen->collectList().size(), 10u);
    // Each row's subtitle is the username and createtime joined by a bar.
    EXPECT_TRUE(host().findByText("u1|2014-03-01 12:00"));

    struct Case {
        const char* what;
        std::function<void()> script;
    };
    // A refused status, a body that is not JSON, and a lost connection, each tried once as a
    // pull-down and once as a pull-up.
    const Case cases[] = {
        // (401 to a member ends the login: the member-list road covers it.)
        {"refused", [&] { replyForumStatus("GET", "collList.action", 999); }},
        {"not JSON", [&] { server().reply("GET", forumPath("collList.action"), FakeReply::text("<html>")); }},
        {"lost", [&] { server().dropConnection("GET", forumPath("collList.action")); }},
    };
    for (const auto& c : cases) {
        // The failure is scripted once per case and holds for both pulls of that case.
        c.script();
        for (bool pullDown : {true, false}) {
            // As the pull views start a load: the table is loading until the list ends it.
            auto& table = screen->collectTB();
            ASSERT_TRUE(pullDown ? table.headerView() : table.footerView());
            // Starting the load through the header or footer view, as a pull would, puts the table
            // into its reloading state.
            table.reloadTableViewDataSource(pullDown ? *table.headerView() : *table.footerView());
            ASSERT_TRUE(table.reloading());
            waitIdle();
            // After the done-loading delay the ten rows must still be there and the table must
            // have stopped reloading, whichever failure came.
            host().advance(TamvoCollectListVC::kDoneLoadingDelay);
            EXPECT_EQ(screen->collectList().size(), 10u) << c.what << (pullDown ? " pull-down" : " pull-up");
            EXPECT_FALSE(screen->collectTB().reloading()) << c.what;
        }
    }
    // The last request is the lost case's pull-up; it still asks page 2, because no failed pull-up
    // moved the page on.
    EXPECT_EQ(forumRequests("GET", "collList.action").back().queryValue("pageNo"), "2")
        << "a failed pull-up asks its page again";

    host().renderScreen(tempDir() / "collect.png");
    // Row 帖1 comes from the ten-row page served with forumid 6.
    ASSERT_TRUE(tapText("帖1"));
    waitIdle();
    if (phone()) {
        auto* thread =
            dynamic_cast<forum_test::RecordingThreadView*>(navigation()->topViewController().get());
        ASSERT_TRUE(thread);
        EXPECT_TRUE(thread->isVote) << "board 6 holds the votes";
        EXPECT_EQ(thread->postId, 4'000'000'001LL);
    } else {
        EXPECT_EQ(postCount("OpenPostContent"), 1);
    }
}

}  // namespace

// Instantiates every test above once per idiom, so phone() and idiomName() differ between the two
// runs.
TAMVO_BOTH_IDIOMS(ForumPostingScreenTest);

}  // namespace forum_posting_screen_test
