// Posting and the member's own lists in the running program against the
// seeded sample server, on both devices: a new thread in a tips sub-board
// with the sample's large picture, a quoting reply with a library picture,
// the administrator's boards, and the demo member's posts, replies and
// collections paged in and opening their threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "CommunityRoadSteps.h"
#include "ForumTaps.h"
#include "base/Json.h"
#include "forum/TamvoCollectListVC_iPad.h"
#include "forum/TamvoCollectListVC_iPhone.h"
#include "forum/TamvoCustomSegmentView.h"
#include "forum/TamvoForumHome.h"
#include "forum/TamvoForum_iPhone.h"
#include "forum/TamvoNewPostComposer.h"
#include "forum/TamvoPictureStrip.h"
#include "forum/TamvoPostContentCell.h"
#include "forum/TamvoPostContentViewController.h"
#include "forum/TamvoPostVC_iPad.h"
#include "forum/TamvoPostVC_iPhone.h"
#include "forum/TamvoReplayPostComposer.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/NavigationController.h"
#include "kit/PickerView.h"
#include "kit/RemoteImageView.h"
#include "kit/TextField.h"
#include "services/TamvoForumItem.h"
#include "services/TamvoForumManager.h"
#include "services/TamvoPostItem.h"
#include "support/PickerPopover.h"
#include "support/ScreenRoadTest.h"
#include "support/ScreenWindow.h"
#include "support/WheelTaps.h"
#include "sys/ImagePicker.h"
#include "ui/EnlargeImageDoubleTap.h"
#include "ui/TamvoImagePicker.h"
#include "ui/UITableViewPull.h"

namespace forum_posting_road_test {

namespace {

using testing_support::Pending;

using forum_roads::findShown;

// Shared helpers for the road tests. phone() separates the pushed, full-screen layout from the
// tablet's popovers and panes that the tests check.
class ForumPostingRoadTest : public forum_roads::CommunityRoadTest {
  protected:
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    // Returns the first visible button with that title, or null. Callers dereference the result,
    // so the button must be on screen when it is asked for.
    kit::Button* buttonTitled(const std::string& title) {
        return host().find<kit::Button>([&](kit::Button& button) {
            return button.currentTitle() == title && host::HeadlessHost::isVisible(button);
        });
    }
    void pickTitle(kit::PickerView& picker, int component, const std::string& title) {
        testing_support::pickTitle(host(), picker, component, title);
    }
    // The tap gives the field focus before typing. Either ASSERT failing returns from this helper
    // only, and the test goes on to fail later.
    void type(kit::View& field, const std::string& text) {
        ASSERT_TRUE(host().tap(field));
        ASSERT_TRUE(host().typeText(text));
    }
    // The library picture of that file name, chosen from the picker the button opened.
    void chooseLibraryPicture(const std::string& fileName) {
        // The thumbnail's tag is kFirstThumbnailTag plus the file's index in libraryImages(), so
        // the picker must lay out its thumbnails in the library's order. With flower.png at index
        // 2, the tag is kFirstThumbnailTag + 2.
        const auto pictures = sys::ImagePicker::shared().libraryImages();
        const auto found = std::find_if(pictures.begin(), pictures.end(),
                                        [&](const auto& path) { return path.filename() == fileName; });
        ASSERT_NE(found, pictures.end());
        // The picker's thumbnails are looked up only after the road has settled.
        settleRoad();
        auto* thumbnail =
            host().findByTag(TamvoImagePicker::kFirstThumbnailTag + int(found - pictures.begin()));
        ASSERT_TRUE(thumbnail);
        ASSERT_TRUE(host().tap(*thumbnail));
        settleRoad();
    }
    // The tablet's picker stands beside the picture icon, its arrow on it.
    void expectPickerPointsAt(const kit::View& icon) {
        settleRoad();
        // On the tablet the picker must live in a popover; a picker without one fails here.
        auto* picker = testing_support::shownPicker(host());
        ASSERT_TRUE(picker && picker->popover());
        EXPECT_TRUE(testing_support::popoverPointsAt(*picker->popover(), icon));
    }
    // The composer the root (or what it presents) shows on top.
    TamvoNewPostComposer* presentedComposer() {
        // Walks the chain of presented controllers from the root and returns the first new-thread
        // composer it meets.
        for (auto shown = root(); shown; shown = shown->presentedViewController())
            if (auto* composer = dynamic_cast<TamvoNewPostComposer*>(shown.get())) return composer;
        return nullptr;
    }
    // The thread view's cell of `row`, scrolled to the middle.
    TamvoPostContentCell* cellOf(TamvoPostContentViewController& thread, int row) {
        auto& table = thread.postTableView();
        // Scrolling and laying out first makes the row's cell exist before it is fetched.
        table.scrollToRowAtIndexPath({0, row}, kit::TableViewScrollPosition::Middle, false);
        table.layoutIfNeeded();
        host().settle();
        return dynamic_cast<TamvoPostContentCell*>(table.cellForRowAtIndexPath({0, row}).get());
    }
    void pullUpOn(TamvoPostContentViewController& thread) {
        // Calls the pull-up loader directly, then moves the host clock past kRefreshDelay so the
        // delayed page request runs.
        thread.tableViewNeedLoadNextPageData();
        host().advance(TamvoPostContentViewController::kRefreshDelay);
        settleRoad();
    }
    std::vector<std::filesystem::path> uploads() const {
        std::vector<std::filesystem::path> files;
        // The sample server stores uploads under the test's temp folder; a missing folder means no
        // uploads yet, not a failure.
        const auto folder = tempDir() / "server-data" / "uploads";
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                files.push_back(entry.path());
        return files;
    }
    TamvoForumManager::Posts floors(std::int64_t topicId, int page) {
        auto pending = Pending<TamvoForumManager::Posts>::make();
        // Asks the manager directly for a page of 20 floors with the thread view's lowercase
        // "topicid". A failed request records a failure and returns an empty list.
        TamvoForumManager::shareManager()->getPostContent(
            {{"pageSize", "20"}, {"pageNo", std::to_string(page)}, {"topicid", std::to_string(topicId)}},
            pending->complete(), pending->failure());
        EXPECT_TRUE(await(pending));
        return pending->value.value_or(TamvoForumManager::Posts{});
    }
};

TEST_P(ForumPostingRoadTest, ANewTipsThreadWithTheLargePictureIsStoredHalvedAndRefreshesTheTips) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    // Three seconds on the host clock let the home's first loads finish before the test checks
    // that the program is idle.
    host().advance(3);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(tapNewThreadButton()) << "the home's new-thread button, where a person taps it";
    settleRoad();
    auto* composer = presentedComposer();
    ASSERT_TRUE(composer) << "the post button opens the composer";
    EXPECT_TRUE(everyControlTappable());
    ASSERT_TRUE(tapText(TamvoNewPostComposer::kBoardPrompt));
    auto& picker = composer->pickerView();
    // A member's board column holds seven rows, as in the model test.
    EXPECT_EQ(picker.numberOfRowsInComponent(0), 7);
    pickTitle(picker, 0, "使用技巧");
    // Next appears only on the tips row and switches the picker to the three sub-board columns.
    ASSERT_TRUE(host().tap(composer->nextButton()));
    pickTitle(picker, 0, "拍照技巧");
    pickTitle(picker, 1, "人像");
    pickTitle(picker, 2, "夜景人像");
    // One second lets the label take the chosen sub-board.
    host().advance(1);
    EXPECT_EQ(composer->nextPlateLable().text(), "夜景人像");
    EXPECT_TRUE(keepScreenshot("forum-newpost-" + idiomName() + ".png"));

    const std::string title = "夜景<三脚架>" + testing_support::idiomName(idiom());
    // Content and title are typed in opposite orders on the two devices.
    if (phone()) type(composer->contentView(), "快门 1/4 秒 & ISO 100");
    type(composer->titleText(), title);
    if (!phone()) type(composer->contentView(), "快门 1/4 秒 & ISO 100");
    auto* library = host().findByTag(TamvoPostComposer::kLibraryTag);
    ASSERT_TRUE(library);
    ASSERT_TRUE(host().tap(*library));
    if (!phone()) expectPickerPointsAt(*library);
    chooseLibraryPicture("landscape-2000x1500.jpg");
    // One picture is held for sending, and the strip shows one slot.
    ASSERT_EQ(composer->picDataArray().size(), 1u);
    EXPECT_EQ(composer->pictureStrip().slotCount(), 1);
    const auto before = uploads().size();
    ASSERT_TRUE(host().tap(*buttonTitled("发表")));
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    EXPECT_EQ(visibleAlert()->message, "发帖成功");
    ASSERT_TRUE(pressAlertButton(0));
    settleRoad();
    EXPECT_FALSE(presentedComposer()) << "the composer closed";

    const auto stored = uploads();
    // Sending stores exactly one new file. The 2000x1500 sample arrives as a 1000x750 .jpg,
    // matching pictureData in the model test.
    ASSERT_EQ(stored.size(), before + 1);
    const auto picture = gfx::Image::fromFile(stored.back());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), (gfx::Size{1000, 750})) << "halved on the way";
    EXPECT_EQ(stored.back().extension(), ".jpg");
    // The tips list asked again and holds the new thread.
    auto& tips = home()->forumArray()[7]->dataArray();
    // forumArray is indexed by board number minus one: 使用技巧 (8) is index 7, and 热贴 (2) is index 1
    // below.
    EXPECT_TRUE(
        std::any_of(tips.begin(), tips.end(), [&](const auto& item) { return item->postTitle() == title; }));

    // My posts list it first, with the "<" as typed.
    openUserCentreEntry(TamvoPostVC::kTitle);
    // The title, with its "<" and ">", is compared as typed, in the list's data and on screen.
    auto posts = findShown<TamvoPostVC>(root());
    ASSERT_TRUE(posts);
    ASSERT_FALSE(posts->postSource()->dataArr().empty());
    EXPECT_EQ(posts->postSource()->dataArr().front().value("title", ""), title);
    EXPECT_TRUE(host().findByText(title));
}

TEST_P(ForumPostingRoadTest, TheAdministratorsComposerOffersEightBoards) {
    logIn("13700137000", "admin789");
    openCommunity();
    ASSERT_TRUE(tapNewThreadButton());
    settleRoad();
    auto* composer = presentedComposer();
    ASSERT_TRUE(composer);
    ASSERT_TRUE(tapText(TamvoNewPostComposer::kBoardPrompt));
    auto& picker = composer->pickerView();
    // The administrator's column has eight rows, 聚焦 first.
    ASSERT_EQ(picker.numberOfRowsInComponent(0), 8);
    EXPECT_EQ(composer->titleForRow(picker, 0, 0), "聚焦");
}

TEST_P(ForumPostingRoadTest, AQuotingReplyWithALibraryPictureComesBackAsAFloor) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    host().advance(3);
    ASSERT_TRUE(tapText("热贴"));
    settleRoad();
    const auto& hot = home()->forumArray()[1]->dataArray();
    // 44 replies plus the opening post make the thread of 45 floors.
    const auto longThread =
        std::find_if(hot.begin(), hot.end(), [](const auto& item) { return item->replyCount() == 44; });
    ASSERT_NE(longThread, hot.end()) << "the thread of 45 floors";
    const auto topicId = (*longThread)->postId();
    const auto title = (*longThread)->postTitle();

    // The thread from its row, then floor 5's quote button.
    auto& list = home()->forumTableView();
    // The tablet's list shows two threads per row and the phone one, so item 9 lies in row 4 on
    // the tablet and row 9 on the phone.
    list.scrollToRowAtIndexPath({0, int(longThread - hot.begin()) / (phone() ? 1 : 2)},
                                kit::TableViewScrollPosition::Middle, false);
    list.layoutIfNeeded();
    host().settle();
    ASSERT_TRUE(tapText(title));
    settleRoad();
    auto thread = findShown<TamvoPostContentViewController>(root());
    ASSERT_TRUE(thread);
    // Read to its end first: paging is over once all 45 floors show.
    for (int page = 0; page < 2; ++page) pullUpOn(*thread);
    // After the opening load and two pull-ups all 45 floors must be in, and hasNextPage() must be
    // false.
    ASSERT_EQ(thread->model().floors().size(), 45u);
    ASSERT_FALSE(thread->model().hasNextPage());
    // Row 4 is floor 5; its floor is kept so its content can be looked for in the reply.
    const auto quoted = thread->model().floors()[4];
    auto* quoteCell = cellOf(*thread, 4);
    ASSERT_TRUE(quoteCell && host().tap(quoteCell->referenceBtn()));
    settleRoad();
    auto composerScreen = findShown<TamvoReplayPostComposer>(root());
    ASSERT_TRUE(composerScreen) << "the quote opens the reply composer";
    auto* composer = composerScreen.get();
    // The phone pushes the reply composer onto the thread's stack; the tablet presents it over the
    // thread.
    if (phone()) {
        ASSERT_TRUE(thread->navigationController());
        EXPECT_EQ(thread->navigationController()->topViewController(), composerScreen) << "pushed";
    } else {
        EXPECT_EQ(thread->presentedViewController(), composerScreen) << "presented";
    }
    // The reply composer shows the thread's title, and its quote label is visible because the
    // reply quotes a floor.
    EXPECT_EQ(composer->titleLable().text(), title);
    EXPECT_TRUE(everyControlTappable());
    EXPECT_FALSE(composer->quoteLable().isHidden());
    type(composer->mainTextView(), "同意楼上 <3");
    auto* library = host().findByTag(TamvoPostComposer::kLibraryTag);
    ASSERT_TRUE(library);
    ASSERT_TRUE(host().tap(*library));
    settleRoad();
    if (!phone()) expectPickerPointsAt(*library);
    // The library's thumbnails are read and drawn on a worker.
    const auto libraryCount = sys::ImagePicker::shared().libraryImages().size();
    // Waits until at least as many visible thumbnail-sized images carry an image as the library
    // holds files.
    EXPECT_TRUE(runUntil([&] {
        host().settle();
        return host()
                   .findAll<kit::ImageView>([](kit::ImageView& tile) {
                       return tile.image() && tile.bounds().size.width == TamvoImagePicker::kThumbnailSide &&
                              host::HeadlessHost::isVisible(tile);
                   })
                   .size() >= libraryCount;
    }));
    if (!phone()) EXPECT_TRUE(keepScreenshot("forum-reply-tablet.png")) << "the library in its popover";
    chooseLibraryPicture("flower.png");
    ASSERT_EQ(composer->picArray().size(), 1u);
    if (phone()) EXPECT_TRUE(keepScreenshot("forum-reply-phone.png"));

    // 确定 sends the reply; the test then waits for the success alert and dismisses it.
    ASSERT_TRUE(host().tap(*buttonTitled("确定")));
    ASSERT_TRUE(runUntil([&] { return visibleAlert().has_value(); }));
    EXPECT_EQ(visibleAlert()->message, "回复成功");
    ASSERT_TRUE(pressAlertButton(0));
    settleRoad();
    // The test drops its own reference to the composer before looking for it again.
    composerScreen.reset();
    EXPECT_FALSE(findShown<TamvoReplayPostComposer>(root())) << "the composer closes";

    // What the server keeps.
    const auto last = floors(topicId, 3);
    // With 20 floors a page, page 3 holds floors 41 to 46, so the new reply is its last. The
    // server returns the 引用： prefix, the quoted floor's contentTrue, the typed "<" unchanged, and
    // a picture address.
    ASSERT_FALSE(last.empty());
    const auto& floor = *last.back();
    EXPECT_EQ(floor.postContent().rfind("引用：", 0), 0u) << floor.postContent();
    EXPECT_NE(floor.postContent().find(quoted->contentTrue()), std::string::npos);
    EXPECT_NE(floor.postContent().find("同意楼上 <3"), std::string::npos) << "a typed < comes back as <";
    EXPECT_FALSE(floor.contentUrl().empty()) << "the picture is served back";

    // Back in the thread: reloaded, it has paged in to the new floor with its picture.
    ASSERT_EQ(thread->model().floors().size(), 46u);
    // The thread reloads itself to 46 floors, so row 45 is the new reply.
    const auto& shownFloor = *thread->model().floors().back();
    EXPECT_EQ(shownFloor.postContent().rfind("引用：", 0), 0u);
    auto* replyCell = cellOf(*thread, 45);
    ASSERT_TRUE(replyCell);
    EXPECT_EQ(replyCell->postContent().text().rfind("引用：", 0), 0u);
    auto& picture = replyCell->contentImage();
    ASSERT_FALSE(picture.isHidden());
    // The picture counts as loaded only once it is set and differs from the placeholder.
    ASSERT_TRUE(runUntil([&] {
        host().settle();
        return picture.image() && picture.image() != picture.placeholder();
    })) << "the server's picture";
    // One second after the tap, an enlarger must sit among the cell's content subviews.
    host().tap(picture);
    host().advance(1);
    EXPECT_TRUE(
        std::any_of(replyCell->contentView()->subviews().begin(), replyCell->contentView()->subviews().end(),
                    [](const auto& view) { return dynamic_cast<EnlargeImageDoubleTap*>(view.get()); }))
        << "a tap opens the enlarger";
}

TEST_P(ForumPostingRoadTest, MyPostsRepliesAndCollectionsPageInAndOpenTheirThreads) {
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    // The pane is taken before the user centre opens. On the tablet, threads opened from the lists
    // are pushed onto its navigation stack.
    TamvoForumHome* pane = home();  // on the tablet the forum pane opens the rows' threads
    openUserCentreEntry(TamvoPostVC::kTitle);
    auto posts = findShown<TamvoPostVC>(root());
    ASSERT_TRUE(posts) << "the user centre opens my posts";
    EXPECT_TRUE(everyControlTappable());
    // The first page of each list holds 10 rows.
    EXPECT_EQ(posts->postSource()->dataArr().size(), 10u);
    EXPECT_EQ(posts->replySource()->dataArr().size(), 10u);
    // Both tabs inside the screen (the tablet's 262-point pane), where a tap reaches them.
    const auto shownArea = posts->view()->convertRect(posts->view()->bounds(), nullptr);
    for (kit::Button* tab : {&posts->myPostBtn(), &posts->myReplyBtn()}) {
        const auto frame = tab->convertRect(tab->bounds(), nullptr);
        EXPECT_TRUE(frame.origin.x >= shownArea.origin.x && frame.maxX() <= shownArea.maxX())
            << tab->currentTitle() << " runs out of its screen";
    }
    EXPECT_TRUE(keepScreenshot("forum-myposts-" + idiomName() + ".png"));
    // Each reload through the footer appends a page of 10 (20, then 30) and must end with the
    // table no longer reloading.
    for (std::size_t expected : {20u, 30u}) {
        auto& table = posts->myPostTB();
        table.reloadTableViewDataSource(*table.footerView());
        settleRoad();
        EXPECT_EQ(posts->postSource()->dataArr().size(), expected);
        EXPECT_FALSE(table.reloading());
    }
    // Tapping 我的回复 sets postType to 1, and the first reply's title must then be on screen.
    ASSERT_TRUE(host().tap(posts->myReplyBtn())) << "我的回复 where a person taps it";
    settleRoad();
    EXPECT_EQ(posts->postType(), 1);
    const auto reply = posts->replySource()->dataArr().front().value("title", "");
    ASSERT_FALSE(reply.empty());
    EXPECT_TRUE(host().findByText(reply));
    // 返回 must close my posts, checked after the test drops its own reference.
    ASSERT_TRUE(tapText("返回"));
    settleRoad();
    posts.reset();
    EXPECT_FALSE(findShown<TamvoPostVC>(root())) << "返回 closed my posts";

    ASSERT_TRUE(tapText("我的收藏")) << "back on the user centre";
    settleRoad();
    auto collect = findShown<TamvoCollectListVC>(root());
    ASSERT_TRUE(collect);
    EXPECT_EQ(collect->collectList().size(), 10u);
    EXPECT_TRUE(collect->emptyView().isHidden());
    EXPECT_TRUE(everyControlTappable());
    EXPECT_TRUE(keepScreenshot("forum-collect-" + idiomName() + ".png"));
    // Collections page in the same way: 20, then 30 rows.
    for (std::size_t expected : {20u, 30u}) {
        auto& table = collect->collectTB();
        table.reloadTableViewDataSource(*table.footerView());
        settleRoad();
        EXPECT_EQ(collect->collectList().size(), expected);
    }
    const auto title = collect->collectList().front().value("title", "");
    ASSERT_TRUE(tapText(title));
    settleRoad();
    // The tapped thread goes on top of a stack that must carry the row's title: the collection
    // list's stack on the phone, the forum pane's on the tablet.
    if (phone()) {
        auto* stack = collect->navigationController();
        ASSERT_TRUE(stack);
        EXPECT_EQ(stack->topViewController()->title(), title) << "the thread over the list";
    } else {
        ASSERT_TRUE(pane);
        auto* stack = pane->navigationController();
        ASSERT_TRUE(stack);
        EXPECT_EQ(stack->topViewController()->title(), title) << "the thread in the right pane";
        EXPECT_TRUE(everyControlTappable());
        EXPECT_TRUE(keepScreenshot("forum-thread-in-pane-tablet.png"));
    }
}

// The tablet's own lists open their rows' threads one after another in the
// forum pane: each tapped row's thread takes the place of the one shown, the
// same row tapped twice opens once, and the thread's 返回 leads back to the
// forum's lists.
TEST_P(ForumPostingRoadTest, EachRowOfMyListsOpensItsThreadInPlaceOfTheOneShown) {
    if (phone()) GTEST_SKIP() << "on the phone a row pushes its thread over the list itself";
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    TamvoForumHome* pane = home();
    ASSERT_TRUE(pane && pane->navigationController());
    auto& stack = *pane->navigationController();
    // Every opening must leave exactly one thread above the depth recorded here.
    const auto depth = stack.viewControllers().size();
    auto shownThread = [&]() -> TamvoPostContentViewController* {
        return dynamic_cast<TamvoPostContentViewController*>(stack.topViewController().get());
    };
    // Taps row `index` of `table` where it shows, `times` times before anything settles.
    auto tapRow = [&](kit::TableView& table, int index, int times = 1) {
        // Each tap is made on the row's cell after it is scrolled to the middle and laid out.
        // Several taps are made before the road settles, so a double tap lands before the first
        // one is handled.
        const auto path = kit::IndexPath::forRow(index, 0);
        table.scrollToRowAtIndexPath(path, kit::TableViewScrollPosition::Middle, false);
        table.layoutIfNeeded();
        host().settle();
        auto cell = table.cellForRowAtIndexPath(path);
        ASSERT_TRUE(cell) << "row " << index;
        for (int tap = 0; tap < times; ++tap) ASSERT_TRUE(host().tap(*cell)) << "row " << index;
        settleRoad();
    };
    auto expectShows = [&](const nlohmann::json& row, const std::string& what) {
        ASSERT_EQ(stack.viewControllers().size(), depth + 1) << what << ": one thread over the forum";
        auto* thread = shownThread();
        ASSERT_TRUE(thread) << what;
        // The shown thread must have the row's sectionid, whether given as text or number, and the
        // row's title. Its floors must already be loaded.
        EXPECT_EQ(thread->postId(), base::json::toInt64(row.value("sectionid", nlohmann::json()))) << what;
        EXPECT_EQ(thread->postTitle(), row.value("title", "")) << what;
        EXPECT_FALSE(thread->model().floors().empty()) << what << ": its floors came in";
    };
    // Rows of other threads than the one `shown`, in the list's order.
    auto rowOfAnotherThread = [](const std::vector<nlohmann::json>& rows, std::int64_t shown) {
        // Returns the first row that names a thread other than the one shown, or -1. Row 0 is the
        // shown thread, so the callers expect an index above 0.
        for (std::size_t index = 0; index < rows.size(); ++index)
            if (base::json::toInt64(rows[index].value("sectionid", nlohmann::json())) != shown)
                return static_cast<int>(index);
        return -1;
    };

    openUserCentreEntry(TamvoPostVC::kTitle);
    auto posts = findShown<TamvoPostVC>(root());
    ASSERT_TRUE(posts);
    const auto& mine = posts->postSource()->dataArr();
    ASSERT_GE(mine.size(), 2u);
    tapRow(posts->myPostTB(), 0);
    ASSERT_NO_FATAL_FAILURE(expectShows(mine[0], "my first post"));
    const int second = rowOfAnotherThread(mine, shownThread()->postId());
    ASSERT_GT(second, 0);
    tapRow(posts->myPostTB(), second);
    ASSERT_NO_FATAL_FAILURE(expectShows(mine[std::size_t(second)], "another of my posts"));
    EXPECT_TRUE(everyControlTappable());
    auto* before = shownThread();
    tapRow(posts->myPostTB(), second, 2);
    ASSERT_NO_FATAL_FAILURE(expectShows(mine[std::size_t(second)], "the same row tapped twice"));
    // The double tap must leave the same controller object on top, not a second copy.
    EXPECT_EQ(shownThread(), before) << "the thread shown stays";

    ASSERT_TRUE(host().tap(posts->myReplyBtn()));
    settleRoad();
    const auto& replies = posts->replySource()->dataArr();
    const int reply = rowOfAnotherThread(replies, shownThread()->postId());
    ASSERT_GE(reply, 0);
    // After the switch to replies, the reply rows are tapped through myPostTB.
    tapRow(posts->myPostTB(), reply);
    ASSERT_NO_FATAL_FAILURE(expectShows(replies[std::size_t(reply)], "one of my replies"));

    // The thread's own 返回 leads back to the forum's lists.
    auto* back = host().find<kit::Button>([&](kit::Button& button) {
        // Only the 返回 inside the shown thread's view counts, not my posts' own 返回.
        return button.currentTitle() == "返回" && host::HeadlessHost::isVisible(button) &&
               button.isDescendantOf(shownThread()->view().get());
    });
    ASSERT_TRUE(back && host().tap(*back));
    settleRoad();
    // The thread's 返回 pops back to the recorded depth, with the forum pane on top again.
    EXPECT_EQ(stack.viewControllers().size(), depth);
    EXPECT_EQ(stack.topViewController().get(), pane) << "the forum's lists again";

    // My collections, after my posts' own 返回.
    ASSERT_TRUE(tapText("返回"));
    // My posts' own 返回 leads back to the user centre, where 我的收藏 is tapped.
    settleRoad();
    ASSERT_TRUE(tapText("我的收藏"));
    settleRoad();
    auto collect = findShown<TamvoCollectListVC>(root());
    ASSERT_TRUE(collect);
    const auto& collected = collect->collectList();
    ASSERT_GE(collected.size(), 2u);
    tapRow(collect->collectTB(), 0);
    ASSERT_NO_FATAL_FAILURE(expectShows(collected[0], "my first collection"));
    const int other = rowOfAnotherThread(collected, shownThread()->postId());
    ASSERT_GT(other, 0);
    tapRow(collect->collectTB(), other);
    ASSERT_NO_FATAL_FAILURE(expectShows(collected[std::size_t(other)], "another collection"));
}

// The tablet's board chooser opens inside the forum pane: my posts, opened in
// the left pane while it is open, has both tabs and its rows where a tap reaches them.
TEST_P(ForumPostingRoadTest, AnOpenBoardChooserLeavesMyPostsInTheLeftPaneClear) {
    // Skipped on the phone, where the chooser and the user centre never show together.
    if (phone()) GTEST_SKIP() << "the phone's chooser and user centre never show together";
    logIn(kDemoUser, kDemoPassword);
    openCommunity();
    TamvoForumHome* pane = home();
    ASSERT_TRUE(pane);
    pane->reloadMainView(2);  // the tips section, whose boards have types to choose
    settleRoad();
    auto* bar = pane->segmentedControl();
    ASSERT_TRUE(bar);
    // Taps the section's boards one by one until one of them opens a chooser.
    for (const auto& board : bar->buttonArray()) {
        if (pane->popView()) break;
        ASSERT_TRUE(host().tap(*board));
        settleRoad();
    }
    ASSERT_TRUE(pane->popView()) << "no board opened its chooser";
    // The chooser's frame, in window coordinates, must stay horizontally inside the forum pane.
    const auto chooser = pane->popView()->convertRect(pane->popView()->bounds(), nullptr);
    const auto forumPane = pane->view()->convertRect(pane->view()->bounds(), nullptr);
    EXPECT_GE(chooser.origin.x, forumPane.origin.x);
    EXPECT_LE(chooser.maxX(), forumPane.maxX());

    openUserCentreEntry(TamvoPostVC::kTitle);
    auto posts = findShown<TamvoPostVC>(root());
    ASSERT_TRUE(posts) << "the user centre opens my posts";
    // The tap that opens my posts must also close the open chooser.
    EXPECT_FALSE(pane->popView()) << "the tap outside the chooser that opened my posts closed it";
    // The tappability check is limited to my posts' view.
    EXPECT_TRUE(testing_support::everyControlTappable(posts->view().get()));
    ASSERT_TRUE(host().tap(posts->myReplyBtn())) << "我的回复 where a person taps it";
    settleRoad();
    EXPECT_EQ(posts->postType(), 1);
}

TEST_P(ForumPostingRoadTest, AMemberWithoutCollectionsSeesTheEmptyView) {
    // The second member has no collections, so the list is empty and the empty view shows.
    logIn(kSecondUser, kSecondPassword);
    openCommunity();
    openUserCentreEntry("我的收藏");
    auto collect = findShown<TamvoCollectListVC>(root());
    ASSERT_TRUE(collect);
    ASSERT_TRUE(collect->collectList().empty());
    EXPECT_FALSE(collect->emptyView().isHidden());
    EXPECT_TRUE(keepScreenshot("forum-collect-empty-" + idiomName() + ".png"));
}

}  // namespace

// Runs every test above once per device idiom; phone() reads the idiom of the run.
TAMVO_BOTH_IDIOMS(ForumPostingRoadTest);

}  // namespace forum_posting_road_test
