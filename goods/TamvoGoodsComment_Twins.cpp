/*
 * Gives each twin of the comment list its own parts: the phone gets the phone bar, phone cells and
 * their text box, and a textured background; the tablet gets the tablet bar and tablet cells with
 * their text box. Each text box is the one its own cells lay out in, so the row heights measured
 * in showPage match the cells.
 */
#include "goods/TamvoGoodsComment_Twins.h"

#include "gfx/Image.h"
#include "goods/GoodsNavigation.h"
#include "goods/TamvoCommentCell.h"
#include "kit/Button.h"
#include "kit/Label.h"

std::shared_ptr<kit::View> TamvoGoodsComment_iPhone::makeTopBar() {
    return makeGoodsPhoneBar(*this, kTitle);
}

std::shared_ptr<TamvoCommentCell> TamvoGoodsComment_iPhone::makeCell() const {
    return std::make_shared<TamvoCommentCell_iPhone>();
}

GoodsCommentTextBox TamvoGoodsComment_iPhone::textBox() const {
    return TamvoCommentCell_iPhone::kTextBox;
}

gfx::Color TamvoGoodsComment_iPhone::backgroundColor() const {
    return gfx::Color::patternImage(gfx::Image::named("VYRK_iPhone4_4S_Greytexture_bg.png"));
}

std::shared_ptr<kit::View> TamvoGoodsComment_iPad::makeTopBar() {
    return makeGoodsTabletBar(*this, kTitle);
}

std::shared_ptr<TamvoCommentCell> TamvoGoodsComment_iPad::makeCell() const {
    return std::make_shared<TamvoCommentCell_iPad>();
}

GoodsCommentTextBox TamvoGoodsComment_iPad::textBox() const {
    return TamvoCommentCell_iPad::kTextBox;
}
