#include "ui/TamvoNavgationView.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"

namespace {

gfx::Rect barFrame(const gfx::Rect& given) {
    const double width = given.size.width == 0 ? TamvoNavgationView::kDefaultWidth : given.size.width;
    return {0, TamvoNavgationView::kTop, width, TamvoNavgationView::kHeight};
}

}  // namespace

std::shared_ptr<TamvoNavgationView> TamvoNavgationView::make(const gfx::Rect& frame) {
    auto bar = std::make_shared<TamvoNavgationView>(Passkey{}, frame);
    bar->connectButtons();
    return bar;
}

TamvoNavgationView::TamvoNavgationView(Passkey, const gfx::Rect& frame) : kit::View(barFrame(frame)) {
    background_ = std::make_shared<kit::ImageView>(bounds());
    background_->setImage(gfx::Image::named("VYRK_iPhone_Topbar_single.png"));
    addSubview(background_);

    backButton_ = std::make_shared<kit::Button>(gfx::Rect{5, 10, 45, 30});
    backButton_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_wbtn_n.png"));
    backButton_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Topbar_wbtn_p.png"), kit::ControlStateHighlighted);
    backButton_->setTitleColor(gfx::Color::fromHex("#787878").value_or(gfx::Color::grey()));
    backButton_->titleLabel().setFont(gfx::Font::system(14));
    addSubview(backButton_);

    titleLable_ = std::make_shared<kit::Label>(gfx::Rect{60, 10, 200, 20});
    titleLable_->setCenter(bounds().center());
    titleLable_->setBackgroundColor(gfx::Color::clear());
    titleLable_->setTextAlignment(gfx::TextAlignment::center);
    titleLable_->setFont(gfx::Font::system(20));
    titleLable_->setTextColor(gfx::Color::grey());
    addSubview(titleLable_);

    rightButton_ = std::make_shared<kit::Button>(gfx::Rect{270, 10, 45, 30});
    rightButton_->titleLabel().setFont(gfx::Font::system(14));
    rightButton_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_s_obtn_n.png"));
    rightButton_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_s_obtn_p.png"),
                                     kit::ControlStateHighlighted);
    addSubview(rightButton_);
}

void TamvoNavgationView::connectButtons() {
    auto self = std::static_pointer_cast<TamvoNavgationView>(sharedSelf());
    backButton_->addTarget(self, &TamvoNavgationView::backClck, kit::ControlEventTouchUpInside);
    rightButton_->addTarget(self, &TamvoNavgationView::rightClick, kit::ControlEventTouchUpInside);
}

void TamvoNavgationView::initWithTitle(std::optional<std::string> title, std::optional<std::string> leftButtonString,
                                       std::optional<std::string> rightButtonString) {
    titleLable_->setText(title.value_or(""));
    backButton_->setTitle(std::move(leftButtonString));
    rightButton_->setTitle(std::move(rightButtonString));
}

void TamvoNavgationView::backClck(kit::Control& sender) {
    if (auto listener = delegate()) listener->navBackClick(static_cast<kit::Button&>(sender));
}

void TamvoNavgationView::rightClick(kit::Control& sender) {
    if (auto listener = delegate()) listener->navOkClick(static_cast<kit::Button&>(sender));
}
