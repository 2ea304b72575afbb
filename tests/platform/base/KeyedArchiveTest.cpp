/*
 * Checks KeyedArchive, which stores a JSON value in a file as a binary property list and reads it
 * back. A round trip must keep the value exactly, and a second archive to the same file replaces
 * the first. Reading refuses a missing or truncated file, and an archive whose $archiver, $version
 * or root entry differs from what the archiver writes.
 */
#include <nlohmann/json.hpp>

#include <fstream>

#include "base/Folders.h"
#include "base/KeyedArchive.h"
#include "base/PropertyList.h"
#include "support/TestFixture.h"

namespace keyed_archive_test {

using base::KeyedArchive;

class KeyedArchiveTest : public testing_support::TamvoTest {};

TEST_F(KeyedArchiveTest, ReplyRoundTrips) {
    // The id 9007199254740993 is one past 2^53, so it survives only if integers are kept exactly
    // rather than as doubles.
    auto reply = nlohmann::json::parse(R"({
        "ResultStatus": 200,
        "goods": {"id": 9007199254740993, "name": "原装 «耳机»", "price": 99.9, "stock": 0, "onSale": true,
                  "pictures": ["a.jpg", "b.jpg"], "attributes": [{"k": "颜色", "v": ["黑", "白"]}], "empty": {}}
    })");
    auto file = base::cachesDir() / "com.productdetail.cache" / "ProductDetail42";
    ASSERT_TRUE(KeyedArchive::archiveRootObject(reply, file));
    EXPECT_EQ(KeyedArchive::unarchiveObject(file), reply);

    // A later archive replaces the earlier one.
    auto newer = nlohmann::json{{"ResultStatus", 200}, {"goods", nlohmann::json::array()}};
    ASSERT_TRUE(KeyedArchive::archiveRootObject(newer, file));
    EXPECT_EQ(KeyedArchive::unarchiveObject(file), newer);
}

TEST_F(KeyedArchiveTest, RefusesWhatIsNotOneOfItsArchives) {
    auto file = tempDir() / "archive";
    EXPECT_FALSE(KeyedArchive::unarchiveObject(file).has_value());
    // A null value is refused and no file is created.
    EXPECT_FALSE(KeyedArchive::archiveRootObject(nullptr, file));
    EXPECT_FALSE(std::filesystem::exists(file));

    // Builds an archive by hand with a chosen archiver name and version, and a root entry only
    // when withRoot is true. Only kArchiverName with integer version 1 and a root reads back, and
    // its empty root dictionary gives an empty JSON object.
    auto archiveWith = [&](const char* archiver, base::plist::Value version, bool withRoot) {
        base::plist::Value archive = base::plist::Value::dictionary();
        archive.set("$archiver", archiver);
        archive.set("$version", version);
        if (withRoot) archive.set("root", base::plist::Value::dictionary());
        std::ofstream(file, std::ios::binary) << *base::plist::toBinary(archive);
    };
    archiveWith(KeyedArchive::kArchiverName, 1, true);
    EXPECT_EQ(KeyedArchive::unarchiveObject(file), nlohmann::json::object());
    archiveWith(KeyedArchive::kArchiverName, 2, true);  // a newer program's format
    EXPECT_FALSE(KeyedArchive::unarchiveObject(file).has_value());
    archiveWith("SomethingElse", 1, true);
    EXPECT_FALSE(KeyedArchive::unarchiveObject(file).has_value());
    // Version 1 written as text is refused: the version must be an integer.
    archiveWith(KeyedArchive::kArchiverName, "1", true);
    EXPECT_FALSE(KeyedArchive::unarchiveObject(file).has_value());
    archiveWith(KeyedArchive::kArchiverName, 1, false);
    EXPECT_FALSE(KeyedArchive::unarchiveObject(file).has_value());

    // The file starts with the binary property-list header but is cut short.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "bplist00 truncated";
    EXPECT_FALSE(KeyedArchive::unarchiveObject(file).has_value());
}

}  // namespace keyed_archive_test
