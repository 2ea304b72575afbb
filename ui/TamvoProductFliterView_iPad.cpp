/*
 * A white tile with rounded corners and a border, whose single-tap recognizer reports the tile's
 * stored path to the tap action. Taps do nothing until setTapAction has given it an action.
 */
#include "ui/TamvoProductFliterView_iPad.h"

#include "kit/TapGestureRecognizer.h"

TamvoProductFliterView_iPad::TamvoProductFliterView_iPad(const gfx::Rect& frame)
    : kit::View(frame), views_(TamvoGoodsFactsViews::makeIn(*this, 10, frame.size.height)) {
    setBackgroundColor(gfx::Color::white());
    setCornerRadius(5);
    setBorderWidth(1);
    setBorderColor(*gfx::Color::fromHex("#C8C8C8"));
    singleTapGesture_ = std::make_shared<kit::TapGestureRecognizer>();
    singleTapGesture_->addAction([this](kit::GestureRecognizer&) {
        if (tapAction_) tapAction_(indexPath_);
    });
    addGestureRecognizer(singleTapGesture_);
}
