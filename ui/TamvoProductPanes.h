#pragma once
// What the tablet root needs of the tablet products screen: the navigation
// controller of its goods-list pane, which a keyword search returns to its
// first screen.

#include <memory>

namespace kit {
class NavigationController;
}

class TamvoProductPanes {
  public:
    virtual ~TamvoProductPanes() = default;
    virtual std::shared_ptr<kit::NavigationController> rightViewController() const = 0;
};
