#pragma once
// Malformed variants of a well-formed reply entry, for tables that open a
// screen on each and check that it stays up and ends every busy state:
//
//   for (const auto& variant : testing_support::malformedVariants(goodEntry)) {
//       SCOPED_TRACE(variant.name);
//       replyShop("GET", action, listReplyHolding(variant.value));
//       ... open the screen, tap its first row and main buttons ...
//       EXPECT_EQ(testing_support::busyStates(host()), std::vector<std::string>{});
//   }

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Json.h"
#include "support/ScreenTest.h"

namespace host {
class HeadlessHost;
}

namespace testing_support {

struct MalformedVariant {
    std::string name;
    base::json::Json value;
};

// Variants of `entry`: every value at any depth null, numbers as text and text
// as numbers, an object, an array; every top-level field null, text, a
// number, an object, an array; and the entry itself not an object.
std::vector<MalformedVariant> malformedVariants(const base::json::Json& entry);

// Busy states still showing: a spinning HUD, a pull view or a refresh view
// still loading, a visible spinner still turning. Empty when all have ended.
std::vector<std::string> busyStates(const host::HeadlessHost& host);

// A table of screens, each opened once for every variant of a well-formed
// entry: it loads, its main buttons and then its first row are tapped as a
// person would, and every busy state has ended after each step.
class MalformedScreenTest : public ScreenTest {
  protected:
    struct Screen {
        std::string name;
        // Scripts the server's replies with `variant` where the entry stood.
        std::function<void(const base::json::Json& variant)> serve;
        // The screen to push, given what a caller would hand it.
        std::function<std::shared_ptr<kit::ViewController>(const base::json::Json& variant)> create;
        // True once the screen has taken its replies.
        std::function<bool(kit::ViewController& screen)> loaded;
        // Steps a person takes once it has loaded (a tab, a banner), when there are any.
        std::function<void(kit::ViewController& screen)> opened;
        // Buttons tapped before the first row, by title; "加入关注*" matches a beginning.
        std::vector<std::string> buttons;
    };

    // Opens `screen` with each variant of `entry` (see malformedVariants).
    void openWithEveryVariant(const Screen& screen, const base::json::Json& entry);

    // Turns the clock until `done` and no busy state shows, a few steps at least.
    bool waitQuiet(const std::function<bool()>& done = {});
    // Taps the highest row showing on screen; false when none shows.
    bool tapFirstRow();
    // Taps the first visible view titled `title` ("prefix*" matches a beginning).
    bool tapTitled(const std::string& title);
    // Answers every alert with its first button.
    void closeAlerts();
};

}  // namespace testing_support
