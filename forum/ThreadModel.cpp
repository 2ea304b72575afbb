/*
 * Keeps the thread's floors and their measurements in step with paged answers. `accept` applies a
 * page only if `ListPaging` does not drop it, and measures each new floor once. The first floor of
 * a vote thread also gets the vote panel's height from the options.
 */
#include "forum/ThreadModel.h"

#include <cmath>
#include <limits>

#include "forum/TamvoVoteView.h"
#include "gfx/Font.h"
#include "services/TamvoCommon.h"
#include "services/TamvoPostItem.h"

double FloorMeasure::rowHeight() const {
    // Text height is rounded up, then 1 is added: h 40.3, P 0, B 102 gives 0 + 41 + 102 + 90 + 30
    // = 263.
    return panel + (std::floor(textHeight) + 1) + band + kHeadAndGaps + kQuoteRow;
}

std::string threadFloorName(int row) {
    static const char* const named[] = {"楼主", "沙发", "板凳", "地板"};
    // Rows 0 to 3 have names; row 4 gives "5楼".
    if (row >= 0 && row < 4) return named[row];
    return std::to_string(row + 1) + "楼";
}

ThreadModel::Request ThreadModel::toggleOnlyAuthor() {
    isOnlyAuthor_ = !isOnlyAuthor_;
    return restart();
}

net::Params ThreadModel::floorParams(const Request& request) const {
    net::Params params;
    params.add("pageSize", kPageSize);
    params.add("pageNo", request.page);
    params.add("topicid", postId_);
    // `useId_` is floor 0's user of the last accepted page, and 0 before any.
    if (isOnlyAuthor_) params.add("userid", useId_);
    return params;
}

bool ThreadModel::accept(const Request& request, const Posts& floors) {
    const auto outcome = paging_.accept(request, floors.size());
    if (outcome == ListPaging::Outcome::drop) return false;
    if (outcome == ListPaging::Outcome::replace) {
        // Both lists are cleared together so `measures_` stays index-parallel to `floors_`.
        floors_.clear();
        measures_.clear();
    }
    for (const auto& floor : floors) {
        if (!floor) continue;
        // Only the list's very first floor can get the panel; after a replace, that is the new
        // page's first.
        measures_.push_back(measureFloor(*floor, floors_.empty()));
        floors_.push_back(floor);
    }
    if (!floors_.empty()) useId_ = floors_.front()->userId();
    return true;
}

std::shared_ptr<TamvoPostItem> ThreadModel::floorAt(int row) const {
    if (row < 0 || std::size_t(row) >= floors_.size()) return nullptr;
    return floors_[std::size_t(row)];
}

FloorMeasure ThreadModel::measureFloor(const TamvoPostItem& floor, bool first) {
    FloorMeasure measure;
    ++measurements_;
    measure.textHeight = TamvoCommon::heightForString(floor.postContent(), gfx::Font::system(kTextFontSize),
                                                      {box_.textWidth, std::numeric_limits<double>::max()},
                                                      gfx::LineBreakMode::tailTruncation);
    measure.band = floor.contentUrl().empty() ? 0 : FloorMeasure::kPictureBand;
    if (first && isVote_) measure.panel = panelHeight();
    return measure;
}

double ThreadModel::panelHeight() {
    return TamvoVoteView::heightFor(questions_, box_.panelWidth) + box_.panelMargin;
}

void ThreadModel::setQuestions(Votes options) {
    questions_ = std::move(options);
    // Before floor 0 is measured, the options are only stored; `measureFloor` reads them when it
    // arrives.
    if (!isVote_ || measures_.empty()) return;
    ++measurements_;
    measures_.front().panel = panelHeight();
}

int ThreadModel::replyForumId() const {
    return floors_.empty() ? 0 : floors_.front()->forumId();
}
