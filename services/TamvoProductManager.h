#pragma once
// The catalogue side of the shop API: categories, goods lists (by category,
// by attribute filter, by keyword), filter parameters, goods detail and its
// information pages, comments, show-order lists and replies, maybe-like and
// discount-package goods, the number pool of a contract package and the
// favourite marks. One instance, created on first use on the main thread.
//
// It also keeps the keyword search history and the favourite ids read at
// start, and offline caches under the caches folder that answer when a
// request fails: the category list, and one archive per goods detail and per
// category's filter parameters. Only a successful reply replaces a cache.
//
// Finish-style operations hand every decoded reply to Finish before they
// look at its status, so Finish tests "ResultStatus" itself; a status other
// than 200 then shows the status-code table's message as an error HUD (not
// for a session's end, which TamvoSessionEnd tells). A body
// that is not a JSON object reaches Finish as null. A transport failure calls
// Error(request, error), then shows the error's description as an error HUD.

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/Params.h"
#include "services/ServiceRequest.h"
#include "services/TamvoUnsettledSends.h"

namespace net {
class HttpClient;
struct Request;
struct Error;
}  // namespace net

class TamvoProductManager {
  public:
    static constexpr const char* kSearchHistoryFileName = "searchHis.plist";
    static constexpr const char* kFavouritesFileName = "favorProduct.plist";
    static constexpr const char* kCategoryFileName = "categoryList.plist";
    static constexpr const char* kDetailCacheFolder = "com.productdetail.cache";
    static constexpr const char* kFilterCacheFolder = "com.productfliter.cache";
    static constexpr const char* kDetailCachePrefix = "ProductDetail";
    static constexpr const char* kFilterCachePrefix = "ProductFliter";

    // The decoded reply; a null value where an operation says it may come
    // without one (the body did not decode).
    using Finish = std::function<void(const nlohmann::json&)>;
    // The request as sent and the transport error.
    using Error = std::function<void(const net::Request*, const net::Error*)>;
    // The category records (id, name, metaDescription, iconPath, path).
    using Categories = std::function<void(const nlohmann::json&)>;
    using Complete = std::function<void(const nlohmann::json&)>;
    using Done = std::function<void()>;
    using Failure = std::function<void(const net::Request*, const net::Error*)>;

    static std::shared_ptr<TamvoProductManager> shareManager();
    static void resetForTesting();

    // ---- Device state ------------------------------------------------------

    // Keywords searched, oldest first, without repeats.
    const std::vector<std::string>& searchHisArray() const { return searchHisArray_; }
    // Appends a keyword not yet in the history (exact comparison) and writes
    // the history; a known keyword changes nothing.
    void addItemToSearchHisArray(const std::string& keyword);
    // Favourite goods ids, read once at creation (the goods detail's first guess).
    const std::vector<std::string>& favorProductArray() const { return favorProductArray_; }

    // ---- Catalogue ---------------------------------------------------------

    // GET goods!goodsCategoryList.action. The block always gets a list: a
    // fresh non-empty one (which is stored), else the stored one (empty when
    // none), so a screen can always end its busy state. A status other than
    // 200 then shows its message. No HUD for a transport failure.
    void getProductCategoryInfo(Categories block);
    // GET goods!goodsList.action (goodsCategory.id, goodsCategory.path, page.*).
    void getProductInfoListWithId(const net::Params& params, Finish finish, Error error);
    // POST goods!searchOfParams.action (the attribute-filter fields, page.*).
    void getProductFliterResultWith(const net::Params& params, Finish finish, Error error);
    // POST goods!search.action (goods.name, page.*).
    void getProductFliterResultWithKeyWord(const net::Params& params, Finish finish, Error error);
    // GET goods!allParams.action (id). Finish also without a decoded body
    // (null). No answer: the stored reply of this category to Finish (null
    // when there is none), then the error HUD; Error is not called.
    void getProductFliterParaWithID(const std::string& categoryId, Finish finish, Error error);
    // GET goods!goodsDetial.action (id). Finish also without a decoded body
    // (null). No answer: the stored reply of this goods to Finish when there
    // is one (its status message when it was not 200), then Error, then the
    // error HUD.
    void getProductDetailInfoWithID(const std::string& goodsId, Finish finish, Error error);
    // GET goods!goodsParams.action (id): the information pages.
    void getProductDetailParamWithID(const std::string& goodsId, Finish finish, Error error);
    // GET goods!goodsInfo.action (id): the goods summary. A transport failure
    // reaches Error alone: the tap that asked tells it.
    void getGoodsItemByGoodsId(const std::string& goodsId, Finish finish, Error error);
    // GET comment!list.action (goods.id, page.*, comment.commType).
    void getProductCommentWithPara(const net::Params& params, Finish finish, Error error);
    // GET show_order!list.action (showOrder.goods.id, pager.*, showOrder.id).
    void getShowOrderListResultWith(const net::Params& params, Finish finish, Error error);
    // POST show_order!reply.action (showOrder.id, showOrder.content). A
    // transport failure reaches Error alone (the screen tells it). A reply
    // that got no answer in time is looked up among the replies of the post
    // of goods `goodsId` (services/TamvoUnsettledSends): found, Finish gets
    // {"ResultStatus": 200}; a retry is looked up before it is sent, and one
    // whose look-up got no answer either ends in Error with the look-up's
    // failure (TamvoUnsettledSends::heldBackBy). Without a goods id the post cannot be
    // read: a retry sends the reply again (the screens always name it).
    void replyShowOrderItemWith(const net::Params& params, Finish finish, Error error,
                                const std::string& goodsId = {});
    // GET goods!mayBelike.action (goods.id, count).
    void getMaybeLikeGoodsListWith(const net::Params& params, Finish finish, Error error);
    // GET goods!comboGoodsList.action (page.*).
    void getDisCountGoodsListWith(const net::Params& params, Finish finish, Error error);
    // GET phone_no!list.action (phoneNoPool.id).
    void getRandomPhoneNumWith(const net::Params& params, Finish finish, Error error);

    // ---- Favourite marks ----------------------------------------------------

    // Posted when the server has marked or unmarked a goods (answered, or
    // found so by the look-up of a mark that got no answer in time):
    // kGoodsIdKey (std::string), kMarkedKey (bool).
    static constexpr const char* kFavouriteMarked = "favouriteMarked";
    static constexpr const char* kGoodsIdKey = "goodsId";
    static constexpr const char* kMarkedKey = "marked";
    static constexpr const char* kMarkDeed = "加入关注";
    static constexpr const char* kUnmarkDeed = "取消关注";
    // "isFavourite" of a reply, a boolean or its text.
    static bool isMarkedIn(const nlohmann::json& reply);

    // GET favourite!add.action (id). 200: done. Other: its message (the
    // server's words when it gave any), then failure. No answer: failure with
    // the error; one without an answer in time is looked up (is the goods
    // marked?) until the server answers, and not sent again meanwhile. No HUD: the screen that asked shows
    // its wait and tells a failure without an answer. favorProductArray stays as loaded.
    void addItemToFavorProductArray(const std::string& goodsId, Done done, Failure failed);
    // GET favourite!delete.action (id), as addItemToFavorProductArray.
    void removeItemFromFavorProductArray(const std::string& goodsId, Done done, Failure failed);
    // GET favourite!isFavourite.action (id). 200: complete(reply) with
    // "isFavourite". Other: its message, then failure. No answer: failure with the error.
    void getIslike(const net::Params& params, Complete complete, Failure failed);
    // GET favourite!delete.action (id of the params), as removeItemFromFavorProductArray.
    void removeLike(const net::Params& params, Done done, Failure failed);

  private:
    struct Passkey {};

  public:
    explicit TamvoProductManager(Passkey);

  private:
    using Verb = ServiceRequest::Verb;

    void initSearchHis();
    void initFavorProduct();
    // What requestReply shows of a failure itself: a refusal's message, and
    // the transport error too unless the caller's wait tells it.
    enum class Telling { transportErrors, refusalsOnly };
    // The one-argument road shared by the lists and single reads.
    void requestReply(Verb verb, const std::string& path, const net::Params& params, Finish finish,
                      Error error, Telling telling = Telling::transportErrors);
    // Whether the show-order of goods `goodsId` holds the reply `sent` carried.
    static std::function<void(TamvoUnsettledSends::LookedUp)> lookUpReply(const std::string& goodsId,
                                                                          const net::Params& sent);
    // A favourite mark (`marking`) or its removal, and its outcome.
    void sendFavouriteMark(const std::string& path, const std::string& goodsId, bool marking, Done done,
                           Failure failed);
    static std::function<void(TamvoUnsettledSends::LookedUp)> lookUpFavourite(const std::string& goodsId,
                                                                              bool marking);
    void send(Verb verb, const std::string& path, const net::Params& params, ServiceRequest::Handler handler);

    std::shared_ptr<net::HttpClient> shopClient_;
    std::vector<std::string> searchHisArray_;
    std::vector<std::string> favorProductArray_;
};
