// Sharing a goods from its detail, tapped as a person taps it on both
// idioms: every platform of the sheet ends in something the person sees,
// the share done, or an alert saying why not (no sharing key on this
// device, the platform's service not set up).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "goods/GoodsScreens.h"
#include "goods/GoodsShareSheet.h"
#include "goods/TamvoGoodsVC.h"
#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/NavigationController.h"
#include "support/PickerPopover.h"
#include "support/ScreenTest.h"
#include "sys/SocialClient.h"
#include "ui/TamvoScreens.h"
#include "ui/TamvoTourStops.h"

namespace goods_share_screen_test {

namespace {

// Taps 分享 on a goods detail, then each platform of the sheet, under three set-ups of the shared
// social client. Every tap must end either in a recorded share with a shared message or in a
// failure alert naming the reason and the platform. kDetailReply is the stubbed detail reply,
// holding one variant and no parameters. showDetail builds the idiom's detail twin for goods 1,
// pushes it over a blank root and waits for the detail load. shareTo taps through the sheet. The
// social client is reset in SetUp, in TearDown and before each set-up, so shares and connected
// services never carry over.
constexpr const char* kDetailReply = R"({"ResultStatus":200,"saleType":"common","favouriteCount":1,
  "allParams":[],"prodlist":[{"productId":"101","productName":"星河 S5","price":"10.00","packs":{}}]})";

class GoodsShareScreenTest : public testing_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        kit::ClassRegistry::shared().clear();
        registerGoodsScreens();
        sys::SocialClient::shared().reset();
        replyShop("GET", "goods!goodsDetial.action", kDetailReply);
        replyShop("GET", "goods!mayBelike.action", R"({"ResultStatus":200,"goodsList":[]})");
    }
    void TearDown() override {
        sys::SocialClient::shared().reset();
        TamvoTourStops::clear();
        kit::ClassRegistry::shared().clear();
        ScreenTest::TearDown();
    }
    std::shared_ptr<TamvoGoodsVC> showDetail() {
        const auto name = idiom() == kit::Idiom::Tablet ? "TamvoGoodsVC_iPad" : "TamvoGoodsVC_iPhone";
        auto screen = std::dynamic_pointer_cast<TamvoGoodsVC>(createScreen(name, "x"));
        EXPECT_TRUE(screen);
        if (!screen) return nullptr;
        // The product info is set before the push so the detail's load has a goods id to ask for.
        screen->setProductInfoDict(base::json::Json{{"goodsId", "1"}, {"name", "星河"}});
        show(std::make_shared<kit::ViewController>(), true);
        navigation()->pushViewController(screen, false);
        EXPECT_TRUE(waitUntil([&] { return !screen->isLoadingDetail(); }));
        host().advance(1);
        return screen;
    }
    // Polls `done`, advancing host time by 0.05 s per step through runUntil; the small step lets
    // the check see the shared message before it hides.
    bool waitUntil(const std::function<bool()>& done) {
        return runUntil([&] {
            host().advance(0.05);
            return done();
        });
    }
    // Only visible buttons match, so titles of a dismissed sheet or of hidden controls are not
    // found.
    kit::Button* visibleButton(std::string_view title) {
        return host().find<kit::Button>(
            [&](kit::Button& b) { return b.currentTitle() == title && host::HeadlessHost::isVisible(b); });
    }
    // Taps 分享 and then the platform titled `platform` on the sheet, as a person does.
    ::testing::AssertionResult shareTo(const std::string& platform) {
        auto* share = visibleButton("分享");
        if (!share || !host().tap(*share)) return ::testing::AssertionFailure() << "no 分享 to tap";
        host().advance(1);
        const auto sheets = kit::ActionSheet::visibleSheets();
        if (sheets.empty()) return ::testing::AssertionFailure() << "no sheet";
        // On the tablet the sheet must also stand by the 分享 button it came from, and a failure
        // there is returned as is.
        if (idiom() == kit::Idiom::Tablet)
            if (auto by = testing_support::sheetStandsBy(*sheets.back(), *share); !by) return by;
        auto* choice = visibleButton(platform);
        if (!choice || !host().tap(*choice)) return ::testing::AssertionFailure() << "no " << platform;
        return ::testing::AssertionSuccess();
    }
};

struct ShareSetup {
    const char* name;
    // Whether the client gets an app key; without one, every platform is refused with the 分享应用密钥
    // message.
    bool key;
    std::vector<std::string> services;  // connected, as start-up connects them
    // Per platform, in the sheet's order: empty when it shares, else a part of the alert's message.
    std::vector<std::string> refusals;
};

TEST_P(GoodsShareScreenTest, EveryPlatformEndsInTheShareOrAnAlertSayingWhyNot) {
    // The three set-ups run one after another on the same detail. For example, the second has a
    // key and only sinaweibo connected, so the first platform shares and the other three are
    // refused.
    const ShareSetup setups[] = {
        {"nothing set up",
         false,
         {"sinaweibo"},
         {"分享应用密钥", "分享应用密钥", "分享应用密钥", "分享应用密钥"}},
        {"a key, no WeChat or QQ id",
         true,
         {"sinaweibo"},
         {"", "本机尚未设置微信分享", "本机尚未设置微信分享", "本机尚未设置腾讯分享"}},
        {"everything", true, {"sinaweibo", "wechat", "qq", "qzone"}, {"", "", "", ""}},
    };
    auto screen = showDetail();
    ASSERT_TRUE(screen);
    for (const auto& setup : setups) {
        SCOPED_TRACE(setup.name);
        auto& client = sys::SocialClient::shared();
        client.reset();
        // No key set here: the sheet takes the setting, which tests leave empty.
        if (setup.key) client.setAppKey("0123456789abcdef01234567");
        for (const auto& service : setup.services) client.connectPlatform(service, service + "-scheme");
        for (int platform = 0; platform < 4; ++platform) {
            const std::string title = GoodsShareSheet::kPlatformTitles[platform];
            SCOPED_TRACE(title);
            // The count before the tap lets each platform check that exactly one share, or none,
            // was added.
            const auto sharedBefore = client.sharedItems().size();
            ASSERT_TRUE(shareTo(title));
            ASSERT_TRUE(
                waitUntil([&] { return visibleAlert() || hud().text == GoodsShareSheet::kSharedText; }));
            // Read before the next advance, while the shared message is still up.
            const bool toldShared = hud().text == GoodsShareSheet::kSharedText;
            host().advance(0.5);
            // The sheet is gone whatever came of it.
            EXPECT_EQ(visibleButton(title), nullptr);
            const auto& refusal = setup.refusals[size_t(platform)];
            if (refusal.empty()) {
                EXPECT_TRUE(toldShared);
                EXPECT_FALSE(visibleAlert());
                ASSERT_EQ(client.sharedItems().size(), sharedBefore + 1);
                // The share's target is the platform at the same index as the title tapped, and
                // its text begins with the sheet's prefix.
                EXPECT_EQ(client.sharedItems().back().target, GoodsShareSheet::kPlatforms[platform]);
                EXPECT_EQ(client.sharedItems().back().text.rfind(GoodsShareSheet::kPrefix, 0), 0u);
                host().advance(3);  // the message hides by itself
            } else {
                const auto alert = visibleAlert();
                ASSERT_TRUE(alert);
                EXPECT_EQ(alert->title, GoodsShareSheet::kFailureTitle);
                EXPECT_NE(alert->message.find(refusal), std::string::npos) << alert->message;
                EXPECT_NE(alert->message.find(title), std::string::npos) << alert->message;
                EXPECT_EQ(client.sharedItems().size(), sharedBefore);
                // The alert is closed with its first button before the next platform, so each tap
                // starts with no alert on screen.
                ASSERT_TRUE(pressAlertButton(0));
                host().advance(1);
            }
        }
    }
}

TAMVO_BOTH_IDIOMS(GoodsShareScreenTest);

}  // namespace

}  // namespace goods_share_screen_test
