/*
 * Sends the shop's product, catalogue, comment, show-order and favourite requests through the shop
 * HTTP client taken from TamvoNetManager. At creation it also loads the search history and
 * favourite ids from files in the caches folder. Most requests go through requestReply: Finish
 * gets the decoded reply or null, Error gets a transport failure, and non-200 replies show a
 * status message. Category, filter-parameter and detail requests store successful replies in files
 * and fall back to them when the network fails. Show-order replies and favourite marks go through
 * TamvoUnsettledSends, with a look-up that later asks the server whether an unanswered send took
 * effect.
 */
#include "services/TamvoProductManager.h"

#include <algorithm>

#include "base/Json.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/PropertyList.h"
#include "net/Error.h"
#include "net/HttpClient.h"
#include "services/ReplyFiles.h"
#include "services/TamvoCommon.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoSingletonRegistry.h"
#include "services/TamvoUnsettledSends.h"
#include "ui/ProgressHUD.h"

namespace {

std::shared_ptr<TamvoProductManager>& productManagerInstance() {
    static std::shared_ptr<TamvoProductManager> manager;
    return manager;
}

// Registered during static initialisation so the registry can clear this singleton; creating it
// again re-reads both cache files.
[[maybe_unused]] const bool productManagerRegistered =
    TamvoSingletonRegistry::add(&TamvoProductManager::resetForTesting);

using service_roads::call;
using service_roads::fail;
using service_roads::showStatusMessage;
using service_roads::showTransportError;

// A refusal the member hears of, in the server's words when it gave any.
void showRefusal(const ServiceRequest::Answer& answer) {
    // serverWords decides whether the answer carries text of the server's own; otherwise the
    // status code's table message is shown.
    if (auto words = service_roads::serverWords(answer))
        ProgressHUD::stopWithError(*words);
    else
        showStatusMessage(answer.status);
}

// A file directly in the caches folder.
std::optional<std::filesystem::path> cacheFile(const std::string& name) {
    // Callers skip reading and writing when no path comes back.
    return TamvoCommon::getCacheFilePath("", name);
}

// The archive of one reply per server id; none when the id would lead out
// of its folder (such an id is neither cached nor read back).
std::optional<std::filesystem::path> archiveFile(const std::string& folder, const std::string& prefix,
                                                 const std::string& id) {
    // The id is appended to the prefix, so goods "12" under a prefix "d_" is stored as "d_12".
    // When no path results, the id is logged here and the caller gets none.
    auto file = TamvoCommon::getCacheFilePath(folder, prefix + id);
    if (!file) base::log("No cache for the id {}: not a plain file name", id);
    return file;
}

std::optional<nlohmann::json> readArchive(const std::optional<std::filesystem::path>& file) {
    if (!file) return std::nullopt;
    auto stored = ReplyFiles::read(*file, ReplyFiles::Format::keyedArchive);
    // A stored value that is not an object is treated as absent, so callers only ever see objects.
    if (stored && !stored->is_object()) return std::nullopt;
    return stored;
}

// Only a successful reply replaces what an earlier one stored. A reply can
// weigh megabytes: it is written off the main thread.
void archiveReply(const ServiceRequest::Answer& answer, const std::optional<std::filesystem::path>& file) {
    // Nothing is written for a failed, undecodable or non-200 answer, so a refusal never
    // overwrites the last good reply.
    if (!file || !answer.decoded() || answer.status != 200) return;
    ReplyFiles::write(*answer.reply, *file, ReplyFiles::Format::keyedArchive);
}

// A property-list array of texts (numbers read as their text); empty when
// the file is missing or holds something else.
std::vector<std::string> readTextArray(const std::optional<std::filesystem::path>& file) {
    std::vector<std::string> texts;
    if (!file) return texts;
    auto value = base::plist::readFile(*file);
    if (!value || !value->isArray()) return texts;
    // Each element is read as text, so a number 42 is kept as "42".
    for (const auto& item : value->arrayValue()) texts.push_back(item.textValue());
    return texts;
}

nlohmann::json readCategories(const std::optional<std::filesystem::path>& file) {
    if (file) {
        auto value = ReplyFiles::read(*file, ReplyFiles::Format::propertyList);
        // Only an array is returned; a missing or differently shaped file gives an empty array.
        if (value && value->is_array()) return std::move(*value);
    }
    return nlohmann::json::array();
}

}  // namespace

// The client is the one TamvoNetManager holds; asking for it creates that manager on first use.
TamvoProductManager::TamvoProductManager(Passkey)
    : shopClient_(TamvoNetManager::shareManager()->shopClient()) {}

std::shared_ptr<TamvoProductManager> TamvoProductManager::shareManager() {
    auto& manager = productManagerInstance();
    if (!manager) {
        manager = std::make_shared<TamvoProductManager>(Passkey{});
        // Both lists are loaded right after construction, so every caller of shareManager sees
        // them already filled.
        manager->initSearchHis();
        manager->initFavorProduct();
    }
    return manager;
}

void TamvoProductManager::resetForTesting() {
    productManagerInstance().reset();
}

// ---- Device state ----------------------------------------------------------------

void TamvoProductManager::initSearchHis() {
    searchHisArray_ = readTextArray(cacheFile(kSearchHistoryFileName));
}

void TamvoProductManager::initFavorProduct() {
    favorProductArray_ = readTextArray(cacheFile(kFavouritesFileName));
}

void TamvoProductManager::addItemToSearchHisArray(const std::string& keyword) {
    // A keyword already present is ignored and nothing is written. A new one is appended at the
    // end, and the whole list is then rewritten.
    if (std::find(searchHisArray_.begin(), searchHisArray_.end(), keyword) != searchHisArray_.end()) return;
    searchHisArray_.push_back(keyword);
    // The in-memory list keeps the new keyword even when no cache path exists.
    auto file = cacheFile(kSearchHistoryFileName);
    if (!file) return;
    base::plist::Value list = base::plist::Value::array();
    for (const auto& item : searchHisArray_) list.append(item);
    base::plist::writeFile(*file, list);
}

// ---- Requests ----------------------------------------------------------------------

void TamvoProductManager::send(Verb verb, const std::string& path, const net::Params& params,
                               ServiceRequest::Handler handler) {
    // Every request of this manager goes through ServiceRequest on the shared client, and each
    // reply reaches the handler as one Answer.
    ServiceRequest::send(*shopClient_, verb, path, params, std::move(handler));
}

void TamvoProductManager::requestReply(Verb verb, const std::string& path, const net::Params& params,
                                       Finish finish, Error error, Telling telling) {
    send(verb, path, params,
         [finish = std::move(finish), error = std::move(error), telling](const ServiceRequest::Answer& a) {
             // On a transport failure only Error runs; the failure is also shown unless telling
             // asks for refusals only.
             if (a.failed()) {
                 call(error, a.request, a.error);
                 if (telling == Telling::transportErrors) showTransportError(*a.error);
                 return;
             }
             // A body that is not a reply reaches Finish as null, so the screen's wait ends.
             call(finish, a.decoded() ? *a.reply : nlohmann::json());
             // Finish always runs first. A non-200 reply is then shown, unless the answer is
             // marked sessionEnded.
             if (a.decoded() && a.status != 200 && !a.sessionEnded) showStatusMessage(a.status);
         });
}

// ---- Catalogue ---------------------------------------------------------------------

void TamvoProductManager::getProductCategoryInfo(Categories block) {
    // The stored list is read before the request, so the callback can fall back to it without
    // touching the file again.
    auto file = cacheFile(kCategoryFileName);
    auto stored = readCategories(file);
    send(Verb::get, "goods!goodsCategoryList.action", {},
         [file, stored = std::move(stored), block = std::move(block)](const ServiceRequest::Answer& a) {
             // Without an answer, the stored list (possibly empty) is handed over and no error is
             // shown.
             if (a.failed()) return call(block, stored);
             // The static empty array gives fresh a valid reference to bind to when nothing was
             // decoded.
             static const nlohmann::json kNone = nlohmann::json::array();
             const auto& fresh = a.decoded() ? base::json::arrayValue(*a.reply, "goodsCategoryList") : kNone;
             // Only a 200 answer with a non-empty list replaces the stored file.
             if (a.status == 200 && !fresh.empty()) {
                 if (file) ReplyFiles::write(fresh, *file, ReplyFiles::Format::propertyList);
                 call(block, fresh);
             } else {
                 // An empty, refused or unreadable answer keeps the stored list
                 // and still ends the screen's wait.
                 call(block, stored);
             }
             if (a.decoded() && a.status != 200) showStatusMessage(a.status);
         });
}

// These plain queries all go through requestReply, which shows transport errors.
void TamvoProductManager::getProductInfoListWithId(const net::Params& params, Finish finish, Error error) {
    requestReply(Verb::get, "goods!goodsList.action", params, std::move(finish), std::move(error));
}

void TamvoProductManager::getProductFliterResultWith(const net::Params& params, Finish finish, Error error) {
    requestReply(Verb::post, "goods!searchOfParams.action", params, std::move(finish), std::move(error));
}

void TamvoProductManager::getProductFliterResultWithKeyWord(const net::Params& params, Finish finish,
                                                            Error error) {
    requestReply(Verb::post, "goods!search.action", params, std::move(finish), std::move(error));
}

void TamvoProductManager::getProductFliterParaWithID(const std::string& categoryId, Finish finish, Error) {
    // Filter parameters are stored per category id, one file each in the filter cache folder.
    auto archive = archiveFile(kFilterCacheFolder, kFilterCachePrefix, categoryId);
    send(Verb::get, "goods!allParams.action", net::Params{{"id", categoryId}},
         [archive, finish = std::move(finish)](const ServiceRequest::Answer& a) {
             if (a.failed()) {
                 // Without a stored reply, Finish gets null: the screen's wait still ends.
                 auto stored = readArchive(archive);
                 call(finish, stored ? *stored : nlohmann::json());
                 return showTransportError(*a.error);
             }
             // The fresh answer is stored before Finish sees it. A non-200 reply still reaches
             // Finish but is not stored.
             archiveReply(a, archive);
             call(finish, a.decoded() ? *a.reply : nlohmann::json());
             if (a.decoded() && a.status != 200) showStatusMessage(a.status);
         });
}

void TamvoProductManager::getProductDetailInfoWithID(const std::string& goodsId, Finish finish, Error error) {
    auto archive = archiveFile(kDetailCacheFolder, kDetailCachePrefix, goodsId);
    send(Verb::get, "goods!goodsDetial.action", net::Params{{"id", goodsId}},
         [archive, finish = std::move(finish), error = std::move(error)](const ServiceRequest::Answer& a) {
             // Details are stored per goods id. On a transport failure a stored detail reaches
             // Finish, and then Error also runs, so a screen may get both. A stored status other
             // than 200 is shown as well.
             if (a.failed()) {
                 if (auto stored = readArchive(archive)) {
                     call(finish, *stored);
                     int status = base::json::intValue(*stored, "ResultStatus");
                     if (status != 200) showStatusMessage(status);
                 }
                 call(error, a.request, a.error);
                 return showTransportError(*a.error);
             }
             archiveReply(a, archive);
             call(finish, a.decoded() ? *a.reply : nlohmann::json());
             if (a.decoded() && a.status != 200) showStatusMessage(a.status);
         });
}

void TamvoProductManager::getProductDetailParamWithID(const std::string& goodsId, Finish finish,
                                                      Error error) {
    requestReply(Verb::get, "goods!goodsParams.action", net::Params{{"id", goodsId}}, std::move(finish),
                 std::move(error));
}

void TamvoProductManager::getGoodsItemByGoodsId(const std::string& goodsId, Finish finish, Error error) {
    // Asked by a tap, whose wait tells a failure without an answer.
    requestReply(Verb::get, "goods!goodsInfo.action", net::Params{{"id", goodsId}}, std::move(finish),
                 std::move(error), Telling::refusalsOnly);
}

void TamvoProductManager::getProductCommentWithPara(const net::Params& params, Finish finish, Error error) {
    requestReply(Verb::get, "comment!list.action", params, std::move(finish), std::move(error));
}

void TamvoProductManager::getShowOrderListResultWith(const net::Params& params, Finish finish, Error error) {
    requestReply(Verb::get, "show_order!list.action", params, std::move(finish), std::move(error));
}

void TamvoProductManager::replyShowOrderItemWith(const net::Params& params, Finish finish, Error error,
                                                 const std::string& goodsId) {
    constexpr const char* kPath = "show_order!reply.action";
    // When a later look-up finds the reply already stored, Finish receives this minimal success
    // object instead of a server reply.
    static const nlohmann::json kTaken = {{"ResultStatus", 200}};
    // The trace holds a key built from the path and every sent parameter, a deed label, the
    // look-up, and the step to run when the look-up finds the reply carried out.
    TamvoUnsettledSends::Trace trace{TamvoUnsettledSends::keyOf(kPath, params.items()), "发表回复",
                                     lookUpReply(goodsId, params), [finish] { call(finish, kTaken); }};
    TamvoUnsettledSends::shared().sendOnce(
        trace,
        [params](ServiceRequest::Handler handler) {
            // The send looks up shareManager at call time, so it uses whichever instance exists
            // then.
            shareManager()->send(Verb::post, kPath, params, handler);
        },
        [finish, error](const ServiceRequest::Answer& a) {
            // The screen's wait tells a reply that got no answer.
            if (a.failed()) return call(error, a.request, a.error);
            call(finish, a.decoded() ? *a.reply : nlohmann::json());
            if (a.decoded() && a.status != 200 && !a.sessionEnded) showStatusMessage(a.status);
        },
        TamvoUnsettledSends::failing(error));
}

// Whether the post's replies hold one with the text sent.
std::function<void(TamvoUnsettledSends::LookedUp)> TamvoProductManager::lookUpReply(
    const std::string& goodsId, const net::Params& sent) {
    // The look-up reads the show-order's entry filtered by goods and show-order id. Its replies,
    // under the key "reploy", are compared with the sent text exactly.
    const net::Params post{{"showOrder.goods.id", goodsId}, {"showOrder.id", sent.value("showOrder.id")}};
    const auto text = sent.value("showOrder.content");
    return [post, text, known = !goodsId.empty()](TamvoUnsettledSends::LookedUp lookedUp) {
        // Without the goods the post cannot be read: the reply may be sent again.
        if (!known) return lookedUp(TamvoUnsettledSends::Outcome::notCarriedOut);
        shareManager()->send(
            Verb::get, "show_order!list.action", post, [text, lookedUp](const ServiceRequest::Answer& a) {
                // A failure or a non-200 status makes the outcome unknown, passing along the error
                // when there is one.
                if (a.failed() || a.status != 200)
                    return lookedUp(TamvoUnsettledSends::Outcome::unknown, a.error);
                const auto& replies = base::json::arrayValue(*a.reply, "reploy");
                const bool found =
                    std::any_of(replies.begin(), replies.end(), [&](const nlohmann::json& reply) {
                        return base::json::stringValue(reply, "content") == text;
                    });
                lookedUp(found ? TamvoUnsettledSends::Outcome::carriedOut
                               : TamvoUnsettledSends::Outcome::notCarriedOut);
            });
    };
}

void TamvoProductManager::getMaybeLikeGoodsListWith(const net::Params& params, Finish finish, Error error) {
    requestReply(Verb::get, "goods!mayBelike.action", params, std::move(finish), std::move(error));
}

void TamvoProductManager::getDisCountGoodsListWith(const net::Params& params, Finish finish, Error error) {
    requestReply(Verb::get, "goods!comboGoodsList.action", params, std::move(finish), std::move(error));
}

void TamvoProductManager::getRandomPhoneNumWith(const net::Params& params, Finish finish, Error error) {
    requestReply(Verb::get, "phone_no!list.action", params, std::move(finish), std::move(error));
}

// ---- Favourite marks -------------------------------------------------------------------

void TamvoProductManager::sendFavouriteMark(const std::string& path, const std::string& goodsId, bool marking,
                                            Done done, Failure failed) {
    const net::Params params{{"id", goodsId}};
    // What the server did shows wherever the goods shows (the favourites,
    // its detail), also when the screen that asked has gone.
    auto marked = [goodsId, marking, done] {
        base::NotificationCenter::defaultCenter().post(
            kFavouriteMarked, {}, base::UserInfo{{kGoodsIdKey, goodsId}, {kMarkedKey, marking}});
        call(done);
    };
    // The same marked step runs for a direct 200 and for a look-up that finds the mark as
    // intended, so the notification is posted in both cases.
    const TamvoUnsettledSends::Trace trace{TamvoUnsettledSends::keyOf(path, params.items()),
                                           marking ? kMarkDeed : kUnmarkDeed,
                                           lookUpFavourite(goodsId, marking), marked};
    // The screen that asked shows its own wait and tells a failure without an answer.
    TamvoUnsettledSends::shared().sendOnce(
        trace,
        [path, params](ServiceRequest::Handler handler) {
            shareManager()->send(Verb::get, path, params, handler);
        },
        [marked, failed](const ServiceRequest::Answer& a) {
            // A transport failure goes only to failed. A refusal is shown unless the answer is
            // marked sessionEnded, and failed is then told through fail.
            if (a.failed()) return call(failed, a.request, a.error);
            if (a.status == 200) return marked();
            if (!a.sessionEnded) showRefusal(a);
            fail(failed);
        },
        TamvoUnsettledSends::failing(failed));
}

// Whether the goods' mark reads as the send would have left it.
std::function<void(TamvoUnsettledSends::LookedUp)> TamvoProductManager::lookUpFavourite(
    const std::string& goodsId, bool marking) {
    return [goodsId, marking](TamvoUnsettledSends::LookedUp lookedUp) {
        shareManager()->send(Verb::get, "favourite!isFavourite.action", net::Params{{"id", goodsId}},
                             [marking, lookedUp](const ServiceRequest::Answer& a) {
                                 if (a.failed() || a.status != 200)
                                     return lookedUp(TamvoUnsettledSends::Outcome::unknown, a.error);
                                 // carriedOut when the server's current mark equals the intended
                                 // one, for example marking true and a reply that reads as marked.
                                 lookedUp(isMarkedIn(*a.reply) == marking
                                              ? TamvoUnsettledSends::Outcome::carriedOut
                                              : TamvoUnsettledSends::Outcome::notCarriedOut);
                             });
    };
}

bool TamvoProductManager::isMarkedIn(const nlohmann::json& reply) {
    // isFavourite may come as a JSON boolean or as text. Only the exact text "true" counts as
    // marked, so "1" or "True" read as false.
    const auto& mark = base::json::valueOf(reply, "isFavourite");
    return mark.is_boolean() ? base::json::toBool(mark)
                             : base::json::stringValue(reply, "isFavourite") == "true";
}

// Marking and unmarking differ only in path and intended mark; both go through sendFavouriteMark.
void TamvoProductManager::addItemToFavorProductArray(const std::string& goodsId, Done done, Failure failed) {
    sendFavouriteMark("favourite!add.action", goodsId, true, std::move(done), std::move(failed));
}

void TamvoProductManager::removeItemFromFavorProductArray(const std::string& goodsId, Done done,
                                                          Failure failed) {
    sendFavouriteMark("favourite!delete.action", goodsId, false, std::move(done), std::move(failed));
}

void TamvoProductManager::getIslike(const net::Params& params, Complete complete, Failure failed) {
    send(Verb::get, "favourite!isFavourite.action", params,
         [complete = std::move(complete), failed = std::move(failed)](const ServiceRequest::Answer& a) {
             // Checks run in this order: transport failure, then sessionEnded (with no message),
             // then 200 (to complete), and otherwise the status message followed by failed.
             if (a.failed()) return call(failed, a.request, a.error);
             if (a.sessionEnded) return fail(failed);
             if (a.status == 200) return call(complete, *a.reply);
             showStatusMessage(a.status);
             fail(failed);
         });
}

void TamvoProductManager::removeLike(const net::Params& params, Done done, Failure failed) {
    // Takes the goods id from the form's "id" and otherwise behaves like
    // removeItemFromFavorProductArray.
    sendFavouriteMark("favourite!delete.action", params.value("id"), false, std::move(done),
                      std::move(failed));
}
