/*
 * Checks how the window host picks its scale. It takes the largest scale whose window fits the
 * usable area, or a scale named by the WindowScale flag when that parses into range. The two pure
 * helpers are tested from tables. The flag's effect on a real window host is checked in a child
 * process on SDL's off-screen driver, with a bad value falling back to fitting.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "base/Settings.h"
#include "host/WindowHost.h"
#include "host/WindowScale.h"
#include "support/TestFixture.h"

namespace window_scale_test {

namespace {

// Logical screen sizes in points: phone in portrait and tablet in landscape.
constexpr gfx::Size kPhone{320, 568};
constexpr gfx::Size kTablet{1024, 768};

TEST(WindowScaleTest, TheLargestScaleWhoseWindowFitsTheUsableArea) {
    struct Case {
        const char* name;
        gfx::Size screen;
        gfx::Size usable;
        double scale;
    };
    // The cases add a 40-point title bar to the height. At 2 the phone needs 640 by 1136 + 40, so
    // 1175 high falls back to 1.5. The tablet on 2560 by 1400 gets 1.5, since 1536 by 1152 + 40
    // fits but 2048 by 1536 does not.
    const Case cases[] = {
        {"phone, 1080-pixel display less a panel", kPhone, {1920, 1050}, 1.5},
        {"phone, 1280 x 1024 X server", kPhone, {1280, 1024}, 1.5},
        {"phone, 1440-pixel display", kPhone, {2560, 1400}, 2},
        {"phone, exactly tall enough for 2 with its title bar", kPhone, {640, 1136 + 40}, 2},
        {"phone, one pixel short of 2", kPhone, {640, 1136 + 39}, 1.5},
        {"phone, too narrow for 2", kPhone, {639, 2000}, 1.5},
        {"phone, 768-pixel display", kPhone, {1366, 740}, 1},
        {"phone, nothing fits: the smallest", kPhone, {800, 560}, 1},
        {"tablet, 1080-pixel display", kTablet, {1920, 1050}, 1},
        {"tablet, 1440-pixel display", kTablet, {2560, 1400}, 1.5},
        {"tablet, 4K display", kTablet, {3840, 2100}, 2},
        {"tablet, nothing fits", kTablet, {1000, 700}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(host::fittingWindowScale(c.screen, c.usable), c.scale) << c.name;
}

TEST(WindowScaleTest, ANamedScaleIsANumberInRange) {
    // Accepted values lie from 0.5 to 4 inclusive. The whole string must be a finite number, so
    // leading spaces, suffixes, nan, inf and the empty string are refused.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"2", 2},
        {"1.5", 1.5},
        {"0.5", 0.5},
        {"4", 4},
        {"1.25", 1.25},
        {"4.01", std::nullopt},
        {"0.4", std::nullopt},
        {"0", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"2x", std::nullopt},
        {" 2", std::nullopt},
        {"nan", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const auto& [text, scale] : cases)
        EXPECT_EQ(host::parseWindowScale(text), scale) << '"' << text << '"';
}

class WindowHostScaleTest : public testing_support::TamvoTest {};

// On SDL's off-screen driver, in a child process as the other window host
// tests run: the setting wins over fitting, a bad one falls back to fitting.
int openWithScaleSetting(const char* value, double expected) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const char* argv[] = {"tamvo", "--WindowScale", value};
    // argc 3 counts the program name, the flag and its value.
    base::Settings::shared().setFlags(base::Settings::parseFlags(3, argv));
    host::WindowHost host(kit::Idiom::Phone, "test");
    if (!host.open()) return 2;
    // A positive expected scale must match exactly; -1 marks an invalid setting, where any fitting
    // scale passes.
    if (expected > 0) return host.scale() == expected ? 0 : 1;
    const double scale = host.scale();
    return scale == 2 || scale == 1.5 || scale == 1 ? 0 : 1;  // one of the fitting scales
}

TEST_F(WindowHostScaleTest, TheSettingNamesTheWindowScale) {
    EXPECT_EXIT(_exit(openWithScaleSetting("1.5", 1.5)), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(_exit(openWithScaleSetting("1", 1)), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(_exit(openWithScaleSetting("huge", -1)), testing::ExitedWithCode(0), "");
}

}  // namespace

}  // namespace window_scale_test
