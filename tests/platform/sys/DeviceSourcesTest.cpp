/*
 * Tests device sources that read from settings and files: LocationSource reporting a fixed or
 * driven position or an error, Contacts reading a vCard file, and ImagePicker listing a pictures
 * folder and answering picks. LocationSource and ImagePicker are shared objects, so the fixture
 * resets both before and after each test. Their answers arrive later and are awaited with
 * runUntil.
 */
#include <filesystem>
#include <fstream>

#include "SysTest.h"
#include "base/Folders.h"
#include "base/Settings.h"
#include "sys/Contacts.h"
#include "sys/ImagePicker.h"
#include "sys/LocationSource.h"

namespace device_sources_test {

namespace {

namespace fs = std::filesystem;

class DeviceSourcesTest : public sys_test::SysTest {
  protected:
    void SetUp() override {
        SysTest::SetUp();
        sys::LocationSource::shared().reset();
        sys::ImagePicker::shared().reset();
    }
    void TearDown() override {
        sys::LocationSource::shared().reset();
        sys::ImagePicker::shared().reset();
        SysTest::TearDown();
    }
    // argv is taken by value and gets the program name in front, as in the other parseFlags calls
    // in these tests.
    void setFlags(std::vector<const char*> argv) {
        argv.insert(argv.begin(), "tamvo");
        base::Settings::shared().setFlags(
            base::Settings::parseFlags(static_cast<int>(argv.size()), argv.data()));
    }
};

TEST_F(DeviceSourcesTest, LocationFromSettingsTestsOrRefusal) {
    struct Case {
        const char* name;
        std::vector<const char*> flags;
        std::optional<sys::Coordinate> position;
        std::string error;
    };
    // Fixed latitude and longitude give that coordinate and an empty error. No flags, or a
    // latitude of 99, give no position. LocationDenied overrides valid fixed values and has its
    // own message.
    const Case cases[] = {
        {"fixed", {"--FixedLatitude", "39.9", "--FixedLongitude", "116.4"}, sys::Coordinate{39.9, 116.4}, ""},
        {"none", {}, std::nullopt, "无法获取当前位置"},
        {"out of range",
         {"--FixedLatitude", "99", "--FixedLongitude", "116.4"},
         std::nullopt,
         "无法获取当前位置"},
        {"denied",
         {"--LocationDenied", "1", "--FixedLatitude", "1", "--FixedLongitude", "2"},
         std::nullopt,
         "定位服务未开启"},
    };
    auto& location = sys::LocationSource::shared();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setFlags(c.flags);
        std::optional<std::string> error;
        std::optional<sys::Coordinate> heard;
        // Each callback carries an optional position and an error string that is empty on success,
        // so error gaining a value marks that a callback came.
        location.startUpdating(this, [&](const auto& p, const std::string& e) {
            heard = p;
            error = e;
        });
        ASSERT_TRUE(runUntil([&] { return error.has_value(); }));
        EXPECT_EQ(heard, c.position);
        EXPECT_EQ(*error, c.error);
        // Stopping after each case lets the next case start afresh under the same owner.
        location.stopUpdating(this);
    }
}

TEST_F(DeviceSourcesTest, DrivenPositionReachesOnlyCurrentWatchers) {
    auto& location = sys::LocationSource::shared();
    std::vector<sys::Coordinate> heard;
    location.startUpdating(this, [&](const auto& p, const std::string&) {
        if (p) heard.push_back(*p);
    });
    location.setPosition({31.2, 121.5});
    ASSERT_TRUE(runUntil([&] { return heard.size() == 2; }));  // the start and the change
    EXPECT_EQ(heard.back(), (sys::Coordinate{31.2, 121.5}));
    location.setPosition({22.5, 114.1});
    // The second position is still queued, so when it runs it finds no watcher and the count stays
    // at two.
    location.stopUpdating(this);  // before the queued position arrives
    base::RunLoop::main().runOnce();
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(DeviceSourcesTest, ContactsReadTheVCardFile) {
    EXPECT_TRUE(sys::Contacts::all().empty());
    // The first card uses CRLF and folds a phone number across two lines. The second card uses LF
    // and has no TEL. The last FN lies outside any card.
    std::ofstream(base::documentsDir() / sys::Contacts::fileName())
        << "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:张三\r\nTEL;TYPE=CELL:138 0013\r\n "
           "8000\r\nTEL:010-1234\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\nFN:No Phone\nEND:VCARD\n"
           "FN:Outside any card\n";
    const auto contacts = sys::Contacts::all();
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(contacts[0].name, "张三");
    // Unfolding drops the continuation's leading blank, so 138 0013 plus 8000 gives 138 00138000.
    // TEL parameters such as TYPE=CELL are not part of the number.
    EXPECT_EQ(contacts[0].phoneNumbers, (std::vector<std::string>{"138 00138000", "010-1234"}));
    EXPECT_EQ(sys::Contacts::pickPhoneNumber(0), "138 00138000");
    // pickPhoneNumber gives the first number of the contact at that index. It gives nothing when
    // that contact has no number (index 1) or the index is past the end (index 2).
    EXPECT_FALSE(sys::Contacts::pickPhoneNumber(1));
    EXPECT_FALSE(sys::Contacts::pickPhoneNumber(2));
}

TEST_F(DeviceSourcesTest, ContactsComeFromTheFileTheSettingNames) {
    std::ofstream(base::documentsDir() / sys::Contacts::fileName()) << "BEGIN:VCARD\nFN:Default\nEND:VCARD\n";
    const auto named = tempDir() / "book.vcf";
    std::ofstream(named) << "BEGIN:VCARD\nFN:李四\nTEL:189 0000 0001\nEND:VCARD\n";
    // The ContactsFile flag replaces the default file in the documents folder.
    setFlags({"--ContactsFile", named.c_str()});
    EXPECT_EQ(sys::Contacts::file(), named);
    ASSERT_EQ(sys::Contacts::all().size(), 1u);
    EXPECT_EQ(sys::Contacts::pickPhoneNumber(0), "189 0000 0001");  // as stored, blanks kept
    setFlags({"--ContactsFile", "/nonexistent/book.vcf"});
    EXPECT_TRUE(sys::Contacts::all().empty());  // a missing file is an empty book, not the default one
}

TEST_F(DeviceSourcesTest, PickerListsLibraryImagesAndTakesACameraImageOnce) {
    auto& picker = sys::ImagePicker::shared();
    // Neither source is available while the pictures folder is missing and no camera image has
    // been handed in.
    EXPECT_FALSE(picker.isSourceAvailable(sys::ImagePicker::Source::photoLibrary));
    EXPECT_FALSE(picker.isSourceAvailable(sys::ImagePicker::Source::camera));

    fs::create_directories(picker.picturesFolder());
    std::ofstream(picker.picturesFolder() / "b.JPG") << "jpegbytes";
    std::ofstream(picker.picturesFolder() / "a.png") << "pngbytes";
    std::ofstream(picker.picturesFolder() / "notes.txt") << "text";
    // notes.txt is left out, while the upper-case JPG extension still counts. The list is sorted
    // by name, so a.png comes before b.JPG.
    ASSERT_EQ(picker.libraryImages().size(), 2u);
    EXPECT_EQ(picker.libraryImages()[0].filename(), "a.png");

    std::vector<std::optional<sys::PickedImage>> picked;
    const auto collect = [&](const auto& image) { picked.push_back(image); };
    // Index 1 picks b.JPG. Index 5 is past the end and answers with nothing.
    picker.pick(sys::ImagePicker::Source::photoLibrary, 1, collect);
    picker.pick(sys::ImagePicker::Source::photoLibrary, 5, collect);
    picker.handInCameraImage({"shot.png", {1, 2, 3}});
    EXPECT_TRUE(picker.isSourceAvailable(sys::ImagePicker::Source::camera));
    // A handed-in camera image is given out once: the first camera pick gets it and the second
    // gets nothing.
    picker.pick(sys::ImagePicker::Source::camera, 0, collect);
    picker.pick(sys::ImagePicker::Source::camera, 0, collect);
    // No pick answers inside its own call; the four answers come later, in call order.
    EXPECT_TRUE(picked.empty());
    ASSERT_TRUE(runUntil([&] { return picked.size() == 4; }));
    ASSERT_TRUE(picked[0]);
    EXPECT_EQ(picked[0]->name, "b.JPG");
    EXPECT_EQ(std::string(picked[0]->data.begin(), picked[0]->data.end()), "jpegbytes");
    EXPECT_FALSE(picked[1]);
    ASSERT_TRUE(picked[2]);
    EXPECT_EQ(picked[2]->data, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(picked[3]);
}

}  // namespace

}  // namespace device_sources_test
