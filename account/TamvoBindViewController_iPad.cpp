/*
 * Pops this screen from its navigation stack, animated; outside one, leaving does nothing.
 */
#include "account/TamvoBindViewController_iPad.h"

#include "kit/NavigationController.h"

void TamvoBindViewController_iPad::leave() {
    if (auto* navigation = navigationController()) navigation->popViewControllerAnimated(true);
}
