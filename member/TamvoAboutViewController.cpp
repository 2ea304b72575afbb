/*
 * Builds the shared body of the about page and opens the microblog link. Subclasses call
 * makeContent from loadView with the area left below any top bar. makeContent stacks the name,
 * version, words and link button down the area. viewDidLoad then attaches the button's target, so
 * makeContent must run before it or the link does nothing.
 */
#include "member/TamvoAboutViewController.h"

#include "base/Settings.h"
#include "gfx/Font.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "sys/Application.h"

namespace {

const char* const kAboutWords =
    "VYRK 是我们的网上商城：手机、配件和话费在这里一站买齐，订单随时可查，送货上门。"
    "社区里有玩机心得和新品消息，会员中心管理您的资料、地址和消费券。";

std::shared_ptr<kit::Label> aboutLabel(const gfx::Rect& frame, double size, const std::string& colour) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(gfx::Font::system(size));
    // fromHex's result is dereferenced unchecked, so colour must be a hex string it accepts.
    label->setTextColor(*gfx::Color::fromHex(colour));
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(gfx::TextAlignment::center);
    return label;
}

}  // namespace

// Example: device "iPad" with bundle version 1.0 gives "iPad V1.0"; an empty setting gives just
// "iPad V".
std::string TamvoAboutViewController::versionText(const std::string& device) {
    return device + " V" + base::Settings::shared().string(base::setting::kBundleVersion);
}

void TamvoAboutViewController::makeContent(const gfx::Rect& area, const std::string& device) {
    const double x = area.origin.x;
    const double width = area.size.width;
    // y walks down the area: the name is at +30, the version 46 below it, the words 40 lower, and
    // the link 130 below those, so the link's top is at area top + 246.
    double y = area.origin.y + 30;
    auto name = aboutLabel({x, y, width, 40}, 30, "#FF7F00");
    name->setText("VYRK");
    view()->addSubview(name);
    y += 46;
    versionLabel_ = aboutLabel({x, y, width, 22}, 16, "#5F5F5F");
    versionLabel_->setText(versionText(device));
    view()->addSubview(versionLabel_);
    y += 40;
    auto words = aboutLabel({x + 20, y, width - 40, 110}, 15, "#5F5F5F");
    words->setNumberOfLines(0);
    words->setText(kAboutWords);
    view()->addSubview(words);
    y += 130;
    // Centred across the area: for a 320-wide area the button's x is 50.
    linkButton_ = std::make_shared<kit::Button>(gfx::Rect{x + (width - 220) / 2, y, 220, 32});
    linkButton_->setTitle(std::string(kLinkTitle));
    linkButton_->setTitleColor(*gfx::Color::fromHex("#FF7F00"));
    linkButton_->setTitleColor(*gfx::Color::fromHex("#D96C00"), kit::ControlStateHighlighted);
    linkButton_->titleLabel().setFont(gfx::Font::system(16));
    view()->addSubview(linkButton_);
}

void TamvoAboutViewController::viewDidLoad() {
    kit::ViewController::viewDidLoad();
    // Null when the subclass's loadView never called makeContent; then no target is added.
    if (linkButton_)
        linkButton_->addTarget(std::static_pointer_cast<TamvoAboutViewController>(shared_from_this()),
                               &TamvoAboutViewController::pushToWeb, kit::ControlEventTouchUpInside);
}

void TamvoAboutViewController::pushToWeb(kit::Control&) {
    sys::Application::shared().openURL(base::Settings::shared().string(base::setting::kMicroblogPage));
}
