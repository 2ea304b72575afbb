// The profile screen opened on replies whose fields are of the wrong kind
// (null, text for a number, a number for text, an object, an array): the
// member's profile and the region tree. The program stays up and every busy
// state ends, on both idioms.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/AccountScreens.h"
#include "account/TamvoPersonViewController_iPad.h"
#include "account/TamvoPersonViewController_iPhone.h"
#include "kit/Button.h"
#include "kit/NavigationController.h"
#include "kit/TableView.h"
#include "support/MalformedReplies.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoScreens.h"

namespace account_malformed_replies_test {

namespace {

using base::json::Json;

// A well-formed member profile. SetUp serves it as the profile reply, and the first run of the
// test hands it to openWithEveryVariant as the reply to vary.
const Json kProfile = Json::parse(
    R"({"name":"演示会员","email":"demo@shop.cn","address":"北京市朝阳区","sign":"你好","sex":0,"img":"/me.png"})");
// One province whose children hold a city, which in turn holds a district with an empty children
// array. SetUp and the second run of the test send it as the only entry of the region list.
const Json kProvince = Json::parse(
    R"({"id":"11","name":"北京市","children":[{"id":"1101","name":"北京市","children":[{"id":"110105","name":"朝阳区","children":[]}]}]})");

// Keeps an object variant and forces ResultStatus to 200, so the reply still reads as accepted. A
// variant that is null, text, a number or an array is swapped for an empty object, so "abc"
// becomes {"ResultStatus":200}.
Json accepted(const Json& variant) {
    Json reply = variant.is_object() ? variant : Json::object();
    reply["ResultStatus"] = 200;
    return reply;
}

class AccountMalformedRepliesTest : public testing_support::MalformedScreenTest {
  protected:
    // Serves well-formed profile, region and update replies, so each run only has to replace the
    // one reply it varies.
    void SetUp() override {
        MalformedScreenTest::SetUp();
        registerAccountScreens();
        logIn();
        replyForum("POST", "getMemberInfo.action", accepted(kProfile).dump());
        replyShop("GET", "area!all.action",
                  Json{{"ResultStatus", 200}, {"list", Json::array({kProvince})}}.dump());
        replyForum("POST", "updateMember.action", R"({"ResultStatus":200})");
    }
    // Opens the sex and region rows, then saves.
    void changeAndSave(kit::ViewController& controller) {
        // The cast holds because profile's factory creates only the phone or tablet person screen.
        auto& screen = static_cast<TamvoPersonViewController&>(controller);
        // Row 0 is opened and answered with the "男" choice; row 1 is opened with nothing picked. A
        // row with no cell gets no tap, but the clock still moves.
        for (int row : {0, 1}) {
            if (auto cell = screen.personTable().cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0)))
                host().tap(*cell);
            host().advance(1);
            if (row == 0) tapTitled("男");
            host().advance(1);
        }
        // The save control differs by idiom: the phone uses its top bar's right button, the tablet
        // its modify button.
        if (auto* phone = dynamic_cast<TamvoPersonViewController_iPhone*>(&screen))
            host().tap(phone->topBar()->rightButton());
        else if (auto* tablet = dynamic_cast<TamvoPersonViewController_iPad*>(&screen))
            host().tap(tablet->modifyButton());
        host().settle();
    }
    Screen profile(const std::string& name, std::function<void(const Json&)> replies) {
        // The fields are the name, the reply installer, a factory for the idiom's person screen, a
        // check that the profile request went out, the change-and-save action, and an empty last
        // member.
        return {
            name,
            std::move(replies),
            [this](const Json&) {
                return createScreen(idiom() == kit::Idiom::Phone ? "TamvoPersonViewController_iPhone"
                                                                 : "TamvoPersonViewController_iPad",
                                    "个人资料");
            },
            [this](kit::ViewController&) { return !forumRequests("POST", "getMemberInfo.action").empty(); },
            [this](kit::ViewController& screen) { changeAndSave(screen); },
            {}};
    }
};

// The first run varies the profile reply. The second wraps each variant province in the region
// list, while the other replies stay as SetUp set them.
TEST_P(AccountMalformedRepliesTest, TheProfileStaysUpAndEndsItsBusyStates) {
    openWithEveryVariant(
        profile("profile",
                [this](const Json& v) { replyForum("POST", "getMemberInfo.action", accepted(v).dump()); }),
        kProfile);
    openWithEveryVariant(profile("regions",
                                 [this](const Json& v) {
                                     replyShop(
                                         "GET", "area!all.action",
                                         Json{{"ResultStatus", 200}, {"list", Json::array({v})}}.dump());
                                 }),
                         kProvince);
}

// Runs every test once for each idiom.
TAMVO_BOTH_IDIOMS(AccountMalformedRepliesTest);

}  // namespace

}  // namespace account_malformed_replies_test
