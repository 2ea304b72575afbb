// The models of the social screens, without a window: friend sections and
// flags, the nick-name search, group choices and ids; the user centre's
// badge rule, account texts and numbered count answers; message rows and
// the shop messages' titles and pictures.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/TamvoMessageItem.h"
#include "social/FriendListModel.h"
#include "social/MessageListModels.h"
#include "social/UserCentreModel.h"
#include "support/TestFixture.h"

namespace social_models_test {

namespace {

using Json = nlohmann::json;

const Json kTwoGroups = Json::parse(R"({"ResultStatus":200,"list":[
  {"groupid":7,"groupname":"我的好友","friendList":[
     {"frienduserid":2,"nickName":"第二会员","signed":"你好"},
     {"frienduserid":"3","nickName":"Café Léa"}]},
  {"groupid":"8","groupname":"同事","friendList":[{"frienduserid":2,"nickName":"第二会员"}]},
  {"groupname":"网友"}]})");

// With no reply the model has one section, the requests at index 0; after a friend reply the
// groups take sections 0 to 2 and the requests move to section 3, one past the last group.
TEST(FriendListModelTest, SectionsAreTheGroupsThenTheRequestsAndAllStartClosed) {
    FriendListModel model;
    EXPECT_EQ(model.numberOfSections(), 1);
    EXPECT_TRUE(model.isRequestSection(0));
    EXPECT_EQ(model.sectionTitle(0), "待验证好友");
    // Section 0 is still the request section here, so this opens it before any list has answered.
    model.toggle(0);  // a section without a flag opens on a tap
    EXPECT_TRUE(model.isOpen(0));

    EXPECT_TRUE(model.takeFriendReply(&kTwoGroups));
    ASSERT_EQ(model.numberOfSections(), 4);
    EXPECT_EQ(model.sectionTitle(1), "同事");
    // The friend reply closes every section, including the request section opened above, so all
    // four report no rows until tapped.
    for (int section = 0; section < 4; ++section) EXPECT_EQ(model.numberOfRows(section), 0) << section;
    model.toggle(0);
    model.toggle(2);
    // Rows follow the order of the group's friendList, so row 1 of 我的好友 is friend 3.
    EXPECT_EQ(model.numberOfRows(0), 2);
    EXPECT_EQ(model.numberOfRows(2), 0) << "a group without friendList opens to no rows";
    EXPECT_EQ(base::json::stringValue(model.friendAt(0, 1), "nickName"), "Café Léa");

    const Json requests = Json::parse(R"({"list":[{"frienduserid":9,"nickName":"机不离手"}]})");
    EXPECT_TRUE(model.takeRequestReply(&requests));
    // Because an answer with entries closes every section, group 0, opened above, reads as closed
    // again.
    EXPECT_FALSE(model.isOpen(0)) << "an answer with entries closes every section again";
    // Index 3 is the request section, that is groupCount().
    model.toggle(3);
    EXPECT_EQ(model.numberOfRows(3), 1);
}

// A null pointer stands for a body that could not be parsed as JSON.
TEST(FriendListModelTest, ARefusedOrUnreadableAnswerLeavesWhatEachListSays) {
    FriendListModel model;
    ASSERT_TRUE(model.takeFriendReply(&kTwoGroups));
    const Json requests = Json::parse(R"({"list":[{"frienduserid":9}]})");
    ASSERT_TRUE(model.takeRequestReply(&requests));

    // An unreadable friend answer returns false yet keeps the three groups already taken.
    EXPECT_FALSE(model.takeFriendReply(nullptr));
    EXPECT_EQ(model.groupCount(), 3) << "a body that is not JSON keeps the groups";
    EXPECT_FALSE(model.takeRequestReply(nullptr));
    // An unreadable request answer, unlike a friend answer, drops the request list.
    EXPECT_FALSE(model.hasRequestList()) << "the request list is asked for again";

    // A refused status drops the groups, leaving only the request section.
    const Json refused = Json::parse(R"({"ResultStatus":500})");
    EXPECT_FALSE(model.takeFriendReply(&refused));
    EXPECT_FALSE(model.hasFriendList());
    EXPECT_EQ(model.numberOfSections(), 1);
}

// Search walks the groups in order and returns each matching friend entry.
TEST(FriendListModelTest, SearchFindsNickNamesWithoutCaseOrDiacriticsGroupByGroup) {
    FriendListModel model;
    EXPECT_TRUE(model.search("第二").empty()) << "nothing before the list answered";
    model.takeFriendReply(&kTwoGroups);
    struct Case {
        const char* text;
        size_t found;
    };
    // "cafe" and "LÉA" both match "Café Léa", so case and accents are ignored, and "é l" shows
    // that the inner space counts. Empty text finds nothing. ".*" and "%" are taken literally, not
    // as patterns. "nickName" finds nothing because only the values are searched, not the keys.
    for (const Case& c : {Case{"第二", 2}, Case{"cafe", 1}, Case{"LÉA", 1}, Case{"é l", 1}, Case{"", 0},
                          Case{".*", 0}, Case{"%", 0}, Case{"nickName", 0}}) {
        EXPECT_EQ(model.search(c.text).size(), c.found) << c.text;
    }
    const auto twice = model.search("第二");
    EXPECT_EQ(base::json::intValue(twice[0], "frienduserid"), 2);
    // Friend 2 is listed under both 我的好友 and 同事, so it comes back once per group.
    EXPECT_EQ(base::json::intValue(twice[1], "frienduserid"), 2) << "a friend in two groups is found twice";
}

// The fixture's ids are 7 as a number and "8" as text, and 网友 has no groupid at all.
TEST(FriendListModelTest, GroupChoicesAndIdsComeFromNumbersOrNumericText) {
    FriendListModel model;
    EXPECT_TRUE(model.groupChoices().empty());
    model.takeFriendReply(&kTwoGroups);
    const auto choices = model.groupChoices();
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].name, "我的好友");
    EXPECT_EQ(choices[0].groupId, 7);
    EXPECT_EQ(choices[1].groupId, 8);
    // 网友 has no groupid, so its choice holds an empty id.
    EXPECT_FALSE(choices[2].groupId);

    // A move offers the groups the friend is not in yet, whether their ids are numbers or text.
    auto names = [](const std::vector<FriendGroupChoice>& offered) {
        std::vector<std::string> shown;
        for (const auto& choice : offered) shown.push_back(choice.name);
        return shown;
    };
    // moveChoices leaves out every group that already holds the friend. Friend 2 is in two groups,
    // so only 网友 is left. Friend 3's text id "3" still matches 3, which drops 我的好友. Id 99 is in no
    // group, so it gets all three in group order.
    EXPECT_EQ(names(model.moveChoices(2)), std::vector<std::string>{"网友"}) << "in two groups";
    EXPECT_EQ(names(model.moveChoices(3)), (std::vector<std::string>{"同事", "网友"}));
    EXPECT_EQ(names(model.moveChoices(99)), (std::vector<std::string>{"我的好友", "同事", "网友"}));
    // Only index 0 is the default group, and only once groups exist.
    EXPECT_TRUE(model.isDefaultGroup(0));
    EXPECT_FALSE(model.isDefaultGroup(1));
    EXPECT_FALSE(FriendListModel().isDefaultGroup(0)) << "no groups yet";

    struct Case {
        const char* entry;
        std::optional<std::int64_t> id;
    };
    // An id counts if it is an integer or text made of an optional minus and digits. Mixed text,
    // empty text, a fraction, null, a missing key and a non-object all give no id.
    for (const Case& c : {Case{R"({"id":12})", 12}, Case{R"({"id":"12"})", 12}, Case{R"({"id":"-3"})", -3},
                          Case{R"({"id":"12a"})", {}}, Case{R"({"id":""})", {}}, Case{R"({"id":1.5})", {}},
                          Case{R"({"id":null})", {}}, Case{R"({})", {}}, Case{R"([1])", {}}}) {
        EXPECT_EQ(socialEntryId(Json::parse(c.entry), "id"), c.id) << c.entry;
    }
}

// Plain spaces, tabs, line breaks, the ideographic space and the no-break space, alone or mixed,
// all count as blank.
TEST(FriendListModelTest, AGroupNameOfBlanksIsEmpty) {
    for (const char* blank :
         {"", " ", "   ", "\t", " \r\n ", "\u3000", " \u3000 \u3000", "\u00A0", "\u3000\u00A0 "})
        EXPECT_TRUE(isBlankGroupName(blank)) << "\"" << blank << "\"";
    // Any visible character makes a name, blanks around it kept as typed.
    for (const char* name : {"同事", " 同事 ", "\u3000a", "_", "\u3001", "\xE3\x80"})
        EXPECT_FALSE(isBlankGroupName(name)) << "\"" << name << "\"";
}

// Only zero hides the badge, so a negative count is shown as its number. Counts up to 99 show as
// digits and 100 upward shows "...".
TEST(UserCentreModelTest, BadgesHideZeroAndShortenAboveNinetyNine) {
    struct Case {
        std::int64_t count;
        std::optional<std::string> shown;
    };
    for (const Case& c :
         {Case{0, {}}, Case{1, "1"}, Case{99, "99"}, Case{100, "..."}, Case{250, "..."}, Case{-2, "-2"}}) {
        EXPECT_EQ(userCentreBadgeText(c.count), c.shown) << c.count;
    }
}

// A logged-out row ignores the three texts it is given. A profile row puts "--" in place of each
// empty part, after the 所在地区: and 个性签名: prefixes.
TEST(UserCentreModelTest, AccountTextsLoggedOutAndIn) {
    const auto out = accountRowTexts(AccountRow::loggedOut, "x", "y", "z");
    EXPECT_EQ(out.title, "登录账户");
    EXPECT_EQ(out.detail, "以获取更多相关资料");
    const auto in = accountRowTexts(AccountRow::profile, "演示会员", "北京市朝阳区", "");
    EXPECT_EQ(in.title, "演示会员");
    EXPECT_EQ(in.detail, "所在地区:北京市朝阳区");
    EXPECT_EQ(in.sign, "个性签名:--") << "a member without a signature";
    const auto blank = accountRowTexts(AccountRow::profile, "", "", "");
    EXPECT_EQ(blank.title, "--");
    EXPECT_EQ(blank.detail, "所在地区:--");
    EXPECT_EQ(blank.sign, "个性签名:--");
    // Her profile not in: nothing that reads as hers, not even "--".
    const auto notIn = accountRowTexts(AccountRow::profileNotIn, "", "", "");
    EXPECT_EQ(notIn.title + notIn.detail + notIn.sign, "");
}

// begin() hands out a ticket. accept() applies a reply only for the latest ticket and only while
// logged in, and clear() resets both counts.
TEST(UserCentreModelTest, OnlyTheLatestCountAnswerWhileLoggedInChangesTheBadges) {
    UnreadCounts counts;
    const Json reply = Json::parse(R"({"count_message":2,"count_frient":"1"})");
    const auto first = counts.begin();
    const auto second = counts.begin();
    // The second begin() superseded this ticket, so the reply is refused and the counts stay 0.
    EXPECT_FALSE(counts.accept(first, reply, true)) << "older than the latest request";
    EXPECT_EQ(counts.messageNum(), 0);
    EXPECT_TRUE(counts.accept(second, reply, true));
    EXPECT_EQ(counts.messageNum(), 2);
    EXPECT_EQ(counts.friendNum(), 1);

    const auto late = counts.begin();
    // clear() after begin() makes this outstanding ticket stale.
    counts.clear();  // logged out meanwhile
    EXPECT_FALSE(counts.accept(late, reply, true));
    EXPECT_EQ(counts.messageNum(), 0);
    const auto whileOut = counts.begin();
    // This is the latest ticket, but accept is told the member is logged out, so the reply is
    // refused.
    EXPECT_FALSE(counts.accept(whileOut, reply, false));
    EXPECT_EQ(counts.friendNum(), 0);

    const auto partial = counts.begin();
    // count_frient given as text "1" read as 1 above; here the key is missing, and the count reads
    // 0 while the answer is still accepted.
    EXPECT_TRUE(counts.accept(partial, Json::parse(R"({"count_message":3})"), true));
    EXPECT_EQ(counts.friendNum(), 0) << "an absent count reads 0";
}

class MessageRowsTest : public testing_support::TamvoTest {};

// The height is the text's measured height at the given width plus 40, so empty text gives exactly
// 40.
TEST_F(MessageRowsTest, RowsAreTheTextsHeightPlusFortyMeasuredOnce) {
    EXPECT_EQ(forumMessageRowHeight("", 282), 40);
    const double oneLine = forumMessageRowHeight("你好", 282);
    EXPECT_GT(oneLine, 40);
    const std::string longText(300, 'x');
    EXPECT_GT(forumMessageRowHeight(longText, 250), forumMessageRowHeight(longText, 282))
        << "the tablet's narrower text wraps into more lines";
    // The text's share is capped at 500, so no row passes 540.
    EXPECT_LE(forumMessageRowHeight(std::string(20000, 'y'), 282), 540) << "at most 500 points of text";

    auto item = std::make_shared<TamvoMessageItem>();
    item->setMegContent("你好");
    const auto row = forumMessageRow(item, 282);
    item->setMegContent(longText);
    // forumMessageRow measures once when it is built; a later change to the item's content leaves
    // row.height as it was.
    EXPECT_EQ(row.height, oneLine) << "kept as measured when the page came";
    // false gives the darker grey and true the lighter one. The road test shows the lighter grey
    // on a message once it has been read.
    EXPECT_EQ(forumMessageBacking(false), gfx::Color::rgb255(0xDD, 0xDD, 0xDD));
    EXPECT_EQ(forumMessageBacking(true), gfx::Color::rgb255(0xEF, 0xEF, 0xEF));
}

// Only the exact "system" gets the system title; anything else, "System" and empty text included,
// gets the logistics title.
TEST(ShopMessageRowsTest, TitlesByTypeAndTabletPicturesByPlace) {
    EXPECT_EQ(shopMessageTitle("system"), "系统推送消息");
    for (const char* other : {"System", "", "logistics"})
        EXPECT_EQ(shopMessageTitle(other), "物流推送消息") << other;
    // Pictures go by row index and row count as a normal and pressed pair. Row 0 takes the top bar
    // even when it is the only row, the last row takes the bottom bar, and the rows between take
    // the middle bar.
    EXPECT_EQ(shopMessageRowPictures(0, 1).first, "VYRK_iPadHD_morepage_editusermes_top_bar.png");
    EXPECT_EQ(shopMessageRowPictures(0, 3).second, "VYRK_iPadHD_morepage_editusermes_top_bar_p.png");
    EXPECT_EQ(shopMessageRowPictures(1, 3).first, "VYRK_iPadHD_morepage_editusermes_mid_bar.png");
    EXPECT_EQ(shopMessageRowPictures(2, 3).first, "VYRK_iPadHD_morepage_editusermes_bottom_bar.png");
}

}  // namespace

}  // namespace social_models_test
