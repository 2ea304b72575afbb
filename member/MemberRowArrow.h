#pragma once
// The disclosure arrow of a member-centre row drawn on a background picture
// (which would hide the cell's own arrow), for the cell's accessory view.

#include <memory>

namespace kit {
class View;
}

namespace member_rows {

std::shared_ptr<kit::View> disclosureArrow();

}  // namespace member_rows
