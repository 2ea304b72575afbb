/*
 * Helpers for the checkout screens. One turns a pay reply into either a success alert or a
 * hand-off to the payment client. One builds a cart line's picture address from the shop's image
 * base. The rest create styled labels, cards and buttons. Only addLabel attaches its view to a
 * parent, so callers of makeCard and makeSecpageButton add those views themselves.
 */
#include "checkout/CheckoutParts.h"

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "services/TamvoNetManager.h"
#include "services/TamvoShopCartItem.h"
#include "services/TamvoShopCartManager.h"
#include "ui/TamvoTapWait.h"

namespace checkout_parts {

void answerPayReply(const nlohmann::json& reply, const std::shared_ptr<kit::AlertViewDelegate>& screen) {
    // readPayAnswer sorts the reply into one of three cases, and each case returns on its own, so
    // at most one of the two outcomes happens per reply.
    switch (TamvoShopCartManager::readPayAnswer(reply)) {
        case TamvoShopCartManager::PayAnswer::paidFromBalance: {
            // The alert has no title. It holds the screen only weakly, so a showing alert does not
            // keep a closed screen alive.
            auto alert = std::make_shared<kit::AlertView>(std::nullopt, std::string(kPaidMessage),
                                                          std::weak_ptr<kit::AlertViewDelegate>(screen),
                                                          std::string("确定"), std::vector<std::string>{});
            // The tag lets the screen's alert callback tell this alert's button from the buttons
            // of its other alerts.
            alert->setTag(kPaidAlertTag);
            // A payment or order found done on the way here is told in this one word.
            TamvoTapWait::tellDone(alert);
            return;
        }
        case TamvoShopCartManager::PayAnswer::payInClient: {
            // The parameters go to the payment client exactly as the reply carries them under
            // "paymentParams".
            const auto& params = base::json::objectValue(reply, "paymentParams");
            // A refused hand-off says so itself; the screen's busy state has already ended.
            TamvoShopCartManager::shopCartManager()->payFromAlipayByDict(
                params, std::weak_ptr<kit::AlertViewDelegate>(screen));
            return;
        }
        // An unrecognised reply shows nothing and starts no payment.
        case TamvoShopCartManager::PayAnswer::unknown:
            return;
    }
}

std::string linePictureURL(const TamvoShopCartItem& line) {
    // The stored path is appended to the base as it stands, with no separator added. For example,
    // a goodsImage of "g/1.jpg" becomes the shop image base followed by "g/1.jpg".
    return line.goodsImage().empty() ? std::string()
                                     : TamvoNetManager::shopImageBaseUrl() + line.goodsImage();
}

std::shared_ptr<kit::Label> addLabel(kit::View& parent, const gfx::Rect& frame, const std::string& text) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(gfx::Font::system(15));
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    label->setText(text);
    parent.addSubview(label);
    return label;
}

std::shared_ptr<kit::View> makeCard(const gfx::Rect& frame) {
    auto card = std::make_shared<kit::View>(frame);
    card->setBackgroundColor(gfx::Color::white());
    card->setBorderWidth(1);
    card->setBorderColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    card->setCornerRadius(5);
    return card;
}

std::shared_ptr<kit::Button> makeSecpageButton(const gfx::Rect& frame, const std::string& title,
                                               bool orange) {
    auto button = std::make_shared<kit::Button>(frame);
    // `kind` picks the pair of pictures. The "_n" picture is the normal background and the "_p"
    // picture is set for the highlighted state, both stretched with insets of 6 on every side.
    const std::string kind = orange ? "obtn" : "wbtn";
    button->setBackgroundImage(
        gfx::Image::named("VYRK_iPhone_Secpage_L_" + kind + "_n.png")->stretchable({6, 6, 6, 6}));
    button->setBackgroundImage(
        gfx::Image::named("VYRK_iPhone_Secpage_L_" + kind + "_p.png")->stretchable({6, 6, 6, 6}),
        kit::ControlStateHighlighted);
    button->setTitle(title);
    button->setTitleColor(orange ? gfx::Color::white() : gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    return button;
}

}  // namespace checkout_parts
