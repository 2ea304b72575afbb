#pragma once
// A screen of sample views for people to look at: Chinese labels, buttons in
// each state, images, a turning spinner, a rounded box with a shadow and the
// small controls, laid out for the screen's idiom.

#include <memory>

namespace kit {
class Window;
}

namespace demo {

// Builds the screen in a new window (shown and key) and returns it.
std::shared_ptr<kit::Window> buildDemoScreen();

}  // namespace demo
