#include "social/SocialViews.h"

#include "base/Settings.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/NavigationController.h"
#include "kit/RemoteImageView.h"
#include "kit/ViewController.h"
#include "ui/TamvoNavgationView.h"

double addSocialTopBar(kit::ViewController& screen, const std::string& title,
                       std::shared_ptr<TamvoNavgationView>* made) {
    auto& root = *screen.view();
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named(kSocialPageTexture)));
    auto bar = TamvoNavgationView::make({0, 0, root.bounds().size.width, 0});
    bar->initWithTitle(title, std::string("返回"), std::nullopt);
    bar->rightButton().setHidden(true);
    bar->titleLable().setCenter(bar->bounds().center());
    // Made at the screen's width, then framed into a pane: the title stays in the middle.
    bar->titleLable().setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
    bar->setAutoresizingMask(kit::FlexibleWidth);
    bar->setDelegate(std::dynamic_pointer_cast<NavgationDelegate>(screen.shared_from_this()));
    root.addSubview(bar);
    if (made) *made = bar;
    return bar->frame().origin.y + bar->frame().size.height;
}

std::shared_ptr<kit::Label> addSocialLabel(kit::View& parent, const gfx::Rect& frame, const gfx::Font& font,
                                           const gfx::Color& colour) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(font);
    label->setTextColor(colour);
    label->setBackgroundColor(gfx::Color::clear());
    parent.addSubview(label);
    return label;
}

std::shared_ptr<kit::Button> addSocialButton(kit::View& parent, const gfx::Rect& frame,
                                             const std::string& title, bool orange) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setBackgroundImage(
        gfx::Image::named(orange ? "VYRK_iPhone_Secpage_s_obtn_n.png" : "VYRK_iPhone_Topbar_wbtn_n.png"));
    button->setBackgroundImage(
        gfx::Image::named(orange ? "VYRK_iPhone_Secpage_s_obtn_p.png" : "VYRK_iPhone_Topbar_wbtn_p.png"),
        kit::ControlStateHighlighted);
    button->setTitle(title);
    button->setTitleColor(orange ? gfx::Color::white() : kSocialText);
    button->titleLabel().setFont(gfx::Font::system(14));
    parent.addSubview(button);
    return button;
}

void showSocialAvatar(kit::RemoteImageView& view, const std::string& path) {
    view.setPlaceholder(gfx::Image::named(kSocialAvatarPlaceholder));
    view.setImageURL(
        path.empty() ? std::string() : base::Settings::shared().string(base::setting::kForumRootURL) + path,
        kit::ImageDownloader::Priority::Low);
}

void popSocialScreen(kit::ViewController& screen) {
    if (auto* navigation = screen.navigationController()) navigation->popViewControllerAnimated(true);
}
