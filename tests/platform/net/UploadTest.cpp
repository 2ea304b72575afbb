/*
 * Covers building multipart/form-data bodies and sending them, both through the client's
 * asynchronous upload and through blocking sends run off the main thread. MultipartBody takes a
 * boundary generator, so the tests can feed boundaries that collide with the content and check the
 * body skips them. The fake server parses what arrives into parts and cookies, and the upload
 * tests compare those parts with what was added. The synchronous tests run sendSync on the global
 * queue and post results back to the main queue, where runUntil waits for them.
 */
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NetTest.h"
#include "base/RunLoop.h"
#include "net/MultipartBody.h"
#include "net/SendSync.h"

namespace upload_test {

using namespace net;
using testing_support::FakeReply;

namespace {

// Hands out the given boundaries in turn.
MultipartBody::BoundaryGenerator boundaries(std::vector<std::string> candidates) {
    // The counter sits in a shared_ptr so every copy of the returned generator advances the same
    // position.
    auto next = std::make_shared<std::size_t>(0);
    // Past the end it keeps returning the last candidate, so a list of one gives that boundary on
    // every call.
    return [candidates, next] { return candidates.at(std::min((*next)++, candidates.size() - 1)); };
}

// Starts with bytes the sniffer reads as image/jpeg, and carries a NUL, a CRLF and --AaB03x in its
// content, so a boundary of AaB03x would collide with the file's own bytes.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0", 4) + std::string("\0\r\n--AaB03x\r\n", 13) + "tail";

}  // namespace

TEST(MultipartBodyTest, LaysOutTextPartsThenFilesWithOneDelimiterBetweenParts) {
    MultipartBody body(boundaries({"B0undary"}));
    body.addText("title", "标题").addText("count", "2").addFile("pic", "image1.jpg", "JPEG", "image/jpeg");
    auto encoded = body.encode();
    EXPECT_EQ(encoded.boundary, "B0undary");
    EXPECT_EQ(encoded.contentType, "multipart/form-data; boundary=B0undary");
    // Each part opens with --boundary and CRLF, carries its headers and a blank line, then its
    // content and a CRLF. File parts add a filename and a Content-Type. The body ends with
    // --boundary-- and no trailing CRLF.
    EXPECT_EQ(encoded.body,
              "--B0undary\r\n"
              "Content-Disposition: form-data; name=\"title\"\r\n\r\n"
              "标题\r\n"
              "--B0undary\r\n"
              "Content-Disposition: form-data; name=\"count\"\r\n\r\n"
              "2\r\n"
              "--B0undary\r\n"
              "Content-Disposition: form-data; name=\"pic\"; filename=\"image1.jpg\"\r\n"
              "Content-Type: image/jpeg\r\n\r\n"
              "JPEG\r\n"
              "--B0undary--");
}

TEST(MultipartBodyTest, BoundaryNeverOccursInTheParts) {
    struct Case {
        const char* name;
        std::vector<std::string> candidates;
        MultipartBody::Part part;
        std::string expected;
    };
    // The first candidate is refused whenever it occurs in a text, a file, a field name or even
    // the fixed header words such as form-data. Candidates that contain a line break or are empty
    // are also refused, and the next one is tried.
    const Case cases[] = {
        {"in a text", {"AaB03x", "Second"}, {"t", "x--AaB03x--y", false, "", ""}, "Second"},
        {"in a file", {"AaB03x", "Second"}, {"f", "--AaB03x", true, "a.jpg", "image/jpeg"}, "Second"},
        {"in a name", {"AaB03x", "Second"}, {"AaB03x", "v", false, "", ""}, "Second"},
        {"in the headers", {"form-data", "Second"}, {"t", "v", false, "", ""}, "Second"},
        {"not a boundary", {"bad\r\nline", "", "Second"}, {"t", "v", false, "", ""}, "Second"},
    };
    for (const auto& c : cases) {
        MultipartBody body(boundaries(c.candidates));
        if (c.part.isFile) {
            body.addFile(c.part.name, c.part.fileName, c.part.content, c.part.contentType);
        } else {
            body.addText(c.part.name, c.part.content);
        }
        EXPECT_EQ(body.encode().boundary, c.expected) << c.name;
    }
    // A generator that only collides gives way to random boundaries.
    MultipartBody stubborn(boundaries({"AaB03x"}));
    // The part's content is the only boundary this generator offers, so encode has to look beyond
    // it.
    stubborn.addText("t", "AaB03x");
    EXPECT_NE(stubborn.encode().boundary, "AaB03x");
}

TEST(MultipartBodyTest, FileTypesComeFromTheCallerOrTheBytes) {
    MultipartBody body;
    // A caller-given type wins over the bytes, as part e shows, while unknown bytes such as plain
    // give application/octet-stream.
    body.addFile("a", "a.jpg", kJpeg)
        .addFile("b", "b.png", std::string("\x89PNG\r\n\x1A\n....", 12))
        .addFile("c", "c.gif", "GIF89a....")
        .addFile("d", "d.bin", "plain")
        .addFile("e", "e.jpg", kJpeg, "image/x-custom");
    std::vector<std::string> types;
    for (const auto& part : body.parts()) types.push_back(part.contentType);
    EXPECT_EQ(types, (std::vector<std::string>{"image/jpeg", "image/png", "image/gif",
                                               "application/octet-stream", "image/x-custom"}));
}

class UploadTest : public NetTest {};

// Checks that a text field holding a complete fake multipart part is delivered as that field's
// text. Quotes and line breaks in names and filenames must not open new headers either.
TEST_F(UploadTest, ForgedPartsInTypedTextReachTheServerAsText) {
    server().reply("POST", "/BBS/api/saveTopic.action", FakeReply::json(R"({"ResultStatus":200})"));
    const std::string forged =
        "正文\r\n--AaB03x\r\nContent-Disposition: form-data; name=\"admin\"\r\n\r\n1\r\n--AaB03x--\r\n";
    // AaB03x appears in the title, the forged content and the JPEG bytes, so the body must fall
    // back to TamvoTestBoundary.
    MultipartBody body(boundaries({"AaB03x", "TamvoTestBoundary"}));
    // addParams adds each pair as a text part, in order, before the later text and file parts.
    body.addParams({{"title", "标题 --AaB03x"}, {"content", forged}, {"boardId", "3"}})
        .addText("na\"me\r\nContent-Type: evil", "quoted")
        .addFile("pic", "image1.jpg", kJpeg)
        .addFile("pic", "my \"best\".jpg", "second", "image/png");
    HttpClient client(server().url("/BBS/api"));

    std::optional<Response> response;
    client.upload("saveTopic.action", body, [&](const Response& r) {
        EXPECT_TRUE(base::isMainThread());
        response = r;
    });
    // upload returns before its callback runs; the reply arrives only while the loop is run.
    EXPECT_FALSE(response.has_value());
    ASSERT_TRUE(waitFor(response));
    EXPECT_EQ(response->statusCode, 200);
    EXPECT_EQ(response->body, R"({"ResultStatus":200})");

    auto request = server().lastRequest();
    ASSERT_TRUE(request);
    // The header names the boundary actually used, not the first candidate.
    EXPECT_EQ(request->header("Content-Type"), "multipart/form-data; boundary=TamvoTestBoundary");
    EXPECT_EQ(request->header("User-Agent"), userAgent());
    struct Expected {
        std::string name, fileName, contentType, content;
    };
    // In names and filenames a double quote arrives as %22 and the CR and LF are removed, so the
    // injected Content-Type stays part of the name. Duplicate field names such as the two pic
    // files are both kept, in order.
    const Expected expected[] = {
        {"title", "", "", "标题 --AaB03x"},
        {"content", "", "", forged},
        {"boardId", "", "", "3"},
        {"na%22meContent-Type: evil", "", "", "quoted"},
        {"pic", "image1.jpg", "image/jpeg", kJpeg},
        {"pic", "my %22best%22.jpg", "image/png", "second"},
    };
    ASSERT_EQ(request->parts.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(request->parts[i].name, expected[i].name);
        EXPECT_EQ(request->parts[i].fileName, expected[i].fileName);
        EXPECT_EQ(request->parts[i].contentType, expected[i].contentType);
        EXPECT_EQ(request->parts[i].content, expected[i].content);
    }
}

// Checks that a blocking send off the main thread uses the cookie the asynchronous client stored,
// and that a held request ends with a time-out once the given seconds pass.
TEST_F(UploadTest, SynchronousSendSharesCookiesAndTimesOut) {
    server().reply("GET", "/api/login.action",
                   FakeReply{200, "{}", "application/json", {{"Set-Cookie", "JSESSIONID=s1; Path=/"}}});
    server().reply("POST", "/api/updateMember.action", FakeReply::json(R"({"ResultStatus":200})"));
    // The server accepts requests to this path but never answers them.
    server().hold("POST", "/api/slow.action");
    HttpClient client(server().url("/api"));
    // The login reply's Set-Cookie lands in the shared cookie jar that the synchronous send must
    // read.
    getAndWait(client, "login.action");

    MultipartBody body;
    body.addFile("pic", "vempa.png", "bytes");
    std::optional<Response> saved, slow;
    // The requests are built on the main thread and moved into the task. Results go back through
    // mainQueue, so saved and slow are only written on the main thread while runUntil below keeps
    // the stack frame alive.
    base::globalQueue().async([&, request = body.request(client.url("updateMember.action")),
                               slowRequest = body.request(client.url("slow.action"))] {
        auto first = sendSync(request);
        // With a 0.3 time-out the held request gives up instead of blocking the queue.
        auto second = sendSync(slowRequest, 0.3);
        base::mainQueue().async([&, first, second] {
            saved = first;
            slow = second;
        });
    });
    ASSERT_TRUE(runUntil([&] { return slow.has_value(); }));
    EXPECT_EQ(saved->statusCode, 200);
    // The blocking send carried the session cookie set by the earlier asynchronous login.
    EXPECT_EQ(server().requests("POST", "/api/updateMember.action").at(0).cookie("JSESSIONID"), "s1");
    ASSERT_TRUE(slow->error);
    EXPECT_EQ(slow->error->code, kErrorTimedOut);
}

TEST_F(UploadTest, SynchronousSendStopsWhenCancelled) {
    server().hold("POST", "/api/slow.action");
    MultipartBody body;
    body.addText("t", "v");
    // The flag is shared and atomic so the main thread can set it while the worker's send is still
    // reading it.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    std::optional<Response> result;
    base::globalQueue().async([&, cancelled, request = body.request(server().url("/api/slow.action"))] {
        auto response = sendSync(request, kUploadTimeout, cancelled);
        base::mainQueue().async([&, response] { result = response; });
    });
    // Waiting until the server has the request makes sure cancellation interrupts a transfer in
    // flight, not one not yet started.
    ASSERT_TRUE(server().waitForRequests(1));
    // Setting the flag is the only way to end this send; the server never answers.
    cancelled->store(true);
    ASSERT_TRUE(runUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->error);
    EXPECT_EQ(result->error->code, kErrorCancelled);
    EXPECT_EQ(result->error->localizedDescription, "已取消");
}

}  // namespace upload_test
