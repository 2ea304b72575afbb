/*
 * Provides the shared base fixture and test helpers. SetUp gives each test a reset main run loop
 * driven by a fresh manual clock, an emptied notification centre, a new randomly named temporary
 * folder holding the documents and caches folders, and reset user defaults and settings. TearDown
 * undoes each of these and deletes the folder. LogCapture installs a static callback as the log
 * sink, with itself as context, and gathers lines under a mutex.
 */
#include "support/TestFixture.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "base/FirstFrame.h"
#include "base/Folders.h"
#include "base/Log.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"

namespace testing_support {

void TamvoTest::SetUp() {
    auto& loop = base::RunLoop::main();
    loop.reset();
    clock_ = std::make_shared<base::ManualClock>();
    loop.setClock(clock_);
    base::NotificationCenter::defaultCenter().removeAll();

    // Two random numbers in the folder name, such as tamvo-test-123-456, make it unlikely that two
    // runs share a folder.
    std::random_device random;
    tempDir_ = std::filesystem::temp_directory_path() /
               ("tamvo-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(tempDir_);
    base::setDocumentsDir(tempDir_ / "Documents");
    base::setCachesDir(tempDir_ / "Caches");
    // The resources path is saved here so TearDown can put it back after a test that changes it.
    resourcesDir_ = base::resourcesDir();

    base::UserDefaults::standard().reset();
    auto& settings = base::Settings::shared();
    settings.reset();
    // The settings file sits inside the temporary folder, so anything written there is deleted
    // with it.
    settings.setUserSettingsFile(tempDir_ / "Config" / "settings.plist");
}

void TamvoTest::TearDown() {
    base::first_frame::reset();  // a test that held its first frame leaves no hold behind
    base::RunLoop::main().reset();
    base::NotificationCenter::defaultCenter().removeAll();
    base::setResourcesDir(resourcesDir_);
    base::UserDefaults::standard().reset();
    base::Settings::shared().reset();
    // The error_code overload keeps a failed removal from throwing out of TearDown.
    std::error_code ignored;
    std::filesystem::remove_all(tempDir_, ignored);
}

LogCapture::LogCapture() {
    // The sink is a plain function plus a context pointer, so this object must stay at one address
    // while installed; that is why copying is deleted.
    base::setLogSink(&LogCapture::record, this);
}

LogCapture::~LogCapture() {
    base::setLogSink(nullptr, nullptr);
}

void LogCapture::record(std::string_view line, void* context) {
    auto* capture = static_cast<LogCapture*>(context);
    std::lock_guard lock(capture->mutex_);
    // Lines are stored under the same mutex that lines() and contains() take.
    capture->lines_.emplace_back(line);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(mutex_);
    // The copy is taken under the lock, so callers can walk it while more lines arrive.
    return lines_;
}

// This is a substring match: "fail" matches a line reading "upload failed".
bool LogCapture::contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

void keepScreenshot(const std::filesystem::path& rendered) {
    const char* keep = std::getenv("TAMVO_SCREENSHOT_DIR");
    if (!keep) return;
    std::filesystem::copy_file(rendered, std::filesystem::path(keep) / rendered.filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

std::filesystem::path testKeyPath(const std::string& name) {
    return std::filesystem::path(TAMVO_TEST_DATA_DIR) / "keys" / name;
}

std::string testKey(const std::string& name) {
    const auto path = testKeyPath(name);
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    // An unreadable or empty file records a non-fatal failure naming the path and still returns
    // the empty text.
    EXPECT_FALSE(text.str().empty()) << path;
    return text.str();
}

}  // namespace testing_support
