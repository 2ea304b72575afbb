/*
 * A two-line comment filter button. The constructor sets stretchable backgrounds and title colours
 * for each state, then adds a count label that takes no taps, inset kDetailTop from the top.
 * layoutSubviews re-insets that label to the current bounds, and stateDidChange copies the current
 * title colour onto it, so both lines change colour together.
 */
#include "goods/KQCommentSegBtn.h"

#include "gfx/Font.h"
#include "gfx/Image.h"

namespace {

// The button's frame and fill stretch with its width, the corners stay round.
std::shared_ptr<const gfx::Image> segButtonImage(const char* name) {
    auto image = gfx::Image::named(name);
    // Six-point caps on every side keep the rounded corners while the middle stretches; a missing
    // image gives no background.
    return image ? image->stretchable({6, 6, 6, 6}) : nullptr;
}

}  // namespace

KQCommentSegBtn::KQCommentSegBtn(const gfx::Rect& frame) : kit::Button(frame) {
    // Lifts the title 5 points so it sits above the count line.
    setTitleEdgeInsets({-5, 0, 0, 0});
    setBackgroundImage(segButtonImage(kNormalImage));
    setBackgroundImage(segButtonImage(kSelectedImage), kit::ControlStateSelected);
    setBackgroundImage(segButtonImage(kSelectedImage), kit::ControlStateHighlighted);
    setTitleColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    setTitleColor(gfx::Color::white(), kit::ControlStateSelected);
    setTitleColor(gfx::Color::white(), kit::ControlStateHighlighted);
    titleLabel().setFont(gfx::Font::system(12));
    // Uses the same insets as layoutSubviews, so the label's first frame matches its later ones.
    detailTitleLabel_ = std::make_shared<kit::Label>(gfx::insetRect(bounds(), detailTitleLabelEdgeInsets()));
    detailTitleLabel_->setFont(gfx::Font::system(kDetailFontSize));
    detailTitleLabel_->setTextAlignment(gfx::TextAlignment::center);
    detailTitleLabel_->setBackgroundColor(gfx::Color::clear());
    detailTitleLabel_->setUserInteractionEnabled(false);
    addSubview(detailTitleLabel_);
    // Called once here so the count starts in the normal title colour; the null check in
    // stateDidChange covers any call made before the label exists.
    stateDidChange();
}

void KQCommentSegBtn::layoutSubviews() {
    kit::Button::layoutSubviews();
    detailTitleLabel_->setFrame(gfx::insetRect(bounds(), detailTitleLabelEdgeInsets()));
}

void KQCommentSegBtn::stateDidChange() {
    kit::Button::stateDidChange();
    // Selected, highlighted or enabled: the count follows the title's colour.
    if (detailTitleLabel_) detailTitleLabel_->setTextColor(currentTitleColor());
}
