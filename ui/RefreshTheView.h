#pragma once
// A plain pull-down header for any scroll view: pulled 60 points down and
// let go, it asks its delegate to refresh; the delegate then calls
// startLoading, and stopLoading when the data is in. The owner forwards its
// scroll view's drag-begin, did-scroll and drag-end calls. The status label,
// the arrow and the turning activity picture are handed in by the user.

#include <memory>

#include "kit/View.h"

namespace kit {
class ImageView;
class Label;
class ScrollView;
}  // namespace kit

class RefreshTheViewDelegate {
  public:
    virtual ~RefreshTheViewDelegate() = default;
    virtual void refreshTheViewDidCallBack() = 0;
};

class RefreshTheView : public kit::View {
  public:
    static constexpr double kHeight = 60;
    static constexpr double kAnimationDuration = 0.3;
    static constexpr const char* kStatusText = "显示更多";

    RefreshTheView();

    const std::shared_ptr<kit::Label>& refreshStatusLabel() const { return refreshStatusLabel_; }
    void setRefreshStatusLabel(std::shared_ptr<kit::Label> label);
    const std::shared_ptr<kit::ImageView>& refreshArrowImageView() const { return refreshArrowImageView_; }
    void setRefreshArrowImageView(std::shared_ptr<kit::ImageView> arrow);
    const std::shared_ptr<kit::ImageView>& activityImage() const { return activityImage_; }

    bool isLoading() const { return isLoading_; }
    bool isDragging() const { return isDragging_; }
    std::shared_ptr<kit::ScrollView> owner() const { return owner_.lock(); }

    // Goes into `owner` under all its subviews, just above its content.
    void setupWithOwner(const std::shared_ptr<kit::ScrollView>& owner,
                        std::weak_ptr<RefreshTheViewDelegate> delegate,
                        std::shared_ptr<kit::ImageView> activityImage);
    void startLoading();
    void stopLoading();

    void scrollViewWillBeginDragging();
    void scrollViewDidScroll();
    void scrollViewDidEndDragging();

  private:
    void showStatus();

    std::shared_ptr<kit::Label> refreshStatusLabel_;
    std::shared_ptr<kit::ImageView> refreshArrowImageView_;
    std::shared_ptr<kit::ImageView> activityImage_;
    std::weak_ptr<kit::ScrollView> owner_;
    std::weak_ptr<RefreshTheViewDelegate> delegate_;
    bool isLoading_ = false;
    bool isDragging_ = false;
};
