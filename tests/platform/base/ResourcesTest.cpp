/*
 * Checks resource lookup by name under the folder given to setResourcesDir. resourcePath returns
 * the file's path and resourceBytes its contents. Both return nothing for names that are missing,
 * folders, empty, absolute, start with "./", end in "/" or climb out with "..".
 */
#include <fstream>

#include "base/Folders.h"
#include "base/Resources.h"
#include "support/TestFixture.h"

namespace resources_test {

class ResourcesTest : public testing_support::TamvoTest {};

TEST_F(ResourcesTest, FindsFilesByNameInsideTheResourcesFolderOnly) {
    auto dir = tempDir() / "Resources";
    std::filesystem::create_directories(dir / "images");
    std::ofstream(dir / "errorcode.plist") << "codes";
    std::ofstream(dir / "images" / "icon.png") << "png";
    // A file beside the Resources folder, which no lookup may reach.
    std::ofstream(tempDir() / "outside.txt") << "secret";
    base::setResourcesDir(dir);

    EXPECT_EQ(base::resourcePath("errorcode.plist"), dir / "errorcode.plist");
    // The two-argument form joins name and extension with a dot.
    EXPECT_EQ(base::resourcePath("errorcode", "plist"), dir / "errorcode.plist");
    EXPECT_EQ(base::resourceBytes("errorcode.plist"), "codes");
    EXPECT_EQ(base::resourceBytes("images/icon.png"), "png");

    for (const char* name : {"missing.plist", "images", "", "../outside.txt", "images/../../outside.txt",
                             "/etc/hostname", "./errorcode.plist", "images/"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(base::resourcePath(name).has_value());
        EXPECT_FALSE(base::resourceBytes(name).has_value());
    }
}

TEST_F(ResourcesTest, InfoSettingsShipWithTheProgram) {
    // Info.plist must be among the program's resources, found by name and extension.
    EXPECT_TRUE(base::resourcePath("Info", "plist").has_value());
}

}  // namespace resources_test
