#pragma once
// The tablet order list's kind tabs on its top bar (未付款订单, 预购订单,
// 历史订单), each counted kind with its badge on its tab's top-right corner.
// Tabs and badges are one control, so the bar that keeps its controls clear
// of the root's search strip moves them together and a badge never stays
// behind its tab. The bar's title keeps clear of the tabs wherever they come
// to lie: after each of the bar's layouts it ends before the first tab, its
// font a little smaller where that room is short (set once a layout, so a
// frame measures nothing).

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Font.h"
#include "kit/Control.h"

namespace kit {
class Button;
class ImageView;
class Label;
}  // namespace kit

class OrderKindTabs : public kit::Control, private kit::ViewObserver {
  public:
    static constexpr int kTabs = 3;
    static constexpr int kBadges = 2;  // the unpaid and pre-order counts
    static constexpr double kHeight = 30;
    static constexpr double kBadgeSize = 22;
    // How far a badge reaches past its tab's right and above its top.
    static constexpr double kBadgeOverhang = 12;
    static constexpr double kBadgeRise = 10;
    // Between the title and the first tab.
    static constexpr double kTitleGap = 8;
    static constexpr double kTitleMinimumFontSize = 13;

    // Tabs titled `titles`, tagged from `firstTag`, ending `rightMargin`
    // before the right of `bar` and centred on its height; from then on
    // `title` (a subview of `bar`) ends before the first tab, and starts no
    // further left than `titleLeft`.
    static std::shared_ptr<OrderKindTabs> addTo(kit::View& bar, const std::array<const char*, kTabs>& titles,
                                                int firstTag, double rightMargin,
                                                const std::shared_ptr<kit::Label>& title, double titleLeft);
    ~OrderKindTabs() override;

    kit::Button& tab(int kind) const { return *tabs_.at(std::size_t(kind)); }
    kit::ImageView& badge(int kind) const { return *badges_.at(std::size_t(kind)); }
    // "" hides the badge.
    void setBadgeText(int kind, const std::string& text);
    std::string badgeText(int kind) const;
    // The selected tab is the orange button, the others white.
    void showSelected(int kind);

    explicit OrderKindTabs(const gfx::Rect& frame) : kit::Control(frame) {}

  protected:
    void willMoveToSuperview(kit::View* newSuperview) override;

  private:
    void build(const std::array<const char*, kTabs>& titles, int firstTag);
    void keepTitleClear(kit::View& bar);

    void willLayoutSubviews(kit::View&) override {}
    void didLayoutSubviews(kit::View& bar) override { keepTitleClear(bar); }
    void didMoveToWindow(kit::View&) override {}

    std::array<std::shared_ptr<kit::Button>, kTabs> tabs_;
    std::array<std::shared_ptr<kit::ImageView>, kBadges> badges_;
    std::array<std::shared_ptr<kit::Label>, kBadges> badgeLabels_;
    std::weak_ptr<kit::Label> title_;
    gfx::Rect titleHome_;
    std::optional<gfx::Font> titleFont_;  // the bar's, before any shrinking
    double titleLeft_ = 0;
    kit::View* watchedBar_ = nullptr;
};
