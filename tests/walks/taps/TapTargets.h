#pragma once
// What a person taps on a screen: every control that shows and is enabled
// (a segmented control's each segment), every row of a table, and every
// view that takes a tap of its own (a goods card, a tile, a banner), each
// where a tap at its centre reaches it. A point that another of them takes
// (a button inside a row) counts once, for what takes it. A field stands for
// its keyboard's return key (搜索, 发送 …): typed into, then sent that way.
//
// Each target carries a key (its class, its text, where it lies) that finds
// it again on the same screen opened anew.

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <fmt/format.h>

#include "host/HeadlessHost.h"
#include "kit/Control.h"
#include "kit/EventDispatcher.h"
#include "kit/GestureRecognizer.h"
#include "kit/Screen.h"
#include "kit/SegmentedControl.h"
#include "kit/TableViewCell.h"
#include "kit/TapGestureRecognizer.h"
#include "kit/TextField.h"
#include "kit/View.h"

namespace tap_targets {

struct Target {
    kit::View* view = nullptr;
    // Where a person taps it, on the screen.
    gfx::Point point;
    // Finds it again on the screen opened anew.
    std::string key;
    // The class and the text it shows, for a finding.
    std::string description;
    // The text alone.
    std::string text;
    // Its kind and its holder's place: the rows of one list, the buttons of one bar.
    std::string group;
    // A field's return key (搜索, 发送, 完成 …), tapped once the field is typed into.
    bool returnKey = false;
};

inline std::string classOf(const kit::View& view) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(view).name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : typeid(view).name();
}

// A view's bounds on the screen (views are moved and scaled, never turned).
inline gfx::Rect onScreen(const kit::View& view) {
    const gfx::Rect b = view.bounds();
    const gfx::Point a = host::HeadlessHost::screenPoint(view, b.origin);
    const gfx::Point z = host::HeadlessHost::screenPoint(view, {b.maxX(), b.maxY()});
    return {std::min(a.x, z.x), std::min(a.y, z.y), std::abs(z.x - a.x), std::abs(z.y - a.y)};
}

inline bool takesATapOfItsOwn(const kit::View& view) {
    for (const auto& recognizer : view.gestureRecognizers()) {
        auto* tap = dynamic_cast<const kit::TapGestureRecognizer*>(recognizer.get());
        if (tap && tap->isEnabled() && tap->numberOfTapsRequired() == 1 &&
            tap->numberOfTouchesRequired() == 1)
            return true;
    }
    return false;
}

// Whether a person's tap on `view` is a tap that does something: a control
// (not a field), a table's row, a view with a tap of its own.
inline bool isTappable(const kit::View& view) {
    if (auto* control = dynamic_cast<const kit::Control*>(&view))
        return control->isEnabled() && !dynamic_cast<const kit::TextField*>(&view);
    return dynamic_cast<const kit::TableViewCell*>(&view) || takesATapOfItsOwn(view);
}

// What takes a tap that hits `hit`: the nearest tappable view at or above it.
inline const kit::View* takerOf(const kit::View* hit) {
    for (const kit::View* at = hit; at; at = at->superview())
        if (isTappable(*at)) return at;
    return nullptr;
}

// The first text a view shows inside it (a row's title), depth first.
inline std::string firstTextIn(const kit::View& view) {
    for (const auto& child : view.subviews()) {
        if (child->isHidden()) continue;
        if (auto text = child->displayedText(); !text.empty()) return text;
        if (auto text = firstTextIn(*child); !text.empty()) return text;
    }
    return {};
}

// At most 12 characters of `text`, on one line.
inline std::string shortened(std::string text) {
    for (auto& c : text)
        if (c == '\n') c = ' ';
    std::size_t at = 0;
    for (int characters = 0; at < text.size() && characters < 12; ++characters) {
        const auto lead = static_cast<unsigned char>(text[at]);
        at += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    }
    return at < text.size() ? text.substr(0, at) + "…" : text;
}

class Finder {
  public:
    std::vector<Target> found;

    void walk(kit::View& view, const gfx::Rect& clip) {
        if (view.isHidden() || view.alpha() < 0.01 || !view.isUserInteractionEnabled()) return;
        gfx::Rect inner = clip;
        if (view.clipsToBounds()) inner = clip.intersection(onScreen(view)).value_or(gfx::Rect{});
        if (isTappable(view)) consider(view, inner);
        if (auto* field = dynamic_cast<kit::TextField*>(&view); field && field->isEnabled()) {
            const gfx::Rect shown = onScreen(view);
            add(view, {shown.midX(), shown.midY()}, inner, field->placeholder(), true);
        }
        for (const auto& child : view.subviews()) walk(*child, inner);
    }

  private:
    void consider(kit::View& view, const gfx::Rect& clip) {
        const gfx::Rect shown = onScreen(view);
        if (shown.size.width <= 0 || shown.size.height <= 0) return;
        if (auto* segments = dynamic_cast<kit::SegmentedControl*>(&view);
            segments && segments->numberOfSegments()) {
            const double width = shown.size.width / segments->numberOfSegments();
            for (int i = 0; i < segments->numberOfSegments(); ++i)
                add(view, {shown.minX() + width * (i + 0.5), shown.midY()}, clip,
                    segments->titleForSegment(i));
            return;
        }
        add(view, {shown.midX(), shown.midY()}, clip, view.displayedText());
    }

    void add(kit::View& view, gfx::Point point, const gfx::Rect& clip, std::string text,
             bool returnKey = false) {
        if (!clip.contains(point) || !kit::Screen::main().bounds().contains(point)) return;
        // Only what a tap there reaches, and what takes it itself.
        const kit::View* hit = kit::EventDispatcher::hitTest(point);
        if (!hit || !hit->isDescendantOf(&view) || (!returnKey && takerOf(hit) != &view)) return;
        if (text.empty()) text = firstTextIn(view);
        text = shortened(text);
        auto description = (returnKey ? "the return key of " : "") + classOf(view) +
                           (text.empty() ? "" : " \"" + text + "\"");
        auto key = fmt::format("{} @{:.0f},{:.0f}", description, point.x, point.y);
        const int seen = ++keys_[key];
        if (seen > 1) key += fmt::format(" #{}", seen);
        const auto* holder = view.superview();
        auto group = classOf(view);
        if (holder) {
            const auto place = onScreen(*holder);
            group += fmt::format(" in {:.0f},{:.0f}", place.minX(), place.minY());
        }
        found.push_back({&view, point, key, description, text, group, returnKey});
    }

    std::map<std::string, int> keys_;
};

// The targets inside `screen` (a screen's view), in the order of its tree.
inline std::vector<Target> targetsIn(kit::View& screen) {
    if (!host::HeadlessHost::isVisible(screen)) return {};
    Finder finder;
    gfx::Rect clip{-1e9, -1e9, 2e9, 2e9};
    for (const kit::View* v = screen.superview(); v; v = v->superview())
        if (v->clipsToBounds()) clip = clip.intersection(onScreen(*v)).value_or(gfx::Rect{});
    finder.walk(screen, clip);
    return finder.found;
}

}  // namespace tap_targets
