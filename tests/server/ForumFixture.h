#pragma once
// Shared helpers of the forum tests: the seeded forum's known facts and
// short readers of the forum API's replies.

#include <string>

#include "CoreFixture.h"

namespace server_test {

class ForumFixture : public ServerFixture {
  protected:
    static constexpr const char* kDemoName = "演示会员";
    static constexpr const char* kSecondName = "第二会员";
    static constexpr int kDemoId = 1;
    static constexpr int kSecondId = 2;

    static int status(const Json& reply) { return reply.value("ResultStatus", 0); }

    // The smallest thing the server takes for a picture: the PNG signature and some bytes.
    static std::string pngBytes() { return std::string("\x89PNG\r\n\x1a\n", 8) + "forum-test-picture"; }

    // One page of a board list as the list sources ask for it.
    static Json boardPage(Visitor& who, int cid, int mid, int pageNo = 1, int pageSize = 20,
                          int typeId = -1) {
        return who.forumGet("categoryTopic.action", {{"cid", std::to_string(cid)},
                                                     {"mid", std::to_string(mid)},
                                                     {"len", "100"},
                                                     {"pageSize", std::to_string(pageSize)},
                                                     {"pageNo", std::to_string(pageNo)},
                                                     {"typeId", std::to_string(typeId)}})["list"];
    }

    static Json floorsOf(Visitor& who, long long threadId, int pageNo = 1, const Fields& extra = {}) {
        Fields fields{
            {"topicid", std::to_string(threadId)}, {"pageSize", "20"}, {"pageNo", std::to_string(pageNo)}};
        fields.insert(fields.end(), extra.begin(), extra.end());
        return who.forumGet("topicInfo.action", fields)["list"];
    }

    // A new thread through the multipart upload, as the composer sends it.
    static Json newThread(Visitor& who, const std::string& forumId, const std::string& title,
                          const std::string& content, const std::vector<Visitor::FilePart>& pictures = {},
                          const std::string& typeId = "-1") {
        return who.postMultipart("/BBS/api/saveTopic.action",
                                 {{"forumId", forumId},
                                  {"category", "100"},
                                  {"title", title},
                                  {"content", content},
                                  {"typeId", typeId}},
                                 pictures);
    }

    static Json reply(Visitor& who, long long threadId, const std::string& content,
                      const std::vector<Visitor::FilePart>& pictures = {}) {
        return who.postMultipart(
            "/BBS/api/replyTopic.action",
            {{"topicId", std::to_string(threadId)}, {"typeId", "2"}, {"content", content}}, pictures);
    }

    static Visitor::FilePart picturePart(const std::string& fileName = "image1.jpg") {
        return {"pic", fileName, pngBytes(), "image/png"};
    }
};

}  // namespace server_test
