#pragma once
// The thread view's state without views, shared by both idioms: the floors,
// paged 20 at a time, each page request numbered so that an answer to a
// request a restart overtook is dropped; every restart (appearing, pull-down,
// only-author) asks page 1 and opens paging again. The only-author filter
// sends the starter's user id, taken from floor 0 of every accepted page.
// Each floor is measured once, when it arrives: text height h, vote panel P
// (floor 0 of a vote thread) and picture band B give both the row height and
// the cell's layout. Also the vote options and the collected mark.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/Params.h"
#include "ui/ListPaging.h"

class TamvoPostItem;
class TamvoVoteItem;

// Where one idiom's floor cells lay out their text and vote panel.
struct ThreadBox {
    double textWidth = 263;
    double panelWidth = 270;
    double barLength = 200;
    // Added to the panel's drawn height (the tablet leaves a margin below it).
    double panelMargin = 0;
};

struct FloorMeasure {
    static constexpr double kTextTop = 60;
    static constexpr double kPictureBand = 102;
    static constexpr double kHeadAndGaps = 90;
    static constexpr double kQuoteRow = 30;
    static constexpr double kPanelGap = 5;

    double textHeight = 0;  // h
    double panel = 0;       // P
    double band = 0;        // B

    // H: what the table gives the row and what the cell lays itself out in.
    double rowHeight() const;
    // Where the quote button and the picture start within the row.
    double quoteTop() const { return rowHeight() - kQuoteRow; }
    double pictureTop() const { return rowHeight() - band - kQuoteRow; }
    double panelTop() const { return kTextTop + textHeight + kPanelGap; }
};

// "楼主", "沙发", "板凳", "地板", then "5楼", "6楼", ...
std::string threadFloorName(int row);

class ThreadModel {
  public:
    static constexpr int kPageSize = 20;
    static constexpr double kTextFontSize = 13;

    using Posts = std::vector<std::shared_ptr<TamvoPostItem>>;
    using Votes = std::vector<std::shared_ptr<TamvoVoteItem>>;
    using Request = ListPaging::Request;

    explicit ThreadModel(ThreadBox box = {}) : box_(box) {}

    void setPostId(std::int64_t postId) { postId_ = postId; }
    std::int64_t postId() const { return postId_; }
    void setIsVote(bool isVote) { isVote_ = isVote; }
    bool isVote() const { return isVote_; }
    const ThreadBox& box() const { return box_; }

    // Page 1 again; the floors shown stay until it is answered.
    Request restart() { return paging_.first(); }
    // Flips the filter and starts again.
    Request toggleOnlyAuthor();
    // The next page, unless one is on its way or the last page was short.
    std::optional<Request> next() { return paging_.next(); }
    // The floor request's parameters.
    net::Params floorParams(const Request& request) const;
    // An answered page: false when a later restart overtook it (nothing changes).
    bool accept(const Request& request, const Posts& floors);
    // A refused or lost page: false when it was stale.
    bool fail(const Request& request) { return paging_.fail(request); }

    const Posts& floors() const { return floors_; }
    std::shared_ptr<TamvoPostItem> floorAt(int row) const;
    const FloorMeasure& measure(int row) const { return measures_.at(std::size_t(row)); }
    bool isOnlyAuthor() const { return isOnlyAuthor_; }
    std::int64_t useId() const { return useId_; }
    bool hasNextPage() const { return paging_.hasNextPage(); }
    bool isLoading() const { return paging_.isLoading(); }
    int nextPageNumber() const { return paging_.currentPage() + 1; }
    // Texts measured so far: each floor's once, each option set's once.
    int measurements() const { return measurements_; }

    // The options: floor 0 of a vote thread takes its panel height from them.
    void setQuestions(Votes options);
    const Votes& questions() const { return questions_; }

    // The board the reply composer takes: floor 0's, 0 before any floor arrived.
    int replyForumId() const;

    // The collected mark; none until the server answered.
    std::optional<bool> collected() const { return collected_; }
    void setCollected(bool collected) { collected_ = collected; }

  private:
    FloorMeasure measureFloor(const TamvoPostItem& floor, bool first);
    double panelHeight();

    ThreadBox box_;
    std::int64_t postId_ = 0;
    bool isVote_ = false;
    bool isOnlyAuthor_ = false;
    std::int64_t useId_ = 0;
    ListPaging paging_{kPageSize};
    Posts floors_;
    std::vector<FloorMeasure> measures_;
    Votes questions_;
    std::optional<bool> collected_;
    int measurements_ = 0;
};
