#include "ui/TamvoiPadNavView.h"

#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"

std::shared_ptr<TamvoiPadNavView> TamvoiPadNavView::make(const gfx::Rect&) {
    auto bar = std::make_shared<TamvoiPadNavView>(Passkey{});
    bar->connectButtons();
    return bar;
}

TamvoiPadNavView::TamvoiPadNavView(Passkey) : kit::View(kFrame) {
    setBackgroundColor(gfx::Color::clear());
    background_ = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, kFrame.size.width, kFrame.size.height});
    background_->setImage(gfx::Image::named("VYRK_iPadHD_morepage_sec_bar.png"));
    addSubview(background_);

    leftButton_ = std::make_shared<kit::Button>(gfx::Rect{15, 12, 42, 32});
    leftButton_->setBackgroundColor(gfx::Color::clear());
    leftButton_->setTitle(kBackTitle);
    leftButton_->setTitleColor(gfx::Color::black());
    leftButton_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_morepage_order_btn_n.png"));
    leftButton_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_morepage_order_btn_p.png"),
                                    kit::ControlStateHighlighted);
    addSubview(leftButton_);

    rightButton_ = std::make_shared<kit::Button>(gfx::Rect{664, 12, 42, 32});
    rightButton_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_Topbar_obtn_n.png"));
    rightButton_->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_Topbar_obtn_p.png"), kit::ControlStateHighlighted);
    rightButton_->setTitleColor(gfx::Color::white());
    rightButton_->setHidden(true);
    addSubview(rightButton_);

    titleLable_ = std::make_shared<kit::Label>(gfx::Rect{200, 18, 200, 20});
    titleLable_->setTextAlignment(gfx::TextAlignment::center);
    addSubview(titleLable_);
}

void TamvoiPadNavView::connectButtons() {
    auto self = std::static_pointer_cast<TamvoiPadNavView>(sharedSelf());
    leftButton_->addTarget(self, &TamvoiPadNavView::backClick, kit::ControlEventTouchUpInside);
    rightButton_->addTarget(self, &TamvoiPadNavView::okClick, kit::ControlEventTouchUpInside);
}

void TamvoiPadNavView::backClick(kit::Control& sender) {
    if (auto listener = delegate()) listener->backClick(static_cast<kit::Button&>(sender));
}

void TamvoiPadNavView::okClick(kit::Control& sender) {
    if (auto listener = delegate()) listener->commitClick(static_cast<kit::Button&>(sender));
}
