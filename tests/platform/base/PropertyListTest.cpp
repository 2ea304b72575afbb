/*
 * Tests base::plist Value trees: building dictionaries and arrays, writing them as XML files or
 * binary bytes, reading them back, and converting to and from JSON. sampleTree supplies one value
 * of each kind for the round trips. Other tests check that corrupt input reads as nothing, and
 * that a failed write leaves the earlier file whole with no temporary file left. They also check
 * that a None value is dropped from dictionaries and refused as a root, and how the lenient scalar
 * readers convert.
 */
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "base/AtomicFile.h"
#include "base/PropertyList.h"
#include "support/TestFixture.h"

namespace property_list_test {

using base::plist::Date;
using base::plist::Value;

namespace {

// Text with XML-special and non-ASCII characters, a 64-bit negative, a very small real, an empty
// string, dates on both sides of 2001, bytes 0 and 0xff, and an array holding a dictionary with an
// empty array.
Value sampleTree() {
    Value root = Value::dictionary();
    root.set("name", "华为 Mate «测试» & <tags>");
    root.set("count", 42);
    root.set("negative", std::int64_t{-9000000000});
    root.set("price", 1299.99);
    root.set("tiny", 1e-9);
    root.set("on", true);
    root.set("off", false);
    root.set("empty", "");
    root.set("when", Date{1700000000});
    root.set("before2001", Date{946684800});  // 2000-01-01, before the file format's epoch
    root.set("bytes", Value::Data{0, 1, 2, 0xfe, 0xff});
    Value list = Value::array();
    list.append("一");
    list.append(2);
    Value inner = Value::dictionary();
    inner.set("deep", Value::array());
    list.append(inner);
    root.set("list", list);
    return root;
}

std::string fileText(const std::filesystem::path& path) {
    // A missing file gives "<missing>", so a comparison fails visibly instead of matching empty
    // text.
    return base::readWholeFile(path).value_or("<missing>");
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

class PropertyListTest : public testing_support::TamvoTest {};

TEST_F(PropertyListTest, FileRoundTripKeepsEveryKindOfValue) {
    // The "sub" folder does not exist yet, so writeFile must create it.
    auto path = tempDir() / "sub" / "tree.plist";
    Value tree = sampleTree();
    ASSERT_TRUE(base::plist::writeFile(path, tree));
    // writeFile writes the XML form.
    EXPECT_NE(fileText(path).find("<?xml"), std::string::npos);

    auto back = base::plist::readFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, tree);
    EXPECT_EQ((*back)["list"].arrayValue().at(0).textValue(), "一");

    auto binary = base::plist::toBinary(tree);
    ASSERT_TRUE(binary.has_value());
    // fromBytes also reads the binary form.
    EXPECT_EQ(base::plist::fromBytes(*binary), tree);
}

TEST_F(PropertyListTest, MissingOrCorruptFilesReadAsNothing) {
    EXPECT_FALSE(base::plist::readFile(tempDir() / "absent.plist").has_value());
    EXPECT_FALSE(base::plist::readFile(tempDir()).has_value());  // a folder

    auto good = base::plist::toXml(sampleTree()).value();
    // Each entry must be refused: empty input, plain text, half of a valid XML file, unclosed
    // nested arrays, the binary header followed by junk, and 64 zero bytes.
    const std::string corrupt[] = {
        "",
        "not a property list",
        good.substr(0, good.size() / 2),
        "<plist version=\"1.0\"><array><array><array>",
        std::string("bplist00\xff\xff\xff", 11),
        std::string(64, '\0'),
    };
    for (const auto& text : corrupt) {
        // Only the first 40 characters are traced, because some entries are long or binary.
        SCOPED_TRACE(text.substr(0, 40));
        writeText(tempDir() / "bad.plist", text);
        EXPECT_FALSE(base::plist::readFile(tempDir() / "bad.plist").has_value());
    }
}

TEST_F(PropertyListTest, FailedWriteLeavesOldFileWholeAndNoTemporaryFile) {
    auto path = tempDir() / "state.plist";
    Value old = Value::dictionary();
    old.set("version", 1);
    ASSERT_TRUE(base::plist::writeFile(path, old));
    std::string oldText = fileText(path);

    // A disk that fills up part way: writes past the limit fail with EFBIG.
    Value big = Value::dictionary();
    // 200000 bytes is far over the 4096-byte file size limit set below.
    big.set("blob", Value::Data(200000, 7));
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // With SIGXFSZ ignored, exceeding the limit makes the write return an error instead of ending
    // the process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limited);
    bool written = base::plist::writeFile(path, big);
    // The limit and handler are restored right after the write, before the checks below read the
    // file.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(fileText(path), oldText);
    EXPECT_EQ(base::plist::readFile(path), old);
    // Only state.plist may remain, so the temporary file of the failed write must have been
    // removed.
    for (const auto& entry : std::filesystem::directory_iterator(tempDir())) {
        EXPECT_EQ(entry.path().filename(), "state.plist") << "left behind: " << entry.path();
    }
}

TEST_F(PropertyListTest, LeftoverTemporaryFileOfAnInterruptedWriteIsHarmless) {
    auto path = tempDir() / "state.plist";
    Value old = Value::dictionary();
    old.set("version", 1);
    ASSERT_TRUE(base::plist::writeFile(path, old));
    // What a crash between writing and renaming leaves behind.
    writeText(tempDir() / ".state.plist.tmp-abc123", "<?xml version=\"1.0\"?><plist><dict><key>ver");

    // The leftover file does not affect reading, and the next write still succeeds beside it.
    EXPECT_EQ(base::plist::readFile(path), old);
    Value next = Value::dictionary();
    next.set("version", 2);
    ASSERT_TRUE(base::plist::writeFile(path, next));
    EXPECT_EQ(base::plist::readFile(path), next);
}

TEST_F(PropertyListTest, NoneValuesAreLeftOutAndCannotBeARoot) {
    EXPECT_FALSE(base::plist::toXml(Value()).has_value());
    EXPECT_FALSE(base::plist::writeFile(tempDir() / "none.plist", Value()));
    EXPECT_FALSE(std::filesystem::exists(tempDir() / "none.plist"));

    Value dict = Value::dictionary();
    dict.set("kept", 1);
    dict.set("gone", 2);
    // Setting None removes the key instead of storing an empty entry.
    dict.set("gone", Value());
    EXPECT_FALSE(dict.contains("gone"));
    EXPECT_EQ(dict.size(), 1u);
    // Looking up a missing key, even through a chain, gives None rather than failing.
    EXPECT_TRUE(dict["missing"]["deeper"].isNone());
}

TEST_F(PropertyListTest, TolerantReaders) {
    struct Case {
        Value value;
        std::int64_t asInt;
        double asReal;
        bool asBool;
        std::string asText;
    };
    // Text is read as a number from its content, and 2^63 as unsigned clamps to INT64_MAX for both
    // intValue and textValue. A date, an array and None read as 0, false and "".
    const Case cases[] = {
        {Value("12"), 12, 12, true, "12"},
        {Value("12.7"), 12, 12.7, true, "12.7"},
        {Value("yes"), 0, 0, true, "yes"},
        {Value(12.5), 12, 12.5, true, "12.5"},
        {Value(7), 7, 7, true, "7"},
        {Value(std::size_t{9}), 9, 9, true, "9"},
        {Value(std::uint64_t{1} << 63), INT64_MAX, 9.223372036854775807e18, true, "9223372036854775807"},
        {Value(true), 1, 1, true, "1"},
        {Value(Date{5}), 0, 0, false, ""},
        {Value::array(), 0, 0, false, ""},
        {Value(), 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        // Several cases share the text "", so the trace alone does not always tell them apart.
        SCOPED_TRACE(c.asText);
        EXPECT_EQ(c.value.intValue(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.realValue(), c.asReal);
        EXPECT_EQ(c.value.boolValue(), c.asBool);
        EXPECT_EQ(c.value.textValue(), c.asText);
    }
}

TEST_F(PropertyListTest, JsonConversionsKeepRepliesAndDropNulls) {
    auto reply = nlohmann::json::parse(R"({
        "ResultStatus": 200, "name": "商品", "price": 12.5, "ok": true, "gone": null,
        "list": [1, null, {"id": 18446744073709551615}], "nested": {"empty": {}}
    })");
    // fromJson drops null values in objects and in arrays, so the three-element list keeps two.
    Value value = base::plist::fromJson(reply);
    EXPECT_FALSE(value.contains("gone"));
    EXPECT_EQ(value["list"].size(), 2u);

    // After an XML round trip the unsigned maximum id comes back as a real, which is why the
    // expected value uses 18446744073709551615.0.
    auto back = base::plist::toJson(*base::plist::fromBytes(*base::plist::toXml(value)));
    auto expected = reply;
    expected.erase("gone");
    expected["list"] = nlohmann::json::array({1, {{"id", 18446744073709551615.0}}});
    EXPECT_EQ(back, expected);

    Value special = Value::dictionary();
    special.set("when", Date{1700000000});
    special.set("bytes", Value::Data{'h', 'i'});
    // A date becomes its seconds as a real, and data becomes base64 text ("hi" gives "aGk=").
    EXPECT_EQ(base::plist::toJson(special), nlohmann::json({{"when", 1700000000.0}, {"bytes", "aGk="}}));
}

}  // namespace property_list_test
