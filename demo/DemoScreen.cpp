/*
 * Builds the sample window from two self-contained columns of views, each made at origin zero by
 * its own helper. One column holds texts, buttons and a text field; the other holds pictures,
 * spinners and small controls. buildDemoScreen makes the window at the screen's bounds and adds a
 * full-width top bar at the application frame's top. It then places the two columns: on a tablet
 * they sit side by side as centred, shadowed cards, and otherwise they stack one under the other
 * below the bar. The goods pictures are painted into bitmaps in code, while the stars and the buy
 * button's image are loaded by name.
 */
#include "demo/DemoScreen.h"

#include <cmath>
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/Image.h"
#include "kit/ActivityIndicator.h"
#include "kit/Button.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/PageControl.h"
#include "kit/ProgressView.h"
#include "kit/Screen.h"
#include "kit/SegmentedControl.h"
#include "kit/Switch.h"
#include "kit/TextField.h"
#include "kit/Window.h"

namespace demo {

namespace {

using gfx::Color;
using gfx::Rect;

const Color shopRed = Color::rgb255(228, 57, 60);
const Color ink = Color::rgb255(51, 51, 51);
const Color paper = Color::rgb255(244, 244, 244);

// Gives a label its frame, text, font and colour in one call; line count, alignment and shadow are
// left to the caller.
std::shared_ptr<kit::Label> label(Rect frame, const std::string& text, gfx::Font font, Color color) {
    auto l = std::make_shared<kit::Label>(frame);
    l->setText(text);
    l->setFont(font);
    l->setTextColor(color);
    return l;
}

// A stand-in goods photo drawn in code: a soft backdrop with a parcel on it.
std::shared_ptr<const gfx::Image> goodsPicture(gfx::Size size, Color tone) {
    gfx::Bitmap bitmap(size, 2);
    auto& ctx = bitmap.context();
    // Fills are painted back to front, so each later one covers the earlier: the backdrop, then a
    // translucent ellipse across the lower part, then the box and its two white stripes.
    ctx.fillRect({{0, 0}, size}, Color::rgb(0.96, 0.94, 0.9));
    ctx.fillEllipse({size.width * 0.15, size.height * 0.7, size.width * 0.7, size.height * 0.18},
                    Color::black().withAlpha(0.12));
    // For the 120 × 80 picture used below, the box starts at (26.4, 20) and is 67.2 × 40, that is
    // 22% and 25% in, with 56% and 50% of the size.
    const Rect box{size.width * 0.22, size.height * 0.25, size.width * 0.56, size.height * 0.5};
    ctx.fillRoundedRect(box, 4, tone);
    // The two 6-point stripes are centred on the box's mid lines, from mid − 3 to mid + 3. For the
    // box above, the vertical stripe runs from x 57 to 63.
    ctx.fillRect({box.midX() - 3, box.minY(), 6, box.height()}, Color::white().withAlpha(0.8));
    ctx.fillRect({box.minX(), box.midY() - 3, box.width(), 6}, Color::white().withAlpha(0.8));
    return bitmap.image();
}

// Texts, the buttons in their states and a text field: 320 × 264 points.
std::shared_ptr<kit::View> textColumn() {
    // Frames here are relative to the column, which starts at origin zero; buildDemoScreen later
    // moves it with setFrame.
    auto column = std::make_shared<kit::View>(Rect{0, 0, 320, 264});
    column->addSubview(label({15, 10, 290, 24}, "欢迎光临淘沃商城", gfx::Font::boldSystem(18), ink));
    auto blurb = label({15, 36, 290, 56},
                       "正品低价，品质保障。全场满99元包邮，七天无理由退换货，让您购物更放心、更省心。",
                       gfx::Font::system(14), Color::grey(0.4));
    blurb->setNumberOfLines(0);
    blurb->setLineBreakMode(gfx::LineBreakMode::wordWrap);
    column->addSubview(blurb);
    column->addSubview(label({15, 94, 120, 24}, "¥199.00", gfx::Font::boldSystem(20), shopRed));
    auto tail =
        label({135, 98, 170, 20}, "超长的商品名称会在末尾被截断显示省略号", gfx::Font::system(13), ink);
    column->addSubview(tail);

    const char* titles[] = {"普通", "按下", "选中", "不可用"};
    // Buttons are 66 wide and 74 apart, leaving 8-point gaps: the fourth runs from 15 + 3 × 74 =
    // 237 to 303, inside the 320-point column.
    for (int i = 0; i < 4; ++i) {
        auto b =
            std::make_shared<kit::Button>(Rect{15.0 + i * 74, 126, 66, 34}, kit::ButtonType::RoundedRect);
        b->setTitle(titles[i]);
        // Every button gets the selected title and the selected and disabled colours. Only button
        // 1 is forced highlighted, 2 selected with its own background and 3 disabled, so each one
        // shows a different state.
        b->setTitle("已选", kit::ControlStateSelected);
        b->setTitleColor(Color::white(), kit::ControlStateSelected);
        b->setTitleColor(Color::grey(0.7), kit::ControlStateDisabled);
        if (i == 1) b->setHighlighted(true);
        if (i == 2) {
            b->setSelected(true);
            b->setBackgroundColor(Color::rgb(0.22, 0.33, 0.53));
        }
        if (i == 3) b->setEnabled(false);
        column->addSubview(b);
    }
    auto cart = std::make_shared<kit::Button>(Rect{15, 170, 140, 40});
    cart->setTitle("加入购物车");
    cart->setBackgroundColor(Color::rgb255(255, 149, 0));
    cart->setCornerRadius(4);
    auto buy = std::make_shared<kit::Button>(Rect{165, 170, 140, 40});
    buy->setTitle("立即购买");
    buy->setBackgroundColor(shopRed);
    buy->setCornerRadius(4);
    buy->setImage(gfx::Image::named("VYRK_iPhone_star_full.png"));
    buy->setImageEdgeInsets({0, 0, 0, 6});
    column->addSubview(cart);
    column->addSubview(buy);

    auto field = std::make_shared<kit::TextField>(Rect{15, 220, 290, 34});
    field->setBorderStyle(kit::TextBorderStyle::RoundedRect);
    field->setPlaceholder("请输入手机号码");
    field->setKeyboardType(kit::KeyboardType::NumberPad);
    field->setFont(gfx::Font::system(15));
    column->addSubview(field);
    return column;
}

// Pictures, the spinner, the rounded shadowed box and small controls: 320 × 240 points.
std::shared_ptr<kit::View> pictureColumn() {
    auto column = std::make_shared<kit::View>(Rect{0, 0, 320, 240});
    const Color tones[] = {shopRed, Color::rgb255(48, 90, 224), Color::rgb255(76, 175, 80)};
    const kit::ContentMode modes[] = {kit::ContentMode::ScaleToFill, kit::ContentMode::AspectFit,
                                      kit::ContentMode::AspectFill};
    for (int i = 0; i < 3; ++i) {
        // Three 90 × 60 frames 100 points apart each show the same drawing under a different
        // content mode, with clipping so no mode draws outside its frame.
        auto picture = std::make_shared<kit::ImageView>(Rect{15.0 + i * 100, 6, 90, 60});
        picture->setImage(goodsPicture({120, 80}, tones[i]));
        picture->setContentMode(modes[i]);
        picture->setClipsToBounds(true);
        picture->setBorderWidth(1);
        picture->setBorderColor(Color::grey(0.85));
        picture->setBackgroundColor(Color::white());
        column->addSubview(picture);
    }
    for (int i = 0; i < 5; ++i) {
        auto star = std::make_shared<kit::ImageView>(Rect{15.0 + i * 20, 74, 15, 15});
        // Three full stars (i < 3) and then two empty ones, 20 points apart, with the rating text
        // starting at x 120, just after the fifth star ends at 115.
        star->setImage(gfx::Image::named(i < 3 ? "VYRK_iPhone_star_full.png" : "VYRK_iPhone_star_empty.png"));
        star->setContentMode(kit::ContentMode::AspectFit);
        column->addSubview(star);
    }
    column->addSubview(
        label({120, 72, 185, 20}, "好评率 96%（1024 条评价）", gfx::Font::system(12), Color::grey(0.45)));

    auto box = std::make_shared<kit::View>(Rect{15, 98, 150, 70});
    box->setBackgroundColor(Color::white());
    box->setCornerRadius(10);
    box->setShadowOpacity(0.45);
    box->setShadowOffset({0, 3});
    box->setShadowRadius(6);
    // The label covers the whole box, so centred alignment puts the text in the middle of the 150
    // × 70 box.
    auto boxText = label({0, 0, 150, 70}, "圆角阴影", gfx::Font::boldSystem(16), ink);
    boxText->setTextAlignment(gfx::TextAlignment::center);
    box->addSubview(boxText);
    column->addSubview(box);

    auto hud = std::make_shared<kit::View>(Rect{185, 98, 70, 70});
    hud->setBackgroundColor(Color::black().withAlpha(0.8));
    hud->setCornerRadius(10);
    auto spinner = std::make_shared<kit::ActivityIndicator>(kit::ActivityIndicatorStyle::WhiteLarge);
    // The centre is in the hud's own coordinates: (35, 35) is the middle of the 70 × 70 hud.
    spinner->setCenter({35, 35});
    hud->addSubview(spinner);
    spinner->startAnimating();
    column->addSubview(hud);
    auto small = std::make_shared<kit::ActivityIndicator>(kit::ActivityIndicatorStyle::Gray);
    // y 133 is the vertical middle of the box and hud row (98 + 35), which lines the small spinner
    // up with them to their right.
    small->setCenter({285, 133});
    small->startAnimating();
    column->addSubview(small);

    // The switch is given only an origin, so its size comes from the switch itself.
    auto toggle = std::make_shared<kit::Switch>(gfx::Point{15, 180});
    toggle->setOn(true);
    column->addSubview(toggle);
    auto sort = std::make_shared<kit::SegmentedControl>(std::vector<std::string>{"销量", "价格", "新品"});
    sort->setFrame({80, 181, 225, 29});
    // Index 1 selects the second of the three titles.
    sort->setSelectedSegmentIndex(1);
    sort->setTintColor(shopRed);
    column->addSubview(sort);
    auto progress = std::make_shared<kit::ProgressView>(Rect{15, 226, 180, 3});
    progress->setProgress(0.6);
    column->addSubview(progress);
    auto pages = std::make_shared<kit::PageControl>(Rect{205, 215, 100, 24});
    pages->setNumberOfPages(4);
    pages->setCurrentPage(1);
    pages->setPageIndicatorTintColor(Color::grey(0.8));
    pages->setCurrentPageIndicatorTintColor(shopRed);
    column->addSubview(pages);
    return column;
}

}  // namespace

std::shared_ptr<kit::Window> buildDemoScreen() {
    const auto& screen = kit::Screen::main();
    auto window = std::make_shared<kit::Window>(screen.bounds());
    window->setBackgroundColor(paper);
    const double width = screen.bounds().size.width;
    // The bar starts at the application frame's top, not at zero, so it sits below whatever the
    // screen reserves above that frame.
    const double top = screen.applicationFrame().origin.y;

    auto bar = std::make_shared<kit::View>(Rect{0, top, width, 44});
    bar->setBackgroundColor(shopRed);
    bar->setAutoresizingMask(kit::FlexibleWidth);
    // The title spans the bar and widens with it, so centred text stays in the middle when the
    // width changes.
    auto title = label({0, 0, width, 44}, "控件示例", gfx::Font::boldSystem(18), Color::white());
    title->setTextAlignment(gfx::TextAlignment::center);
    title->setShadowColor(Color::black().withAlpha(0.3));
    title->setAutoresizingMask(kit::FlexibleWidth);
    bar->addSubview(title);
    window->addSubview(bar);

    auto texts = textColumn();
    auto pictures = pictureColumn();
    if (screen.idiom() == kit::Idiom::Tablet) {
        // Two cards side by side in the middle of the wide screen.
        const double gap = 40, y = top + 44 + 40;
        // For a 1024-point-wide screen, (1024 − 640 − 40) / 2 = 172, so the first card spans 172
        // to 492 and the second starts at 532.
        const double left = (width - 2 * 320 - gap) / 2;
        texts->setFrame({left, y, 320, 264});
        // On a tablet both cards get a height of 264, so the picture column's frame is set to the
        // text column's height rather than its own 240.
        pictures->setFrame({left + 320 + gap, y, 320, 264});
        for (auto& card : {texts, pictures}) {
            card->setBackgroundColor(Color::white());
            card->setCornerRadius(8);
            card->setShadowOpacity(0.2);
            card->setShadowRadius(4);
            card->setShadowOffset({0, 2});
        }
    } else {
        texts->setFrame({0, top + 44, 320, 264});
        // The phone stacks the columns with no gap: texts at top + 44, pictures right after at top
        // + 308.
        pictures->setFrame({0, top + 44 + 264, 320, 240});
    }
    window->addSubview(texts);
    window->addSubview(pictures);
    // The window is shown and made key before it is returned, so the caller only has to keep it.
    window->makeKeyAndVisible();
    return window;
}

}  // namespace demo
