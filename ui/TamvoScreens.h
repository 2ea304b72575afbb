#pragma once
// Screens by class name. Each screen library registers its classes with
// kit::ClassRegistry from its own register function; whoever shows a screen
// of another library names it and calls createScreen(), so no library keeps
// a list of another's screens and none depends on app/.

#include <functional>
#include <memory>
#include <string>

namespace kit {
class ViewController;
}

// A new screen of the registered class; for a name nobody registered, a
// "即将推出" placeholder titled `title`, and a log line naming the class.
std::shared_ptr<kit::ViewController> createScreen(const std::string& className, const std::string& title);

// Registers a placeholder under `className` unless a real screen already
// holds the name. `tapAction` is what a tap does where it can be neither
// popped nor dismissed (a pane inside another screen).
void registerPlaceholder(const std::string& className, const std::string& title,
                         std::function<void()> tapAction = {});

// Shows a new screen of `className` over what the key window shows, as the
// headless tour and the road tests open screens by name: pushed on the top
// screen's navigation (or its selected tab's), else presented, a pushed one
// in a navigation of its own. nullptr when no window shows a screen.
std::shared_ptr<kit::ViewController> openScreen(const std::string& className, bool push);
// Takes a screen openScreen() showed away again, at once: popped or dismissed.
void closeScreen(kit::ViewController& screen);
