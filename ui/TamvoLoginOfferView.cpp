/*
 * Builds the logged-out placeholder: a centred grey message line and a login button under it that
 * posts "pushToLogin" when tapped. addTo places a hidden instance that stretches with its parent,
 * and the owning screen shows it when nobody is logged in.
 */
#include "ui/TamvoLoginOfferView.h"

#include "base/NotificationCenter.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"

TamvoLoginOfferView::TamvoLoginOfferView(const gfx::Rect& frame) : kit::View(frame) {
    setBackgroundColor(gfx::Color::clear());
    const double width = frame.size.width;
    // The label is 24 points tall, starts at kTextTop and stretches with the view's width.
    message_ = std::make_shared<kit::Label>(gfx::Rect{0, kTextTop, width, 24});
    message_->setAutoresizingMask(kit::FlexibleWidth);
    message_->setText(kMessage);
    message_->setFont(gfx::Font::system(15));
    message_->setTextColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    message_->setTextAlignment(gfx::TextAlignment::center);
    message_->setBackgroundColor(gfx::Color::clear());
    addSubview(message_);
    // On a 320-wide view the button goes to x = (320 - 120) / 2 = 100 and y = 80 + 24 + 20 = 124,
    // 20 points below the label; flexible side margins keep it centred.
    login_ = std::make_shared<kit::Button>(
        gfx::Rect{(width - kButtonWidth) / 2, kTextTop + 24 + 20, kButtonWidth, kButtonHeight});
    login_->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
    login_->setTitle(std::string(kLoginTitle));
    login_->setTitleColor(gfx::Color::white());
    login_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_m_obtn_n.png"));
    login_->setBackgroundImage(gfx::Image::named("VYRK_iPhone_Secpage_m_obtn_p.png"),
                               kit::ControlStateHighlighted);
    // The tap only posts a notification; it holds no reference to this view.
    login_->addAction([](kit::Control&) { base::NotificationCenter::defaultCenter().post("pushToLogin"); },
                      kit::ControlEventTouchUpInside);
    addSubview(login_);
}

std::shared_ptr<TamvoLoginOfferView> TamvoLoginOfferView::addTo(kit::View& parent, const gfx::Rect& frame) {
    auto view = std::make_shared<TamvoLoginOfferView>(frame);
    view->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
    // It starts hidden; the screen shows it only while no member is logged in.
    view->setHidden(true);
    parent.addSubview(view);
    return view;
}
