#pragma once
// Paging of a server list, without views: pull-down asks page 1 again,
// pull-up the next page while the last one was full. Each answer is matched
// to the request it answers: page 1 replaces the rows, later pages append, an
// answer to an older pull (another filter, a reload) is dropped, and a refused
// or failed page steps back and changes no rows.
// A list asks `pageSize` rows a page; a page of fewer than `fullPageRows`
// rows is the last (some servers answer a full page with fewer rows than asked).

#include <cstddef>
#include <cstdint>
#include <optional>

class ListPaging {
  public:
    static constexpr int kDefaultPageSize = 10;

    explicit ListPaging(int pageSize = kDefaultPageSize, int fullPageRows = 0)
        : pageSize_(pageSize), fullPageRows_(fullPageRows > 0 ? fullPageRows : pageSize) {}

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

    int pageSize() const { return pageSize_; }
    int currentPage() const { return currentPage_; }
    bool hasNextPage() const { return hasNext_; }
    bool isLoading() const { return loading_.has_value(); }

  private:
    bool answers(const Request& request) const;

    int pageSize_;
    int fullPageRows_;
    int currentPage_ = 0;  // the last page shown; 0 before the first
    bool hasNext_ = false;
    std::uint64_t generation_ = 0;
    std::optional<Request> loading_;
};
