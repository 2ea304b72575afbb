// The forum's multipart uploads (new thread, reply, member picture): the
// parts the server reads, and every road of the answer, including the ones
// that must still end the caller's wait (no answer, no JSON).

#include <functional>
#include <string>
#include <vector>

#include "BlockTest.h"
#include "services/TamvoForumManager.h"
#include "support/ServicesTest.h"

namespace forum_upload_test {

using namespace testing_support;
using Manager = TamvoForumManager;

namespace {

std::shared_ptr<Manager> forum() {
    return Manager::shareManager();
}

// The explicit length keeps the embedded NUL byte that a plain literal would stop at. The appended
// text imitates a part boundary line, so the upload must carry it as picture content and not end
// the part there.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10) + "\r\n--AaB03x\r\n";
// The explicit length of 16 keeps the embedded NUL bytes in the string.
const std::string kPng = std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);

// One part as the server read it: name, file name, content type (files only) and content.
using PartView = std::tuple<std::string, std::string, std::string, std::string>;

// Flattens the recorded parts into tuples so the whole list compares in one expectation. The
// content type is blanked for parts without a file name, so a text field such as forumId=6 becomes
// {"forumId", "", "", "6"} whatever type was recorded for it.
std::vector<PartView> partsOf(const RecordedRequest& request) {
    std::vector<PartView> parts;
    for (const auto& part : request.parts) {
        parts.emplace_back(part.name, part.fileName, part.fileName.empty() ? "" : part.contentType,
                           part.content);
    }
    return parts;
}

using ForumUploadTest = BlockTest;

// Each case sends one upload and expects exactly one multipart POST to its action, with the parts
// in the listed order. Across the cases, the "pic" text field given to the call is never sent as
// text. Pictures go out as "pic" file parts: image1.jpg, image2.jpg for threads, and vempa.png for
// the member picture.
TEST_F(ForumUploadTest, PartsAsTheServerReadsThem) {
    // Typed text that looks like a part of its own stays inside its field.
    const std::string forgedText =
        "看这里\r\n--AaB03x\r\nContent-Disposition: form-data; name=\"forumId\"\r\n\r\n9";
    // Captures forgedText by reference; the lambda runs inside this test, while forgedText is
    // still alive.
    auto newThread = [&](BlockProbe& p) {
        forum()->postNewPost({{"forumId", "6"},
                              {"category", "2"},
                              {"title", "标题"},
                              {"content", forgedText},
                              {"typeId", "0"},
                              {"pic", "pic"}},
                             {kJpeg, kPng}, p.done(), p.failure());
    };
    auto reply = [](BlockProbe& p) {
        forum()->replayPost({{"topicId", "77"}, {"typeId", "0"}, {"content", "同意"}, {"pic", "pic"}}, {},
                            p.done(), p.failure());
    };
    auto picture = [](BlockProbe& p) {
        forum()->postPicture(kJpeg, {{"name", "小明"}, {"sex", "1"}, {"headimg", "ios"}},
                             p.complete<nlohmann::json>(), p.failure());
    };
    // An empty picture string: the expected parts have no "pic" part at all, so the stored avatar
    // is left as it is.
    auto profileOnly = [](BlockProbe& p) {
        forum()->postPicture("", {{"email", "a@b.cn"}, {"headimg", "ios"}}, p.complete<nlohmann::json>(),
                             p.failure());
    };
    struct Case {
        const char* name;
        const char* action;
        std::function<void(BlockProbe&)> call;
        std::vector<PartView> parts;
    };
    // clang-format off
    const Case cases[] = {
        {"new thread with two pictures", "saveTopic.action", newThread,
         {{"forumId", "", "", "6"}, {"category", "", "", "2"}, {"title", "", "", "标题"},
          {"content", "", "", forgedText}, {"typeId", "", "", "0"},
          {"pic", "image1.jpg", "image/jpeg", kJpeg}, {"pic", "image2.jpg", "image/png", kPng}}},
        {"reply without picture", "replyTopic.action", reply,
         {{"topicId", "", "", "77"}, {"typeId", "", "", "0"}, {"content", "", "", "同意"}}},
        {"member picture", "updateMember.action", picture,
         {{"name", "", "", "小明"}, {"sex", "", "", "1"}, {"headimg", "", "", "ios"},
          {"pic", "vempa.png", "image/jpeg", kJpeg}}},
        {"profile without a new picture keeps the avatar", "updateMember.action", profileOnly,
         {{"email", "", "", "a@b.cn"}, {"headimg", "", "", "ios"}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the log so that forumRequests below sees only this case's request.
        server().clearLog();
        // Every case gets a 200 status, so only the sent parts decide the outcome here.
        replyForumStatus("POST", c.action, 200);
        BlockProbe probe;
        runSettled(c.call, probe);
        auto requests = forumRequests("POST", c.action);
        // ASSERT_EQ returns from the whole test body, so a failing case also stops the cases after
        // it.
        ASSERT_EQ(requests.size(), 1u);
        // Only the prefix is checked; the boundary value itself is not fixed by the test.
        EXPECT_TRUE(requests[0].header("Content-Type").starts_with("multipart/form-data; boundary="));
        // Vector equality makes order matter: text fields in the order given, then the files in
        // the order passed.
        EXPECT_EQ(partsOf(requests[0]), c.parts);
        // The success alert each case raises is dropped, so it does not stay queued into the next
        // case.
        kit::AlertView::resetQueue();
    }
}

// Each case arranges one answer, or a dropped connection, for one call. It then checks the blocks
// the probe recorded and the one alert left visible. A 401 asks a thread or reply author to log in
// with two buttons and the login tag, but is only "未知错误！" for the member picture. A dropped
// connection fails with an error and shows no alert.
TEST_F(ForumUploadTest, EveryRoadOfTheAnswer) {
    auto newThread = [](BlockProbe& p) {
        forum()->postNewPost({{"title", "t"}, {"content", "c"}}, {kJpeg}, p.done(), p.failure());
    };
    auto reply = [](BlockProbe& p) { forum()->replayPost({{"content", "c"}}, {}, p.done(), p.failure()); };
    auto picture = [](BlockProbe& p) {
        forum()->postPicture(kPng, {{"name", "n"}}, p.complete<nlohmann::json>(), p.failure());
    };
    // Kept as a std::string so it can be joined to "fail(-,-) after " in the table below.
    const std::string kLogin = Manager::kLoginMessage;
    // buttons and tag default to a single "确定" and 0; only the guest cases set them.
    struct Case {
        const char* name;
        const char* action;
        std::function<void(BlockProbe&)> call;
        std::string answer;  // empty: the connection drops
        std::vector<std::string> events;
        std::string alert;
        std::vector<std::string> buttons = {"确定"};
        int tag = 0;
    };
    // clang-format off
    const Case cases[] = {
        {"thread saved", "saveTopic.action", newThread, status(200), {"done after 发帖成功"}, "发帖成功"},
        {"thread by a guest", "saveTopic.action", newThread, status(401), {"fail(-,-) after " + kLogin},
             kLogin, {"确定", "取消"}, Manager::kLoginAlertTag},
        {"thread server error", "saveTopic.action", newThread, status(999), {"fail(-,-) after 服务器异常！"},
             "服务器异常！"},
        {"thread other", "saveTopic.action", newThread, status(500), {"fail(-,-) after 未知错误！"}, "未知错误！"},
        {"thread not JSON", "saveTopic.action", newThread, "<html>502</html>", {"fail(-,-) after 未知错误！"},
             "未知错误！"},
        {"thread no answer", "saveTopic.action", newThread, "", {"fail(-,error)"}, ""},
        {"reply saved", "replyTopic.action", reply, status(200), {"done after 回复成功"}, "回复成功"},
        {"reply by a guest", "replyTopic.action", reply, status(401), {"fail(-,-) after " + kLogin}, kLogin,
             {"确定", "取消"}, Manager::kLoginAlertTag},
        {"reply no answer", "replyTopic.action", reply, "", {"fail(-,error)"}, ""},
        {"picture saved", "updateMember.action", picture, R"({"ResultStatus":200,"img":"u/1.png"})",
             {R"(complete {"ResultStatus":200,"img":"u/1.png"} after 保存成功)"}, "保存成功"},
        {"picture refused", "updateMember.action", picture, status(1023), {"fail(-,-) after 修改用户信息失败"},
             "修改用户信息失败"},
        {"picture server error", "updateMember.action", picture, status(999), {"fail(-,-) after 服务器异常！"},
             "服务器异常！"},
        {"picture other", "updateMember.action", picture, status(401), {"fail(-,-) after 未知错误！"}, "未知错误！"},
        {"picture not JSON", "updateMember.action", picture, "null", {"fail(-,-) after 未知错误！"}, "未知错误！"},
        {"picture no answer", "updateMember.action", picture, "", {"fail(-,error)"}, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the alert queue first, so visibleAlert reports only what this case raised.
        kit::AlertView::resetQueue();
        // An empty answer stands for a dropped connection, matching the field's comment.
        if (c.answer.empty()) {
            server().dropConnection("POST", forumPath(c.action));
        } else {
            server().reply("POST", forumPath(c.action), FakeReply::json(c.answer));
        }
        BlockProbe probe;
        runSettled(c.call, probe);
        EXPECT_EQ(probe.events, c.events);
        auto alert = visibleAlert();
        if (c.alert.empty()) {
            EXPECT_FALSE(alert.has_value());
        } else if (!alert) {
            ADD_FAILURE() << "no alert, expected " << c.alert;
        } else {
            // Every alert in these cases carries the same title, whatever its message.
            EXPECT_EQ(alert->title, "提示");
            EXPECT_EQ(alert->message, c.alert);
            EXPECT_EQ(alert->buttons, c.buttons);
            EXPECT_EQ(alert->tag, c.tag);
        }
    }
}

// The held answer lets the test check that postPicture returns and nothing runs until the server
// replies.
TEST_F(ForumUploadTest, TheCallReturnsBeforeTheAnswerIsHandled) {
    // The member picture too: the main thread never waits for the server.
    server().hold("POST", forumPath("updateMember.action"), FakeReply::json(status(200)));
    BlockProbe probe;
    forum()->postPicture(kJpeg, {{"name", "n"}}, probe.complete<nlohmann::json>(), probe.failure());
    // Reached only because postPicture returned while its answer was still held.
    probe.issued();
    // Confirms the request reached the server before the empty event list is taken as proof of
    // waiting.
    ASSERT_TRUE(server().waitForRequests(1));
    // Lets queued work run, so an empty list shows that the block really waits for the answer.
    settle();
    EXPECT_TRUE(probe.events.empty());
    server().release();
    // Fails the test if the probe never settles after the release.
    ASSERT_TRUE(runUntil([&] { return probe.settled(); }));
    // The completion gets the parsed body, and the success alert "保存成功" comes before it.
    EXPECT_EQ(probe.events, std::vector<std::string>{R"(complete {"ResultStatus":200} after 保存成功)"});
}

}  // namespace

}  // namespace forum_upload_test
