#pragma once
// The tablet account forms' frame: a clear panel centred on the grey texture,
// with a cancel button on the left and a confirming one on the right.

#include <memory>
#include <string>

#include "gfx/Color.h"
#include "gfx/Geometry.h"

namespace kit {
class Button;
class View;
}  // namespace kit

namespace pad_panel {

// Puts the grey texture behind `root` and adds a clear panel of `width` by
// `height`, centred across and `top` points down, that stays centred.
std::shared_ptr<kit::View> addCentredPanel(kit::View& root, double width, double top, double height);

// A 16-point titled button over the `stem`_n / `stem`_p pictures.
std::shared_ptr<kit::Button> panelButton(const gfx::Rect& frame, const std::string& title,
                                         const std::string& stem, const gfx::Color& titleColour);

// The panel with its title between "取消" and the confirming button, each
// `buttonSize` large.
struct TitledPanel {
    std::shared_ptr<kit::View> panel;
    std::shared_ptr<kit::Button> cancelButton;
    std::shared_ptr<kit::Button> confirmButton;
};
TitledPanel addTitledPanel(kit::View& root, double width, double top, double height, gfx::Size buttonSize,
                           const std::string& title, const std::string& confirmTitle);

}  // namespace pad_panel
