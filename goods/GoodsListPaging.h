#pragma once
// Paging of the goods comment and package lists, without views: pull-down
// asks page 1 again, pull-up the next page while the last one was full.
// Each answer is matched to the request it answers: page 1 replaces the rows,
// later pages append, an answer to an older pull (another filter, a reload)
// is dropped, and a refused or failed page steps back and changes no rows.

#include <cstddef>
#include <cstdint>
#include <optional>

class GoodsListPaging {
  public:
    static constexpr int kPageSize = 10;

    struct Request {
        int page = 1;
        std::uint64_t generation = 0;
    };
    enum class Outcome { replace, append, drop };

    // Page 1; whatever was under way is answered in vain.
    Request first();
    // The next page, unless one is under way, the last page was short, or nothing was loaded yet.
    std::optional<Request> next();

    // An accepted page of `rows` rows.
    Outcome accept(const Request& request, std::size_t rows);
    // A refused or failed page: false when the answer was stale and changes nothing.
    bool fail(const Request& request);

    int currentPage() const { return currentPage_; }
    bool hasNextPage() const { return hasNext_; }
    bool isLoading() const { return loading_.has_value(); }

  private:
    bool answers(const Request& request) const;

    int currentPage_ = 0;  // the last page shown; 0 before the first
    bool hasNext_ = false;
    std::uint64_t generation_ = 0;
    std::optional<Request> loading_;
};
