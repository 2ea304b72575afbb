#pragma once
// Steps the account screen tests and roads share.

#include <memory>

#include "account/TamvoLoginViewController.h"
#include "base/NotificationCenter.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/Keyboard.h"
#include "kit/NavigationController.h"
#include "kit/ScrollView.h"
#include "ui/CustomSwitch.h"
#include "ui/TamvoNavgationView.h"

namespace account_test {

// The login screen the root presents on "pushToLogin", as the root of its navigation.
inline std::shared_ptr<TamvoLoginViewController> pushToLogin(
    host::HeadlessHost& host, const std::shared_ptr<kit::ViewController>& root) {
    base::NotificationCenter::defaultCenter().post("pushToLogin");
    host.advance(1);
    auto navigation = std::dynamic_pointer_cast<kit::NavigationController>(root->presentedViewController());
    if (!navigation) return nullptr;
    return std::dynamic_pointer_cast<TamvoLoginViewController>(navigation->topViewController());
}

// The square cropper's own top bar, while it shows.
inline TamvoNavgationView* cropperBar(host::HeadlessHost& host) {
    return host.find<TamvoNavgationView>(
        [](TamvoNavgationView& bar) { return bar.titleLable().text() == "图片剪切"; });
}

// The picture a switch shows in full: the button on top of its container.
inline std::shared_ptr<const gfx::Image> shownSwitchPicture(CustomSwitch& control) {
    auto* button = dynamic_cast<kit::Button*>(control.customSwitch()->subviews().back().get());
    return button ? button->currentBackgroundImage() : nullptr;
}

// The password switches read off while the password is hidden, on while it shows.
inline bool switchReadsOn(CustomSwitch& control) {
    return shownSwitchPicture(control) == gfx::Image::named("VYRK_iPhone_morepage_loginswitch_on.png");
}
inline bool switchReadsOff(CustomSwitch& control) {
    return shownSwitchPicture(control) == gfx::Image::named("VYRK_iPhone_morepage_loginswitch_off.png");
}

// Where a view shows on the screen.
inline gfx::Rect onScreen(const kit::View& view) {
    return {host::HeadlessHost::screenPoint(view, {0, 0}), view.bounds().size};
}

// A person's slow drag of the form around `view` until the view lies in
// sight: inside its scroll view and above the keyboard. False when no drag
// brings it there.
inline bool dragIntoSight(host::HeadlessHost& host, const kit::View& view) {
    kit::ScrollView* scroll = nullptr;
    for (auto* v = view.superview(); v && !scroll; v = v->superview())
        if (auto* s = dynamic_cast<kit::ScrollView*>(v); s && s->isScrollEnabled()) scroll = s;
    for (int tries = 0; tries < 4; ++tries) {
        const gfx::Rect shown = onScreen(view);
        double top = 20;
        double bottom = kit::Keyboard::shared().isVisible() ? kit::Keyboard::shared().frame().minY() : 1e9;
        if (scroll) {
            const gfx::Rect area{
                host::HeadlessHost::screenPoint(*scroll->superview(), scroll->frame().origin),
                scroll->frame().size};
            top = std::max(top, area.minY());
            bottom = std::min(bottom, area.maxY());
        }
        double by = 0;
        // A finger's drag moves the form a little short of its length.
        if (shown.maxY() > bottom) by = shown.maxY() - bottom + 30;
        if (shown.minY() < top) by = shown.minY() - top - 30;
        if (by == 0) return true;
        if (!scroll) return false;
        const double middle = (top + bottom) / 2;
        const double x = host::HeadlessHost::screenPoint(*scroll->superview(), scroll->center()).x;
        const double step = std::clamp(by, -(bottom - top) / 3, (bottom - top) / 3);
        host.drag({x, middle + step / 2}, {x, middle - step / 2}, 1.0, 20);
        host.advance(2);
    }
    return false;
}

}  // namespace account_test
