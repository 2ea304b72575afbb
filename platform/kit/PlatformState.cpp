#include "kit/PlatformState.h"

#include <algorithm>

#include "kit/ActionSheet.h"
#include "kit/AlertQueue.h"
#include "kit/EventDispatcher.h"
#include "kit/Keyboard.h"
#include "kit/Responder.h"
#include "kit/ViewController.h"
#include "kit/Window.h"

namespace kit {

namespace {

// Plain data: still readable while the program's static objects go.
bool platformStateEnded = false;

}  // namespace

PlatformState& PlatformState::shared() {
    static PlatformState state;
    return state;
}

bool PlatformState::hasEnded() {
    return platformStateEnded;
}

PlatformState::PlatformState() : alerts_(std::make_unique<AlertQueue>()) {}

// Only the owner's own members are touched here: the other static objects
// (the keyboard, the notification centre) may be gone already. No window is
// key any more, so hiding one posts nothing.
PlatformState::~PlatformState() {
    keyWindow_.reset();
    dropOverlaysAndRoots();
    platformStateEnded = true;
}

void PlatformState::dropOverlaysAndRoots() {
    alerts_->reset();
    ActionSheet::resetAll();
    // A root's screens may hold popovers and other windows; they go while
    // the list of windows is still there.
    auto roots = std::exchange(windowRoots_, {});
    roots.clear();
}

void PlatformState::tearDown() {
    for (auto layers = layers_; !layers.empty(); layers.pop_back()) {
        if (layers.back().second) layers.back().second();
    }
    alerts_->reset();
    ActionSheet::resetAll();
    Keyboard::shared().reset();
    EventDispatcher::shared().reset();
    if (auto* responder = Responder::firstResponder()) responder->resignFirstResponder();
    dropOverlaysAndRoots();
    keyWindow_.reset();
}

PlatformState::LayerId PlatformState::addLayer(std::function<void()> takeDown) {
    const LayerId id = nextLayer_++;
    layers_.emplace_back(id, std::move(takeDown));
    return id;
}

void PlatformState::removeLayer(LayerId id) {
    std::erase_if(layers_, [id](const auto& layer) { return layer.first == id; });
}

}  // namespace kit
