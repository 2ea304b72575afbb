/*
 * Builds a 56-point white bar across the root's width: a 1-point grey line as its bottom row, a
 * centred bold title, and a back button with normal and pressed backgrounds. It then adds the bar
 * to the root and returns it. The bar, line and title widen with the root; the button keeps its
 * place at the left.
 */
#include "forum/ForumPadListBar.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"

std::shared_ptr<kit::View> forumPadListBar(kit::View& root, const char* title,
                                           const std::function<void()>& back) {
    const double width = root.bounds().size.width;
    auto bar = std::make_shared<kit::View>(gfx::Rect{0, 0, width, 56});
    bar->setBackgroundColor(gfx::Color::white());
    bar->setAutoresizingMask(kit::FlexibleWidth);
    auto line = std::make_shared<kit::View>(gfx::Rect{0, 55, width, 1});
    line->setBackgroundColor(gfx::Color::rgb255(0xC8, 0xC8, 0xC8));
    line->setAutoresizingMask(kit::FlexibleWidth);
    bar->addSubview(line);
    // The title starts at 70 and is 140 narrower than the bar, leaving 70 points on each side.
    // This keeps it centred and clear of the button, which spans 12 to 62.
    auto label = std::make_shared<kit::Label>(gfx::Rect{70, 12, width - 140, 32});
    label->setText(title);
    label->setFont(gfx::Font::boldSystem(18));
    label->setTextColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setBackgroundColor(gfx::Color::clear());
    label->setAutoresizingMask(kit::FlexibleWidth);
    bar->addSubview(label);
    auto button = std::make_shared<kit::Button>(gfx::Rect{12, 12, 50, 32});
    button->setTitle(std::string("返回"));
    button->setTitleColor(gfx::Color::rgb255(0x5F, 0x5F, 0x5F));
    button->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_morepage_order_btn_n.png"));
    button->setBackgroundImage(gfx::Image::named("VYRK_iPadHD_morepage_order_btn_p.png"),
                               kit::ControlStateHighlighted);
    // The lambda holds its own copy of `back`, so the caller's function need not outlive the bar.
    button->addAction([back](kit::Control&) { back(); }, kit::ControlEventTouchUpInside);
    bar->addSubview(button);
    root.addSubview(bar);
    return bar;
}
