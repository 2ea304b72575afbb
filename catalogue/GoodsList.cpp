/*
 * Tracks one goods list's mode, sort, paging and shown goods, and builds and judges its requests.
 * The category, keyword, filter and sort setters reset paging to page 1. The caller then calls
 * makeQuery, which stamps a new ticket, and later passes the reply to take or a failure to fail.
 * Both compare the query's ticket with the newest one, so only the last query made can change
 * paging or goods. failedPage_ and restorePage let retryFailedPage ask a failed page again.
 */
#include "catalogue/GoodsList.h"

#include <any>

#include <nlohmann/json.hpp>

#include "catalogue/HomeFeed.h"
#include "ui/TamvoGoodsFacts.h"

namespace {

constexpr int kGoodsListOkStatus = 200;
constexpr const char* kGoodsListKey = "goodsList";

}  // namespace

void GoodsList::setFilterType(int mode) {
    // Values outside 0 to 2 are ignored. Even a valid mode leaves the page unchanged.
    if (mode >= kCategoryMode && mode <= kKeywordMode) mode_ = Mode(mode);
}

void GoodsList::setCategory(const std::string& categoryId, const std::string& pathId) {
    categoryId_ = categoryId;
    pathId_ = pathId;
    mode_ = kCategoryMode;
    currentPage_ = 1;
}

void GoodsList::setKeyWords(const std::string& keyWords) {
    keyWords_ = keyWords;
    mode_ = kKeywordMode;
    currentPage_ = 1;
}

bool GoodsList::setFilter(const base::json::Json& params, bool needsMoreThanCategory) {
    if (!params.is_object()) return false;
    // size() counts the object's entries: {"goodsCategory.id": "7"} alone has size 1 and is
    // refused.
    if (needsMoreThanCategory && params.size() < 2) return false;
    paraFilterDict_ = params;
    mode_ = kFilterMode;
    currentPage_ = 1;
    return true;
}

base::json::Json GoodsList::filterParams(const base::UserInfo& userInfo) {
    auto params = base::json::Json::object();
    for (const auto& [key, value] : userInfo)
        if (const auto* text = std::any_cast<std::string>(&value)) params[key] = *text;
    return params;
}

void GoodsList::selectSort(int index) {
    if (index < 0 || index >= int(kSortKeys.size())) return;
    // The direction flips only on a repeated tap on price. Going from sales to price keeps
    // priceType_ 0 (ascending), and tapping price again makes it 1 (descending).
    if (index == sortType_ && sortType_ == kPriceSort) priceType_ = priceType_ == 0 ? 1 : 0;
    sortType_ = index;
    currentPage_ = 1;
}

std::string GoodsList::order() const {
    if (sortType_ == kSalesSort) return "desc";
    // The new-goods sort also follows the price direction.
    return priceType_ == 1 ? "desc" : "asc";
}

void GoodsList::loadNewPage() {
    currentPage_ = 1;
    // hasNextPage_ is set to true so a pull-up is allowed before page 1's reply arrives; take then
    // sets it from the reply.
    hasNextPage_ = true;
}

bool GoodsList::loadNextPage() {
    if (!hasNextPage_) return false;
    ++currentPage_;
    return true;
}

void GoodsList::retryFailedPage() {
    // failedPage_ is set by restorePage and reset by a good reply, so without a pending failure
    // nothing changes.
    if (failedPage_) currentPage_ = *failedPage_;
}

std::optional<GoodsList::Query> GoodsList::makeQuery() {
    auto query = peekQuery();
    // A query is stamped only when one is made; when peekQuery gives none, ticket_ stays as it was
    // and earlier queries remain current.
    if (query) query->ticket = ++ticket_;
    return query;
}

std::string GoodsList::listOf(const Query& query) {
    std::string list = std::to_string(int(query.mode));
    for (const auto& [name, value] : query.params.items())
        if (name != "page.pageNumber") list += "\n" + name + "=" + value;
    return list;
}

bool GoodsList::asksTheSame(const Query& one, const Query& other) {
    return one.page == other.page && listOf(one) == listOf(other);
}

std::optional<GoodsList::Query> GoodsList::peekQuery() const {
    Query query;
    query.mode = mode_;
    query.page = currentPage_;
    net::Params& params = query.params;
    // sortType_ changes only through selectSort, which checks the range, so this index stays
    // within kSortKeys.
    const char* orderBy = kSortKeys[size_t(sortType_)];
    switch (mode_) {
        case kCategoryMode:
            if (categoryId_.empty() || pathId_.empty()) return std::nullopt;
            params.add("goodsCategory.id", categoryId_)
                .add("goodsCategory.path", pathId_)
                .add("page.pageSize", kPageSize)
                .add("page.pageNumber", currentPage_)
                .add("page.orderBy", orderBy)
                .add("page.order", order());
            break;
        case kFilterMode: {
            if (paraFilterDict_.empty()) return std::nullopt;
            // The page and sort entries are ours: whatever the panel sent under
            // those names is written over.
            for (const auto& [key, value] : paraFilterDict_.items()) {
                // Keys starting with "page." and the panel's category path are skipped. The path
                // is then added from pathId_ only when one is set.
                if (key.rfind("page.", 0) == 0 || key == "goodsCategory.path") continue;
                params.add(key, base::json::toString(value));
            }
            params.add("page.pageNumber", currentPage_);
            if (!pathId_.empty()) params.add("goodsCategory.path", pathId_);
            params.add("page.pageSize", kPageSize).add("page.orderBy", orderBy).add("page.order", order());
            break;
        }
        case kKeywordMode:
            if (keyWords_.empty()) return std::nullopt;
            params.add("goods.name", keyWords_)
                .add("page.pageSize", kPageSize)
                .add("page.pageNumber", currentPage_)
                .add("page.orderBy", orderBy)
                .add("page.order", order());
            break;
    }
    return query;
}

GoodsList::Outcome GoodsList::take(const Query& query, const base::json::Json& reply) {
    if (!isCurrent(query)) return Outcome::stale;
    // Any ResultStatus but 200, or a reply that is not an object, leaves the goods and
    // hasNextPage_ as they were.
    if (!reply.is_object() || base::json::intValue(reply, "ResultStatus") != kGoodsListOkStatus) {
        restorePage(query);
        return Outcome::kept;
    }
    failedPage_.reset();
    // Page 1 replaces the goods only on a good reply, so a failed refresh keeps the old list,
    // while an empty page 1 empties it.
    if (query.page == 1) productArray_ = base::json::Json::array();
    const auto& goods = base::json::arrayValue(reply, kGoodsListKey);
    if (goods.empty()) {
        hasNextPage_ = false;
        return Outcome::noGoods;
    }
    // A full page (10 or more entries) means another may follow; a page of 7 ends paging.
    hasNextPage_ = goods.size() >= size_t(kPageSize);
    for (const auto& entry : goods) productArray_.push_back(entry);
    return Outcome::goods;
}

bool GoodsList::fail(const Query& query) {
    // A stale failure changes nothing and answers false, so the caller can skip showing it.
    if (!isCurrent(query)) return false;
    restorePage(query);
    return true;
}

void GoodsList::restorePage(const Query& query) {
    // The page is recorded for retryFailedPage even when it is page 1, which is not moved back.
    failedPage_ = query.page;
    // A failed pull-up goes back to the last page shown, so the next pull
    // asks the same page again instead of skipping it.
    if (query.page > 1 && currentPage_ == query.page) currentPage_ = query.page - 1;
}

const base::json::Json* GoodsList::goodsAt(int index) const {
    if (index < 0 || size_t(index) >= productArray_.size()) return nullptr;
    return &productArray_[size_t(index)];
}

TamvoGoodsFacts goodsFactsOf(const base::json::Json& goods) {
    TamvoGoodsFacts facts;
    // A non-object entry gives default facts.
    if (!goods.is_object()) return facts;
    facts.name = base::json::stringValue(goods, "name");
    facts.description = base::json::stringValue(goods, "description");
    facts.price = base::json::stringValue(goods, "price");
    facts.commentCount = base::json::stringValue(goods, "commentcount");
    facts.level = base::json::intValue(goods, "level");
    const std::string picture = base::json::stringValue(goods, "imgurl");
    // Only a non-empty path gets the shop prefix; prefixing an empty path would give the base
    // address alone instead of the placeholder.
    facts.imageURL = picture.empty() ? std::string() : HomeFeed::imageURL(picture);
    return facts;
}
