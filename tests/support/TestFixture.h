#pragma once
// Base fixture of every test: a manual clock on the main run loop, an empty
// notification centre, and fresh documents and caches folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/RunLoop.h"

namespace testing_support {

class TamvoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    base::ManualClock& clock() { return *clock_; }
    void advance(double seconds) { clock_->advance(seconds); }
    // Pumps the main queue (network completions) until `condition` or the real-time limit.
    bool runUntil(const std::function<bool()>& condition, double realTimeLimit = 5.0) {
        return base::RunLoop::main().runUntil(condition, realTimeLimit);
    }
    const std::filesystem::path& tempDir() const { return tempDir_; }

private:
    std::shared_ptr<base::ManualClock> clock_;
    std::filesystem::path tempDir_;
};

}  // namespace testing_support
