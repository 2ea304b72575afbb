#pragma once
// The daily sign-in pop-up as its callers reach it. The account screens
// install the pop-up at start; the callers (the tablet root, the home and
// more pages) ask for it here, so they need not link the account screens.

#include <functional>
#include <utility>

class TamvoSignWindowHook {
  public:
    using Show = std::function<void()>;

    // An empty function uninstalls the pop-up.
    static void setShowSignWindow(Show show) { slot() = std::move(show); }
    static bool isInstalled() { return static_cast<bool>(slot()); }
    // Shows the pop-up; false when none is installed.
    static bool showSignWindow() {
        if (!slot()) return false;
        auto show = slot();
        show();
        return true;
    }

  private:
    static Show& slot() {
        static Show show;
        return show;
    }
};
