/*
 * Builds the phone top bar through make, which constructs it with a passkey and then connects the
 * two buttons to backClck and rightClick. The constructor pins the frame below the status bar at a
 * fixed height, then adds the background, back button, centred title and right button, in that
 * order.
 */
#include "ui/TamvoNavgationView.h"

#include "gfx/Font.h"
#include "kit/Button.h"
#include "kit/Label.h"

namespace {

// Only the given width is kept; e.g. a zero-sized default frame becomes {0, 20, 320, 56}.
gfx::Rect barFrame(const gfx::Rect& given) {
    const double width = given.size.width == 0 ? TamvoNavgationView::kDefaultWidth : given.size.width;
    return {0, TamvoNavgationView::kTop, width, TamvoNavgationView::kHeight};
}

}  // namespace

std::shared_ptr<TamvoNavgationView> TamvoNavgationView::make(const gfx::Rect& frame) {
    auto bar = std::make_shared<TamvoNavgationView>(Passkey{}, frame);
    // The buttons get their actions only here, so a bar built straight through the constructor has
    // none.
    bar->connectButtons(&TamvoNavgationView::backClck, &TamvoNavgationView::rightClick);
    return bar;
}

TamvoNavgationView::TamvoNavgationView(Passkey, const gfx::Rect& frame) : TopBarView(barFrame(frame)) {
    addBackground("VYRK_iPhone_Topbar_single.png");

    auto& back =
        addLeftButton({5, 10, 45, 30}, "VYRK_iPhone_Topbar_wbtn_n.png", "VYRK_iPhone_Topbar_wbtn_p.png");
    back.setTitleColor(gfx::Color::fromHex("#787878").value_or(gfx::Color::grey()));
    back.titleLabel().setFont(gfx::Font::system(14));

    auto& title = addTitle({60, 10, 200, 20});
    // Recentres the 200-point title on the bar, so at 320 wide it spans x 60 to 260.
    title.setCenter(bounds().center());
    title.setBackgroundColor(gfx::Color::clear());
    title.setFont(gfx::Font::system(20));
    title.setTextColor(gfx::Color::grey());

    // Placed 50 points from the bar's right end: at the default 320 width its x is 270.
    auto& right = addRightButton({bounds().size.width - 50, 10, 45, 30}, "VYRK_iPhone_Secpage_s_obtn_n.png",
                                 "VYRK_iPhone_Secpage_s_obtn_p.png");
    right.titleLabel().setFont(gfx::Font::system(14));
    // A bar made or framed narrower or wider than the phone's (a popover's
    // card) keeps its right button at its end.
    right.setAutoresizingMask(kit::FlexibleLeftMargin);
}

void TamvoNavgationView::initWithTitle(std::optional<std::string> title,
                                       std::optional<std::string> leftButtonString,
                                       std::optional<std::string> rightButtonString) {
    // A missing title becomes empty text, while missing button titles are passed on as none.
    titleLable().setText(title.value_or(""));
    backButton().setTitle(std::move(leftButtonString));
    rightButton().setTitle(std::move(rightButtonString));
}

void TamvoNavgationView::backClck(kit::Control& sender) {
    // The delegate is held weakly, so a tap after it is gone does nothing; the cast holds because
    // only the two buttons are connected to these handlers.
    if (auto listener = delegate()) listener->navBackClick(static_cast<kit::Button&>(sender));
}

void TamvoNavgationView::rightClick(kit::Control& sender) {
    if (auto listener = delegate()) listener->navOkClick(static_cast<kit::Button&>(sender));
}
