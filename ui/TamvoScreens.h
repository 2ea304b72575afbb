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
// "即将推出" placeholder titled `title`, a log line naming the class, and a
// call of the placeholder observer (the test fixtures fail on it: every
// name the program opens is registered by its library).
std::shared_ptr<kit::ViewController> createScreen(const std::string& className, const std::string& title);
void setPlaceholderObserver(std::function<void(const std::string& className)> observer);

// Shows a new screen of `className` over what the key window shows, as the
// headless tour and the road tests open screens by name: pushed on the top
// screen's navigation (or its selected tab's), else presented, a pushed one
// in a navigation of its own. nullptr when no window shows a screen.
std::shared_ptr<kit::ViewController> openScreen(const std::string& className, bool push);
// Takes a screen openScreen() showed away again, at once: popped or dismissed.
void closeScreen(kit::ViewController& screen);
