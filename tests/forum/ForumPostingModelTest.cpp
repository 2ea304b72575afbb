// What the composers and the member's own lists decide without a window:
// the boards a member or an administrator may post in, the sub-board
// picker, the order of the sending checks, the form fields of a thread and
// a reply, the picture as it is sent, and the pages of the member's lists.

#include <gtest/gtest.h>

#include <string>

#include "base/Folders.h"
#include "forum/ForumMemberList.h"
#include "forum/TamvoNewPostModel.h"
#include "forum/TamvoPostComposer.h"
#include "forum/TamvoReplayPostComposer.h"
#include "gfx/Image.h"
#include "services/TamvoPostItem.h"
#include "support/TestFixture.h"

namespace forum_posting_model_test {

namespace {

// Three boards as the model reads them. Board 31 has two types: 5, whose twoType holds 51, and 6,
// with no twoType. Board "32" gives its id as text and has no oneType. Board 33's oneType is a
// string, not a list. The keys, "typeNmae" among them, are spelled as the model expects.
const nlohmann::json kMenu = nlohmann::json::parse(R"([
    {"forumName":"拍照技巧","forumId":31,"oneType":[{"typeNmae":"人像","typeId":5,"twoType":[{"typeNmae":"夜景人像","typeId":51}]},
                                                 {"typeNmae":"风景","typeId":6}]},
    {"forumName":"系统","forumId":"32"},
    {"forumName":"杂谈","forumId":33,"oneType":"none"}])");

// Renders the model's boards as "name:number " in order, each followed by a space, so every
// expected string below ends in a space.
std::string boards(const TamvoNewPostModel& model) {
    std::string text;
    for (const auto& board : model.boards()) text += board.name + ":" + std::to_string(board.board) + " ";
    return text;
}

// Members get seven boards and administrators eight, with 聚焦:1 in front; board 6 is in neither.
// The shift makes row 4 mean 热门评测 (7) for a member but 活动 (5) for an administrator, and didSelect
// moves forumId() to that board.
TEST(NewPostModelTest, MembersAndAdministratorsGetTheirBoardsAndOnlyTipsOffersSubBoards) {
    TamvoNewPostModel member(false), admin(true);
    EXPECT_EQ(boards(member), "热贴:2 新帖:3 图片:4 活动:5 热门评测:7 使用技巧:8 玩家分享:9 ");
    EXPECT_EQ(boards(admin), "聚焦:1 热贴:2 新帖:3 图片:4 活动:5 热门评测:7 使用技巧:8 玩家分享:9 ");
    EXPECT_EQ(member.didSelect(4, 0).plateName, "热门评测");
    EXPECT_EQ(member.forumId(), 7);
    EXPECT_EQ(admin.didSelect(4, 0).plateName, "活动");
    EXPECT_EQ(admin.forumId(), 5);
    for (auto* model : {&member, &admin}) {
        // The tips board 使用技巧 is always second to last: row 5 of a member's seven, row 6 of an
        // administrator's eight. Only that row may show the next button.
        const int tips = static_cast<int>(model->boards().size()) - 2;
        for (int row = 0; row < static_cast<int>(model->boards().size()); ++row)
            EXPECT_EQ(model->didSelect(row, 0).showsNextButton, row == tips) << row;
        // In board mode the picker has a single column 300 wide.
        EXPECT_EQ(model->numberOfComponents(), 1);
        EXPECT_EQ(model->width(0), 300);
    }
}

// fault() reports only the first check that fails: board, then sub-board (only when sub-board mode
// is on), then title, then content. No fault comes back as nullopt, which value_or turns into ""
// here.
TEST(NewPostModelTest, ChecksComeOneAtATimeInTheFormsOrder) {
    struct Case {
        bool board, subMode, subBoard;
        std::string title, content, fault;
    };
    const Case cases[] = {
        {false, false, false, "", "", "请选择板块"},
        {true, true, false, "t", "c", "请选择子板块"},
        {true, false, false, "", "", "请输入标题"},
        {true, false, false, "t", "", "请输入帖子内容"},
        {true, false, false, " ", " ", ""},  // blanks are text: the server judges them
        {true, true, true, "t", "c", ""},
    };
    for (const auto& c : cases) {
        TamvoNewPostModel model(false);
        model.setMenuArray(kMenu);
        // Row 5 of a member's boards is 使用技巧.
        if (c.board) model.didSelect(5, 0);
        model.setNextPick(c.subMode);
        // Row 0 of the menu is 拍照技巧, and updateArea({0, 0, 0}) completes the choice down to 夜景人像,
        // so the sub-board check passes.
        if (c.subBoard) {
            model.didSelect(0, 0);
            model.updateArea({0, 0, 0});
        }
        EXPECT_EQ(model.fault(c.title, c.content).value_or(""), c.fault) << c.title << "|" << c.content;
    }
}

TEST(NewPostModelTest, TheSubBoardPickerFollowsTheMenuAndTheFormCarriesItsChoices) {
    TamvoNewPostModel model(false);
    model.setMenuArray(kMenu);
    model.didSelect(5, 0);  // 使用技巧
    model.setNextPick(true);
    // Sub-board mode turns the picker into three columns; the third is 100 wide.
    EXPECT_EQ(model.numberOfComponents(), 3);
    EXPECT_EQ(model.width(2), 100);
    EXPECT_EQ(model.numberOfRows(1), 0) << "nothing chosen in the first column yet";

    // Choosing board 31 fills column 1 from its oneType and column 2 from the first type's
    // twoType. resetColumn 1 tells the view to reset column 1.
    auto selection = model.didSelect(0, 0);
    EXPECT_TRUE(selection.showsNextButton);
    EXPECT_EQ(selection.resetColumn, 1);
    EXPECT_EQ(model.title(0, 1), "人像");
    EXPECT_EQ(model.title(0, 2), "夜景人像");
    // updateArea returns the title of the deepest column chosen, here the twoType 夜景人像.
    EXPECT_EQ(model.updateArea({0, 0, 0}), "夜景人像");
    const auto fields = model.formFields("标题", "正文");
    // The form sends the menu's board 31 and the twoType id 51. reloadInfo keeps the picker's
    // board 8 (使用技巧), so the lists refresh the board that was picked and not the server's.
    EXPECT_EQ(fields.value("forumId"), "31") << "the server's board in sub-board mode";
    EXPECT_EQ(fields.value("typeId"), "51");
    EXPECT_EQ(fields.value("category"), "100");
    EXPECT_EQ(fields.value("pic"), "pic");
    const auto info = model.reloadInfo();
    EXPECT_EQ(std::any_cast<int>(info.at("forumId")), 8) << "the lists know the picker's board";
    EXPECT_EQ(std::any_cast<int>(info.at("typeId")), 51);

    // A board without types (one with a "forumId" as text, one with a broken list) keeps the type chosen
    // before.
    for (int row : {1, 2}) {
        // Rows 1 and 2 have no usable type list, so nothing is reset, column 1 stays empty, and
        // tempForumId keeps 51 from the earlier choice.
        selection = model.didSelect(row, 0);
        EXPECT_FALSE(selection.resetColumn);
        EXPECT_EQ(model.numberOfRows(1), 0);
        EXPECT_EQ(model.updateArea({row, 0, 0}), model.title(row, 0));
        EXPECT_EQ(model.tempForumId(), 51);
    }
    // Row 2 was chosen last in the loop, so its id 33 goes out as forumId.
    EXPECT_EQ(model.formFields("t", "c").value("forumId"), "33");

    // Back in board mode another board goes with the type chosen earlier.
    model.setNextPick(false);
    // Leaving sub-board mode, row 0 is 热贴 (2). The form then sends board 2 with the type 51 still
    // held from the sub-board choice.
    model.didSelect(0, 0);
    const auto plain = model.formFields("t", "c");
    EXPECT_EQ(plain.value("forumId"), "2");
    EXPECT_EQ(plain.value("typeId"), "51");
}

TEST(NewPostModelTest, AnEmptyMenuEmptiesTheColumnsAndEndsInTheSubBoardCheck) {
    // With no menu set and sub-board mode on, administrator row 6 (使用技巧) gives a selection that
    // does not update the area, zero rows, and "" for an absent row. The form is then stopped at
    // the sub-board check.
    TamvoNewPostModel model(true);
    model.didSelect(6, 0);
    model.setNextPick(true);
    const auto selection = model.didSelect(0, 0);
    EXPECT_FALSE(selection.updatesArea);
    EXPECT_EQ(model.numberOfRows(0), 0);
    EXPECT_EQ(model.title(3, 0), "");
    EXPECT_EQ(model.fault("t", "c"), "请选择子板块");
}

TEST(ReplyComposerTest, QuotesLoseTheirOwnMarksAndTheFormNamesTheThreadTopicId) {
    // replyContent quotes only a floor whose postContent begins with 引用：. It takes contentTrue,
    // strips its [quote] marks, and wraps the result: "a[quote]old[/quote]bc" becomes
    // "[quote]aoldbc[/quote]" ahead of the typed text.
    TamvoPostItem floor;
    floor.setPostContent("引用：abc");
    floor.setContentTrue("a[quote]old[/quote]bc");
    EXPECT_EQ(TamvoReplayPostComposer::replyContent(&floor, "def"), "[quote]aoldbc[/quote]def");
    EXPECT_EQ(TamvoReplayPostComposer::replyContent(nullptr, "def"), "def");
    TamvoPostItem picture;
    picture.setContentTrue("only a picture");
    EXPECT_EQ(TamvoReplayPostComposer::replyContent(&picture, "def"), "def") << "no text, no quote";

    // 4'000'000'123 is above the 32-bit range and must come out in full as text. The key is
    // "topicId", while the thread view's fetch uses "topicid".
    const auto fields = TamvoReplayPostComposer::replyFields(4'000'000'123LL, 8, "x");
    EXPECT_EQ(fields.value("topicId"), "4000000123");
    EXPECT_FALSE(fields.contains("topicid")) << "the reply's key, not the thread view's";
    EXPECT_EQ(fields.value("typeId"), "8");
    EXPECT_EQ(fields.value("pic"), "pic");
}

class ComposerPictureTest : public testing_support::TamvoTest {};

// 2000x1500 is halved to 1000x750 and 1280x960 is kept, while 1282x100 is halved to 641x50, so
// only widths above 1280 are halved. Every output is JPEG, checked within one pixel, and a null
// image gives an empty string.
TEST_F(ComposerPictureTest, WidePicturesAreHalvedAndEveryPictureGoesAsJpeg) {
    struct Case {
        double width, height, sentWidth, sentHeight;
    };
    const auto sample = gfx::Image::fromFile(base::resourcesDir() / "sample" / "landscape-2000x1500.jpg");
    ASSERT_TRUE(sample);
    for (const auto& c :
         {Case{2000, 1500, 1000, 750}, Case{1280, 960, 1280, 960}, Case{1282, 100, 641, 50}}) {
        // The 2000 case sends the file as loaded; the other cases scale that sample to their size
        // first.
        auto picture = c.width == 2000 ? sample : sample->scaledTo({c.width, c.height});
        const auto data = TamvoPostComposer::pictureData(picture);
        ASSERT_GE(data.size(), 3u);
        EXPECT_EQ(data.substr(0, 3), "\xFF\xD8\xFF") << "JPEG";
        auto sent = gfx::Image::fromBytes(data);
        ASSERT_TRUE(sent);
        EXPECT_NEAR(sent->size().width, c.sentWidth, 1) << c.width;
        EXPECT_NEAR(sent->size().height, c.sentHeight, 1) << c.width;
    }
    EXPECT_EQ(TamvoPostComposer::pictureData(nullptr), "");
}

// A successful response whose list holds `count` rows with sectionid and title numbered from
// `first`.
nlohmann::json page(int first, int count) {
    nlohmann::json list = nlohmann::json::array();
    for (int n = first; n < first + count; ++n)
        list.push_back({{"sectionid", n}, {"title", std::to_string(n)}});
    return {{"ResultStatus", 200}, {"list", list}};
}

TEST(ForumMemberListTest, PagesComeInOrderAndRefusedLostOrLateOnesChangeNothing) {
    using Result = ForumMemberList::Result;
    ForumMemberList list;
    // next() returns nothing until a first page has been taken.
    EXPECT_FALSE(list.next()) << "nothing to follow before the first page";
    auto first = list.first();
    // The first request asks for page 1 with 10 rows per page.
    EXPECT_EQ(list.params(first).value("pageNo"), "1");
    EXPECT_EQ(list.params(first).value("pageSize"), "10");
    const auto full = page(1, 10);
    EXPECT_EQ(list.take(first, &full), Result::replaced);

    auto second = list.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(list.params(*second).value("pageNo"), "2");
    const nlohmann::json refused{{"ResultStatus", 401}, {"list", page(11, 10)["list"]}};
    // A non-200 status is refused even though a list is present. The rows stay at 10, and next()
    // asks for page 2 again.
    EXPECT_EQ(list.take(*second, &refused), Result::refused);
    EXPECT_EQ(list.rows().size(), 10u);
    second = list.next();
    ASSERT_TRUE(second);
    EXPECT_EQ(list.params(*second).value("pageNo"), "2") << "a refused page is asked again";
    EXPECT_EQ(list.take(*second, nullptr), Result::refused) << "a body that is not JSON";
    second = list.next();
    ASSERT_TRUE(second);
    // lose() on the request still awaited returns true and leaves the rows untouched.
    EXPECT_TRUE(list.lose(*second));
    EXPECT_EQ(list.rows().size(), 10u);

    second = list.next();
    // A new first() while page 2 is out makes that request stale: its late rows are dropped and
    // lose() on it returns false.
    auto reload = list.first();  // a pull-down while page 2 is on its way
    const auto late = page(11, 10);
    EXPECT_EQ(list.take(*second, &late), Result::stale);
    EXPECT_FALSE(list.lose(*second));
    const auto shorter = page(1, 10);
    EXPECT_EQ(list.take(reload, &shorter), Result::replaced);
    second = list.next();
    const auto last = page(11, 9);
    // Nine rows, fewer than the page size of 10, are appended (10 + 9 = 19) and end the paging.
    EXPECT_EQ(list.take(*second, &last), Result::appended);
    EXPECT_EQ(list.rows().size(), 19u);
    EXPECT_FALSE(list.next()) << "a page of nine rows is the last";

    auto again = list.first();
    const nlohmann::json noList{{"ResultStatus", 200}};
    // A success without "list" replaces the rows with none.
    EXPECT_EQ(list.take(again, &noList), Result::replaced);
    EXPECT_TRUE(list.rows().empty()) << "no list counts as an empty page";
}

TEST(ForumMemberListTest, RowsNameTheirThreadWithLongIdsAndVotesOnlyInBoardSix) {
    // sectionid and forumid are read from text or numbers, the id into 64 bits. isVote holds only
    // for board 6.
    const auto text = forumThreadOfRow(
        {{"sectionid", "4000000123"}, {"title", "标题"}, {"forumid", "6"}, {"sectionname", "手机资讯区"}});
    EXPECT_EQ(text.postId, 4'000'000'123LL);
    EXPECT_EQ(text.forumId, 6);
    EXPECT_TRUE(text.isVote);
    EXPECT_EQ(text.sectionName, "手机资讯区");
    const auto reviews = forumThreadOfRow({{"sectionid", 4'000'000'124LL}, {"forumid", 7}});
    EXPECT_EQ(reviews.postId, 4'000'000'124LL);
    EXPECT_FALSE(reviews.isVote) << "热门评测 has no vote panel";
    // Values of the wrong JSON type yield postId 0 and no vote instead of an error.
    const auto odd = forumThreadOfRow({{"sectionid", nullptr}, {"forumid", {1, 2}}, {"title", 5}});
    EXPECT_EQ(odd.postId, 0);
    EXPECT_FALSE(odd.isVote);
    // forumRowUserInfo keeps the row's values as raw JSON, so the text id stays text. A row that
    // is not an object gives an empty map.
    const auto info = forumRowUserInfo({{"sectionid", "4000000123"}, {"forumid", 6}});
    EXPECT_EQ(std::any_cast<nlohmann::json>(info.at("sectionid")), "4000000123");
    EXPECT_TRUE(forumRowUserInfo(nlohmann::json::array()).empty());
}

}  // namespace

}  // namespace forum_posting_model_test
