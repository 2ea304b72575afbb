/*
 * Supplies the phone and tablet pieces that the shared address list, detail and form controllers
 * ask for: their top bars, table and scroll frames, the screen each one opens next, and the
 * pictures of the detail's buttons. Phone tables run the full width from the bar's bottom to the
 * view's bottom. Tablet tables keep 20 points clear of each side and sit 28 below the bar, 548
 * tall. The phone form moves its scroll area between two heights: above the region picker while
 * the region row is chosen, and the full height otherwise. Each move brings the tapped row toward
 * the middle.
 */
#include "member/TamvoAddressScreens_Twins.h"

#include <algorithm>

#include "base/NotificationCenter.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/Screen.h"
#include "member/MemberTopBars.h"

namespace {

// The phone picker's height; pickerFrame pins it to the bottom of the view, so a 480-high view
// puts its top at 230.
constexpr double kAddressPhonePickerHeight = 250;
// The gap between the tablet bar's bottom and the table's top.
constexpr double kAddressTabletTableGap = 28;
// The tablet margin on each side; the bar and the table both use it, so their edges line up.
constexpr double kAddressTabletSide = 20;
// A fixed table height, whatever the height of the page.
constexpr double kAddressTabletTableHeight = 548;

// The tablet's list and detail fill the page they show in (the 更多 pane, or
// the whole screen the settlement presents them on), kept clear of its sides.
double addressTabletWidth(const kit::ViewController& screen) {
    // view() is not const, hence the cast. A 764-wide page gives 764 - 2*20 = 724; a page narrower
    // than 40 gives 0, not a negative width.
    const auto bounds = const_cast<kit::ViewController&>(screen).view()->bounds();
    return std::max(0.0, bounds.size.width - 2 * kAddressTabletSide);
}

gfx::Rect addressTabletTable(const kit::ViewController& screen, double barBottom) {
    return {kAddressTabletSide, barBottom + kAddressTabletTableGap, addressTabletWidth(screen),
            kAddressTabletTableHeight};
}

// Keeps the y and height that member_top_bars::tablet chose, but narrows the bar to the page's
// inset width and lets it stretch with the page.
std::shared_ptr<kit::View> addressTabletBar(kit::ViewController& screen, const std::string& title,
                                            const std::string& right) {
    auto bar = member_top_bars::tablet(screen, title, right);
    auto frame = bar->frame();
    bar->setFrame({kAddressTabletSide, frame.origin.y, addressTabletWidth(screen), frame.size.height});
    bar->setAutoresizingMask(kit::FlexibleWidth);
    return bar;
}

// The height is clamped at 0, so a bar reaching below the view yields an empty table rather than a
// negative height.
gfx::Rect addressPhoneTable(const kit::ViewController& screen, double barBottom) {
    auto bounds = const_cast<kit::ViewController&>(screen).view()->bounds();
    return {0, barBottom, bounds.size.width, std::max(0.0, bounds.size.height - barBottom)};
}

}  // namespace

// ---- List --------------------------------------------------------------------

std::shared_ptr<kit::View> TamvoAddressViewController_iPhone::makeTopBar() {
    // 添加 sits on the right, and navOkClick opens the form in new mode.
    return member_top_bars::phone(*this, kTitle, "返回", "添加");
}

gfx::Rect TamvoAddressViewController_iPhone::tableFrame(double barBottom) const {
    return addressPhoneTable(*this, barBottom);
}

// Without a navigation controller the tap does nothing.
void TamvoAddressViewController_iPhone::navBackClick(kit::Button&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}

// The detail screen holds the same shared address item as the list row, not a copy made here.
std::shared_ptr<kit::ViewController> TamvoAddressViewController_iPhone::makeDetail(
    std::shared_ptr<TamvoAddressItem> address) {
    auto detail = std::make_shared<TamvoDetailAddressViewController_iPhone>();
    detail->setAddressItem(std::move(address));
    return detail;
}

std::shared_ptr<kit::ViewController> TamvoAddressViewController_iPhone::makeForm() {
    return std::make_shared<TamvoNewAddressViewController_iPhone>();
}

std::shared_ptr<kit::View> TamvoAddressViewController_iPad::makeTopBar() {
    return addressTabletBar(*this, kTitle, "添加");
}

gfx::Rect TamvoAddressViewController_iPad::tableFrame(double barBottom) const {
    return addressTabletTable(*this, barBottom);
}

// With no navigation controller, the screen dismisses itself only if something presented it.
void TamvoAddressViewController_iPad::backClick(kit::Button&) {
    auto* navigation = navigationController();
    if (!navigation) {
        if (presentingViewController()) dismissViewControllerAnimated(true);
        return;
    }
    const auto& stack = navigation->viewControllers();
    // Pops only when this screen is on top of another. As the root of a presented stack it
    // dismisses the whole navigation controller. In every other case, such as an unpresented root,
    // nothing happens.
    if (stack.size() > 1 && stack.back().get() == this) {
        navigation->popViewControllerAnimated(true);
    } else if (!stack.empty() && stack.front().get() == this && navigation->presentingViewController()) {
        navigation->dismissViewControllerAnimated(true);
    }
}

std::shared_ptr<kit::ViewController> TamvoAddressViewController_iPad::makeDetail(
    std::shared_ptr<TamvoAddressItem> address) {
    auto detail = std::make_shared<TamvoAddressInfoViewController_iPad>();
    detail->setAddressItem(std::move(address));
    return detail;
}

std::shared_ptr<kit::ViewController> TamvoAddressViewController_iPad::makeForm() {
    return std::make_shared<TamvoNewAddressViewController_iPad>();
}

// ---- Detail ------------------------------------------------------------------

std::shared_ptr<kit::View> TamvoDetailAddressViewController_iPhone::makeTopBar() {
    return member_top_bars::phone(*this, kTitle, "返回", "修改");
}

gfx::Rect TamvoDetailAddressViewController_iPhone::tableFrame(double barBottom) const {
    return addressPhoneTable(*this, barBottom);
}

std::shared_ptr<TamvoNewAddressViewController> TamvoDetailAddressViewController_iPhone::makeForm() {
    return std::make_shared<TamvoNewAddressViewController_iPhone>();
}

// Picks the picture by the button's pressed state; the same rule holds for each picture pair
// below.
std::string TamvoDetailAddressViewController_iPhone::deletePicture(bool pressed) const {
    return pressed ? "VYRK_iPhone_Secpage_L_obtn_p.png" : "VYRK_iPhone_Secpage_L_obtn_n.png";
}

std::string TamvoDetailAddressViewController_iPhone::defaultPicture(bool pressed) const {
    return pressed ? "VYRK_iPhone_Secpage_L_wbtn_p.png" : "VYRK_iPhone_Secpage_L_wbtn_n.png";
}

std::shared_ptr<kit::View> TamvoAddressInfoViewController_iPad::makeTopBar() {
    return addressTabletBar(*this, kTitle, "修改");
}

gfx::Rect TamvoAddressInfoViewController_iPad::tableFrame(double barBottom) const {
    return addressTabletTable(*this, barBottom);
}

std::shared_ptr<TamvoNewAddressViewController> TamvoAddressInfoViewController_iPad::makeForm() {
    return std::make_shared<TamvoNewAddressViewController_iPad>();
}

std::string TamvoAddressInfoViewController_iPad::deletePicture(bool pressed) const {
    return pressed ? "VYRK_iPadHD_morepage_loginbtn_p.png" : "VYRK_iPadHD_morepage_loginbtn_n.png";
}

std::string TamvoAddressInfoViewController_iPad::defaultPicture(bool pressed) const {
    return pressed ? "VYRK_iPadHD_morepage_loginbox_single_btn_p.png"
                   : "VYRK_iPadHD_morepage_loginbox_single_btn_n.png";
}

// ---- Form --------------------------------------------------------------------

std::shared_ptr<kit::View> TamvoNewAddressViewController_iPhone::makeTopBar() {
    // Kept so setBarTitle can retitle the bar later; setBarTitle therefore needs makeTopBar to
    // have run first.
    bar_ = member_top_bars::phone(*this, kNewTitle, "返回", "保存");
    return bar_;
}

void TamvoNewAddressViewController_iPhone::setBarTitle(const std::string& title) {
    bar_->titleLable().setText(title);
}

gfx::Rect TamvoNewAddressViewController_iPhone::scrollFrame(double barBottom) const {
    return addressPhoneTable(*this, barBottom);
}

// As tall as the rows and their margin: a drag with the keyboard up never
// carries the last row out of sight.
gfx::Size TamvoNewAddressViewController_iPhone::scrollContentSize() const {
    // The table's bottom plus 10: 10 above the table, five rows, and 10 more inside it, then a
    // further 10 of margin.
    return {kit::Screen::main().applicationFrame().size.width, tableFrame().maxY() + 10};
}

gfx::Rect TamvoNewAddressViewController_iPhone::tableFrame() const {
    return {0, 10, kit::Screen::main().applicationFrame().size.width,
            TamvoAddressForm::kRowCount * kRowHeight + 10};
}

// The picker is as wide as the view and sits at its bottom, so its top is the view's height minus
// 250.
gfx::Rect TamvoNewAddressViewController_iPhone::pickerFrame() const {
    const auto bounds = const_cast<TamvoNewAddressViewController_iPhone*>(this)->view()->bounds();
    return {0, bounds.size.height - kAddressPhonePickerHeight, bounds.size.width, kAddressPhonePickerHeight};
}

// The region row keeps the rows above the picker; any other row gives the
// scroll area back; the tapped row comes to the middle.
void TamvoNewAddressViewController_iPhone::rowTapped(int row) {
    // The frame is refitted before the offset is worked out, so the centring uses the height that
    // stays visible.
    auto& scroll = mainScrollView();
    const auto frame = fitScrollArea(row == TamvoAddressForm::kRegionRow);
    const double rowMiddle = tableFrame().origin.y + (row + 0.5) * kRowHeight;
    // The largest offset that still fills the visible area. If the content is shorter than that
    // area, this is 0 and the form stays at its top.
    const double most = std::max(0.0, scroll.contentSize().height - frame.size.height);
    // Example: with a visible height of 300, a row middle at 200 asks for 200 - 150 = 50. The
    // clamp then keeps that between 0 and the largest offset.
    scroll.setContentOffset({0, std::clamp(rowMiddle - frame.size.height / 2, 0.0, most)}, true);
}

// The rows get the whole height back and the form comes back within it
// (they all fit: to its top, 收货人 in sight), at once, so a keyboard
// rising next finds it at rest there.
void TamvoNewAddressViewController_iPhone::pickerClosed() {
    auto& scroll = mainScrollView();
    const auto frame = fitScrollArea(false);
    const double most = std::max(0.0, scroll.contentSize().height - frame.size.height);
    // The current offset is pulled into the range of the new, taller area.
    const gfx::Point rest{0, std::clamp(scroll.contentOffset().y, 0.0, most)};
    scroll.setContentOffset(rest);
    // Setting the offset it already has ends a scroll to the region row still under way.
    scroll.setContentOffset(rest);
}

gfx::Rect TamvoNewAddressViewController_iPhone::fitScrollArea(bool abovePicker) {
    auto& scroll = mainScrollView();
    auto frame = scroll.frame();
    // The whole height below the scroll area's top.
    const double full = view()->bounds().size.height - frame.origin.y;
    // When above the picker, the scroll area ends at the picker's top, and at 0 height if the
    // picker reaches above it.
    frame.size.height = abovePicker ? std::max(0.0, pickerFrame().origin.y - frame.origin.y) : full;
    scroll.setFrame(frame);
    // The content size is set again after each frame change, so the largest-offset sums read the
    // current size.
    scroll.setContentSize(scrollContentSize());
    return frame;
}

std::shared_ptr<kit::View> TamvoNewAddressViewController_iPad::makeTopBar() {
    // Here 保存 and 取消 go to member_top_bars::tablet; commitClick saves and backClick goes back.
    bar_ = member_top_bars::tablet(*this, kNewTitle, "保存", "取消");
    return bar_;
}

void TamvoNewAddressViewController_iPad::setBarTitle(const std::string& title) {
    bar_->titleLable().setText(title);
}
