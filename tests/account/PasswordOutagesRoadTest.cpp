// 更多 → 设置 → 修改密码 as the demo member changes her password, on both
// devices, with the sample server late: it changes the password after the
// program gave up. The spinner stands over the form and a second 保存 sends
// nothing; the outcome is said to be unknown, never "not changed"; and 保存
// again (the same passwords, as a person told to try again would) finds the
// change made instead of refusing the old password as wrong.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "MoreTabAccountRoad.h"
#include "account/TamvoPasswordViewController_iPad.h"
#include "account/TamvoPasswordViewController_iPhone.h"
#include "account/TamvoRememberedLogin.h"
#include "kit/Button.h"
#include "kit/TextField.h"
#include "net/HttpClient.h"
#include "services/TamvoLoginManager.h"
#include "services/TamvoUnsettledSends.h"
#include "support/TapOutcome.h"

namespace password_outages_road_test {

namespace {

class PasswordOutagesRoadTest : public account_test::MoreTabAccountRoad {
  protected:
    std::shared_ptr<TamvoPasswordViewController> openForm() {
        if (!openMoreTab() || !tapShown("系统设置") || !tapShown("修改密码")) return nullptr;
        for (const auto& live : kit::ViewController::liveScreens())
            if (auto form = std::dynamic_pointer_cast<TamvoPasswordViewController>(live);
                form && form->view()->window())
                return form;
        return nullptr;
    }
    void fill(TamvoPasswordViewController& form, std::string_view oldPassword, std::string_view newPassword) {
        for (auto [field, text] : {std::pair{&form.oldTextField(), oldPassword},
                                   {&form.nowTextField(), newPassword},
                                   {&form.comirmField(), newPassword}}) {
            ASSERT_TRUE(host().tap(*field));
            ASSERT_TRUE(host().typeText(text));
        }
    }
    bool tapSave(TamvoPasswordViewController& form) {
        if (auto* phone = dynamic_cast<TamvoPasswordViewController_iPhone*>(&form))
            return host().tap(phone->topBar()->rightButton());
        return host().tap(dynamic_cast<TamvoPasswordViewController_iPad&>(form).saveButton());
    }
};

TEST_P(PasswordOutagesRoadTest, AChangeTheServerMadeLateIsFoundByTheRetryNotRefusedAsAWrongPassword) {
    logIn(kDemoUser, kDemoPassword);
    auto form = openForm();
    ASSERT_TRUE(form);
    fill(*form, kDemoPassword, "fresh123");
    answerLate();
    ASSERT_TRUE(tapSave(*form));
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*form->view()));
    EXPECT_TRUE(tapSave(*form));
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }));
    host().settle();
    EXPECT_EQ(sampleServer().heldRequests(), 1u) << "only one change went out";

    net::HttpClient::timeOutEveryRequest();
    host().settle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(words.empty());
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    pressAlertButton(0);
    carryOutLateRequests();

    ASSERT_TRUE(tapSave(*form));
    ASSERT_TRUE(idle());
    host().advance(1);
    const auto retried = tap_outcome::wordsShown();
    EXPECT_EQ(retried.find("密码错误"), std::string::npos) << retried;
    EXPECT_FALSE(tap_outcome::saysNotDone(retried)) << retried;
    EXPECT_FALSE(form->view()->window()) << "the form went on as after an answer";
    EXPECT_EQ(TamvoRememberedLogin().load().password, "fresh123") << "the next login form offers the new one";
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);

    logOut();
    logIn(kDemoUser, "fresh123");
    EXPECT_TRUE(TamvoLoginManager::shareManager()->isLogin());
}

TEST_P(PasswordOutagesRoadTest, AChangeTheServerMadeLateIsToldOnceLookedUpWhereverSheIs) {
    logIn(kDemoUser, kDemoPassword);
    auto form = openForm();
    ASSERT_TRUE(form);
    fill(*form, kDemoPassword, "fresh456");
    answerLate();
    ASSERT_TRUE(tapSave(*form));
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; }));
    // The server resumes while she still reads the promise; she does nothing more.
    tap_outcome::promisedThenLookedUp(
        host(), [&] { carryOutLateRequests(); }, [&] { return idle(); });
    EXPECT_EQ(tap_outcome::wordsShown(), "已为您核对：修改密码已成功");
    EXPECT_EQ(TamvoRememberedLogin().load().password, "fresh456");
    EXPECT_FALSE(form->view()->window()) << "the form went on as after an answer";
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TAMVO_BOTH_IDIOMS(PasswordOutagesRoadTest);

}  // namespace

}  // namespace password_outages_road_test
