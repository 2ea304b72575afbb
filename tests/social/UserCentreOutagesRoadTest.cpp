// The forum user centre after a login whose loads then fail, on the sample
// server and both devices, in each way a server fails them (refused, closed
// before the work, an error page): the account row shows nothing that reads
// as hers (no "--" for a name, region or signature she has) and says that
// her profile could not load, with 重新加载; once the server answers any
// request again (here the counts asked again), her name, region and
// signature show without her asking for them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forum/CommunityRoadSteps.h"
#include "kit/EventDispatcher.h"
#include "kit/Label.h"
#include "social/KQAccountCell.h"
#include "social/TamvoForumUserCentre.h"
#include "support/LoginLoadsFail.h"
#include "ui/TamvoNoNetworkMark.h"
#include "ui/TamvoNoNetworkView.h"

namespace user_centre_outages_road_test {

namespace {

using forum_roads::findShown;

class UserCentreOutagesRoadTest : public testing_support::LoginLoadsFailRoad<forum_roads::CommunityRoadTest> {
  protected:
    KQAccountCell* accountRow(TamvoForumUserCentre& centre) {
        return dynamic_cast<KQAccountCell*>(centre.optionTB().cellForRowAtIndexPath({0, 0}).get());
    }
    // What a person reads on the account row.
    std::string rowText(TamvoForumUserCentre& centre) {
        auto* row = accountRow(centre);
        if (!row) return "no row";
        std::string text;
        for (const kit::Label* label : {&row->textLabel(), row->detailTextLabel(), &row->signLabel()})
            if (label && host::HeadlessHost::isVisible(*label)) text += label->text() + "|";
        return text;
    }
};

TEST_P(UserCentreOutagesRoadTest, TheAccountRowSaysHerProfileCouldNotLoadAndShowsItOnceTheServerAnswers) {
    ASSERT_NO_FATAL_FAILURE(openCommunity());
    for (const auto way : testing_support::kEveryWayLoadsFail) {
        SCOPED_TRACE(testing_support::nameOf(way));
        ASSERT_NO_FATAL_FAILURE(logInThenLoadsFail(way));
        settleRoad();
        // The centre from its toggle, unless it still shows from the round before.
        auto centre = findShown<TamvoForumUserCentre>(root());
        if (!centre || !host::HeadlessHost::isVisible(*centre->view())) {
            ASSERT_TRUE(userCentreToggle() && host().tap(*userCentreToggle()));
            settleRoad();
            centre = findShown<TamvoForumUserCentre>(root());
        }
        ASSERT_TRUE(centre);
        EXPECT_EQ(rowText(*centre).find("--"), std::string::npos) << rowText(*centre);
        EXPECT_TRUE(testing_support::saysItCouldNotLoad(centre->profileMark()));

        // The server answers again; she asks for the counts again: her profile comes with them.
        startServer();
        ASSERT_TRUE(centre->noNetworkView()) << "the counts could not load either";
        ASSERT_TRUE(host().tap(centre->noNetworkView()->reloadButton()));
        EXPECT_TRUE(runUntil([&] {
            return rowText(*centre) == "演示会员|所在地区:北京市朝阳区|个性签名:喜欢逛逛|";
        })) << rowText(*centre);
        EXPECT_FALSE(centre->profileMark());
        settleRoad();
        logOut();
        settleRoad();
    }
}

TAMVO_BOTH_IDIOMS(UserCentreOutagesRoadTest);

}  // namespace

}  // namespace user_centre_outages_road_test
