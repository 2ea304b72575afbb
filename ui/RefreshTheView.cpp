/*
 * Implements a pull-down header that sits 60 points above a scroll view's content. The owner
 * forwards drag-begin, scroll and drag-end events. A release pulled at least 60 points only
 * notifies the delegate. startLoading animates the offset and top inset so the header stays
 * visible, and the scroll handler keeps adjusting that inset while isLoading_ holds. stopLoading
 * animates everything back. The status label, arrow and activity picture are replaceable subviews;
 * the label and arrow are laid out again at each drag start.
 */
#include "ui/RefreshTheView.h"

#include <numbers>

#include "gfx/TextLayout.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/ScrollView.h"

namespace {

// Applied at drag start and also used to measure the status text's width.
const gfx::Font kRefreshStatusFont = gfx::Font::system(14);
constexpr double kRefreshArrowTurnDuration = 0.2;

}  // namespace

// The frame starts 60 points above the content origin and is 320 wide; setupWithOwner sets the
// same frame again.
RefreshTheView::RefreshTheView() : kit::View(gfx::Rect{0, -kHeight, 320, kHeight}) {}

// The old label leaves this view before the new one is added; passing null only removes it.
void RefreshTheView::setRefreshStatusLabel(std::shared_ptr<kit::Label> label) {
    if (refreshStatusLabel_) refreshStatusLabel_->removeFromSuperview();
    refreshStatusLabel_ = std::move(label);
    if (refreshStatusLabel_) addSubview(refreshStatusLabel_);
}

void RefreshTheView::setRefreshArrowImageView(std::shared_ptr<kit::ImageView> arrow) {
    if (refreshArrowImageView_) refreshArrowImageView_->removeFromSuperview();
    refreshArrowImageView_ = std::move(arrow);
    if (refreshArrowImageView_) addSubview(refreshArrowImageView_);
}

// Owner and delegate are held weakly. The view is inserted only when both the owner and a shared
// pointer to itself exist, at index 0 behind the owner's other subviews. The activity picture goes
// to (100, 30), 20×20.
void RefreshTheView::setupWithOwner(const std::shared_ptr<kit::ScrollView>& owner,
                                    std::weak_ptr<RefreshTheViewDelegate> delegate,
                                    std::shared_ptr<kit::ImageView> activityImage) {
    owner_ = owner;
    delegate_ = std::move(delegate);
    setFrame({0, -kHeight, 320, kHeight});
    if (auto self = sharedSelf(); owner && self) owner->insertSubview(self, 0);
    if (activityImage_) activityImage_->removeFromSuperview();
    activityImage_ = std::move(activityImage);
    if (activityImage_) {
        activityImage_->setFrame({100, 30, 20, 20});
        addSubview(activityImage_);
    }
}

void RefreshTheView::showStatus() {
    if (refreshStatusLabel_) refreshStatusLabel_->setText(kStatusText);
    if (refreshArrowImageView_) refreshArrowImageView_->setHidden(false);
}

void RefreshTheView::startLoading() {
    // Set before animating, so scroll callbacks raised during the animation already take the
    // loading branch.
    isLoading_ = true;
    auto scroll = owner();
    kit::View::animate(kAnimationDuration, [&] {
        if (!scroll) return;
        scroll->setContentOffset({0, -kHeight});
        gfx::EdgeInsets inset = scroll->contentInset();
        inset.top = kHeight;
        scroll->setContentInset(inset);
    });
    showStatus();
}

void RefreshTheView::stopLoading() {
    // All insets are cleared, not only the top one, and the arrow's turn is undone inside the same
    // animation.
    isLoading_ = false;
    auto scroll = owner();
    kit::View::animate(kAnimationDuration, [&] {
        if (scroll) {
            scroll->setContentInset({});
            scroll->setContentOffset({0, 0});
        }
        if (refreshArrowImageView_) refreshArrowImageView_->setTransform(gfx::AffineTransform::identity());
    });
    showStatus();
}

void RefreshTheView::scrollViewWillBeginDragging() {
    // While loading, drags are ignored and isDragging_ stays as it was.
    if (isLoading_) return;
    isDragging_ = true;
    if (!refreshStatusLabel_) return;
    refreshStatusLabel_->setFont(kRefreshStatusFont);
    refreshStatusLabel_->setText(kStatusText);
    // The label is exactly as wide as the text and centred at (170, 42); the arrow goes 20 points
    // left of the label's left edge, tops aligned. For a text 60 wide the label spans x 140–200,
    // so a 20-wide arrow starts at x 100.
    const double width = gfx::textWidth(kStatusText, kRefreshStatusFont);
    refreshStatusLabel_->setFrame({0, 28, width, 28});
    refreshStatusLabel_->setCenter({170, 42});
    if (refreshArrowImageView_) {
        gfx::Rect arrow = refreshArrowImageView_->frame();
        arrow.origin = {refreshStatusLabel_->frame().minX() - 20 - arrow.size.width,
                        refreshStatusLabel_->frame().minY()};
        refreshArrowImageView_->setFrame(arrow);
    }
}

void RefreshTheView::scrollViewDidScroll() {
    auto scroll = owner();
    if (!scroll) return;
    const double y = scroll->contentOffset().y;
    if (isLoading_) {
        // Holds the header open while loading, never more than its height.
        if (y > 0) {
            scroll->setContentInset({});
        } else if (y >= -kHeight) {
            gfx::EdgeInsets inset = scroll->contentInset();
            inset.top = -y;
            scroll->setContentInset(inset);
        }
        return;
    }
    if (isDragging_ && y < 0 && refreshArrowImageView_) {
        // The arrow turns half a circle only beyond 60 points; at exactly y = -60 it stays
        // unturned, although releasing there triggers.
        const double angle = y < -kHeight ? std::numbers::pi : 0;
        kit::View::animate(kRefreshArrowTurnDuration, [&] {
            refreshArrowImageView_->setTransform(gfx::AffineTransform::rotation(angle));
        });
    }
}

void RefreshTheView::scrollViewDidEndDragging() {
    if (isLoading_) return;
    isDragging_ = false;
    auto scroll = owner();
    // Triggers at y <= -60; the view itself does not start loading, and the delegate decides that.
    if (!scroll || scroll->contentOffset().y > -kHeight) return;
    if (auto d = delegate_.lock()) d->refreshTheViewDidCallBack();
}
