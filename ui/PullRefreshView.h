#pragma once
// The pull-down view above a table's first row or the pull-up view below
// its last one: follows the owner's drag through normal → pulling →
// loading, asks its refresh delegate to refresh when released past the
// trigger point, and holds the content inset open while loading. A pull-up
// view told there is nothing more says so, turns no arrow, runs no spinner
// and asks for nothing.

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "kit/View.h"

namespace kit {
class ActivityIndicator;
class ImageView;
class Label;
class ScrollView;
}  // namespace kit

class PullRefreshView;

class PullRefreshViewDelegate {
  public:
    virtual ~PullRefreshViewDelegate() = default;
    virtual void pullRefreshDidTrigger(PullRefreshView& view) = 0;
    virtual bool pullRefreshIsLoading(PullRefreshView& view) = 0;
    virtual std::time_t pullRefreshLastUpdated(PullRefreshView& view) = 0;
};

class PullRefreshView : public kit::View {
  public:
    enum class Edge { Top, Bottom };
    enum class State { Normal, Pulling, Loading };

    // Pull-down: pulled more than this far past the top of the content.
    static constexpr double kPullDownTrigger = 50;
    // Pull-up: the bottom edge more than this far past the end of the content.
    static constexpr double kPullUpTrigger = 70;
    static constexpr double kPullDownLoadingInset = 100;
    static constexpr double kPullDownHeldInset = 50;
    static constexpr double kOpenDuration = 0.2;
    static constexpr double kCloseDuration = 0.3;

    PullRefreshView(const gfx::Rect& frame, Edge edge);

    Edge edge() const { return edge_; }
    State state() const { return state_; }

    void setRefreshDelegate(std::weak_ptr<PullRefreshViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    const std::function<void()>& action() const { return action_; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    void scrollViewDidScroll(kit::ScrollView& scrollView);
    void scrollViewDidEndDragging(kit::ScrollView& scrollView);
    void dataSourceDidFinishLoading(kit::ScrollView& scrollView);
    void refreshLastUpdatedDate();

    static constexpr const char* kNothingMoreText = "没有更多了";
    bool nothingMore() const { return nothingMore_; }
    // Pull-up only; a load under way keeps its state until it is finished.
    void setNothingMore(bool nothingMore);

    const kit::Label& statusLabel() const { return *statusLabel_; }
    const kit::Label& lastUpdatedLabel() const { return *lastUpdatedLabel_; }
    const kit::ImageView& arrow() const { return *arrow_; }
    const kit::ActivityIndicator& spinner() const { return *spinner_; }

    // "最后更新:今天 hh:mm" on the 12-hour clock, without a morning/afternoon mark.
    static std::string lastUpdatedText(std::time_t when);

  private:
    bool pastTrigger(const kit::ScrollView& scrollView) const;
    bool delegateIsLoading();
    void setState(State state);

    Edge edge_;
    State state_ = State::Normal;
    std::weak_ptr<PullRefreshViewDelegate> delegate_;
    std::function<void()> action_;
    bool adjustingInset_ = false;
    bool nothingMore_ = false;
    std::shared_ptr<kit::Label> statusLabel_;
    std::shared_ptr<kit::Label> lastUpdatedLabel_;
    std::shared_ptr<kit::ImageView> arrow_;
    std::shared_ptr<kit::ActivityIndicator> spinner_;
};
