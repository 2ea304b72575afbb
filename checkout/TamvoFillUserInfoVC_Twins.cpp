/*
 * Each top bar's back tap goes to the shared back handling, and each twin places a picker panel in
 * the mask window its own way. The phone's bar hides its right button, and both bars take this
 * screen as their delegate.
 */
#include "checkout/TamvoFillUserInfoVC_Twins.h"

#include "kit/Button.h"
#include "kit/Label.h"

void TamvoFillUserInfoVC_iPhone::navBackClick(kit::Button& sender) {
    backBtnTapped(sender);
}

std::shared_ptr<kit::View> TamvoFillUserInfoVC_iPhone::makeTopBar() {
    auto bar = TamvoNavgationView::make({0, 0, view()->bounds().size.width, 0});
    bar->initWithTitle(std::string(kTitle), std::string("返回"), std::nullopt);
    bar->rightButton().setHidden(true);
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(shared_from_this()));
    return bar;
}

// The panel keeps its size and sits flush with the window's bottom, at x 0: a 216-high panel in a
// 480-high window starts at y 264.
void TamvoFillUserInfoVC_iPhone::placePanel(kit::View& panel, kit::View& window) {
    const auto size = panel.frame().size;
    panel.setFrame({0, window.bounds().size.height - size.height, size.width, size.height});
}

void TamvoFillUserInfoVC_iPad::backClick(kit::Button& sender) {
    backBtnTapped(sender);
}

std::shared_ptr<kit::View> TamvoFillUserInfoVC_iPad::makeTopBar() {
    auto bar = TamvoiPadNavView::make();
    bar->titleLable().setText(kTitle);
    bar->setDelegate(std::dynamic_pointer_cast<iPadNavDelegate>(shared_from_this()));
    return bar;
}

// Only the centre moves, so the panel keeps its size: in a 1024 by 768 window it centres on 512,
// 384.
void TamvoFillUserInfoVC_iPad::placePanel(kit::View& panel, kit::View& window) {
    const auto bounds = window.bounds();
    panel.setCenter({bounds.size.width / 2, bounds.size.height / 2});
}
