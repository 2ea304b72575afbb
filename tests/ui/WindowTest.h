#pragma once
// Fixture of the view tests: a headless host and a white key window that the
// test puts its views in. Screenshots for people to look at are rendered from it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/Window.h"
#include "support/ScreenWindow.h"
#include "support/TestFixture.h"

namespace testing_support {

class WindowTest : public TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        openWindow();
    }
    void TearDown() override {
        window_.reset();
        host_.reset();
        TamvoTest::TearDown();
    }

    // A fresh host for `idiom` with a white key window on it, in place of the current ones.
    void openWindow(kit::Idiom idiom = kit::Idiom::Phone) {
        window_.reset();
        host_.reset();
        host_ = std::make_unique<host::HeadlessHost>(idiom);
        window_ = openWhiteKeyWindow();
    }

    // Renders the screen to `file` in the test's folder (tempDir() / file), checks
    // that it reads back as a picture, and keeps a copy when $TAMVO_SCREENSHOT_DIR is set.
    ::testing::AssertionResult keepScreenshot(const std::string& file) {
        return renderScreenshot(*host_, tempDir() / file);
    }

    std::unique_ptr<host::HeadlessHost> host_;
    std::shared_ptr<kit::Window> window_;
};

}  // namespace testing_support
