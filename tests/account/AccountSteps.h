#pragma once
// Steps the account screen tests and roads share.

#include <memory>

#include "account/TamvoLoginViewController.h"
#include "base/NotificationCenter.h"
#include "base/RunLoop.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/Keyboard.h"
#include "kit/NavigationController.h"
#include "kit/ScrollView.h"
#include "support/FormSight.h"
#include "ui/CustomSwitch.h"
#include "ui/TamvoImagePicker.h"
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

// The library's first photo tapped: its cropper's top bar once the cropper
// shows (the picture loads in real time), the clock a second on; null when
// no thumbnail or no cropper came.
inline TamvoNavgationView* cropFirstPhoto(host::HeadlessHost& host) {
    auto* thumbnail = host.findByTag(TamvoImagePicker::kFirstThumbnailTag);
    if (!thumbnail || !host.tap(*thumbnail)) return nullptr;
    if (!base::RunLoop::main().runUntil([&] {
            host.advance(0.1);
            return cropperBar(host) != nullptr;
        }))
        return nullptr;
    host.advance(1);
    return cropperBar(host);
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

// Where a view shows, and a person's drag that brings it into sight.
using testing_support::dragIntoSight;
using testing_support::onScreen;

}  // namespace account_test
