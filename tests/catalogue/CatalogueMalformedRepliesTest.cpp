// Every catalogue screen opened on replies whose entries hold fields of the
// wrong kind (null, text for a number, a number for text, an object, an
// array): goods lists, categories, the home feed, activity goods. The program
// stays up and every busy state ends, on both idioms.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "RecordingGoodsDetail.h"
#include "catalogue/CatalogueScreens.h"
#include "catalogue/TamvoActivityGoodsVC.h"
#include "catalogue/TamvoProductFliterVC.h"
#include "kit/ClassRegistry.h"
#include "support/MalformedReplies.h"
#include "ui/TamvoScreens.h"

namespace catalogue_malformed_replies_test {

namespace {

using base::json::Json;

// Of these four actions, SetUp serves well-formed replies for the first three; each case then
// replaces one action's reply with an entry of the wrong kind.
constexpr const char* kCategoryAction = "goods!goodsCategoryList.action";
constexpr const char* kGoodsListAction = "goods!goodsList.action";
constexpr const char* kFeedAction = "mobie_manager!list.action";
constexpr const char* kActivityGoodsAction = "mobie_manager!twoList.action";

// Well-formed entries: each one is passed as the last argument of the cases that vary that kind of
// entry, and SetUp uses them in its default replies.
const Json kGoods = Json::parse(R"({"goodsId":"5","name":"商品5","description":"说明","price":"105.00",
    "marketPrice":"120.00","commentcount":5,"level":4,"imgurl":"/goods5.png","saleType":"common"})");
const Json kCategory = Json::parse(
    R"({"id":"10","name":"分类0","metaDescription":"说明0","iconPath":"/icon0.png","path":"1,10"})");
const Json kBanner =
    Json::parse(R"({"imgPath":"/banner0.png","activityId":"100","poster":"/poster.png","type":"activity"})");
const Json kFocus = Json::parse(R"({"imgPath":"/focus0.png","goodsId":"g0"})");

// Wraps entries under `key` beside status 200; for example, listReply("goodsList", [kGoods]) gives
// the body of a one-goods list.
Json listReply(const char* key, const Json& entries) {
    return Json{{"ResultStatus", 200}, {key, entries}};
}

class CatalogueMalformedRepliesTest : public testing_support::MalformedScreenTest {
  protected:
    // The registry is cleared before anything is installed, so no screen registered by another
    // test is still there; the default replies let a screen that asks several actions get good
    // data from all but the one being varied.
    void SetUp() override {
        MalformedScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        catalogue_test::RecordingGoodsDetail::install();
        registerCatalogueScreens();
        replyShop("GET", kCategoryAction, listReply("goodsCategoryList", Json::array({kCategory})).dump());
        replyShop("GET", kGoodsListAction, listReply("goodsList", Json::array({kGoods})).dump());
        replyShop("GET", kFeedAction,
                  Json{{"ResultStatus", 200},
                       {"activityList", Json::array({kBanner})},
                       {"focusList", Json::array({kFocus})}}
                      .dump());
    }
    // Registrations are cleared before the base teardown, so the next test starts with an empty
    // registry.
    void TearDown() override {
        kit::ClassRegistry::shared().clear();
        MalformedScreenTest::TearDown();
    }
    bool phone() const { return idiom() == kit::Idiom::Phone; }
    // Picks the screen name for the idiom under test; for example, "TamvoHomeVC" becomes
    // "TamvoHomeVC_iPad" on the tablet.
    std::string twin(const std::string& stem) const { return stem + (phone() ? "_iPhone" : "_iPad"); }
    // Gives a condition that holds once the shop has recorded at least one request with this
    // method and action; the screen passed in is not looked at.
    std::function<bool(kit::ViewController&)> asked(const char* method, const char* action) {
        return [this, method, action](kit::ViewController&) { return !shopRequests(method, action).empty(); };
    }
};

// Each call opens one screen once per malformed variant of the given entry, with that variant
// served as the only entry of one list.
TEST_P(CatalogueMalformedRepliesTest, EveryScreenStaysUpAndEndsItsBusyStates) {
    // The phone's goods list of a category; the tablet's products pane lists the first category's goods.
    openWithEveryVariant({"goods list",
                          [this](const Json& v) {
                              // Only the goods list reply changes; the categories and feed keep
                              // the defaults set in SetUp.
                              replyShop("GET", kGoodsListAction,
                                        listReply("goodsList", Json::array({v})).dump());
                          },
                          [this](const Json&) -> std::shared_ptr<kit::ViewController> {
                              // On the tablet the products pane needs no category; on the phone
                              // the goods list is opened directly and needs one.
                              if (!phone()) return createScreen("TamvoProductVC_iPad", "产品");
                              // If the screen cannot be made or is of another type, the cast gives
                              // null and null is returned.
                              auto screen = std::dynamic_pointer_cast<TamvoProductFliterVC>(
                                  createScreen("TamvoProductFliterVC_iPhone", "手机"));
                              if (screen) {
                                  // Category 7 with path "1,7" gives the phone list a category
                                  // whose goods it asks for.
                                  screen->setCategory_id("7");
                                  screen->setPath_id("1,7");
                              }
                              return screen;
                          },
                          asked("GET", kGoodsListAction),
                          {},
                          {}},
                         kGoods);
    openWithEveryVariant({"categories",
                          [this](const Json& v) {
                              replyShop("GET", kCategoryAction,
                                        listReply("goodsCategoryList", Json::array({v})).dump());
                          },
                          [this](const Json&) { return createScreen(twin("TamvoProductVC"), "产品"); },
                          asked("GET", kCategoryAction),
                          {},
                          {}},
                         kCategory);
    // The two feed lists are varied one at a time, so the list not under test keeps its
    // well-formed entry.
    for (const char* feedList : {"activityList", "focusList"}) {
        openWithEveryVariant({std::string("home, ") + feedList,
                              [this, feedList](const Json& v) {
                                  // The whole feed is rebuilt for every variant, so no entry from
                                  // an earlier variant stays in it.
                                  Json feed{{"ResultStatus", 200},
                                            {"activityList", Json::array({kBanner})},
                                            {"focusList", Json::array({kFocus})}};
                                  // Only the list under test is replaced by the one-entry list
                                  // holding the variant.
                                  feed[feedList] = Json::array({v});
                                  replyShop("GET", kFeedAction, feed.dump());
                              },
                              [this](const Json&) { return createScreen(twin("TamvoHomeVC"), "首页"); },
                              asked("GET", kFeedAction),
                              {},
                              {}},
                             std::string(feedList) == "activityList" ? kBanner : kFocus);
    }
    openWithEveryVariant(
        {"activity goods",
         [this](const Json& v) {
             // Activity goods are asked by POST, and SetUp serves no default for this action, so
             // only this case answers it.
             replyShop("POST", kActivityGoodsAction, listReply("goodsList", Json::array({v})).dump());
         },
         [this](const Json&) {
             auto screen =
                 std::dynamic_pointer_cast<TamvoActivityGoodsVC>(createScreen(twin("TamvoCXVC"), "促销"));
             // The activity id "8" is set before the screen is shown.
             if (screen) screen->setActionId("8");
             return screen;
         },
         asked("POST", kActivityGoodsAction),
         {},
         {}},
        kGoods);
}

TAMVO_BOTH_IDIOMS(CatalogueMalformedRepliesTest);

}  // namespace

}  // namespace catalogue_malformed_replies_test
