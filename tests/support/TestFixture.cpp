#include "support/TestFixture.h"

#include <random>
#include <string>

#include "base/Folders.h"
#include "base/NotificationCenter.h"

namespace testing_support {

void TamvoTest::SetUp() {
    auto& loop = base::RunLoop::main();
    loop.reset();
    clock_ = std::make_shared<base::ManualClock>();
    loop.setClock(clock_);
    base::NotificationCenter::defaultCenter().removeAll();

    std::random_device random;
    tempDir_ = std::filesystem::temp_directory_path() /
               ("tamvo-test-" + std::to_string(random()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(tempDir_);
    base::setDocumentsDir(tempDir_ / "Documents");
    base::setCachesDir(tempDir_ / "Caches");
}

void TamvoTest::TearDown() {
    base::RunLoop::main().reset();
    base::NotificationCenter::defaultCenter().removeAll();
    std::error_code ignored;
    std::filesystem::remove_all(tempDir_, ignored);
}

}  // namespace testing_support
