#pragma once
// Pieces the checkout screens share: what a pay answer leads to, and the
// labels and white cards their layouts are made of.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "gfx/Geometry.h"
#include "kit/AlertView.h"

namespace kit {
class Button;
class Label;
class View;
}  // namespace kit

class TamvoShopCartItem;

namespace checkout_parts {

inline constexpr const char* kPaidMessage = "支付成功";
inline constexpr int kPaidAlertTag = 126;

// A pay reply paid from the balance shows "支付成功" (tag 126, `screen` hears
// its button); one for the payment client hands its "paymentParams" over
// (the not-installed alert also goes to `screen`); anything else does nothing.
void answerPayReply(const nlohmann::json& reply, const std::shared_ptr<kit::AlertViewDelegate>& screen);

// The address of a line's picture on the shop; empty (the placeholder stays,
// nothing is asked) for a line without a picture path.
std::string linePictureURL(const TamvoShopCartItem& line);

// A grey text label of size 15 with a clear background, added to `parent`.
std::shared_ptr<kit::Label> addLabel(kit::View& parent, const gfx::Rect& frame, const std::string& text = "");
// A white card with the list line around it and round corners.
std::shared_ptr<kit::View> makeCard(const gfx::Rect& frame);

// Room between a form field's edges and its text or hint, the same in every
// form of the shop (the recharge's number, the buyer form's fields).
constexpr double kFieldInset = 8;

// A second-page button: orange with a white title, or white with a grey one.
std::shared_ptr<kit::Button> makeSecpageButton(const gfx::Rect& frame, const std::string& title, bool orange);

}  // namespace checkout_parts
