/*
 * Builds the views that the catalogue's goods screens share: an idiom-specific top bar wired to
 * the screen as its delegate, and state pictures that stand in for an empty list or a lost
 * network. Both state views use one layout, so the optional label and the reload button sit at the
 * same height under the picture. offerReload needs a view made by makeNoNetworkView, since it
 * finds the button by its tag.
 */
#include "catalogue/CataloguePageParts.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/ViewController.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoNoNetwork.h"
#include "ui/TamvoReloadAsking.h"
#include "ui/TamvoiPadNavView.h"

namespace catalogue_parts {

namespace {

// The state picture is a square of this side. The label or button below it starts 10 points lower,
// at 40 + 150 + 10 = 200.
constexpr double kStatePictureSide = 150;
constexpr double kStatePictureTop = 40;

}  // namespace

// If the screen does not derive from the bar's delegate type, the dynamic pointer cast yields
// null, and the bar gets no delegate.
std::shared_ptr<kit::View> makeTopBar(kit::ViewController& screen, bool tablet, const std::string& title) {
    if (tablet) {
        auto bar = TamvoiPadNavView::make();
        bar->titleLable().setText(title);
        bar->setDelegate(std::dynamic_pointer_cast<iPadNavDelegate>(screen.shared_from_this()));
        return bar;
    }
    // The phone bar takes its width from the screen's view and then follows width changes through
    // its autoresizing mask.
    auto bar = TamvoNavgationView::make({0, 0, screen.view()->bounds().size.width, 0});
    bar->initWithTitle(title, std::string("返回"), std::nullopt);
    bar->rightButton().setHidden(true);
    bar->setAutoresizingMask(kit::FlexibleWidth);
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(screen.shared_from_this()));
    return bar;
}

std::shared_ptr<kit::View> makeStateView(const gfx::Rect& frame, const char* picture, const char* text) {
    auto state = std::make_shared<kit::View>(frame);
    state->setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(kListBackground)));
    state->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    const double width = frame.size.width;
    // The picture is centred horizontally; in a 320-point frame its left edge is at (320 − 150) /
    // 2 = 85.
    auto image = std::make_shared<kit::ImageView>(
        gfx::Rect{(width - kStatePictureSide) / 2, kStatePictureTop, kStatePictureSide, kStatePictureSide});
    image->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
    image->setImage(gfx::Image::named(picture));
    state->addSubview(image);
    if (text) {
        auto label =
            std::make_shared<kit::Label>(gfx::Rect{0, kStatePictureTop + kStatePictureSide + 10, width, 24});
        label->setAutoresizingMask(kit::FlexibleWidth);
        label->setText(text);
        label->setTextAlignment(gfx::TextAlignment::center);
        label->setTextColor(gfx::Color::grey(0.5));
        label->setFont(gfx::Font::system(15));
        state->addSubview(label);
    }
    return state;
}

std::shared_ptr<kit::View> makeNoNetworkView(const gfx::Rect& frame) {
    // No text is passed, so the reload button takes the label's place at y 200. In a 320-point
    // frame the button's left edge is at (320 − 100) / 2 = 110.
    auto state = makeStateView(frame, TamvoNoNetwork::kPicture, nullptr);
    const double width = frame.size.width;
    auto reload = std::make_shared<kit::Button>(
        gfx::Rect{(width - 100) / 2, kStatePictureTop + kStatePictureSide + 10, 100, 32});
    reload->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
    reload->setBackgroundImage(gfx::Image::named(kOrangeButton));
    reload->setBackgroundImage(gfx::Image::named(kOrangeButtonPressed), kit::ControlStateHighlighted);
    reload->setTitle(std::string(kReloadTitle));
    reload->setTitleColor(gfx::Color::white());
    reload->setTag(kReloadTag);
    state->addSubview(reload);
    return state;
}

void offerReload(kit::View& noNetworkView, std::function<void()> reload) {
    // On a view without a button of kReloadTag, nothing is attached and reload is dropped.
    auto* button = dynamic_cast<kit::Button*>(noNetworkView.viewWithTag(kReloadTag));
    if (!button) return;
    // The action keeps only a weak reference to the state view, so the button it sits in does not
    // keep that view alive. One asking object is shared by every tap on this button.
    button->addAction(
        [asking = std::make_shared<TamvoReloadAsking>(), shown = noNetworkView.weak_from_this(),
         reload = std::move(reload)](kit::Control&) {
            auto view = shown.lock();
            // If the state view is gone or has no superview, the tap does nothing.
            if (const auto* place = view ? view->superview() : nullptr) asking->ask(*place, *view, reload);
        },
        kit::ControlEventTouchUpInside);
}

}  // namespace catalogue_parts
