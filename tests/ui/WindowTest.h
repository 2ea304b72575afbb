#pragma once
// Fixture of the screen tests: a headless host and a white key window that the
// test puts its views in. Screenshots for people to look at are rendered from it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/Window.h"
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
        window_ = std::make_shared<kit::Window>();
        window_->setBackgroundColor(gfx::Color::white());
        window_->makeKeyAndVisible();
    }

    // Renders the screen to `file` in the test's folder (tempDir() / file), checks
    // that it reads back as a picture, and keeps a copy when $TAMVO_SCREENSHOT_DIR is set.
    ::testing::AssertionResult keepScreenshot(const std::string& file) {
        const auto path = tempDir() / file;
        if (!host_->renderScreen(path)) return ::testing::AssertionFailure() << "could not render " << file;
        if (!gfx::Image::fromFile(path))
            return ::testing::AssertionFailure() << "unreadable picture " << file;
        testing_support::keepScreenshot(path);
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<host::HeadlessHost> host_;
    std::shared_ptr<kit::Window> window_;
};

}  // namespace testing_support
