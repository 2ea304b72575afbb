#pragma once
// Base fixture of every test: a manual clock on the main run loop, an empty
// notification centre, fresh documents and caches folders, fresh user
// defaults, and settings from resources/Info.plist alone (no user settings
// file, no flags). LogCapture records what is logged while it lives.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/RunLoop.h"
#include "support/Patience.h"

namespace testing_support {

class TamvoTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    base::ManualClock& clock() { return *clock_; }
    void advance(double seconds) { clock_->advance(seconds); }
    // Pumps the main queue (network completions) until `condition` or the real-time limit.
    bool runUntil(const std::function<bool()>& condition, double realTimeLimit = kPatience) {
        return base::RunLoop::main().runUntil(condition, realTimeLimit);
    }
    const std::filesystem::path& tempDir() const { return tempDir_; }

  private:
    std::shared_ptr<base::ManualClock> clock_;
    std::filesystem::path tempDir_;
    std::filesystem::path resourcesDir_;
};

// Copies a rendered screenshot into $TAMVO_SCREENSHOT_DIR, under its own file
// name, when that is set: pictures kept for people to look at.
void keepScreenshot(const std::filesystem::path& rendered);

// The text of a test key of tests/data/keys (for the sample server, the
// payment service and the merchant; test-only). A missing file fails the test.
std::string testKey(const std::string& name);

// Where that test key lives, for code that reads the file itself.
std::filesystem::path testKeyPath(const std::string& name);

// Routes base::log lines to memory instead of standard error, for
// "never logged" checks. One at a time; the destructor restores standard error.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Whether any line contains `text`.
    bool contains(std::string_view text) const;

  private:
    static void record(std::string_view line, void* context);

    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace testing_support
