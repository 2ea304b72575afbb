/*
 * Lays out the frame shared by the tablet account forms on a root view. addCentredPanel paints the
 * grey texture and adds a clear panel centred across the root. panelButton makes a button from a
 * pair of pictures that share one stem. addTitledPanel puts these together: a cancel button at the
 * panel's left, a confirming one at its right, and a bold title label filling the gap between
 * them. Each returned shared pointer is also held by the view tree once it is added.
 */
#include "account/TamvoPadPanel.h"

#include "gfx/Font.h"
#include "gfx/Image.h"
#include "kit/Button.h"
#include "kit/Label.h"
#include "kit/View.h"

namespace pad_panel {

std::shared_ptr<kit::View> addCentredPanel(kit::View& root, double width, double top, double height) {
    root.setBackgroundColor(gfx::Color::patternImage(gfx::Image::named("VYRK_iPadHD_Greytexture_bg.png")));
    // The x origin centres the panel: a 768-wide root and a 420-wide panel give (768 - 420) / 2 =
    // 174.
    auto panel =
        std::make_shared<kit::View>(gfx::Rect{(root.bounds().size.width - width) / 2, top, width, height});
    // Flexible side margins keep the panel centred when the root changes width, as it does on
    // rotation.
    panel->setAutoresizingMask(kit::FlexibleLeftMargin | kit::FlexibleRightMargin);
    panel->setBackgroundColor(gfx::Color::clear());
    root.addSubview(panel);
    return panel;
}

std::shared_ptr<kit::Button> panelButton(const gfx::Rect& frame, const std::string& title,
                                         const std::string& stem, const gfx::Color& titleColour) {
    auto button = std::make_shared<kit::Button>(frame);
    button->setBackgroundImage(gfx::Image::named(stem + "_n.png"));
    button->setBackgroundImage(gfx::Image::named(stem + "_p.png"), kit::ControlStateHighlighted);
    button->setTitle(title);
    button->setTitleColor(titleColour);
    button->titleLabel().setFont(gfx::Font::system(16));
    return button;
}

TitledPanel addTitledPanel(kit::View& root, double width, double top, double height, gfx::Size buttonSize,
                           const std::string& title, const std::string& confirmTitle) {
    TitledPanel made;
    made.panel = addCentredPanel(root, width, top, height);
    made.cancelButton = panelButton({0, 0, buttonSize.width, buttonSize.height}, "取消",
                                    "VYRK_iPadHD_Cancelbtn", *gfx::Color::fromHex("5F5F5F"));
    // The confirming button sits flush right: with a 420-wide panel and 80-wide buttons it starts
    // at 340.
    made.confirmButton = panelButton({width - buttonSize.width, 0, buttonSize.width, buttonSize.height},
                                     confirmTitle, "VYRK_iPadHD_Confirmbtn", gfx::Color::white());
    made.panel->addSubview(made.cancelButton);
    made.panel->addSubview(made.confirmButton);
    // The title spans what the two buttons leave, from 80 to 340, that is 420 - 2 × 80 = 260 wide.
    auto label = std::make_shared<kit::Label>(
        gfx::Rect{buttonSize.width, 0, width - 2 * buttonSize.width, buttonSize.height});
    label->setText(title);
    label->setFont(gfx::Font::boldSystem(20));
    label->setTextAlignment(gfx::TextAlignment::center);
    label->setTextColor(*gfx::Color::fromHex("5F5F5F"));
    label->setBackgroundColor(gfx::Color::clear());
    made.panel->addSubview(label);
    return made;
}

}  // namespace pad_panel
