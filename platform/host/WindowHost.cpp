/*
 * Shows the screen in an SDL2 window and drives the whole program from one loop. open() loads SDL,
 * picks the scale, and makes a bitmap of the screen plus a window, renderer and streaming texture
 * of that bitmap's exact pixel size. run() alternates waitForEvent with handle(). waitForEvent
 * sleeps until an SDL event, a due timer or run-loop work, which the waker signals with a pushed
 * user event. handle() turns the left mouse button into one touch, the wheel into scrolling and
 * keys into keyboard calls. After each batch the loop runs ready run-loop work, lays out, syncs
 * text input, and redraws only when the display generation moved or an animation runs.
 */
#include "host/WindowHost.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "base/Log.h"
#include "base/RunLoop.h"
#include "base/Settings.h"
#include "gfx/Bitmap.h"
#include "host/HostState.h"
#include "host/RunLoopWaker.h"
#include "host/SdlLibrary.h"
#include "host/StatusBarTouch.h"
#include "host/WindowScale.h"
#include "kit/EventDispatcher.h"
#include "kit/Keyboard.h"
#include "kit/Renderer.h"
#include "kit/TextInput.h"
#include "kit/View.h"
#include "kit/Window.h"

namespace host {

namespace {

// The one touch id the left button stands for; mouseDown_ ignores a second press while it is held,
// so two touches never overlap.
constexpr int mouseTouchId = 1;
// Points one wheel notch scrolls.
constexpr double wheelStep = 40;

}  // namespace

// Puts the main run loop on the real clock and resets the platform for the idiom; SDL is not
// touched until open().
WindowHost::WindowHost(kit::Idiom idiom, std::string title) : title_(std::move(title)) {
    base::RunLoop::main().setClock(std::make_shared<base::RealClock>());
    resetPlatformState(idiom);
}

WindowHost::~WindowHost() {
    // Its thread posts to SDL: it ends before SDL does.
    waker_.reset();
    // Only what open() managed to create is released, in reverse order of creation; sdl_ is null
    // when the library never loaded.
    if (sdl_) {
        if (textInput_) sdl_->StopTextInput();
        if (texture_) sdl_->DestroyTexture(texture_);
        if (renderer_) sdl_->DestroyRenderer(renderer_);
        if (window_) sdl_->DestroyWindow(window_);
        if (window_ || renderer_) sdl_->QuitSubSystem(SDL_INIT_VIDEO);
    }
    kit::EventDispatcher::shared().reset();
}

// On each failure SDL's error is logged and false returned; whatever was already made stays for
// the destructor to release.
bool WindowHost::open() {
    sdl_ = SdlLibrary::load();
    if (!sdl_) return false;
    if (sdl_->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        base::log("window host: no display ({})", sdl_->GetError());
        return false;
    }
    // The bitmap holds the whole screen at scale_, and the window and texture take its pixel size,
    // so copying the texture fills the window one pixel for one.
    const gfx::Size size = kit::Screen::main().bounds().size;
    scale_ = chooseScale();
    frame_ = std::make_unique<gfx::Bitmap>(size, scale_);
    const int w = frame_->pixelWidth(), h = frame_->pixelHeight();
    window_ = sdl_->CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    if (!window_) {
        base::log("window host: cannot open a window ({})", sdl_->GetError());
        return false;
    }
    renderer_ = sdl_->CreateRenderer(window_, -1, 0);
    // When the default renderer cannot be made, the software renderer is tried before giving up.
    if (!renderer_) renderer_ = sdl_->CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        base::log("window host: cannot draw into the window ({})", sdl_->GetError());
        return false;
    }
    texture_ = sdl_->CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!texture_) {
        base::log("window host: cannot make a texture ({})", sdl_->GetError());
        return false;
    }
    // SDL2 starts with text input on; here it is switched off until syncTextInput finds a text
    // input as first responder.
    sdl_->StopTextInput();
    return true;
}

// A valid WindowScale setting wins; an invalid one is logged and ignored. Without a setting,
// display 0's usable bounds choose the largest fitting scale, and an unreadable or empty display
// size gives 2.
double WindowHost::chooseScale() const {
    const auto setting = base::Settings::shared().string("WindowScale");
    if (!setting.empty()) {
        if (const auto named = parseWindowScale(setting)) return *named;
        base::log(
            "window host: WindowScale \"{}\" is not a number from {} to {}; fitting the display instead",
            setting, kMinimumWindowScale, kMaximumWindowScale);
    }
    SDL_Rect usable{};
    if (sdl_->GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
        base::log("window host: the display's size is unknown ({}); scale 2", sdl_->GetError());
        return 2;
    }
    return fittingWindowScale(kit::Screen::main().bounds().size, {double(usable.w), double(usable.h)});
}

gfx::Point WindowHost::toPoints(int x, int y) const {
    // Mouse positions come in window coordinates; the window is the screen at scale_.
    int ww = 0, wh = 0;
    sdl_->GetWindowSize(window_, &ww, &wh);
    const gfx::Size size = kit::Screen::main().bounds().size;
    // The ratio comes from the window's current size, not from scale_: a 320-point screen in a
    // 640-pixel window gives sx 0.5, so a click at x 101 lands at 50.5 points. A zero size falls
    // back to 1 / scale_.
    const double sx = ww > 0 ? size.width / ww : 1 / scale_, sy = wh > 0 ? size.height / wh : 1 / scale_;
    return {x * sx, y * sy};
}

// Opens the window on first use and returns at once if that fails. quit_ is cleared on entry, so
// run() can be called again after a quit.
void WindowHost::run() {
    if (!window_ && !open()) return;
    quit_ = false;
    auto& loop = base::RunLoop::main();
    while (!quit_) {
        SDL_Event event;
        // One waited event, then everything already queued, is handled before a single layout and
        // draw, so a burst of mouse motion costs one frame rather than one per event; quit_ stops
        // the draining early.
        if (waitForEvent(event)) {
            handle(event);
            while (!quit_ && sdl_->PollEvent(&event)) handle(event);
        }
        loop.runOnce(0);
        kit::Window::layoutAllIfNeeded();
        syncTextInput();
        // The generation is compared with the one the last draw recorded, so an idle window does
        // not redraw; running animations force a frame every pass.
        if (kit::View::displayGeneration() != drawnGeneration_ || kit::View::runningAnimationCount() > 0)
            draw();
    }
}

bool WindowHost::waitForEvent(SDL_Event& event) {
    auto& loop = base::RunLoop::main();
    // A wait of 0 means run-loop work is ready, so only an event that is already queued is taken
    // and nothing blocks. A negative wait means no timer is pending.
    double wait = loop.beginOutsideWait(loopDescriptors_);
    if (wait == 0) return sdl_->PollEvent(&event) != 0;
    // A running animation draws its next frame soon.
    constexpr double kAnimationFrameWait = 0.001;
    if (kit::View::runningAnimationCount() > 0)
        wait = wait < 0 ? kAnimationFrameWait : std::min(wait, kAnimationFrameWait);
    // The waker is made once, on the first wait that can block. Its callback captures only the
    // library table and pushes an empty user event, which ends WaitEventTimeout; handle() ignores
    // that event.
    if (!waker_) {
        waker_ = std::make_unique<RunLoopWaker>([sdl = sdl_] {
            SDL_Event woken{};
            woken.type = SDL_USEREVENT;
            sdl->PushEvent(&woken);
        });
    }
    // The descriptors are handed over on each wait because beginOutsideWait refills them.
    waker_->watch(loopDescriptors_);
    // Milliseconds up, so that a timer is due when the wait ends (a far one
    // within an hour: the count is an int); -1 waits for an event (the
    // waker's included).
    const int waitMs = wait < 0 ? -1 : static_cast<int>(std::ceil(std::min(wait, 3600.0) * 1000));
    const bool got = sdl_->WaitEventTimeout(&event, waitMs) != 0;
    // Closes the wait begun above, whether an event came or the time ran out.
    loop.endOutsideWait();
    return got;
}

void WindowHost::handle(const SDL_Event& event) {
    auto& events = kit::EventDispatcher::shared();
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
            // An exposed window may have lost its pixels, so every view is marked for drawing.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED) kit::View::setNeedsDisplayEverywhere();
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Only the left button counts, and a second press while it is still held is ignored.
            if (event.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            mouseDown_ = true;
            pointer_ = toPoints(event.button.x, event.button.y);
            // The bar takes the whole click; no touch reaches the views below.
            statusBarPressed_ = statusBarTakesTouch(pointer_);
            if (!statusBarPressed_) events.touchesBegan({{mouseTouchId, pointer_}});
            break;
        case SDL_MOUSEMOTION:
            pointer_ = toPoints(event.motion.x, event.motion.y);
            if (mouseDown_ && !statusBarPressed_) events.touchesMoved({{mouseTouchId, pointer_}});
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            pointer_ = toPoints(event.button.x, event.button.y);
            // exchange clears the flag on every release. A press that began on the bar taps it
            // only if the release is also over the bar, so dragging off the bar cancels the tap.
            if (!std::exchange(statusBarPressed_, false))
                events.touchesEnded({{mouseTouchId, pointer_}});
            else if (statusBarTakesTouch(pointer_))
                tapStatusBar();
            break;
        case SDL_MOUSEWHEEL: {
            // The wheel uses the last known pointer position, not a position carried by the wheel
            // event.
            kit::View* under = kit::EventDispatcher::hitTest(pointer_);
            if (!under) break;
            const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            // A notch with y = 1 gives a delta of (0, -40), and a flipped device negates both
            // axes.
            const gfx::Point delta{event.wheel.x * wheelStep * flip, -event.wheel.y * wheelStep * flip};
            // A custom handler replaces the walk through superviews; the bool it returns is not
            // used.
            if (wheelHandler_) {
                wheelHandler_(*under, delta);
                break;
            }
            // The delta goes up the chain from the view under the pointer and stops at the first
            // view that scrolls.
            for (kit::View* v = under; v; v = v->superview()) {
                if (v->scrollByWheel(delta)) break;
            }
            break;
        }
        // The computer's keys act as the drawn keyboard's: Return is the input's return.
        case SDL_TEXTINPUT:
            kit::Keyboard::typeText(event.text.text);
            break;
        case SDL_KEYDOWN: {
            const auto key = event.key.keysym.sym;
            if (key == SDLK_BACKSPACE) kit::Keyboard::deleteBackward();
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER) kit::Keyboard::pressReturn();
            break;
        }
        default:
            break;
    }
}

// SDL text input starts or stops only when the first responder's being a TextInput changes. The
// candidate rectangle is set only at that start, so a field that moves while focused keeps its old
// rectangle.
void WindowHost::syncTextInput() {
    auto* view = dynamic_cast<kit::View*>(kit::Responder::firstResponder());
    const bool wants = dynamic_cast<kit::TextInput*>(kit::Responder::firstResponder()) != nullptr;
    if (wants && !textInput_) {
        sdl_->StartTextInput();
        if (view) {
            // The input method places its candidates under the field.
            const gfx::Rect r = view->convertRect(view->bounds(), nullptr);
            // Points are turned into window pixels by scale_: a field at (10, 100) sized 300 × 30
            // at scale 2 gives (20, 200, 600, 60).
            SDL_Rect rect{int(r.origin.x * scale_), int(r.origin.y * scale_), int(r.size.width * scale_),
                          int(r.size.height * scale_)};
            sdl_->SetTextInputRect(&rect);
        }
    } else if (!wants && textInput_) {
        sdl_->StopTextInput();
    }
    textInput_ = wants;
}

void WindowHost::draw() {
    // The generation is recorded before drawing, so a change made while drawing brings another
    // draw on the next pass.
    drawnGeneration_ = kit::View::displayGeneration();
    kit::Renderer::drawScreen(frame_->context());
    // The whole frame is uploaded and copied with no source or destination rectangles; the sizes
    // match, so nothing is stretched.
    sdl_->UpdateTexture(texture_, nullptr, frame_->pixels(), frame_->stride());
    sdl_->RenderClear(renderer_);
    sdl_->RenderCopy(renderer_, texture_, nullptr, nullptr);
    sdl_->RenderPresent(renderer_);
    ++frames_;
}

}  // namespace host
