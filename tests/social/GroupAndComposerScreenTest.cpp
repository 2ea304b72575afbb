// The group editor and the private-message composer against the scripted
// server, on both idioms: empty input, what is sent, one request at a time,
// closing on success and staying on a refusal.

#include <gtest/gtest.h>

#include "SocialScreenSupport.h"

#include "kit/TextField.h"
#include "kit/TextView.h"
#include "social/TamvoEditGroupVC.h"
#include "social/TamvoSendMsg.h"

namespace group_and_composer_screen_test {

namespace {

// Fixture for the group editor, run on both idioms through TAMVO_BOTH_IDIOMS below; showEditor
// logs in first so the editor opens with a member present.
class GroupEditorScreenTest : public social_test::SocialScreenTest {
  protected:
    // The default group gives groupid as the number 8. The deletion test passes "9" as a string
    // instead, and the request it checks still carries groupid "9".
    std::shared_ptr<TamvoEditGroupVC> showEditor(const char* group = R"({"groupid":8,"groupname":"同事"})") {
        logIn();
        // setGroupItem is applied through push's callback to the editor being pushed. The returned
        // pointer is what the tests compare with top() to tell whether the editor has closed.
        return push<TamvoEditGroupVC>(twin("TamvoEditGroupVC"), [&](TamvoEditGroupVC& editor) {
            editor.setGroupItem(nlohmann::json::parse(group));
        });
    }
};

TEST_P(GroupEditorScreenTest, SavingSendsTheTypedNameOnceAndClosesOnSuccess) {
    auto editor = showEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->groupNameTF().text(), "同事");
    for (const char* empty : {"", "  "}) {
        editor->groupNameTF().setText(empty);
        ASSERT_TRUE(tapButton("保存"));
        EXPECT_EQ(hud().text, "请输入分组名") << "\"" << empty << "\"";
        EXPECT_TRUE(forumRequests("POST", "modFrindGroup.action").empty());
        host().advance(2);
    }

    editor->groupNameTF().setText(" 亲友 ");
    server().hold("POST", forumPath("modFrindGroup.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    ASSERT_TRUE(tapButton("保存"));
    ASSERT_TRUE(server().waitForRequests("POST", forumPath("modFrindGroup.action"), 1));
    ASSERT_TRUE(tapButton("保存"));
    ASSERT_TRUE(tapButton("删除分组"));
    server().release();
    ASSERT_TRUE(quiet());
    const auto saved = forumRequests("POST", "modFrindGroup.action");
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].formValue("groupid"), "8");
    // The spaces typed around 亲友 reach the server unchanged.
    EXPECT_EQ(saved[0].formValue("groupname"), " 亲友 ") << "sent as typed";
    EXPECT_TRUE(forumRequests("GET", "delFrindGroup.action").empty());
    EXPECT_EQ(postCount("ModifyGroupInPost"), 1);
    EXPECT_EQ(hud().text, "分组保存成功");
    // A pointer different from top() means the successful save closed the editor.
    EXPECT_NE(top(), editor.get());
}

TEST_P(GroupEditorScreenTest, ARefusedDeletionKeepsTheEditorAndASuccessTellsTheList) {
    auto editor = showEditor(R"({"groupid":"9","groupname":"网友"})");
    // A 404 to the deletion must leave the editor on top and post no DeleteNewGroupInPost.
    replyForumStatus("GET", "delFrindGroup.action", 404);
    ASSERT_TRUE(tapButton("删除分组"));
    ASSERT_TRUE(quiet());
    EXPECT_EQ(top(), editor.get());
    EXPECT_EQ(postCount("DeleteNewGroupInPost"), 0);
    host().advance(2);

    replyForumStatus("GET", "delFrindGroup.action", 200);
    ASSERT_TRUE(tapButton("删除分组"));
    ASSERT_TRUE(quiet());
    const auto deleted = forumRequests("GET", "delFrindGroup.action");
    // Both deletion attempts are in the log, so the successful one is at index 1.
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_EQ(deleted[1].queryValue("groupid"), "9");
    EXPECT_EQ(postCount("DeleteNewGroupInPost"), 1);
    EXPECT_NE(top(), editor.get());
}

TEST_P(GroupEditorScreenTest, AChangeAcceptedAfterTheEditorWasLeftStillReachesTheList) {
    struct Case {
        const char* method;
        const char* action;
        const char* button;
        const char* leave;
        const char* notification;
        const char* success;
    };
    // Save is a POST left by 取消, delete is a GET left by 返回; each one's notification and success
    // HUD must still arrive after the editor is gone.
    for (const Case& c :
         {Case{"POST", "modFrindGroup.action", "保存", "取消", "ModifyGroupInPost", "分组保存成功"},
          Case{"GET", "delFrindGroup.action", "删除分组", "返回", "DeleteNewGroupInPost", "分组删除成功"}}) {
        SCOPED_TRACE(c.action);
        std::weak_ptr<TamvoEditGroupVC> editor = showEditor();
        server().hold(c.method, forumPath(c.action),
                      testing_support::FakeReply::json(R"({"ResultStatus":200})"));
        ASSERT_TRUE(tapButton(c.button));
        ASSERT_TRUE(server().waitForRequests(c.method, forumPath(c.action), 1));
        ASSERT_TRUE(tapButton(c.leave));
        host().advance(1);
        EXPECT_FALSE(editor.lock()) << "the editor is gone before the answer";
        server().release();
        ASSERT_TRUE(quiet());
        EXPECT_EQ(postCount(c.notification), 1);
        EXPECT_EQ(hud().text, c.success);
        host().advance(2);
        // The clock and the server log are cleared so the next case starts without this case's HUD
        // or requests.
        server().clearLog();
    }
}

TEST_P(GroupEditorScreenTest, CancelLeavesWithoutSending) {
    auto editor = showEditor();
    ASSERT_TRUE(tapButton("取消"));
    EXPECT_NE(top(), editor.get());
    // Cancelling must produce no request of any kind, not just no save.
    EXPECT_TRUE(server().requests().empty());
}

// Fixture for the private-message composer on both idioms; showComposer logs in and hands it the
// friend record before it appears.
class ComposerScreenTest : public social_test::SocialScreenTest {
  protected:
    std::shared_ptr<TamvoSendMsg> showComposer(
        const char* user = R"({"frienduserid":2,"nickName":"第二会员"})") {
        logIn();
        return push<TamvoSendMsg>(twin("TamvoSendMsg"), [&](TamvoSendMsg& composer) {
            composer.setUserItem(nlohmann::json::parse(user));
        });
    }
};

TEST_P(ComposerScreenTest, SendsTheTextOnceAndClosesOnSuccess) {
    auto composer = showComposer();
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->userLabel().text(), "第二会员");
    EXPECT_TRUE(composer->msgTextView().isFirstResponder());
    ASSERT_TRUE(tapButton("发送"));
    EXPECT_EQ(hud().text, "请输入信息");
    EXPECT_TRUE(server().requests().empty());
    host().advance(2);

    ASSERT_TRUE(host().typeText("周末见"));
    server().hold("POST", forumPath("sendSms.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    ASSERT_TRUE(tapButton("发送"));
    // Waits for the one send so that the second 发送 tap lands while the held reply is still
    // pending.
    ASSERT_TRUE(server().waitForRequests(1));
    ASSERT_TRUE(tapButton("发送"));
    server().release();
    ASSERT_TRUE(quiet());
    const auto sent = forumRequests("POST", "sendSms.action");
    ASSERT_EQ(sent.size(), 1u) << "a second tap while sending sends nothing";
    // The form key is spelled frinduserid and carries the record's frienduserid, 2.
    EXPECT_EQ(sent[0].formValue("frinduserid"), "2");
    EXPECT_EQ(sent[0].formValue("msg"), "周末见");
    EXPECT_EQ(hud().text, "发送成功");
    EXPECT_NE(top(), composer.get());
    // removeSubMessage is posted once on the non-phone idiom when the composer closes, and never
    // on the phone.
    EXPECT_EQ(postCount("removeSubMessage"), phone() ? 0 : 1);
}

TEST_P(ComposerScreenTest, AnEmptyMessageIsToldAndTheBoxKeepsTakingText) {
    auto composer = showComposer();
    ASSERT_TRUE(composer);
    auto& box = composer->msgTextView();
    // Two rounds check that the empty-message HUD shows again on a repeat tap, and that the box
    // takes focus again from a tap once that HUD has hidden.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(tapButton("发送"));
        EXPECT_EQ(hud().text, TamvoSendMsg::kEmpty);
        host().advance(2);
        EXPECT_EQ(hud().kind, ProgressHUD::Kind::hidden);
        ASSERT_TRUE(host().tap(box));
        host().advance(0.5);
        EXPECT_TRUE(box.isFirstResponder()) << "a tap focuses the box again";
    }
    ASSERT_TRUE(host().typeText("你好"));
    EXPECT_EQ(box.text(), "你好");
    // Neither the refused sends nor the typing sent any request.
    EXPECT_TRUE(server().requests().empty());
}

TEST_P(ComposerScreenTest, AMessageAcceptedAfterTheComposerClosedIsStillReported) {
    std::weak_ptr<TamvoSendMsg> composer = showComposer();
    ASSERT_TRUE(host().typeText("到家了吗"));
    server().hold("POST", forumPath("sendSms.action"),
                  testing_support::FakeReply::json(R"({"ResultStatus":200})"));
    ASSERT_TRUE(tapButton("发送"));
    ASSERT_TRUE(server().waitForRequests(1));
    ASSERT_TRUE(tapButton("返回"));
    host().advance(1);
    // The composer is destroyed before the held reply arrives, yet the success HUD below still
    // appears.
    EXPECT_FALSE(composer.lock()) << "the composer is gone before the answer";
    server().release();
    ASSERT_TRUE(quiet());
    EXPECT_EQ(hud().text, "发送成功");
    // The count stays at one on the non-phone idiom even though 返回 closed the composer before the
    // success came.
    EXPECT_EQ(postCount("removeSubMessage"), phone() ? 0 : 1) << "closed once";
}

TEST_P(ComposerScreenTest, ABlankIsSentARefusalKeepsTheTextAndBackCloses) {
    // A record with no nickName leaves the label empty; the frienduserid "5" is a string.
    auto composer = showComposer(R"({"frienduserid":"5"})");
    EXPECT_EQ(composer->userLabel().text(), "");
    replyForumStatus("POST", "sendSms.action", 400);
    // A single space counts as a message here and is sent, unlike the group name's all-space
    // input.
    ASSERT_TRUE(host().typeText(" "));
    ASSERT_TRUE(tapButton("发送"));
    ASSERT_TRUE(quiet());
    const auto sent = forumRequests("POST", "sendSms.action");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].formValue("msg"), " ");
    EXPECT_EQ(sent[0].formValue("frinduserid"), "5");
    EXPECT_EQ(top(), composer.get());
    // After the 400 refusal the composer stays on top and keeps the typed space.
    EXPECT_EQ(composer->msgTextView().text(), " ");
    host().advance(2);

    ASSERT_TRUE(tapButton("返回"));
    EXPECT_NE(top(), composer.get());
    EXPECT_EQ(postCount("removeSubMessage"), phone() ? 0 : 1);
}

}  // namespace

// Instantiates each fixture's tests once per idiom.
TAMVO_BOTH_IDIOMS(GroupEditorScreenTest);
TAMVO_BOTH_IDIOMS(ComposerScreenTest);

}  // namespace group_and_composer_screen_test
