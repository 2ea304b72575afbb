#pragma once
// The top bar of the phone's small member pages: a title, "返回" on the
// white bar button, no right button.

#include <memory>
#include <string>

#include "ui/TamvoNavgationView.h"

namespace kit {
class View;
}

namespace member_pages {

std::shared_ptr<TamvoNavgationView> makeBackBar(double width, const std::string& title);

// The disclosure arrow of a row drawn on a background picture (which would
// hide the cell's own arrow), for the cell's accessory view.
std::shared_ptr<kit::View> disclosureArrow();

}  // namespace member_pages
