#pragma once
// The top bar of the phone's small member pages: a title, "返回" on the
// white bar button, no right button.

#include <memory>
#include <string>

#include "ui/TamvoNavgationView.h"

namespace member_pages {

std::shared_ptr<TamvoNavgationView> makeBackBar(double width, const std::string& title);

}  // namespace member_pages
