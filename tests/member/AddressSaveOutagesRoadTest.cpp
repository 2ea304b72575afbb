// A new address saved from 更多 → 收货地址管理 → 添加 as the demo member
// does it, on both devices, while the sample server fails: the spinner
// shows over the form at once and lets the bar's 返回 work, more taps on
// 保存 send nothing more, and what the person is told is true. Refused: the
// address was not saved, and saves once the server is back. Late (the
// server does it after the program gave up): the outcome is not known yet,
// never "not saved"; once the server answers the program looks in the book
// and says it was saved, and a retry never saves it twice. Stopped, then
// the member changes before the server resumes: nothing of the first
// member's save is looked up under, or told to, the member after her.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "MemberScreenSupport.h"
#include "MoreTabRoad.h"
#include "kit/AlertView.h"
#include "member/AddressFormSteps.h"
#include "member/TamvoAddressScreens_Twins.h"
#include "net/HttpClient.h"
#include "server/core/Database.h"
#include "services/TamvoUnsettledSends.h"
#include "support/ServerRequestLog.h"
#include "support/TapOutcome.h"
#include "support/TextTaps.h"
#include "ui/TamvoRegionPickerModel.h"

namespace address_save_outages_road_test {

namespace {

class AddressSaveOutagesRoadTest : public member_test::MoreTabRoad {
  protected:
    int addressesNamed(const std::string& name) {
        return int(sampleServer()
                       .database()
                       .query("SELECT id FROM receivers WHERE member_id = ? AND name = ?",
                              {memberIdOf(kDemoUser), name})
                       .size());
    }
    // 添加 on the address list, every field typed and a region picked.
    std::shared_ptr<TamvoNewAddressViewController> filledForm(const std::string& name) {
        openMoreTab();
        if (!openHubRow("收货地址管理")) return nullptr;
        list_ = topOf<TamvoAddressViewController>(stack());
        if (!list_ || !member_test::tapTitled(host(), "添加")) return nullptr;
        settleRoad();
        auto form = topOf<TamvoNewAddressViewController>(stack());
        if (!form) return nullptr;
        for (const auto& [row, text] : {std::pair{0, name},
                                        {1, std::string("13900139000")},
                                        {2, std::string("100020")},
                                        {4, std::string("朝阳路1号")}})
            if (!member_test::typeIntoAddressRow(host(), *form, row, text)) return nullptr;
        form->view()->endEditing(true);
        auto regionRow = form->addressTable().cellForRowAtIndexPath(kit::IndexPath::forRow(3, 0));
        if (!regionRow || !host().tap(*regionRow)) return nullptr;
        host().advance(0.5);
        // The wheel's first province, city and district, as a person leaves them.
        auto& model = form->regionModel();
        for (int component = 0; component < 3; ++component)
            model.didSelectRow(form->pickerView(), 0, component);
        host().advance(0.5);
        if (form->field(3)->text().empty()) return nullptr;
        return form;
    }
    bool tapSave() { return member_test::tapTitled(host(), "保存"); }
    // 保存 with the server holding what comes, then the bar's way back (返回,
    // the tablet's 取消), live while it waits, to the book.
    ::testing::AssertionResult savedThenLeft(const std::string& name) {
        if (!filledForm(name)) return ::testing::AssertionFailure() << "no form";
        answerLate();
        if (!tapSave()) return ::testing::AssertionFailure() << "no 保存";
        host().settle();
        // Taken by the server before the program gives up: else the late server
        // might carry it out only after the look-up read what it changes.
        if (!runUntil([&] { return sampleServer().heldRequests() == 1; }))
            return ::testing::AssertionFailure() << "the save never reached the server";
        if (!member_test::tapTitled(host(), phone() ? "返回" : "取消"))
            return ::testing::AssertionFailure() << "no way back";
        host().advance(1);
        if (topOf<TamvoAddressViewController>(stack()) != list_)
            return ::testing::AssertionFailure() << "返回 was not taken during the wait";
        return ::testing::AssertionSuccess();
    }

    std::shared_ptr<TamvoAddressViewController> list_;
};

TEST_P(AddressSaveOutagesRoadTest, RefusedTheFormSaysItWasNotSavedAndSavesOnceTheServerIsBack) {
    logIn(kDemoUser, kDemoPassword);
    auto form = filledForm("王刚");
    ASSERT_TRUE(form);
    stopServer();
    ASSERT_TRUE(tapSave());
    host().settle();
    idle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_TRUE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find("保存地址"), std::string::npos) << words;
    EXPECT_EQ(topOf<TamvoNewAddressViewController>(stack()), form) << "the form stays with what was typed";
    host().advance(3);

    startServer();
    ASSERT_TRUE(tapSave());
    settleRoad();
    EXPECT_EQ(addressesNamed("王刚"), 1);
    EXPECT_EQ(topOf<TamvoAddressViewController>(stack()), list_);
}

TEST_P(AddressSaveOutagesRoadTest, LateTheOutcomeIsLookedUpAndARetrySavesNothingTwice) {
    logIn(kDemoUser, kDemoPassword);
    auto form = filledForm("王强");
    ASSERT_TRUE(form);
    answerLate();
    ASSERT_TRUE(tapSave());
    host().settle();
    EXPECT_TRUE(tap_outcome::waitsOver(*form->view()));
    // Two more taps while it waits send nothing.
    EXPECT_TRUE(tapSave());
    EXPECT_TRUE(tapSave());
    // The request may still be on its way to the server.
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() > 0; }));
    host().settle();
    const auto waiting = sampleServer().heldRequests();
    EXPECT_EQ(waiting, 1u) << "only one save went out";

    // The program gives up; the server does it afterwards.
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    const auto words = tap_outcome::wordsShown();
    EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_NE(words.find("保存地址"), std::string::npos) << words;
    EXPECT_EQ(ProgressHUD::sharedView()->display().kind != ProgressHUD::Kind::spinner, true);
    pressAlertButton(0);
    carryOutLateRequests();
    EXPECT_EQ(addressesNamed("王强"), 1);

    // The person tries again before the program looked: it looks first.
    ASSERT_TRUE(tapSave());
    settleRoad();
    EXPECT_EQ(addressesNamed("王强"), 1) << "the retry saved it a second time";
    EXPECT_EQ(topOf<TamvoAddressViewController>(stack()), list_) << "the form went on as after an answer";
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
}

TEST_P(AddressSaveOutagesRoadTest, LateAndLeftTheProgramLooksOnItsOwnAndTellsWhatItFound) {
    logIn(kDemoUser, kDemoPassword);
    ASSERT_TRUE(savedThenLeft("王磊"));
    tap_outcome::saidOnceGivenUp(host());
    pressAlertButton(0);
    carryOutLateRequests();

    // The look-up runs on its own once the server answers.
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    idle();
    host().settle();
    const auto found = tap_outcome::wordsShown();
    EXPECT_NE(found.find("保存地址已成功"), std::string::npos) << found;
    settleRoad();
    EXPECT_EQ(addressesNamed("王磊"), 1);
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
    // The book on show shows it.
    const auto& rows = list_->model().rows();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row->name() == "王磊"; }));
}

// Saved while the server is stopped, then 退出当前帐号 and the second
// member's login; the server resumes between (the look-ups first) and
// stores the address under the demo member. The second member is told
// nothing of it and no look-up of it goes out under her session; the demo
// member, back later, is told nothing false, and the address stands once.
TEST_P(AddressSaveOutagesRoadTest, StoppedAndTheMemberChangedNothingOfTheSaveReachesTheNextMember) {
    logIn(kDemoUser, kDemoPassword);
    auto form = filledForm("王芳");
    ASSERT_TRUE(form);
    testing_support::ServerRequestLog log(sampleServer());
    suspendServer();
    ASSERT_TRUE(tapSave());
    host().settle();
    ASSERT_TRUE(runUntil([&] { return sampleServer().heldRequests() == 1; }));
    tap_outcome::saidOnceGivenUp(host());
    pressAlertButton(0);
    // Back to the page on the phone, as a person goes to 设置 (the tablet's
    // panes stand side by side), then 退出当前帐号.
    for (int screens = 3; phone() && screens > 0 && stack().viewControllers().size() > 1; --screens) {
        ASSERT_TRUE(member_test::tapTitled(host(), "返回"));
        host().advance(0.5);
    }
    logOut();
    host().settle();
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u) << "her unsettled save outlived her login";

    resumeServer(server::ResumeOrder::lookUpsFirst);
    EXPECT_EQ(addressesNamed("王芳"), 1) << "the server stored the held save under her";
    const auto second = memberIdOf(kSecondUser);
    const auto before = log.size();
    logIn(kSecondUser, kSecondPassword);
    const auto told = tap_outcome::toldWithin(host(), 10, [&] { ASSERT_TRUE(idle()); });
    EXPECT_FALSE(tap_outcome::anyHolds(told, "保存地址")) << tap_outcome::joined(told);
    const auto records = log.records();
    for (auto record = records.begin() + std::ptrdiff_t(before); record != records.end(); ++record)
        EXPECT_FALSE(record->path.ends_with("receiver!list.action") && record->memberWhenTaken == second)
            << "the address book was read under the second member's session";

    logOut();
    logIn(kDemoUser, kDemoPassword);
    const auto back = tap_outcome::toldWithin(host(), 10, [&] { ASSERT_TRUE(idle()); });
    for (const auto& words : back) EXPECT_FALSE(tap_outcome::saysNotDone(words)) << words;
    EXPECT_EQ(addressesNamed("王芳"), 1);
}

TEST_P(AddressSaveOutagesRoadTest, StoppedAndLeftWhatWasFoundStandsInFrontOfThePromiseSheIsStillReading) {
    logIn(kDemoUser, kDemoPassword);
    // A stopped server: the save, the book's reload on the way back and the
    // program's first look-up all wait in it.
    ASSERT_TRUE(savedThenLeft("王伟"));
    const auto promise = tap_outcome::saidOnceGivenUp(host());
    ASSERT_TRUE(kit::AlertView::visibleAlert()) << promise;
    host().advance(TamvoUnsettledSends::kFirstLook + 0.5);
    ASSERT_TRUE(runUntil([&] { return net::HttpClient::requestsUnderWay() > 0; })) << "no look-up went out";
    net::HttpClient::timeOutEveryRequest();
    host().settle();
    EXPECT_EQ(tap_outcome::wordsShown(), promise) << "nothing found yet, nothing more said";

    // The server resumes and carries out all it held; the next look-up finds the address.
    carryOutLateRequests();
    host().advance(TamvoUnsettledSends::kFirstLook * 2 + 0.5);
    idle();
    host().settle();
    EXPECT_EQ(TamvoUnsettledSends::shared().count(), 0u);
    EXPECT_EQ(tap_outcome::wordsShown(), "已为您核对：保存地址已成功")
        << "she reads what was found, in front of her";
    settleRoad();
    EXPECT_EQ(addressesNamed("王伟"), 1);
    const auto& rows = list_->model().rows();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row->name() == "王伟"; }))
        << "the book on show shows it";
}

TAMVO_BOTH_IDIOMS(AddressSaveOutagesRoadTest);

}  // namespace

}  // namespace address_save_outages_road_test
