#pragma once
// Stand-ins for the screens of other libraries that the forum's screens open
// by name (the user centre, the feedback screens, the message composer), so a
// forum test shows no placeholder: each a plain screen titled by its name.
// A name a test registered first keeps its screen.

#include <memory>

#include "kit/ClassRegistry.h"
#include "kit/ViewController.h"

namespace forum_test {

inline void registerNeighbourScreens() {
    auto& registry = kit::ClassRegistry::shared();
    for (const char* name :
         {"TamvoRightViewController_iPhone", "TamvoForumUserMsgVC_iPad", "TamvoFeeBackViewController_iPhone",
          "TamvoFeeViewController", "TamvoSendMsg_iPhone", "TamvoSendMsg_iPad"}) {
        if (registry.isRegistered(name)) continue;
        registry.registerClass(name, [name] {
            auto screen = std::make_shared<kit::ViewController>();
            screen->setTitle(name);
            return screen;
        });
    }
}

}  // namespace forum_test
