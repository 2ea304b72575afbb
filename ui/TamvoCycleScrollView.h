#pragma once
// The endless banner strip: a sideways paging view over the pages of a data
// source that wraps from the last page to the first and back, keeps only
// three page views alive (previous, current, next), reports taps on the
// current page, shows a page indicator and can turn pages on a timer.
// Made through create<Subclass>(frame): the phone and tablet subclasses set
// up the scrolling; the base alone does not scroll.

#include <memory>
#include <vector>

#include "kit/ScrollView.h"
#include "kit/View.h"

namespace base {
class Timer;
}
namespace kit {
class PageControl;
}

class TamvoCycleScrollView;

class TamvoCycleScrollViewDatasource {
  public:
    virtual ~TamvoCycleScrollViewDatasource() = default;
    virtual int numberOfPages() = 0;
    // A new, cheap view for the page: asked for three pages on every turn.
    virtual std::shared_ptr<kit::View> pageAtIndex(int index) = 0;
};

class TamvoCycleScrollViewDelegate {
  public:
    virtual ~TamvoCycleScrollViewDelegate() = default;
    virtual void didClickPage(TamvoCycleScrollView& carousel, int index) {}
};

class TamvoCycleScrollView : public kit::View, public kit::ScrollViewDelegate {
  public:
    static constexpr double kPageControlHeight = 30;
    static constexpr double kDefaultAutoScrollInterval = 2.0;

    template <class T>
    static std::shared_ptr<T> create(const gfx::Rect& frame) {
        auto carousel = std::make_shared<T>(frame);
        static_cast<TamvoCycleScrollView&>(*carousel).setUp();
        return carousel;
    }

    explicit TamvoCycleScrollView(const gfx::Rect& frame);
    ~TamvoCycleScrollView() override;

    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<kit::PageControl>& pageControl() const { return pageControl_; }
    int currentPage() const { return currentPage_; }
    // Shown at the next layout (reloadData or a page turn).
    void setCurrentPage(int page) { currentPage_ = page; }
    int totalPages() const { return totalPages_; }
    // Previous, current and next page views, as laid out last.
    const std::vector<std::shared_ptr<kit::View>>& curViews() const { return curViews_; }

    std::shared_ptr<TamvoCycleScrollViewDatasource> datasource() const { return datasource_.lock(); }
    // Sets the data source only; the caller reloads later.
    void setDatasource(std::weak_ptr<TamvoCycleScrollViewDatasource> datasource) {
        datasource_ = std::move(datasource);
    }
    // Set the data source and reload at once.
    void setDataource(std::weak_ptr<TamvoCycleScrollViewDatasource> datasource);
    void setCurrentDataource(std::weak_ptr<TamvoCycleScrollViewDatasource> datasource) {
        setDataource(std::move(datasource));
    }
    void setDelegate(std::weak_ptr<TamvoCycleScrollViewDelegate> delegate) {
        delegate_ = std::move(delegate);
    }

    // Asks the page count; lays the pages out unless there are none.
    void reloadData();

    bool enableAutoScroll() const { return enableAutoScroll_; }
    void setEnableAutoScroll(bool enable);
    double autoScrollTimeInterval() const { return autoScrollTimeInterval_; }
    // Used the next time auto-scroll is switched on.
    void setAutoScrollTimeInterval(double seconds) { autoScrollTimeInterval_ = seconds; }
    bool isAutoScrollTimerRunning() const;
    void autoScrollToNextPage();

    // The page index wrapped into 0 ..< page count.
    int validPageValue(int value) const;

    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

  protected:
    // Makes the scroll view and page indicator; subclasses then set up the scrolling.
    virtual void setUp();
    // Sets the scroll view in `frame` paging sideways over three pages, the middle one showing.
    void setUpPaging(const gfx::Rect& frame);
    void didMoveToWindow() override;

  private:
    void loadData();
    void handleTap();
    void startTimer();
    void stopTimer();

    std::shared_ptr<kit::ScrollView> scrollView_;
    std::shared_ptr<kit::PageControl> pageControl_;
    int currentPage_ = 0;
    int totalPages_ = 0;
    std::vector<std::shared_ptr<kit::View>> curViews_;
    std::weak_ptr<TamvoCycleScrollViewDatasource> datasource_;
    std::weak_ptr<TamvoCycleScrollViewDelegate> delegate_;
    bool enableAutoScroll_ = false;
    double autoScrollTimeInterval_ = kDefaultAutoScrollInterval;
    std::shared_ptr<base::Timer> autoScrollTimer_;
};
