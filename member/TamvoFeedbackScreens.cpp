/*
 * Builds the three feedback screens' faces on top of the shared controller and decides what each
 * does after a send. Each buildFace adds its top bar and returns the text view's frame, measured
 * from the bar's bottom edge. The phone screen pops itself. The more-page pane calls its delegate.
 * The forum panel posts kRemoveFeeView so whatever shows it can take it away.
 */
#include "member/TamvoFeedbackScreens.h"

#include "base/NotificationCenter.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "member/MemberTopBars.h"

namespace {
// Vertical space between a tablet bar's bottom and the text box.
constexpr double kFeedbackTabletGap = 28;
// Fixed size of the tablet text box, whatever the root's bounds are.
constexpr double kFeedbackTabletWidth = 724;
constexpr double kFeedbackTabletHeight = 628;
}  // namespace

// ---- Phone -------------------------------------------------------------------

gfx::Rect TamvoFeeBackViewController_iPhone::buildFace(kit::View& root) {
    root.setBackgroundColor(gfx::Color::white());
    auto bar = member_top_bars::phone(*this, kTitle, "取消", "发表");
    root.addSubview(bar);
    const double top = bar->frame().origin.y + bar->frame().size.height;
    // The hint sits 4 points in from the left and 5 points below the bar, over the text's first
    // line.
    hintFrame_ = {4, top + 5, 200, 20};
    const auto bounds = root.bounds();
    // Clamped at zero, so a root shorter than the bar gives an empty box rather than a negative
    // height.
    return {0, top, bounds.size.width, std::max(0.0, bounds.size.height - top)};
}

void TamvoFeeBackViewController_iPhone::navBackClick(kit::Button&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

void TamvoFeeBackViewController_iPhone::didSend() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// ---- Tablet, in the more page --------------------------------------------------

gfx::Rect TamvoFeeBackViewController_iPad::buildFace(kit::View& root) {
    root.setBackgroundColor(gfx::Color::clear());
    // Closed by the more page's menu, never by itself: no back button.
    auto bar = member_top_bars::tablet(*this, kTitle, "发表", "");
    root.addSubview(bar);
    const double top = bar->frame().origin.y + bar->frame().size.height + kFeedbackTabletGap;
    // This pane keeps no hintFrame_, so the base default of none applies and it gets no hint
    // label.
    return {20, top, kFeedbackTabletWidth, kFeedbackTabletHeight};
}

void TamvoFeeBackViewController_iPad::didSend() {
    // If the delegate is already gone, a send changes nothing on screen.
    if (auto delegate = delegate_.lock()) delegate->jumpToMyShop();
}

// ---- Tablet, over the forum pane ------------------------------------------------

gfx::Rect TamvoFeeViewController::buildFace(kit::View& root) {
    root.setBackgroundColor(gfx::Color::grey(0.9));
    auto bar = member_top_bars::tablet(*this, kTitle, "发表", "取消");
    root.addSubview(bar);
    const double top = bar->frame().origin.y + bar->frame().size.height + kFeedbackTabletGap;
    hintFrame_ = {26, top + 8, 200, 20};
    // The panel is a little shorter than the more page's pane.
    return {20, top, kFeedbackTabletWidth, kFeedbackTabletHeight - 20};
}

void TamvoFeeViewController::backClick(kit::Button&) {
    // Editing ends before the removal is posted, so the keyboard is put away along with the panel.
    view()->endEditing(true);
    base::NotificationCenter::defaultCenter().post(kRemoveFeeView);
}

void TamvoFeeViewController::didSend() {
    base::NotificationCenter::defaultCenter().post(kRemoveFeeView);
}
