// Every goods screen opened on replies whose entries hold fields of the wrong
// kind (null, text for a number, a number for text, an object, an array): the
// program stays up and every busy state ends, on both idioms.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "goods/GoodsScreens.h"
#include "goods/TamvoGoodsComment.h"
#include "goods/TamvoGoodsInfoVC.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/ClassRegistry.h"
#include "support/MalformedReplies.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace goods_malformed_replies_test {

namespace {

using base::json::Json;

// Shop actions the goods screens request; each is answered through replyShop.
constexpr const char* kDetailAction = "goods!goodsDetial.action";
constexpr const char* kCommentListAction = "comment!list.action";
constexpr const char* kFavouriteListAction = "favourite!list.action";
constexpr const char* kPackListAction = "goods!comboGoodsList.action";
constexpr const char* kInfoParamsAction = "goods!goodsParams.action";

// Well-formed goods summary: the value handed to the detail screen, and the entry base for the
// favourites and packages lists.
const Json kSummary = Json::parse(
    R"({"goodsId":"1","name":"星河","imgurl":"/img/s.png","description":"大屏","price":"99.00",
        "marketPrice":"120.00","commentcount":25,"level":4,"shaidan":2,"saleType":"common"})");

// Well-formed detail reply. SetUp serves it by default, so the "detail, summary" pass varies only
// the summary.
const Json kDetail = Json::parse(R"({"ResultStatus":200,"saleType":"common","favouriteCount":3,
    "goodsImages":["/img/a.png"],
    "allParams":[{"specid":"1","name":"颜色","specificationValueStore":[{"id":"11","name":"黑"}]}],
    "prodlist":[{"productId":"101","productName":"星河 黑","description":"d","price":"10.00",
                 "marketPrice":"12.00","firstPayment":"1.00","secondPayment":"9.00","packs":{"1":"11"}}]})");

const Json kComment =
    Json::parse(R"({"level":4,"username":"买家1","content":"很好用。","buydate":"2026-11-01",
    "specinfo":[{"specname":"颜色","specvalue":"黑"}],"reply":[{"replyContent":"感谢您的支持！"}]})");

const Json kInfoParams = Json::parse(R"({"name":"星河 S3","imgurl":"/img/s3.png","price":"1999.00",
    "marketPrice":"2599.00","goodsdesurl":"/pages/goods-1-intro.html","packlisturl":"/pages/goods-1-packlist.html",
    "saleservice":"/pages/goods-1-service.html"})");

// A reply holding `variant` where a well-formed reply holds its fields; the status stays accepted.
Json acceptedReply(const Json& variant) {
    // A non-object variant (null, a number, text, an array) keeps none of its content: the reply
    // becomes just {"ResultStatus":200}. An object variant keeps its fields and has its status
    // forced to 200.
    Json reply = variant.is_object() ? variant : Json::object();
    reply["ResultStatus"] = 200;
    return reply;
}

// Wraps one entry in a one-element list, e.g. listReply("comments", v) gives
// {"ResultStatus":200,"comments":[v]}.
Json listReply(const char* key, const Json& entry) {
    return Json{{"ResultStatus", 200}, {key, Json::array({entry})}};
}

class GoodsMalformedRepliesTest : public testing_support::MalformedScreenTest {
  protected:
    // The detail screen's side requests (maybe-like, isFavourite) get fixed well-formed answers,
    // so only the reply under test carries a malformed value.
    void SetUp() override {
        MalformedScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerGoodsScreens();
        logIn();
        replyShop("GET", "goods!mayBelike.action", R"({"ResultStatus":200,"goodsList":[]})");
        replyShop("GET", "favourite!isFavourite.action", R"({"ResultStatus":200,"isFavourite":false})");
        replyShop("GET", kDetailAction, kDetail.dump());
    }
    void TearDown() override {
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        MalformedScreenTest::TearDown();
    }
    std::string twin(const std::string& base) const {
        return base + (idiom() == kit::Idiom::Tablet ? "_iPad" : "_iPhone");
    }
    // Done-check that holds once the screen has sent a GET for `action`, whatever the reply then
    // did.
    std::function<bool(kit::ViewController&)> asked(const char* action) {
        return [this, action](kit::ViewController&) { return !shopRequests("GET", action).empty(); };
    }
    // Builds the Screen record for the detail screen from its name, a step scripting the detail
    // reply from the variant, a factory giving the idiom's TamvoGoodsVC the summary built from the
    // variant, and a done-check that the detail load has ended. An empty member and two button
    // titles follow.
    Screen detail(const std::string& name, std::function<Json(const Json&)> summary,
                  std::function<Json(const Json&)> reply) {
        return {
            name,
            [this, reply](const Json& v) { replyShop("GET", kDetailAction, reply(v).dump()); },
            [this, summary](const Json& v) {
                auto screen =
                    std::dynamic_pointer_cast<TamvoGoodsVC>(createScreen(twin("TamvoGoodsVC"), "x"));
                if (screen) screen->setProductInfoDict(summary(v));
                return screen;
            },
            [](kit::ViewController& screen) { return !static_cast<TamvoGoodsVC&>(screen).isLoadingDetail(); },
            {},
            {"加入关注*", "加入购物车"}};
    }
};

// Each call passes the well-formed value whose fields the variants put out of kind, as a summary,
// a reply or a list entry.
TEST_P(GoodsMalformedRepliesTest, EveryScreenStaysUpAndEndsItsBusyStates) {
    const auto same = [](const Json& v) { return v; };
    const auto summary = [](const Json&) { return kSummary; };
    const auto detailReply = [](const Json&) { return kDetail; };
    // The first pass varies the summary under a fixed reply; the second varies the reply under a
    // fixed summary.
    openWithEveryVariant(detail("detail, summary", same, detailReply), kSummary);
    openWithEveryVariant(detail("detail, reply", summary, acceptedReply), kDetail);
    openWithEveryVariant(
        {"comments",
         [this](const Json& v) { replyShop("GET", kCommentListAction, listReply("comments", v).dump()); },
         [this](const Json&) {
             auto screen =
                 std::dynamic_pointer_cast<TamvoGoodsComment>(createScreen(twin("TamvoGoodsComment"), "x"));
             if (screen) screen->setProduct_id("1");
             return screen;
         },
         asked(kCommentListAction),
         {}},
        kComment);
    // Favourites use two unrelated class names rather than a twin pair, so the name is chosen
    // here.
    openWithEveryVariant({"favourites",
                          [this](const Json& v) {
                              replyShop("GET", kFavouriteListAction, listReply("favouriteList", v).dump());
                          },
                          [this](const Json&) {
                              return createScreen(idiom() == kit::Idiom::Tablet
                                                      ? "TamvoAttentionViewController_ipad"
                                                      : "TamvoMyAttentionViewController",
                                                  "x");
                          },
                          asked(kFavouriteListAction),
                          {}},
                         kSummary);
    openWithEveryVariant(
        {"packages",
         [this](const Json& v) { replyShop("GET", kPackListAction, listReply("goodsList", v).dump()); },
         [this](const Json&) { return createScreen(twin("TamvoDiscountPack"), "x"); },
         asked(kPackListAction),
         {}},
        kSummary);
    // The variant is both the params reply and the single allParams entry, so the fetched pages
    // and the locally built parameter table both meet it.
    openWithEveryVariant(
        {"goods info",
         [this](const Json& v) {
             replyShop("GET", kInfoParamsAction, Json{{"ResultStatus", 200}, {"goodsParams", v}}.dump());
         },
         [this](const Json& v) {
             auto screen =
                 std::dynamic_pointer_cast<TamvoGoodsInfoVC>(createScreen(twin("TamvoGoodsInfoVC"), "x"));
             if (screen) {
                 screen->setProduct_id("1");
                 screen->setAllParams(Json::array({v}));
             }
             return screen;
         },
         asked(kInfoParamsAction),
         {}},
        kInfoParams);
}

// Runs the fixture once per idiom.
TAMVO_BOTH_IDIOMS(GoodsMalformedRepliesTest);

}  // namespace

}  // namespace goods_malformed_replies_test
