#pragma once
// Shows the screen in a desktop window (SDL2) on the real clock, at the
// largest scale that fits the display or the one the "WindowScale" setting
// names (host/WindowScale.h):
// the mouse is one finger, the wheel scrolls the view under the pointer,
// keys and IME text go to the first responder, and a click on the status
// bar scrolls the content to its top. It draws only when something changed
// or an animation runs, and between events it sleeps until a timer falls
// due or the run loop has work (host/RunLoopWaker.h).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/RunLoop.h"
#include "gfx/Geometry.h"
#include "kit/Screen.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace gfx {
class Bitmap;
}

namespace kit {
class View;
}

namespace host {

struct SdlLibrary;
class RunLoopWaker;

class WindowHost {
  public:
    explicit WindowHost(kit::Idiom idiom, std::string title = "Tamvo");
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window; false (with the reason logged) when there is no display.
    bool open();
    // Runs until the window closes or quit() is called (also from a timer or task).
    void run();
    void quit() { quit_ = true; }

    // Points the wheel moved the content by, for the view under the pointer;
    // the default offers it to that view and its superviews (scrollByWheel).
    using WheelHandler = std::function<bool(kit::View& underPointer, gfx::Point delta)>;
    void setWheelHandler(WheelHandler handler) { wheelHandler_ = std::move(handler); }

    int framesDrawn() const { return frames_; }
    // Window pixels a point; known once the window is open.
    double scale() const { return scale_; }

  private:
    // Waits for the window's next event, the next timer or the run loop's
    // next work; true with `event` when the window had one.
    bool waitForEvent(SDL_Event& event);
    void handle(const SDL_Event& event);
    void syncTextInput();
    void draw();
    double chooseScale() const;
    gfx::Point toPoints(int x, int y) const;

    std::string title_;
    const SdlLibrary* sdl_ = nullptr;  // loaded by open()
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<gfx::Bitmap> frame_;
    std::unique_ptr<RunLoopWaker> waker_;
    std::vector<base::RunLoop::Descriptor> loopDescriptors_;
    WheelHandler wheelHandler_;
    bool quit_ = false;
    bool mouseDown_ = false;
    bool statusBarPressed_ = false;
    bool textInput_ = false;
    gfx::Point pointer_;
    std::uint64_t drawnGeneration_ = 0;
    int frames_ = 0;
    double scale_ = 2;
};

}  // namespace host
