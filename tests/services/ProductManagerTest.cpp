// The product manager against the fake server: each road (what the server
// received, which blocks ran with what, what the HUD shows), then the device
// state that outlives the manager: search history, favourite ids, the
// category list and the detail and filter archives.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ServiceRoads.h"
#include "base/Folders.h"
#include "base/KeyedArchive.h"
#include "base/PropertyList.h"
#include "base/RunLoop.h"
#include "services/ReplyFiles.h"
#include "services/TamvoNotiCenter.h"
#include "services/TamvoProductManager.h"
#include "support/ServicesTest.h"

namespace product_manager_test {

using namespace testing_support;

namespace {

namespace fs = std::filesystem;

// The lambdas below call this each time they run instead of holding the manager, so after
// restart() resets the shared instance, a step reaches the manager made afresh over the same
// folders.
std::shared_ptr<TamvoProductManager> products() {
    return TamvoProductManager::shareManager();
}

// Builds the table for EveryRoad. Each entry gives, in order: a name, the HTTP method and action
// the fake server must see, the query pairs it must receive, the call that drives the manager, the
// server's answer, the block events expected in order and, where set, the HUD text expected.
std::vector<ServiceRoad> roads() {
    // The same pairs appear twice: net::Params is what the manager is given, and TextPairs is what
    // the server must log, so the road checks that the params reach the wire unchanged.
    const net::Params kPage{{"page.pageSize", "10"}, {"page.pageNumber", "2"}};
    const TextPairs kPageSent{{"page.pageSize", "10"}, {"page.pageNumber", "2"}};
    const net::Params kList{{"goodsCategory.id", "5"}, {"goodsCategory.path", "1,5"}, {"page.pageSize", "10"},
                            {"page.pageNumber", "1"},  {"page.orderBy", "price"},     {"page.order", "asc"}};
    // Built from kList's own items, so the expected query follows the order in which
    // Params::items() yields them.
    const TextPairs kListSent(kList.items().begin(), kList.items().end());
    // The name holds a space, non-ASCII text and an ampersand. Expecting one goods.name pair back
    // shows the value was not split at '&' on its way to the server.
    const net::Params kKeyword{
        {"goods.name", "手机 & 壳"}, {"page.pageSize", "10"}, {"page.pageNumber", "1"}};
    const TextPairs kKeywordSent(kKeyword.items().begin(), kKeyword.items().end());
    // A body that decodes with ResultStatus 200. Several roads use it as the plain success answer,
    // and the expected event carries it back verbatim.
    const std::string kGoods = R"({"ResultStatus":200,"goodsList":[{"goodsId":"7","name":"手机"}]})";

    // These three capture their Params by value because the lambdas outlive this function inside
    // the returned roads. The calls below build their arguments inline or pass literals.
    auto list = [=](BlockProbe& p) { products()->getProductInfoListWithId(kList, p.finish(), p.error()); };
    auto filtered = [=](BlockProbe& p) {
        products()->getProductFliterResultWith(kList, p.finish(), p.error());
    };
    auto keyword = [=](BlockProbe& p) {
        products()->getProductFliterResultWithKeyWord(kKeyword, p.finish(), p.error());
    };
    auto pages = [](BlockProbe& p) { products()->getProductDetailParamWithID("7", p.finish(), p.error()); };
    auto summary = [](BlockProbe& p) { products()->getGoodsItemByGoodsId("7", p.finish(), p.error()); };
    auto comments = [](BlockProbe& p) {
        products()->getProductCommentWithPara({{"goods.id", "7"}, {"comment.commType", "negative"}},
                                              p.finish(), p.error());
    };
    auto showOrders = [](BlockProbe& p) {
        products()->getShowOrderListResultWith({{"showOrder.goods.id", "7"}, {"pager.pageNumber", "1"}},
                                               p.finish(), p.error());
    };
    // The content holds '=', so the POST body must keep it inside the value for the server to log
    // the single pair expected below.
    auto reply = [](BlockProbe& p) {
        products()->replyShowOrderItemWith({{"showOrder.id", "3"}, {"showOrder.content", "好用=值"}},
                                           p.finish(), p.error());
    };
    auto maybeLike = [](BlockProbe& p) {
        products()->getMaybeLikeGoodsListWith({{"goods.id", "7"}, {"count", "8"}}, p.finish(), p.error());
    };
    auto discount = [=](BlockProbe& p) {
        products()->getDisCountGoodsListWith(kPage, p.finish(), p.error());
    };
    auto numbers = [](BlockProbe& p) {
        products()->getRandomPhoneNumWith({{"phoneNoPool.id", "2"}}, p.finish(), p.error());
    };
    auto detail = [](BlockProbe& p) { products()->getProductDetailInfoWithID("7", p.finish(), p.error()); };
    auto filters = [](BlockProbe& p) { products()->getProductFliterParaWithID("12", p.finish(), p.error()); };
    // The favourite calls take other block shapes. complete gets the reply, done gets nothing, and
    // failure gets request and error. The events read "complete …", "done", then
    // "fail(request,error)" when there was no answer, or "fail(-,-)" when the server answered but
    // refused.
    auto isLike = [](BlockProbe& p) { products()->getIslike({{"id", "7"}}, p.complete(), p.failure()); };
    auto unlike = [](BlockProbe& p) { products()->removeLike({{"id", "7"}}, p.done(), p.failure()); };
    auto mark = [](BlockProbe& p) { products()->addItemToFavorProductArray("7", p.done(), p.failure()); };
    auto unmark = [](BlockProbe& p) {
        products()->removeItemFromFavorProductArray("7", p.done(), p.failure());
    };
    const TextPairs kId7{{"id", "7"}};

    // Worked reading: with "goods list 999", finish still receives the status(999) body, and the
    // HUD shows "#999". A body that is not JSON gives "finish null" and no HUD. kDrop gives
    // "error(request,error)" with kTransportText. "filters no answer" is the exception: it ends in
    // "finish null" rather than error, since nothing was stored to answer with.
    return {
        // Finish sees every decoded reply first; a refusal then shows its message.
        {"goods list", "GET", "goods!goodsList.action", kListSent, list, kGoods, {"finish " + kGoods}},
        {"goods list 999",
         "GET",
         "goods!goodsList.action",
         kListSent,
         list,
         status(999),
         {"finish " + status(999)},
         {.hud = "#999"}},
        {"goods list not JSON", "GET", "goods!goodsList.action", kListSent, list, "<html>", {"finish null"}},
        {"goods list no answer",
         "GET",
         "goods!goodsList.action",
         kListSent,
         list,
         kDrop,
         {"error(request,error)"},
         {.hud = kTransportText}},
        {"attribute filter",
         "POST",
         "goods!searchOfParams.action",
         kListSent,
         filtered,
         kGoods,
         {"finish " + kGoods}},
        {"keyword",
         "POST",
         "goods!search.action",
         kKeywordSent,
         keyword,
         status(500),
         {"finish " + status(500)},
         {.hud = "#500"}},
        {"information pages",
         "GET",
         "goods!goodsParams.action",
         kId7,
         pages,
         status(200),
         {"finish " + status(200)}},
        {"summary", "GET", "goods!goodsInfo.action", kId7, summary, status(200), {"finish " + status(200)}},
        {"comments",
         "GET",
         "comment!list.action",
         {{"goods.id", "7"}, {"comment.commType", "negative"}},
         comments,
         status(200),
         {"finish " + status(200)}},
        {"show orders no answer",
         "GET",
         "show_order!list.action",
         {{"showOrder.goods.id", "7"}, {"pager.pageNumber", "1"}},
         showOrders,
         kDrop,
         {"error(request,error)"},
         {.hud = kTransportText}},
        {"show-order reply",
         "POST",
         "show_order!reply.action",
         {{"showOrder.id", "3"}, {"showOrder.content", "好用=值"}},
         reply,
         status(401),
         {"finish " + status(401)},
         {.hud = "#401"}},
        {"maybe like",
         "GET",
         "goods!mayBelike.action",
         {{"goods.id", "7"}, {"count", "8"}},
         maybeLike,
         kGoods,
         {"finish " + kGoods}},
        {"discount packages",
         "GET",
         "goods!comboGoodsList.action",
         kPageSent,
         discount,
         kGoods,
         {"finish " + kGoods}},
        {"number pool",
         "GET",
         "phone_no!list.action",
         {{"phoneNoPool.id", "2"}},
         numbers,
         R"({"ResultStatus":200,"phoneNos":[{"id":1,"phone":"13800000000"}]})",
         {R"(finish {"ResultStatus":200,"phoneNos":[{"id":1,"phone":"13800000000"}]})"}},
        // The cached reads also answer a body that does not decode.
        {"detail not JSON", "GET", "goods!goodsDetial.action", kId7, detail, "<html>", {"finish null"}},
        {"detail 999",
         "GET",
         "goods!goodsDetial.action",
         kId7,
         detail,
         status(999),
         {"finish " + status(999)},
         {.hud = "#999"}},
        {"detail no answer, nothing stored",
         "GET",
         "goods!goodsDetial.action",
         kId7,
         detail,
         kDrop,
         {"error(request,error)"},
         {.hud = kTransportText}},
        {"filters not JSON", "GET", "goods!allParams.action", {{"id", "12"}}, filters, "", {"finish null"}},
        {"filters no answer, nothing stored",
         "GET",
         "goods!allParams.action",
         {{"id", "12"}},
         filters,
         kDrop,
         {"finish null"},
         {.hud = kTransportText}},
        // Two-block favourite reads.
        {"is favourite",
         "GET",
         "favourite!isFavourite.action",
         kId7,
         isLike,
         R"({"ResultStatus":200,"isFavourite":true})",
         {R"(complete {"ResultStatus":200,"isFavourite":true})"}},
        {"is favourite 401",
         "GET",
         "favourite!isFavourite.action",
         kId7,
         isLike,
         status(401),
         {"fail(-,-)"},
         {.hud = "#401"}},
        {"is favourite no answer",
         "GET",
         "favourite!isFavourite.action",
         kId7,
         isLike,
         kDrop,
         {"fail(request,error)"}},
        {"remove like", "GET", "favourite!delete.action", kId7, unlike, status(200), {"done"}},
        {"remove like 999",
         "GET",
         "favourite!delete.action",
         kId7,
         unlike,
         status(999),
         {"fail(-,-)"},
         {.hud = "#999"}},
        {"remove like no answer",
         "GET",
         "favourite!delete.action",
         kId7,
         unlike,
         kDrop,
         {"fail(request,error)"}},
        // The marks: no HUD of their own (the tapped screen shows its wait and
        // tells what got no answer); a refusal in the server's words.
        {"mark", "GET", "favourite!add.action", kId7, mark, status(200), {"done"}},
        {"mark 999", "GET", "favourite!add.action", kId7, mark, status(999), {"fail(-,-)"}, {.hud = "#999"}},
        {"mark refused in words",
         "GET",
         "favourite!add.action",
         kId7,
         mark,
         R"({"ResultStatus":404,"message":"商品不存在"})",
         {"fail(-,-)"},
         {.hud = "商品不存在"}},
        {"mark not JSON", "GET", "favourite!add.action", kId7, mark, "<html>", {"fail(-,-)"}},
        {"mark no answer", "GET", "favourite!add.action", kId7, mark, kDrop, {"fail(request,error)"}},
        {"unmark", "GET", "favourite!delete.action", kId7, unmark, status(200), {"done"}},
        {"unmark 406",
         "GET",
         "favourite!delete.action",
         kId7,
         unmark,
         status(406),
         {"fail(-,-)"},
         {.hud = "#406"}},
    };
}

// Extends RoadTest with helpers for state that outlives one manager: restarting over the same
// folders, locating and reading cache files, and replaying cached-reply steps in order.
class ProductManagerTest : public RoadTest {
  protected:
    // A cached reply's steps, each on a fresh manager over the same folders:
    // GET `action` gets the step's answer, `call` asks for the step's id.
    struct ArchiveStep {
        // Label shown by SCOPED_TRACE when a step fails.
        std::string name;
        // The goods or filter id passed to the call; a step with a different id checks that
        // nothing stored for another id answers it.
        std::string id;
        // Body the fake server returns for this step, or kDrop for no answer.
        std::string answer;
        // Block events expected, in the order they fire.
        std::vector<std::string> events;
        // HUD text expected; empty in the steps where no error is shown.
        std::string hudError;
    };
    // The steps form one scenario, not independent cases. Each restart keeps the files earlier
    // steps left, so a later "no answer" step can only get the stored reply because an earlier
    // good step wrote it.
    void runArchiveSteps(const std::string& action,
                         const std::function<void(BlockProbe&, const std::string& id)>& call,
                         const std::vector<ArchiveStep>& steps) {
        for (const auto& step : steps) {
            SCOPED_TRACE(step.name);
            // Restart before arming the answer, so that pending writes from the previous step land
            // before the new manager reads its files.
            restart();
            answer("GET", action, step.answer);
            auto probe = run([&](BlockProbe& p) { call(p, step.id); });
            EXPECT_EQ(probe.events, step.events);
            // Checks the HUD text together with the error text the probe recorded.
            expectHud(step.hudError, probe.errorText);
        }
    }

    // Path under base::cachesDir(). An empty folder puts the file directly in the caches
    // directory, which is where the search history, favourites and category files are looked for.
    static fs::path cacheFile(const std::string& folder, const std::string& name) {
        return base::cachesDir() / folder / name;
    }

    // Read in binary mode so the comparison below is byte for byte.
    static std::string fileBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static std::string hudText() { return ProgressHUD::sharedView()->display().text; }

    // A fresh manager over the same folders, as after a restart.
    static void restart() {
        // The program's end lets the replies on their way reach their files.
        ReplyFiles::waitForWrites();
        // Writes are awaited before the reset so the fresh manager sees what the old one sent to
        // disk. HUD and alert state are cleared too, so one step's message cannot satisfy the next
        // step's check.
        TamvoProductManager::resetForTesting();
        ProgressHUD::resetForTesting();
        kit::AlertView::resetQueue();
    }
};

TEST_F(ProductManagerTest, EveryRoad) {
    // All roads go to the shop API.
    runRoads(roads(), Api::shop, false);
}

TEST_F(ProductManagerTest, SearchHistoryGrowsWithoutRepeatsAndOutlivesTheManager) {
    // Starts with no history file, so the list begins empty.
    EXPECT_TRUE(products()->searchHisArray().empty());
    auto file = cacheFile("", TamvoProductManager::kSearchHistoryFileName);

    // The second 手机 is dropped, while Phone and phone are both kept. Repeats are therefore matched
    // exactly, case included, and first-seen order is kept.
    for (const char* keyword : {"手机", "Phone", "手机", "phone"})
        products()->addItemToSearchHisArray(keyword);
    const std::vector<std::string> expected{"手机", "Phone", "phone"};
    EXPECT_EQ(products()->searchHisArray(), expected);

    // A known keyword neither reorders nor rewrites.
    auto written = fs::last_write_time(file);
    auto bytes = fileBytes(file);
    products()->addItemToSearchHisArray("Phone");
    EXPECT_EQ(fileBytes(file), bytes);
    EXPECT_EQ(fs::last_write_time(file), written);

    // The history is read back from the file by a new manager, in the same order.
    restart();
    EXPECT_EQ(products()->searchHisArray(), expected);

    // A file that does not parse as a property list gives an empty history rather than an error.
    std::ofstream(file) << "not a property list";
    restart();
    EXPECT_TRUE(products()->searchHisArray().empty());
}

TEST_F(ProductManagerTest, FavouriteIdsAreReadAtCreation) {
    // Mixes a string id with an integer one. The manager reports both as text, so "12" is read
    // from the number 12.
    base::plist::Value ids = base::plist::Value::array();
    ids.append("7");
    ids.append(12);
    ASSERT_TRUE(base::plist::writeFile(cacheFile("", TamvoProductManager::kFavouritesFileName), ids));
    // The file is written before the first products() call in this test, so this checks what the
    // manager reads when it is created.
    EXPECT_EQ(products()->favorProductArray(), (std::vector<std::string>{"7", "12"}));
}

// Each step runs on a fresh manager over the same folders; the block always
// gets a list, and only a successful non-empty list replaces the stored one.
TEST_F(ProductManagerTest, CategoryListFallsBackToTheStoredList) {
    // A one-category list, and a two-category one, to tell which list was served and stored.
    const std::string kPhones = R"([{"id":"1","name":"手机","path":"1"}])";
    const std::string kBoth = R"([{"id":"1","name":"手机","path":"1"},{"id":"2","name":"配件","path":"2"}])";
    struct Step {
        std::string name;
        std::string answer;
        std::string block;
        std::string hudError;
        // Compared with the file decoded to JSON and dumped, so these strings must match that dump
        // exactly.
        std::string stored;  // the file's list afterwards; empty for no file
    };
    // Worked trace: step 1 finds no file and no answer, so the block gets "[]" and no file is
    // written. Step 2 stores kPhones. Each later failure, whether no answer, an empty or missing
    // list, a 999 refusal that carries kBoth, or HTML, serves kPhones and leaves the file as it
    // was. Only step 8 replaces it with kBoth.
    const std::vector<Step> steps{
        {"first start without network", kDrop, "[]", "", ""},
        {"a good list is stored", R"({"ResultStatus":200,"goodsCategoryList":)" + kPhones + "}", kPhones, "",
         kPhones},
        {"no answer", kDrop, kPhones, "", kPhones},
        {"an empty list", R"({"ResultStatus":200,"goodsCategoryList":[]})", kPhones, "", kPhones},
        {"no list", status(200), kPhones, "", kPhones},
        {"refused with a list", R"({"ResultStatus":999,"goodsCategoryList":)" + kBoth + "}", kPhones, "#999",
         kPhones},
        {"not JSON", "<html>", kPhones, "", kPhones},
        {"a newer list", R"({"ResultStatus":200,"goodsCategoryList":)" + kBoth + "}", kBoth, "", kBoth},
    };
    auto file = cacheFile("", TamvoProductManager::kCategoryFileName);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        restart();
        // The log is cleared so that requests().at(0) below is this step's request.
        server().clearLog();
        answer("GET", "goods!goodsCategoryList.action", step.answer);

        auto probe = run([](BlockProbe& p) { products()->getProductCategoryInfo(p.complete("categories")); });

        EXPECT_EQ(probe.events, std::vector<std::string>{"categories " + step.block});
        // The category call sends no query parameters.
        EXPECT_EQ(server().requests("GET", shopPath("goods!goodsCategoryList.action")).at(0).query,
                  TextPairs{});
        expectHud(step.hudError);
        // The file is read only after pending writes finish; otherwise a step could see the
        // previous list.
        ReplyFiles::waitForWrites();
        auto stored = base::plist::readFile(file);
        // A missing or unreadable file compares as "", which the steps use for "no file".
        EXPECT_EQ(stored ? base::plist::toJson(*stored).dump() : "", step.stored);
    }
}

// The detail archive of goods 7 across restarts: a good reply is stored and
// answers a failed request; an error reply never replaces it.
TEST_F(ProductManagerTest, DetailArchiveAnswersFailedRequests) {
    const std::string kDetail = R"({"ResultStatus":200,"goodsImages":["a.png"],"name":"手机"})";
    const auto askDetail = [](BlockProbe& p, const std::string& id) {
        products()->getProductDetailInfoWithID(id, p.finish(), p.error());
    };
    // Trace for id 7: the good detail is stored. The 999 reply and the HTML reply each reach
    // finish but do not replace it. That is why the no-answer step is answered first with kDetail
    // and then with Error. Id 8 has nothing stored, so it gets only Error.
    runArchiveSteps("goods!goodsDetial.action", askDetail,
                    {
                        {"a good detail", "7", kDetail, {"finish " + kDetail}, ""},
                        {"an error reply", "7", status(999), {"finish " + status(999)}, "#999"},
                        {"not JSON", "7", "<html>", {"finish null"}, ""},
                        {"no answer: the stored detail, then Error",
                         "7",
                         kDrop,
                         {"finish " + kDetail, "error(request,error)"},
                         kTransportText},
                        {"never fetched", "8", kDrop, {"error(request,error)"}, kTransportText},
                    });
    ReplyFiles::waitForWrites();
    // Each detail is archived as its own file in the detail folder, named by the prefix plus the
    // id.
    auto archive = base::KeyedArchive::unarchiveObject(cacheFile(
        TamvoProductManager::kDetailCacheFolder, std::string(TamvoProductManager::kDetailCachePrefix) + "7"));
    ASSERT_TRUE(archive.has_value());
    // The archive still holds kDetail, not the later 999 body.
    EXPECT_EQ(archive->dump(), kDetail);

    // An archive left with a refusal in it (by an older version) still
    // answers, with its message again before Error.
    ASSERT_TRUE(base::KeyedArchive::archiveRootObject(
        nlohmann::json::parse(status(999)),
        cacheFile(TamvoProductManager::kDetailCacheFolder,
                  std::string(TamvoProductManager::kDetailCachePrefix) + "9")));
    restart();
    answer("GET", "goods!goodsDetial.action", kDrop);
    // With no answer, the stored body is served even though its ResultStatus is a refusal. It is
    // followed by the transport error.
    auto probe = run([&](BlockProbe& p) { askDetail(p, "9"); });
    EXPECT_EQ(probe.events, (std::vector<std::string>{"finish " + status(999), "error(request,error)"}));
}

// A detail of megabytes is kept without holding the main thread: while its
// write is held on the writing thread, the blocks have run, the file still
// holds the earlier detail whole, and a failed request already answers the
// new one; once written, the file holds the new one and nothing half-written
// is left beside it.
TEST_F(ProductManagerTest, AKeptDetailIsWrittenOffTheMainThreadAndReplacesItsFileWhole) {
    const std::string kOld = R"({"ResultStatus":200,"name":"旧"})";
    // Built in code so the detail is large. The entries repeat one non-ASCII description so its
    // size comes from the count, not the content.
    nlohmann::json large = {{"ResultStatus", 200}, {"name", "新"}, {"prodlist", nlohmann::json::array()}};
    for (int i = 0; i < 20000; ++i)
        large["prodlist"].push_back({{"productId", i}, {"description", "现货，下单后 24 小时内发货"}});
    const std::string kNew = large.dump();
    const auto file = cacheFile(TamvoProductManager::kDetailCacheFolder,
                                std::string(TamvoProductManager::kDetailCachePrefix) + "7");
    const auto askDetail = [](BlockProbe& p) {
        products()->getProductDetailInfoWithID("7", p.finish(), p.error());
    };
    // First stores kOld without the hook, so the file has an earlier detail that the new one must
    // replace.
    answer("GET", "goods!goodsDetial.action", kOld);
    run(askDetail);
    ReplyFiles::waitForWrites();
    ASSERT_EQ(base::KeyedArchive::unarchiveObject(file).value_or(nullptr).dump(), kOld);

    std::mutex mutex;
    std::condition_variable changed;
    bool held = false, released = false;
    std::atomic<bool> wroteOnMainThread = false;
    // A write on the main thread only sets the flag and returns, so it cannot deadlock the test
    // and is reported at the end. A write on another thread announces that it is held, then blocks
    // until released.
    ReplyFiles::setBeforeWriteForTesting([&] {
        if (base::isMainThread()) {
            wroteOnMainThread = true;
            return;
        }
        std::unique_lock lock(mutex);
        held = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    answer("GET", "goods!goodsDetial.action", kNew);
    // The blocks run and return while the writing thread is still held, which shows they do not
    // wait for the file.
    EXPECT_EQ(run(askDetail).events, std::vector<std::string>{"finish " + kNew});
    {
        std::unique_lock lock(mutex);
        // Waits up to 30 seconds for the writer to reach the hook. A timeout means no write
        // happened off the main thread.
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return held; }))
            << "the detail was not written by the writing thread";
    }
    // The file is untouched while the write is held.
    EXPECT_EQ(base::KeyedArchive::unarchiveObject(file).value_or(nullptr).dump(), kOld);
    answer("GET", "goods!goodsDetial.action", kDrop);
    // With no answer, the manager already serves kNew although the file still holds kOld, so the
    // served copy does not come from that file.
    EXPECT_EQ(run(askDetail).events, (std::vector<std::string>{"finish " + kNew, "error(request,error)"}));

    {
        // released is set under the lock so the writer's wait predicate cannot miss it between its
        // check and its sleep.
        std::lock_guard lock(mutex);
        released = true;
    }
    changed.notify_all();
    ReplyFiles::waitForWrites();
    // The hook is removed only after the writes finish, so later tests are not held by it.
    ReplyFiles::setBeforeWriteForTesting(nullptr);
    EXPECT_FALSE(wroteOnMainThread);
    EXPECT_EQ(base::KeyedArchive::unarchiveObject(file).value_or(nullptr).dump(), kNew);
    // Listing the folder shows that any temporary file used for the write was removed or renamed
    // into place.
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        beside.push_back(entry.path().filename());
    EXPECT_EQ(beside, std::vector<std::string>{file.filename()});
}

TEST_F(ProductManagerTest, FilterArchiveAnswersFailedRequestsWithoutError) {
    const std::string kFilters =
        R"({"ResultStatus":200,"attributeList":[{"list":["黑"],"name":"颜色","propertyIndex":1}],"brandlist":[]})";
    // Differs from the detail archive: with no answer, the stored parameters end the call with
    // finish alone and no error event, though the HUD still shows kTransportText.
    runArchiveSteps(
        "goods!allParams.action",
        [](BlockProbe& p, const std::string& id) {
            products()->getProductFliterParaWithID(id, p.finish(), p.error());
        },
        {
            {"good parameters", "12", kFilters, {"finish " + kFilters}, ""},
            {"an error reply", "12", status(500), {"finish " + status(500)}, "#500"},
            {"no answer: the stored parameters", "12", kDrop, {"finish " + kFilters}, kTransportText},
            // Nothing stored: Finish with nothing, so the wait still ends.
            {"never fetched", "13", kDrop, {"finish null"}, kTransportText},
        });
}

// Ids come from the server: one that would name a file outside its folder is
// sent as it is but neither cached nor read back.
TEST_F(ProductManagerTest, IdsThatLeaveTheCacheFolderAreNotCached) {
    const std::string kDetail = R"({"ResultStatus":200,"name":"x"})";
    // One id climbs out through "..", and the other names a subfolder.
    for (const std::string id : {"../../escaped", "a/b"}) {
        SCOPED_TRACE(id);
        server().clearLog();
        answer("GET", "goods!goodsDetial.action", kDetail);
        auto probe =
            run([&](BlockProbe& p) { products()->getProductDetailInfoWithID(id, p.finish(), p.error()); });
        // The reply still reaches finish, so skipping the cache does not change what the caller
        // gets.
        EXPECT_EQ(probe.events, std::vector<std::string>{"finish " + kDetail});
        // The id reaches the server unaltered, with no escaping or cleaning of the query value.
        EXPECT_EQ(server().lastRequest()->queryValue("id"), id);

        answer("GET", "goods!allParams.action", kDetail);
        probe =
            run([&](BlockProbe& p) { products()->getProductFliterParaWithID(id, p.finish(), p.error()); });
        EXPECT_EQ(probe.events, std::vector<std::string>{"finish " + kDetail});
    }
    // Nothing but the two (empty) cache folders was written.
    std::vector<std::string> written;
    // Scans the whole temporary tree for any regular file whose path contains "escaped", wherever
    // it ended up.
    for (const auto& entry : fs::recursive_directory_iterator(tempDir())) {
        if (entry.is_regular_file() && entry.path().string().find("escaped") != std::string::npos) {
            written.push_back(entry.path().string());
        }
    }
    EXPECT_TRUE(written.empty());
    // fs::is_empty on a missing path throws, so these checks also require both folders to exist.
    EXPECT_TRUE(fs::is_empty(base::cachesDir() / TamvoProductManager::kDetailCacheFolder));
    EXPECT_TRUE(fs::is_empty(base::cachesDir() / TamvoProductManager::kFilterCacheFolder));
}

TEST_F(ProductManagerTest, EveryOperationEndsInOneBlockWhateverTheAnswer) {
    // Each operation is given its method, action and call. The calls pass empty Params where they
    // take any, so the check does not rest on particular arguments.
    const net::Params kId{{"id", "7"}};
    expectEveryAnswerEndsInOneBlock(
        {
            {"categories", "GET", "goods!goodsCategoryList.action",
             [](BlockProbe& p) { products()->getProductCategoryInfo(p.complete("categories")); }},
            {"goods list", "GET", "goods!goodsList.action",
             [](BlockProbe& p) { products()->getProductInfoListWithId({}, p.finish(), p.error()); }},
            {"attribute filter", "POST", "goods!searchOfParams.action",
             [](BlockProbe& p) { products()->getProductFliterResultWith({}, p.finish(), p.error()); }},
            {"keyword", "POST", "goods!search.action",
             [](BlockProbe& p) { products()->getProductFliterResultWithKeyWord({}, p.finish(), p.error()); }},
            {"filter parameters", "GET", "goods!allParams.action",
             [](BlockProbe& p) { products()->getProductFliterParaWithID("12", p.finish(), p.error()); }},
            {"detail", "GET", "goods!goodsDetial.action",
             [](BlockProbe& p) { products()->getProductDetailInfoWithID("7", p.finish(), p.error()); }},
            {"information pages", "GET", "goods!goodsParams.action",
             [](BlockProbe& p) { products()->getProductDetailParamWithID("7", p.finish(), p.error()); }},
            {"summary", "GET", "goods!goodsInfo.action",
             [](BlockProbe& p) { products()->getGoodsItemByGoodsId("7", p.finish(), p.error()); }},
            {"comments", "GET", "comment!list.action",
             [](BlockProbe& p) { products()->getProductCommentWithPara({}, p.finish(), p.error()); }},
            {"show orders", "GET", "show_order!list.action",
             [](BlockProbe& p) { products()->getShowOrderListResultWith({}, p.finish(), p.error()); }},
            {"show-order reply", "POST", "show_order!reply.action",
             [](BlockProbe& p) { products()->replyShowOrderItemWith({}, p.finish(), p.error()); }},
            {"maybe like", "GET", "goods!mayBelike.action",
             [](BlockProbe& p) { products()->getMaybeLikeGoodsListWith({}, p.finish(), p.error()); }},
            {"discount packages", "GET", "goods!comboGoodsList.action",
             [](BlockProbe& p) { products()->getDisCountGoodsListWith({}, p.finish(), p.error()); }},
            {"number pool", "GET", "phone_no!list.action",
             [](BlockProbe& p) { products()->getRandomPhoneNumWith({}, p.finish(), p.error()); }},
            {"mark favourite", "GET", "favourite!add.action",
             [](BlockProbe& p) { products()->addItemToFavorProductArray("7", p.done(), p.failure()); }},
            {"unmark favourite", "GET", "favourite!delete.action",
             [](BlockProbe& p) { products()->removeItemFromFavorProductArray("7", p.done(), p.failure()); }},
            {"is favourite", "GET", "favourite!isFavourite.action",
             [=](BlockProbe& p) { products()->getIslike(kId, p.complete(), p.failure()); }},
            {"remove like", "GET", "favourite!delete.action",
             [=](BlockProbe& p) { products()->removeLike(kId, p.done(), p.failure()); }},
        },
        Api::shop, false);
}

}  // namespace

}  // namespace product_manager_test
