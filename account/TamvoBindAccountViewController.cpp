#include "account/TamvoBindAccountViewController.h"

#include "kit/NavigationController.h"

// Pops this screen off its navigation stack, animated; with no navigation controller the tap does
// nothing.
void TamvoBindAccountViewController::navBackClick(kit::Button&) {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
