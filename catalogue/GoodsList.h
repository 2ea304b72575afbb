#pragma once
// The state of one goods list, shared by the phone and tablet lists: its
// mode (a category, an attribute filter or a keyword), the sort and price
// direction, the pages asked and the goods shown. Every request carries a
// ticket; a reply whose ticket is no longer the newest belongs to an older
// query (a sort, category or keyword changed, or a pull-down overtook a
// pull-up) and is dropped, so it can never replace the newer goods.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/Json.h"
#include "base/NotificationCenter.h"
#include "net/Params.h"

class GoodsList {
  public:
    enum Mode { kCategoryMode = 0, kFilterMode = 1, kKeywordMode = 2 };
    enum Sort { kSalesSort = 0, kPriceSort = 1, kNewSort = 2 };
    static constexpr int kPageSize = 10;
    static constexpr std::array<const char*, 3> kSortKeys{"salesVolume", "price", "isNew"};
    static constexpr std::array<const char*, 3> kSortTitles{"销量", "价格", "新品"};

    // One request of the list: what it asks and the page it asks for.
    struct Query {
        Mode mode = kCategoryMode;
        net::Params params;
        std::uint64_t ticket = 0;
        unsigned page = 1;
    };

    // What a reply did to the list, for the screen to show.
    enum class Outcome {
        stale,    // an older query's reply: nothing changed, nothing to end
        goods,    // goods arrived and were shown
        noGoods,  // no goods on this page; paging ends
        kept,     // a refused or undecodable reply: list, page and paging kept
    };

    Mode filterType() const { return mode_; }
    void setFilterType(int mode);
    int sortType() const { return sortType_; }
    int priceType() const { return priceType_; }
    unsigned currentPage() const { return currentPage_; }
    void setCurrentPage(unsigned page) { currentPage_ = page == 0 ? 1 : page; }
    bool hasNextPage() const { return hasNextPage_; }

    const std::string& categoryId() const { return categoryId_; }
    const std::string& pathId() const { return pathId_; }
    const std::string& keyWords() const { return keyWords_; }
    const base::json::Json& paraFilterDict() const { return paraFilterDict_; }
    const base::json::Json& productArray() const { return productArray_; }

    // A new category: category mode from page 1.
    void setCategory(const std::string& categoryId, const std::string& pathId);
    // A new keyword: keyword mode from page 1.
    void setKeyWords(const std::string& keyWords);
    // The filter panel's parameters: filter mode from page 1. The phone list
    // ignores a filter of the category alone (fewer than two entries):
    // answers false and keeps the earlier filter, mode and page.
    bool setFilter(const base::json::Json& params, bool needsMoreThanCategory);
    // The filter panel's notification parameters (text values) as a filter.
    static base::json::Json filterParams(const base::UserInfo& userInfo);

    // The sort bar reported a tap on `index`: a second tap on the price
    // flips the direction. Either way the new sort starts at page 1.
    void selectSort(int index);
    // "desc" for sales volume; the price direction for price and newness.
    std::string order() const;
    bool priceArrowShown() const { return sortType_ == kPriceSort; }
    bool priceArrowDescending() const { return priceType_ == 1; }

    // Pull-down: page 1 of the same query.
    void loadNewPage();
    // Pull-up: false (and nothing changes) when no further page is expected.
    bool loadNextPage();
    // The reload after a failure asks the failed page again.
    void retryFailedPage();

    // The request of the current mode and page, or none when the mode lacks
    // what it needs (no category, no filter, no keyword). Each query made
    // supersedes every earlier one.
    std::optional<Query> makeQuery();
    // What makeQuery would ask, without a ticket: it supersedes nothing.
    std::optional<Query> peekQuery() const;
    // Which list a query asks for, whatever its page: its mode and what it
    // sends but the page number.
    static std::string listOf(const Query& query);
    // Whether two queries ask for the same page of the same list.
    static bool asksTheSame(const Query& one, const Query& other);

    // A decoded reply of `query`. A reply with another status than 200 or
    // no object at all changes nothing but the page of a pull-up.
    Outcome take(const Query& query, const base::json::Json& reply);
    // The request of `query` failed: a pull-up's page goes back, so the next
    // pull asks it again. False when the query was stale.
    bool fail(const Query& query);
    bool isCurrent(const Query& query) const { return query.ticket == ticket_; }
    bool isEmpty() const { return productArray_.empty(); }
    // Goods at `index`, or null past the end.
    const base::json::Json* goodsAt(int index) const;

  private:
    void restorePage(const Query& query);

    Mode mode_ = kCategoryMode;
    int sortType_ = kSalesSort;
    int priceType_ = 0;
    unsigned currentPage_ = 1;
    bool hasNextPage_ = false;
    std::string categoryId_;
    std::string pathId_;
    std::string keyWords_;
    base::json::Json paraFilterDict_ = base::json::Json::object();
    base::json::Json productArray_ = base::json::Json::array();
    std::uint64_t ticket_ = 0;
    std::optional<unsigned> failedPage_;
};

struct TamvoGoodsFacts;

// What a goods cell shows of a goods-list entry. A goods without "imgurl"
// gets an empty address: the placeholder, so a reused cell drops the
// previous goods' picture.
TamvoGoodsFacts goodsFactsOf(const base::json::Json& goods);
