/*
 * Builds the tablet top bar from TopBarView's helpers and sends its two button taps to the
 * delegate. The buttons can only be wired once a shared pointer owns the bar, so make wires them
 * after construction.
 */
#include "ui/TamvoiPadNavView.h"

#include "kit/Button.h"

// The rect is ignored; the constructor always takes kFrame.
std::shared_ptr<TamvoiPadNavView> TamvoiPadNavView::make(const gfx::Rect&) {
    auto bar = std::make_shared<TamvoiPadNavView>(Passkey{});
    bar->connectButtons(&TamvoiPadNavView::backClick, &TamvoiPadNavView::okClick);
    return bar;
}

TamvoiPadNavView::TamvoiPadNavView(Passkey) : TopBarView(kFrame) {
    setBackgroundColor(gfx::Color::clear());
    addBackground("VYRK_iPadHD_morepage_sec_bar.png");

    auto& left = addLeftButton({15, 12, 42, 32}, "VYRK_iPadHD_morepage_order_btn_n.png",
                               "VYRK_iPadHD_morepage_order_btn_p.png");
    left.setBackgroundColor(gfx::Color::clear());
    left.setTitle(kBackTitle);
    left.setTitleColor(gfx::Color::black());

    auto& right =
        addRightButton({664, 12, 42, 32}, "VYRK_iPadHD_Topbar_obtn_n.png", "VYRK_iPadHD_Topbar_obtn_p.png");
    right.setTitleColor(gfx::Color::white());
    right.setHidden(true);
    // A bar set wider than it was made keeps its right button at its end.
    right.setAutoresizingMask(kit::FlexibleLeftMargin);

    addTitle({200, 18, 200, 20}).setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
}

void TamvoiPadNavView::backClick(kit::Control& sender) {
    // A tap with no live delegate does nothing. The cast holds because connectButtons attaches
    // this handler only to the button made in the constructor.
    if (auto listener = delegate()) listener->backClick(static_cast<kit::Button&>(sender));
}

void TamvoiPadNavView::okClick(kit::Control& sender) {
    if (auto listener = delegate()) listener->commitClick(static_cast<kit::Button&>(sender));
}
