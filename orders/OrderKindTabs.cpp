/*
 * Builds one control holding three title-sized tab buttons and two hidden badges, places it at the
 * right of a bar, and keeps the bar's title clear of it. addTo runs build to lay out the tabs and
 * set the bounds, positions the control from those bounds, records the title's unshrunk frame and
 * font, and registers as the bar's only observer. After that, each of the bar's layouts reruns
 * keepTitleClear. The observer link is dropped when the control moves to another superview or is
 * destroyed. setBadgeText and showSelected only change appearance afterwards.
 */
#include "orders/OrderKindTabs.h"

#include <algorithm>
#include <cmath>

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "gfx/TextLayout.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"

namespace {

// Room on either side of a tab's title, a little more than the badge
// reaches into the tab, so the badge leaves the title readable; the gap
// leaves room for what the badge reaches past the tab, clear of the next one.
constexpr double kTabPadding = OrderKindTabs::kBadgeSize - OrderKindTabs::kBadgeOverhang + 1;
constexpr double kTabGap = 14;
constexpr double kMinimumTabWidth = 80;

gfx::Font tabFont() {
    return gfx::Font::boldSystem(15);
}

}  // namespace

std::shared_ptr<OrderKindTabs> OrderKindTabs::addTo(kit::View& bar,
                                                    const std::array<const char*, kTabs>& titles,
                                                    int firstTag, double rightMargin,
                                                    const std::shared_ptr<kit::Label>& title,
                                                    double titleLeft) {
    // The frame is set after build, because the size only exists once build has set the bounds.
    auto tabs = std::make_shared<OrderKindTabs>(gfx::Rect{});
    tabs->build(titles, firstTag);
    const auto size = tabs->bounds().size;
    // The tabs sit kBadgeRise below the control's top, so the control is raised by that much. For
    // example, on a 44-point bar tabTop is 7 and the frame's y is -3.
    const double tabTop = (bar.bounds().size.height - kHeight) / 2;
    tabs->setFrame(
        {bar.bounds().size.width - rightMargin - size.width, tabTop - kBadgeRise, size.width, size.height});
    tabs->title_ = title;
    // The unshrunk frame and font are kept so that each layout starts again from them, not from a
    // title already narrowed or shrunk by an earlier pass.
    tabs->titleHome_ = title ? title->frame() : gfx::Rect{};
    if (title) tabs->titleFont_ = title->font();
    tabs->titleLeft_ = titleLeft;
    bar.addSubview(tabs);
    // watchedBar_ is remembered so the destructor and willMoveToSuperview can clear the bar's
    // observer.
    bar.setObserver(tabs.get());
    tabs->watchedBar_ = &bar;
    // Run once now, so the title is clear of the tabs even before the bar's next layout.
    tabs->keepTitleClear(bar);
    return tabs;
}

OrderKindTabs::~OrderKindTabs() {
    // This leaves the bar holding no pointer to a destroyed observer.
    if (watchedBar_) watchedBar_->setObserver(nullptr);
}

void OrderKindTabs::willMoveToSuperview(kit::View* newSuperview) {
    kit::Control::willMoveToSuperview(newSuperview);
    // Any move to a superview other than the watched bar unhooks the control, and so does a
    // removal, where newSuperview is null.
    if (watchedBar_ && newSuperview != watchedBar_) {
        watchedBar_->setObserver(nullptr);
        watchedBar_ = nullptr;
    }
}

void OrderKindTabs::build(const std::array<const char*, kTabs>& titles, int firstTag) {
    double x = 0;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        // Each tab as wide as its title needs, at least the usual 80 points.
        kit::Label measure;
        measure.setFont(tabFont());
        measure.setText(titles[i]);
        // kTabPadding is 22 - 12 + 1 = 11. A title measuring 40.3 gives ceil 41 + 22 = 63, which
        // is raised to 80. A title measuring 70 gives a 92-point tab.
        const double width = std::max(
            kMinimumTabWidth, std::ceil(measure.sizeThatFits({1000, kHeight}).width) + 2 * kTabPadding);
        auto tab = std::make_shared<kit::Button>(gfx::Rect{x, kBadgeRise, width, kHeight});
        tab->setTag(firstTag + int(i));
        tab->setTitle(titles[i]);
        tab->titleLabel().setFont(tabFont());
        addSubview(tab);
        tabs_[i] = tab;
        x += width;
        // Only the first two tabs (unpaid, pre-order) get a badge; the third tab has none.
        if (i < badges_.size()) {
            auto picture = gfx::Image::named("msg_num_b.png");
            if (picture) picture = picture->stretchable({10, 10, 10, 10});
            // The badge starts 10 points inside the tab's right edge and reaches 12 past it. Its y
            // of 0 lies kBadgeRise above the tab's top.
            auto badge = std::make_shared<kit::ImageView>(
                gfx::Rect{x + kBadgeOverhang - kBadgeSize, 0, kBadgeSize, kBadgeSize});
            badge->setImage(picture);
            auto label = std::make_shared<kit::Label>(gfx::Rect{0, 1, kBadgeSize, 20});
            label->setBackgroundColor(gfx::Color::clear());
            label->setTextColor(gfx::Color::white());
            label->setFont(gfx::Font::system(14));
            label->setTextAlignment(gfx::TextAlignment::center);
            badge->addSubview(label);
            badge->setHidden(true);
            addSubview(badge);
            badges_[i] = badge;
            badgeLabels_[i] = label;
        }
        // The gap goes only between tabs, so after the last tab x is the right edge of that tab.
        if (i + 1 < tabs_.size()) x += kTabGap;
    }
    // With three 80-point tabs: 240 + 2 × 14 + 12 = 280 wide, and 10 + 30 = 40 high, leaving room
    // for the last badge's overhang and rise.
    setBounds({0, 0, x + kBadgeOverhang, kBadgeRise + kHeight});
}

void OrderKindTabs::setBadgeText(int kind, const std::string& text) {
    // Kind 2 and any out-of-range kind are ignored, since only kinds 0 and 1 have badges.
    if (kind < 0 || kind >= kBadges) return;
    badgeLabels_[std::size_t(kind)]->setText(text);
    badges_[std::size_t(kind)]->setHidden(text.empty());
}

std::string OrderKindTabs::badgeText(int kind) const {
    if (kind < 0 || kind >= kBadges) return {};
    return badges_[std::size_t(kind)]->isHidden() ? std::string() : badgeLabels_[std::size_t(kind)]->text();
}

void OrderKindTabs::showSelected(int kind) {
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        const bool selected = int(i) == kind;
        auto picture = gfx::Image::named(selected ? "VYRK_iPhone_Secpage_s_obtn_n.png"
                                                  : "VYRK_iPadHD_morepage_order_btn_n.png");
        if (picture) picture = picture->stretchable({10, 10, 10, 10});
        tabs_[i]->setBackgroundImage(picture, kit::ControlStateNormal);
        tabs_[i]->setTitleColor(selected ? gfx::Color::white() : gfx::Color::darkGrey());
    }
}

void OrderKindTabs::keepTitleClear(kit::View& bar) {
    auto title = title_.lock();
    // Nothing happens when the title is gone, was moved off this bar, or no font was recorded.
    if (!title || title->superview() != &bar || !titleFont_) return;
    gfx::Rect frame = titleHome_;
    gfx::Font font = *titleFont_;
    // This is in the bar's coordinates: the control's left plus the first tab's offset, less the
    // 8-point gap.
    const double end = this->frame().minX() + tabs_.front()->frame().minX() - kTitleGap;
    if (frame.maxX() > end) {
        // Pushed left by the tabs: the title takes the room before them,
        // in a smaller font if its text needs more.
        frame.origin.x = std::min(frame.minX(), titleLeft_);
        frame.size.width = std::max(0.0, end - frame.minX());
        const double needed = gfx::textWidth(title->text(), font);
        if (needed > frame.size.width && needed > 0) {
            // The size starts from a proportional estimate and then steps down by one point until
            // the text fits, never below 13, so at 13 the text may still overflow. For example,
            // font 17, room 150, need 200 gives floor 12.75 = 12, which is raised to 13.
            double size =
                std::max(kTitleMinimumFontSize, std::floor(font.size() * frame.size.width / needed));
            while (size > kTitleMinimumFontSize &&
                   gfx::textWidth(title->text(), font.withSize(size)) > frame.size.width)
                size -= 1;
            font = font.withSize(size);
        }
    }
    // Frame and font are set only when they differ, so a layout that changes nothing sets nothing.
    if (title->frame() != frame) title->setFrame(frame);
    if (title->font().size() != font.size()) title->setFont(font);
}
