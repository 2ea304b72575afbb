/*
 * Tests what members do in the catalogue: favourites, comments, show-order posts with uploaded
 * pictures, daily sign-in and push tokens. It also checks that lists read after a change show that
 * change. The fixture helpers count the files in the uploads folder, check whether the server has
 * the order tables, pick one of a member's order lines, build show-order fields and make file
 * parts. Without the order tables, orderLineOf returns fixed ids, and the test that needs real
 * order lines skips itself.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CoreFixture.h"
#include "server/core/Database.h"
#include "server/core/Pictures.h"
#include "server/core/ServerContext.h"

namespace server_test {
namespace catalogue_member_test {

// The smallest PNG and JPEG headers the server recognises as pictures.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "picture-bytes";
// The lengths are passed explicitly so that exactly these signature bytes are kept, followed by
// readable filler.
const std::string kJpeg = std::string("\xff\xd8\xff\xe0", 4) + "photo-bytes";

class CatalogueMemberTest : public ServerFixture {
  protected:
    // Counts entries directly inside the uploads folder, without recursing, and gives 0 when the
    // folder does not exist yet.
    std::size_t uploadedFiles() {
        auto folder = server().context().pictures.uploadsDir();
        if (!std::filesystem::exists(folder)) return 0;
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
    }
    // True only when both the orders and the order_items tables exist.
    bool ordersKept() {
        return server()
                   .database()
                   .queryOne(
                       "SELECT COUNT(*) AS n FROM sqlite_master WHERE type = 'table'"
                       " AND name IN ('orders', 'order_items')")
                   ->integer("n") == 2;
    }
    struct OrderLine {
        std::string orderId, goodsId;
    };
    // A goods line of one of the member's orders; any ids when the server keeps no orders.
    OrderLine orderLineOf(int memberId) {
        // Without order tables these fixed ids are returned unchecked.
        if (!ordersKept()) return {"41", "2"};
        // Returns the member's earliest order item by item id, across all of the member's orders.
        auto row = server().database().queryOne(
            "SELECT i.order_id, i.goods_id FROM order_items i JOIN orders o ON o.id = i.order_id"
            " WHERE o.member_id = ? ORDER BY i.id",
            {memberId});
        EXPECT_TRUE(row) << "no order of member " << memberId;
        // When the member has no order, a failure is recorded and an empty line is returned.
        return row ? OrderLine{row->text("order_id"), row->text("goods_id")} : OrderLine{};
    }
    // The default line has no order id and goods 5, so no order.id field is sent.
    Fields showOrderFields(const std::string& files, const OrderLine& line = {"", "5"}) {
        Fields fields = {{"showOrder.goods.id", line.goodsId},
                         {"showOrder.title", "开箱"},
                         {"showOrder.content", "很满意"}};
        // The files field lists one name for each file part announced; it is left out when files
        // is empty.
        if (!line.orderId.empty()) fields.emplace_back("order.id", line.orderId);
        if (!files.empty()) fields.emplace_back("files", files);
        return fields;
    }
    // Every part is named files with a .jpg file name but declares image/png. The case with
    // non-picture bytes keeps that same declared type, so only the bytes differ.
    static Visitor::FilePart picture(int n, const std::string& bytes) {
        return {"files", "image" + std::to_string(n) + ".jpg", bytes, "image/png"};
    }
};

// The seeded count is added to every list size checked below.
TEST_F(CatalogueMemberTest, FavouritesNeedALoginAndKeepOneMarkPerGoods) {
    // The demo member's seeded favourites (none of them goods 7 or 12).
    constexpr std::size_t kSeededFavourites = 5;
    auto guest = visitor();
    for (const char* path :
         {"favourite!add.action", "favourite!delete.action", "favourite!isFavourite.action"}) {
        // All three favourite actions refuse a guest with 401.
        EXPECT_EQ(guest.shopGet(path, {{"id", "7"}})["ResultStatus"], 401) << path;
    }
    EXPECT_EQ(guest.shopGet("favourite!list.action")["ResultStatus"], 401);

    auto member = demoMember();
    const int before = member.shopGet("goods!goodsDetial.action", {{"id", "7"}})["favouriteCount"];
    EXPECT_EQ(member.shopGet("favourite!isFavourite.action", {{"id", "7"}})["isFavourite"], false);
    EXPECT_EQ(member.shopGet("favourite!add.action", {{"id", "7"}})["ResultStatus"], 200);
    // A repeated add still answers 200 but keeps a single mark: favouriteCount grows by one, and
    // the list grows by two for goods 7 and 12.
    EXPECT_EQ(member.shopGet("favourite!add.action", {{"id", "7"}})["ResultStatus"], 200);
    EXPECT_EQ(member.shopGet("favourite!add.action", {{"id", "12"}})["ResultStatus"], 200);
    EXPECT_EQ(member.shopGet("favourite!isFavourite.action", {{"id", "7"}})["isFavourite"], true);
    EXPECT_EQ(member.shopGet("goods!goodsDetial.action", {{"id", "7"}})["favouriteCount"], before + 1);
    // The other member's marks are their own.
    auto second = secondMember();
    EXPECT_EQ(second.shopGet("favourite!isFavourite.action", {{"id", "7"}})["isFavourite"], false);
    EXPECT_TRUE(second.shopGet("favourite!list.action")["favouriteList"].empty());

    auto list = member.shopGet("favourite!list.action")["favouriteList"];
    ASSERT_EQ(list.size(), 2u + kSeededFavourites);
    for (const auto& goods : list) {
        for (const char* key :
             {"goodsId", "name", "description", "price", "commentcount", "level", "imgurl"}) {
            EXPECT_TRUE(goods.contains(key)) << key;
        }
    }
    EXPECT_EQ(member.shopGet("favourite!delete.action", {{"id", "7"}})["ResultStatus"], 200);
    EXPECT_EQ(member.shopGet("favourite!isFavourite.action", {{"id", "7"}})["isFavourite"], false);
    EXPECT_EQ(member.shopGet("favourite!list.action")["favouriteList"].size(), 1u + kSeededFavourites);
    // Goods 999 does not exist, so adding it gives 404.
    EXPECT_EQ(member.shopGet("favourite!add.action", {{"id", "999"}})["ResultStatus"], 404);
}

// Goods 1 has 25 comments, listed in pages of 10, 10 and 5. The three kind counts add up to the
// total, and a kind filter limits the comments but not the counts.
TEST_F(CatalogueMemberTest, CommentListCountsKindsFiltersAndPages) {
    auto guest = visitor();
    // A null kind sends no comment.commType, which lists every kind.
    auto page = [&](int number, const char* kind) {
        Fields fields = {
            {"goods.id", "1"}, {"page.pageSize", "10"}, {"page.pageNumber", std::to_string(number)}};
        if (kind) fields.emplace_back("comment.commType", kind);
        auto reply = guest.shopGet("comment!list.action", fields);
        EXPECT_EQ(reply["ResultStatus"], 200);
        return reply;
    };
    auto first = page(1, nullptr);
    EXPECT_EQ(first["allcommentnum"], 25);
    EXPECT_EQ(first["goodcommentnum"].get<int>() + first["middlecommentnum"].get<int>() +
                  first["worsecommentnum"].get<int>(),
              25);
    EXPECT_EQ(first["comments"].size(), 10u);
    EXPECT_EQ(page(2, nullptr)["comments"].size(), 10u);
    EXPECT_EQ(page(3, nullptr)["comments"].size(), 5u);
    const auto& comment = first["comments"][0];
    for (const char* key : {"level", "username", "content", "reply", "specinfo", "buydate"}) {
        EXPECT_TRUE(comment.contains(key)) << key;
    }
    // The bought variant of the first comment has two spec entries.
    EXPECT_EQ(comment["specinfo"].size(), 2u);  // colour and capacity of the bought variant

    auto bad = page(1, "negative");
    // A filtered first page holds ten comments or all of that kind, whichever is fewer; negative
    // comments have a level of 2 or lower.
    EXPECT_EQ(bad["comments"].size(), std::min<std::size_t>(10, bad["worsecommentnum"].get<std::size_t>()));
    for (const auto& c : bad["comments"]) EXPECT_LE(c["level"].get<int>(), 2);
    EXPECT_EQ(bad["allcommentnum"], 25);  // the counts are the goods', whatever the filter
}

// A comment needs a login and one of the member's order lines, and a repeat on the same line is
// refused. The later cases each leave out or break one field.
TEST_F(CatalogueMemberTest, MemberCommentsOnceOnAnOrderedGoods) {
    const auto line = orderLineOf(1);
    const Fields comment = {{"goodsid", line.goodsId},
                            {"content", "好用"},
                            {"type", "3"},
                            {"level", "2"},
                            {"order.id", line.orderId}};
    EXPECT_EQ(visitor().shopPost("comment!save.action", comment)["ResultStatus"], 401);

    auto member = demoMember();
    EXPECT_EQ(member.shopPost("comment!save.action", comment)["ResultStatus"], 200);
    // The identical second post is refused with 400, so each order line takes only one comment.
    EXPECT_EQ(member.shopPost("comment!save.action", comment)["ResultStatus"], 400);
    auto list =
        member.shopGet("comment!list.action", {{"goods.id", line.goodsId}, {"comment.commType", "negative"}});
    ASSERT_FALSE(list["comments"].empty());
    EXPECT_EQ(list["comments"][0]["content"], "好用");
    EXPECT_EQ(list["comments"][0]["username"], "演示会员");
    EXPECT_EQ(list["comments"][0]["level"], 2);

    struct Case {
        const char* name;
        Fields fields;
        int status;
    };
    // These cases carry no order.id; a missing or wrong field gives 400, and goods 70, which is
    // not in the catalogue, gives 404.
    const Case refused[] = {
        {"no kind", {{"goodsid", "2"}, {"content", "x"}}, 400},
        {"kind 4", {{"goodsid", "2"}, {"content", "x"}, {"type", "4"}}, 400},
        {"six stars", {{"goodsid", "2"}, {"content", "x"}, {"type", "1"}, {"level", "6"}}, 400},
        {"no text", {{"goodsid", "2"}, {"type", "1"}}, 400},
        {"long text", {{"goodsid", "2"}, {"content", std::string(501, 'a')}, {"type", "1"}}, 400},
        {"unknown goods", {{"goodsid", "70"}, {"content", "x"}, {"type", "1"}}, 404},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(member.shopPost("comment!save.action", c.fields)["ResultStatus"], c.status) << c.name;
    }
}

TEST_F(CatalogueMemberTest, ListsReadAfterACatalogueChangeShowTheChange) {
    const auto line = orderLineOf(1);
    auto& db = server().database();
    const auto categoryId =
        db.queryOne("SELECT category_id FROM goods WHERE id = ?", {line.goodsId})->text("category_id");
    auto guest = visitor();
    // Fetches the category in one page of 100 and finds the goods by its id field; a missing goods
    // records a failure and yields an empty object.
    auto entryInList = [&] {
        auto reply = guest.shopGet(
            "goods!goodsList.action",
            {{"goodsCategory.id", categoryId}, {"page.pageSize", "100"}, {"page.pageNumber", "1"}});
        for (const auto& goods : reply.value("goodsList", Json::array())) {
            if (goods.value("id", std::string()) == line.goodsId) return goods;
        }
        ADD_FAILURE() << "goods " << line.goodsId << " not in its category's list";
        return Json::object();
    };
    // Read twice, so the second reply may come from what the server kept.
    const auto before = entryInList();
    EXPECT_EQ(entryInList(), before);

    auto member = demoMember();
    ASSERT_EQ(member.shopPost("comment!save.action", {{"goodsid", line.goodsId},
                                                      {"content", "好用"},
                                                      {"type", "3"},
                                                      {"level", "5"},
                                                      {"order.id", line.orderId}})["ResultStatus"],
              200);
    const auto after = entryInList();
    // The new comment must raise commentcount by one and appear in level, which must equal the
    // rounded mean of all its comments' levels.
    EXPECT_EQ(after["commentcount"], before["commentcount"].get<int>() + 1);
    EXPECT_EQ(after["level"], db.queryOne("SELECT CAST(ROUND(AVG(level)) AS INTEGER) AS n FROM goods_comment"
                                          " WHERE goods_id = ?",
                                          {line.goodsId})
                                  ->integer("n"))
        << "the mean level counts the new comment";

    // A change made straight in the database shows too, in every kept list.
    const auto categories = guest.shopGet("goods!goodsCategoryList.action");
    db.run("UPDATE goods SET name = ? WHERE id = ?", {"改过的名字", line.goodsId});
    db.run("UPDATE category SET name = ? WHERE id = ?", {"改过的分类", categoryId});
    EXPECT_EQ(entryInList()["name"], "改过的名字");
    auto renamed = guest.shopGet("goods!goodsCategoryList.action");
    // The later reply must differ from the earlier one and contain the new category name.
    EXPECT_NE(renamed, categories);
    EXPECT_NE(renamed.dump().find("改过的分类"), std::string::npos);
}

// Goods 1 has 12 posts, all on one page of 15, and every image path must be served. A member's
// reply, even one of only spaces, must raise the post's reply count and appear last among its
// replies.
TEST_F(CatalogueMemberTest, ShowOrderListDetailAndReply) {
    auto guest = visitor();
    auto list =
        guest.shopGet("show_order!list.action",
                      {{"showOrder.goods.id", "1"}, {"pager.pageSize", "15"}, {"pager.pageNumber", "1"}});
    ASSERT_EQ(list["ResultStatus"], 200);
    ASSERT_EQ(list["list"].size(), 12u);
    const auto post = list["list"][0];
    for (const char* key :
         {"id", "title", "username", "createtime", "replycount", "imgs", "content", "reploy"}) {
        EXPECT_TRUE(post.contains(key)) << key;
    }
    for (const auto& image : post["imgs"]) {
        auto picture = guest.raw("/qelmart" + image.get<std::string>());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200);
    }

    // Content of only spaces is accepted for a member; the guest is refused with 401 before
    // anything else is checked.
    const Fields reply = {{"showOrder.id", post["id"]}, {"showOrder.content", "   "}};
    EXPECT_EQ(guest.shopPost("show_order!reply.action", reply)["ResultStatus"], 401);
    auto member = demoMember();
    EXPECT_EQ(member.shopPost("show_order!reply.action", reply)["ResultStatus"], 200);
    EXPECT_EQ(member.shopPost("show_order!reply.action",
                              {{"showOrder.id", "99999"}, {"showOrder.content", "x"}})["ResultStatus"],
              404);

    // showOrder.id narrows the list to that one post, whose replies are also repeated at the top
    // level as reploy.
    auto one = guest.shopGet("show_order!list.action", {{"showOrder.goods.id", "1"},
                                                        {"pager.pageSize", "15"},
                                                        {"pager.pageNumber", "1"},
                                                        {"showOrder.id", post["id"]}});
    ASSERT_EQ(one["list"].size(), 1u);
    EXPECT_EQ(one["list"][0]["replycount"], post["replycount"].get<int>() + 1);
    EXPECT_EQ(one["list"][0]["reploy"].back()["content"], "   ");
    EXPECT_EQ(one["list"][0]["reploy"].back()["username"], "演示会员");
    EXPECT_EQ(one["reploy"], one["list"][0]["reploy"]);
    // A post of another goods is not listed under this one.
    auto other =
        guest.shopGet("show_order!list.action", {{"showOrder.goods.id", "2"}, {"showOrder.id", post["id"]}});
    EXPECT_TRUE(other["list"].empty());
}

TEST_F(CatalogueMemberTest, ShowOrderPostStoresItsPicturesUnderGeneratedNames) {
    // A guest's post is refused with 401 even though it carries a valid picture.
    EXPECT_EQ(visitor().postMultipart("/qelmart/api/show_order!save.action", showOrderFields("files"),
                                      {picture(1, kPng)})["ResultStatus"],
              401);
    auto member = demoMember();
    const auto line = orderLineOf(1);
    const auto before = uploadedFiles();
    // The first part's file name climbs two folders. Two files must arrive in the uploads folder,
    // and no evil.png may appear above the data folder.
    auto saved =
        member.postMultipart("/qelmart/api/show_order!save.action", showOrderFields("files,files", line),
                             {{"files", "../../evil.png", kPng, "image/png"}, picture(2, kJpeg)});
    ASSERT_EQ(saved["ResultStatus"], 200) << saved.dump();
    EXPECT_EQ(uploadedFiles(), before + 2);
    EXPECT_FALSE(std::filesystem::exists(server().context().pictures.dataDir().parent_path() / "evil.png"));

    auto list = member.shopGet("show_order!list.action",
                               {{"showOrder.goods.id", line.goodsId}, {"pager.pageSize", "15"}});
    // The list is read newest first, so entry 0 is the post just saved.
    const auto& newest = list["list"][0];
    EXPECT_EQ(newest["title"], "开箱");
    ASSERT_EQ(newest["imgs"].size(), 2u);
    auto stored = member.raw("/qelmart" + newest["imgs"][0].get<std::string>());
    ASSERT_TRUE(stored);
    // The stored picture is served byte for byte as it was uploaded.
    EXPECT_EQ(stored->body, kPng);
    // The same goods of the same order is shown once.
    EXPECT_EQ(member.postMultipart("/qelmart/api/show_order!save.action", showOrderFields("", line),
                                   {})["ResultStatus"],
              400);

    // A post without text, without pictures it announces, with four pictures or
    // with a file that is no picture is refused and leaves no file behind.
    struct Case {
        const char* name;
        Fields fields;
        std::vector<Visitor::FilePart> files;
    };
    Fields noTitle = showOrderFields("");
    // Index 2 is showOrder.content, because an empty files string adds no files field.
    noTitle.erase(noTitle.begin() + 2);
    const Case refused[] = {
        {"no title", noTitle, {}},
        {"announced files missing", showOrderFields("files,files"), {picture(1, kPng)}},
        {"files without text field", showOrderFields(""), {picture(1, kPng)}},
        {"four pictures",
         showOrderFields("files,files,files,files"),
         {picture(1, kPng), picture(2, kPng), picture(3, kPng), picture(4, kPng)}},
        {"not a picture",
         showOrderFields("files,files"),
         {picture(1, kPng), picture(2, "#!/bin/sh\nrm -rf /\n")}},
        {"odd files field", showOrderFields("files,../x"), {picture(1, kPng), picture(2, kPng)}},
    };
    // The refused posts come from the second member, and the uploads folder must hold the same
    // number of files after all of them.
    auto other = secondMember();
    const auto kept = uploadedFiles();
    for (const auto& c : refused) {
        auto reply = other.postMultipart("/qelmart/api/show_order!save.action", c.fields, c.files);
        EXPECT_EQ(reply["ResultStatus"], 400) << c.name;
    }
    EXPECT_EQ(uploadedFiles(), kept);
}

TEST_F(CatalogueMemberTest, CommentsAndPostsNameOnlyTheMembersOwnOrderLines) {
    // Needs real order tables to build lines that belong to another member or do not exist.
    if (!ordersKept()) GTEST_SKIP() << "this server keeps no orders";
    const auto own = orderLineOf(1);
    const auto others = orderLineOf(2);
    // The goods with the lowest id that the member's own order does not hold.
    const auto absentGoods = server()
                                 .database()
                                 .queryOne(
                                     "SELECT id FROM goods WHERE id NOT IN (SELECT goods_id FROM order_items "
                                     "WHERE order_id = ?) ORDER BY id",
                                     {own.orderId})
                                 ->text("id");
    auto member = demoMember();
    struct Case {
        const char* name;
        OrderLine line;
    };
    const Case refused[] = {
        {"another member's order", others},
        {"a goods the order does not hold", {own.orderId, absentGoods}},
        {"no such order", {"999999", own.goodsId}},
    };
    // Each wrong line must be refused with 404, both as a comment and as a show-order post.
    for (const auto& c : refused) {
        EXPECT_EQ(member.shopPost("comment!save.action", {{"goodsid", c.line.goodsId},
                                                          {"content", "x"},
                                                          {"type", "1"},
                                                          {"order.id", c.line.orderId}})["ResultStatus"],
                  404)
            << c.name;
        EXPECT_EQ(member.postMultipart("/qelmart/api/show_order!save.action", showOrderFields("", c.line),
                                       {})["ResultStatus"],
                  404)
            << c.name;
    }
    // The member's refused comments leave no rows in goods_comment.
    EXPECT_EQ(server()
                  .database()
                  .queryOne("SELECT COUNT(*) AS n FROM goods_comment WHERE member_id = 1")
                  ->integer("n"),
              0);
}

TEST_F(CatalogueMemberTest, DailySignInEarnsPointsOncePerDay) {
    EXPECT_EQ(visitor().shopGet("registr.action")["ResultStatus"], 401);
    auto member = demoMember();
    const int points = member.shopGet("member!getPoint.action")["shopPoint"];
    auto first = member.shopGet("registr.action");
    EXPECT_EQ(first["ResultStatus"], 200);
    // The first sign-in of the day adds 6 points to the member's total.
    EXPECT_EQ(first["shopPoint"], points + 6);
    // A second sign-in is refused with 400 and leaves the points as they were; another member can
    // still sign in the same day.
    EXPECT_EQ(member.shopGet("registr.action")["ResultStatus"], 400);
    EXPECT_EQ(member.shopGet("member!getPoint.action")["shopPoint"], points + 6);
    EXPECT_EQ(secondMember().shopGet("registr.action")["ResultStatus"], 200);
}

TEST_F(CatalogueMemberTest, PushTokenIsStoredWithTheMemberWhenLoggedIn) {
    const std::string token = "a1b2c3d4e5f60718293a4b5c6d7e8f90a1b2c3d4e5f60718293a4b5c6d7e8f90";
    // A guest may save a token. Saving the same token again while logged in ties it to member 1
    // with its terminal type.
    EXPECT_EQ(visitor().shopGet("remote_notification!save.action",
                                {{"driverToKen", token}, {"terminalType", "ios"}})["ResultStatus"],
              200);
    auto member = demoMember();
    EXPECT_EQ(member.shopGet("remote_notification!save.action",
                             {{"driverToKen", token}, {"terminalType", "ios"}})["ResultStatus"],
              200);
    auto row = server().database().queryOne("SELECT member_id, terminal_type FROM push_token WHERE token = ?",
                                            {token});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->integer("member_id"), 1);
    EXPECT_EQ(row->text("terminal_type"), "ios");
    // A token with angle brackets and a space is refused with 400.
    EXPECT_EQ(member.shopGet("remote_notification!save.action",
                             {{"driverToKen", "<a1b2 c3>"}, {"terminalType", "ios"}})["ResultStatus"],
              400);
}

}  // namespace catalogue_member_test
}  // namespace server_test
