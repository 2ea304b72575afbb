#include <fstream>

#include "base/Folders.h"
#include "base/PropertyList.h"
#include "base/UserDefaults.h"
#include "support/TestFixture.h"

namespace user_defaults_test {

using base::UserDefaults;

class UserDefaultsTest : public testing_support::TamvoTest {};

TEST_F(UserDefaultsTest, ValuesSurviveAReloadFromTheFile) {
    auto& defaults = UserDefaults::standard();
    defaults.setBool("MainGuideStarted", true);
    defaults.setString("city", "上海");
    defaults.setInteger("count", 3);
    defaults.setDouble("ratio", 0.25);
    base::plist::Value list = base::plist::Value::array();
    list.append("a");
    defaults.setObject("list", list);
    defaults.setString("temporary", "x");
    defaults.removeObject("temporary");
    EXPECT_TRUE(defaults.synchronize());

    defaults.reset();  // as a new process would start
    EXPECT_TRUE(defaults.boolValue("MainGuideStarted"));
    EXPECT_EQ(defaults.stringValue("city"), "上海");
    EXPECT_EQ(defaults.integerValue("count"), 3);
    EXPECT_DOUBLE_EQ(defaults.doubleValue("ratio"), 0.25);
    EXPECT_EQ(defaults.object("list"), list);
    EXPECT_TRUE(defaults.object("temporary").isNone());
    EXPECT_FALSE(defaults.boolValue("never set"));
    EXPECT_EQ(defaults.stringValue("never set"), "");

    auto file = base::plist::readFile(base::documentsDir() / "Preferences.plist");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ((*file)["city"].textValue(), "上海");
}

TEST_F(UserDefaultsTest, FollowsTheDocumentsFolder) {
    auto& defaults = UserDefaults::standard();
    defaults.setString("who", "first");

    base::setDocumentsDir(tempDir() / "Other");
    EXPECT_TRUE(defaults.object("who").isNone());
    defaults.setString("who", "second");

    base::setDocumentsDir(tempDir() / "Documents");
    EXPECT_EQ(defaults.stringValue("who"), "first");
}

TEST_F(UserDefaultsTest, CorruptFileStartsEmptyAndIsReplacedOnTheNextChange) {
    std::filesystem::create_directories(base::documentsDir());
    auto path = base::documentsDir() / "Preferences.plist";
    { std::ofstream(path) << "<plist><dict><key>broken"; }
    auto& defaults = UserDefaults::standard();
    EXPECT_TRUE(defaults.object("broken").isNone());
    defaults.setBool("fresh", true);
    defaults.reset();
    EXPECT_TRUE(defaults.boolValue("fresh"));
}

TEST_F(UserDefaultsTest, UnwritableFolderKeepsValuesInMemoryAndSynchronizeReportsIt) {
    // A file where the folder should be: the documents folder cannot be created.
    { std::ofstream(tempDir() / "blocked") << "x"; }
    base::setDocumentsDir(tempDir() / "blocked" / "Documents");
    auto& defaults = UserDefaults::standard();
    defaults.setString("kept", "in memory");
    EXPECT_EQ(defaults.stringValue("kept"), "in memory");
    EXPECT_FALSE(defaults.synchronize());
}

}  // namespace user_defaults_test
