#pragma once
// The labels of the goods screens: clear, in their font and colour, added to
// their parent view.

#include <memory>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "kit/Label.h"

template <class LabelType = kit::Label>
std::shared_ptr<LabelType> addGoodsLabel(kit::View& parent, const gfx::Font& font, const gfx::Color& colour,
                                         const gfx::Rect& frame = {}) {
    auto label = std::make_shared<LabelType>(frame);
    label->setFont(font);
    label->setTextColor(colour);
    label->setBackgroundColor(gfx::Color::clear());
    parent.addSubview(label);
    return label;
}
