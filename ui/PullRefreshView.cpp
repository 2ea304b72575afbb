/*
 * Drives a pull-to-refresh strip shown above or below a scroll view's content, with the owner
 * forwarding its scroll and drag-end events. A three-state machine (Normal, Pulling, Loading)
 * lives in state_, and every change goes through setState, which sets the status text, arrow turn,
 * spinner and date row. Moving into Pulling happens on scroll. Moving into Loading happens on
 * release, which also widens the content inset and then tells the weakly held delegate.
 * dataSourceDidFinishLoading closes the inset and returns to Normal. The delegate also supplies
 * whether a load is running and the time shown in the date row.
 */
#include "ui/PullRefreshView.h"

#include <numbers>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "kit/ActivityIndicator.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/ScrollView.h"

namespace {

// Seconds the arrow takes for its half turn when entering Pulling, or when going from Pulling back
// to Normal.
constexpr double kArrowTurnDuration = 0.18;
const gfx::Color kTextColor = gfx::Color::rgb255(87, 108, 137);

// Fonts above 12 points are bold, so the 13-point status row is bold and the 12-point date row is
// regular; both stretch with the view's width.
std::shared_ptr<kit::Label> makeLabel(const gfx::Rect& frame, double fontSize) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(fontSize > 12 ? gfx::Font::boldSystem(fontSize) : gfx::Font::system(fontSize));
    label->setTextColor(kTextColor);
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setAutoresizingMask(kit::FlexibleWidth);
    return label;
}

}  // namespace

PullRefreshView::PullRefreshView(const gfx::Rect& frame, Edge edge) : kit::View(frame), edge_(edge) {
    setAutoresizingMask(kit::FlexibleWidth);
    setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("pic_bg_refresh_01.png")));
    const double w = frame.size.width;
    const double h = frame.size.height;

    // The pull-down view shows its texts at its lower edge (next to the
    // content's top), the pull-up view at its upper edge.
    const double top = edge == Edge::Top ? h - 60 : 0;
    // The rows sit 12 and 32 points below `top`; for a 65-point pull-down view top is 5, so the
    // status row spans 17–37 and the date row 37–55.
    statusLabel_ = makeLabel({0, top + 12, w, 20}, 13);
    lastUpdatedLabel_ = makeLabel({0, top + 32, w, 18}, 12);
    addSubview(statusLabel_);
    addSubview(lastUpdatedLabel_);

    // Arrow (x 25–55) and spinner (x 30–50) share the centre x = 40 and the centre y = top + 30,
    // so the spinner appears where the arrow was while loading.
    arrow_ = std::make_shared<kit::ImageView>(gfx::Rect{25, top + 5, 30, 50});
    arrow_->setImage(gfx::Image::named(edge == Edge::Top ? "VYRK_iPhone_product_Refresh_bg1.png"
                                                         : "VYRK_iPhone_product_Refresh_bg2.png"));
    arrow_->setContentMode(kit::ContentMode::AspectFit);
    addSubview(arrow_);

    spinner_ = std::make_shared<kit::ActivityIndicator>(kit::ActivityIndicatorStyle::Gray);
    spinner_->setFrame({30, top + 20, 20, 20});
    // Because of this, stopping the spinner in Normal also hides it.
    spinner_->setHidesWhenStopped(true);
    addSubview(spinner_);

    // state_ is already Normal and wasPulling is false, so the arrow is set without animation; no
    // delegate is set yet, so the date row comes out blank.
    setState(State::Normal);
}

// Only hour and minute go into the text, converted in the local time zone; the 8-byte buffer holds
// "hh:mm" plus its terminator.
std::string PullRefreshView::lastUpdatedText(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char time[8];
    std::strftime(time, sizeof time, "%I:%M", &local);
    return std::string("最后更新:今天 ") + time;
}

// With no delegate, never set or already destroyed, the row is blanked rather than left showing an
// old time.
void PullRefreshView::refreshLastUpdatedDate() {
    auto delegate = delegate_.lock();
    if (!delegate) {
        lastUpdatedLabel_->setText({});
        return;
    }
    lastUpdatedLabel_->setText(lastUpdatedText(delegate->pullRefreshLastUpdated(*this)));
}

// A missing delegate counts as not loading.
bool PullRefreshView::delegateIsLoading() {
    auto delegate = delegate_.lock();
    return delegate && delegate->pullRefreshIsLoading(*this);
}

// Pull-down: y = -60 is past the trigger and y = -50 is not (strict). Pull-up: with bounds height
// 500 and content height 1000, y = 571 gives a bottom edge of 1071 > 1070, so it is past.
bool PullRefreshView::pastTrigger(const kit::ScrollView& scrollView) const {
    const double y = scrollView.contentOffset().y;
    if (edge_ == Edge::Top) return y < -kPullDownTrigger;
    const double bottomEdge = y + scrollView.bounds().size.height;
    return bottomEdge > scrollView.contentSize().height + kPullUpTrigger;
}

void PullRefreshView::scrollViewDidScroll(kit::ScrollView& scrollView) {
    if (state_ == State::Loading) {
        // Keep the pull-down view open while the list loads, but let the user
        // scroll it partly away.
        if (edge_ != Edge::Top || adjustingInset_) return;
        // Clamped to 0…kPullDownHeldInset: y = -30 holds 30, y = -80 holds 50, and y = 10 holds 0.
        const double held = std::min(std::max(-scrollView.contentOffset().y, 0.0), kPullDownHeldInset);
        auto inset = scrollView.contentInset();
        // Outside a user drag (deceleration, programmatic scrolls) the inset is left as it is.
        if (inset.top == held || !scrollView.isDragging()) return;
        inset.top = held;
        adjustingInset_ = true;
        scrollView.setContentInset(inset);
        adjustingInset_ = false;
        return;
    }
    // Only a live drag moves between Normal and Pulling; a running load or a nothing-more pull-up
    // view keeps its state.
    if (!scrollView.isDragging() || delegateIsLoading() || nothingMore_) return;
    const bool past = pastTrigger(scrollView);
    if (state_ == State::Pulling && !past)
        setState(State::Normal);
    else if (state_ == State::Normal && past)
        setState(State::Pulling);
}

void PullRefreshView::scrollViewDidEndDragging(kit::ScrollView& scrollView) {
    if (state_ == State::Loading || delegateIsLoading() || nothingMore_) return;
    // The pull-down test here uses <=, while pastTrigger uses <, so letting go at exactly y = -50
    // triggers.
    const bool triggered =
        edge_ == Edge::Top ? scrollView.contentOffset().y <= -kPullDownTrigger : pastTrigger(scrollView);
    if (!triggered) {
        if (state_ == State::Pulling) setState(State::Normal);
        return;
    }
    // Loading (and the inset) are in place before the delegate hears of the
    // pull, so a list that ends its load inside the call closes the view again.
    setState(State::Loading);
    // Pull-down opens 100 points at the top; pull-up keeps 70 points below the content, the same
    // distance as its trigger.
    auto inset = scrollView.contentInset();
    if (edge_ == Edge::Top)
        inset.top = kPullDownLoadingInset;
    else
        inset.bottom = kPullUpTrigger;
    kit::View::animate(kOpenDuration, [&] { scrollView.setContentInset(inset); });
    // Without a delegate the view stays in Loading until dataSourceDidFinishLoading is called.
    if (auto delegate = delegate_.lock()) delegate->pullRefreshDidTrigger(*this);
}

void PullRefreshView::dataSourceDidFinishLoading(kit::ScrollView& scrollView) {
    // All four insets are cleared, not only the edge this view opened; entering Normal re-reads
    // the delegate's time.
    kit::View::animate(kCloseDuration, [&] { scrollView.setContentInset({}); });
    setState(State::Normal);
}

void PullRefreshView::setNothingMore(bool nothingMore) {
    // A pull-down view ignores this, and so does a call that repeats the current value.
    if (edge_ != Edge::Bottom || nothingMore == nothingMore_) return;
    nothingMore_ = nothingMore;
    // Re-entering Normal swaps between the nothing-more text (arrow and date row hidden) and the
    // usual pull prompt.
    if (state_ != State::Loading) setState(State::Normal);
}

void PullRefreshView::setState(State state) {
    // Read before the overwrite, so only Pulling → Normal turns the arrow back with animation.
    const bool wasPulling = state_ == State::Pulling;
    state_ = state;
    const double turned = std::numbers::pi;
    switch (state) {
        case State::Normal:
            spinner_->stopAnimating();
            // The nothing-more case resets the arrow without animation and skips
            // refreshLastUpdatedDate.
            if (nothingMore_) {
                arrow_->setTransform(gfx::AffineTransform::identity());
                statusLabel_->setText(kNothingMoreText);
                lastUpdatedLabel_->setHidden(true);
                arrow_->setHidden(true);
                break;
            }
            statusLabel_->setText(edge_ == Edge::Top ? "下拉即可刷新" : "上拉即可更新");
            lastUpdatedLabel_->setHidden(false);
            arrow_->setHidden(false);
            if (wasPulling) {
                kit::View::animate(kArrowTurnDuration,
                                   [&] { arrow_->setTransform(gfx::AffineTransform::identity()); });
            } else {
                arrow_->setTransform(gfx::AffineTransform::identity());
            }
            refreshLastUpdatedDate();
            break;
        case State::Pulling:
            // Pulling leaves the date row and the stopped spinner as they were.
            statusLabel_->setText("松开后立即刷新");
            kit::View::animate(kArrowTurnDuration,
                               [&] { arrow_->setTransform(gfx::AffineTransform::rotation(turned)); });
            break;
        case State::Loading:
            statusLabel_->setText("加载中...");
            spinner_->startAnimating();
            // The arrow stays hidden, keeping any half turn, until Normal shows it and resets the
            // turn.
            arrow_->setHidden(true);
            break;
    }
}
