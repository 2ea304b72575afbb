/*
 * Checks how the Application routes URLs, picks its idiom, moves through its life cycle, returns
 * with URLs, registers for push tokens and passes events to its delegate. Each test drives app()
 * and then compares what delegate() recorded, as ordered event names, URLs or tokens. Work the
 * application queues for later, such as push tokens, is awaited with runUntil.
 */
#include "SysTest.h"
#include "base/NotificationCenter.h"
#include "base/Settings.h"
#include "sys/ApplicationURLLink.h"

namespace application_test {

namespace {

using sys_test::SysTest;

class ApplicationTest : public SysTest {};

TEST_F(ApplicationTest, OpenURLRoutesByScheme) {
    std::vector<std::string> paymentURLs;
    // Scheme matching ignores case, so the TamvoPay case below reaches this handler. The lambda
    // holds paymentURLs by reference, and the handler is removed at the end of the test.
    app().setURLHandler("tamvopay", [&](const std::string& url) { paymentURLs.push_back(url); });

    struct Case {
        std::string url;
        bool opens;
        bool recorded;
        bool toPaymentClient;
    };
    const Case cases[] = {
        {"tel:4001234567", true, true, false},
        {"https://apps.example.com/tamvo-shop", true, true, false},
        {"TamvoPay://pay/?%7B%7D", true, false, true},  // scheme without case
        {"weixin://dl/chat", false, false, false},      // nothing installed for it
        {"no scheme at all", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Sizes are taken before each case, so a case counts as recorded or handed on only if its
        // own call made the list grow.
        const auto recordedBefore = app().recordedURLs().size();
        const auto paymentBefore = paymentURLs.size();
        // canOpenURL and openURL must agree. tel and https are recorded, a registered scheme goes
        // to its handler instead, and an unknown scheme or a string with no scheme opens nothing.
        EXPECT_EQ(app().canOpenURL(c.url), c.opens);
        EXPECT_EQ(app().openURL(c.url), c.opens);
        EXPECT_EQ(app().recordedURLs().size() > recordedBefore, c.recorded);
        EXPECT_EQ(paymentURLs.size() > paymentBefore, c.toPaymentClient);
        // back() is read only when the list grew; otherwise it would still hold an earlier case's
        // URL.
        if (c.recorded) EXPECT_EQ(app().recordedURLs().back(), c.url);
        if (c.toPaymentClient) EXPECT_EQ(paymentURLs.back(), c.url);
    }

    app().removeURLHandler("tamvopay");
    EXPECT_FALSE(app().canOpenURL("tamvopay://pay/"));
}

TEST_F(ApplicationTest, IdiomComesFromTheSetting) {
    // tablet, Pad and 1 choose Tablet. phone, 0 and an unrecognised word such as desk all give
    // Phone.
    const std::pair<const char*, kit::Idiom> cases[] = {
        {"tablet", kit::Idiom::Tablet}, {"Pad", kit::Idiom::Tablet}, {"1", kit::Idiom::Tablet},
        {"phone", kit::Idiom::Phone},   {"0", kit::Idiom::Phone},    {"desk", kit::Idiom::Phone},
    };
    EXPECT_EQ(app().idiom(), kit::Idiom::Phone);  // no setting at all
    for (const auto& [value, idiom] : cases) {
        const char* argv[] = {"tamvo", "--idiom", value};
        // The flags are set anew on each pass and idiom() is asked again. idiom() must therefore
        // read the setting at call time, or every pass would see the first answer.
        base::Settings::shared().setFlags(base::Settings::parseFlags(3, argv));
        EXPECT_EQ(app().idiom(), idiom) << value;
    }
}

TEST_F(ApplicationTest, LifeCycleReachesTheDelegateInOrder) {
    int activations = 0;
    // The observer checks that isActive() is already true when the notification posts. It is keyed
    // by this and removed at the end, because it captures the local counter.
    base::NotificationCenter::defaultCenter().addObserver(this, sys::kDidBecomeActiveNotification,
                                                          [&](const base::Notification&) {
                                                              EXPECT_TRUE(app().isActive());
                                                              ++activations;
                                                          });
    // enterForeground before launch records nothing, and the second enterBackground below is
    // dropped too. terminate from the active state sends willResignActive and then willTerminate,
    // with no didEnterBackground.
    app().enterForeground();  // before launch: nothing
    // A launch option under kLaunchRemoteNotificationKey makes the delegate record
    // launch(notification) instead of launch.
    EXPECT_TRUE(app().launch({{sys::kLaunchRemoteNotificationKey, sys::NotificationPayload{{"aps", "x"}}}}));
    app().enterBackground();
    app().enterBackground();  // already in the background
    app().enterForeground();
    app().terminate();
    const std::vector<std::string> expected = {
        "launch(notification)", "didBecomeActive", "willResignActive", "didEnterBackground",
        "willEnterForeground",  "didBecomeActive", "willResignActive", "willTerminate",
    };
    EXPECT_EQ(delegate().events, expected);
    EXPECT_EQ(activations, 2);  // the launch and the one return
    base::NotificationCenter::defaultCenter().removeObserver(this);
}

TEST_F(ApplicationTest, AReturnWithAURLPutsItBetweenTheForegroundSteps) {
    // Before launch, or while active, returnWithURL only delivers the URL. From the background it
    // runs willEnterForeground, then the URL, then didBecomeActive.
    EXPECT_TRUE(app().returnWithURL("vyrkApp://early"));  // not launched: only the URL
    app().launch();
    EXPECT_TRUE(app().returnWithURL("vyrkApp://active", "com.example.sender"));  // active: only the URL
    app().enterBackground();
    // The delegate now refuses. returnWithURL returns that false answer, yet the application still
    // comes back active and the URL is still recorded.
    delegate().answer = false;
    EXPECT_FALSE(app().returnWithURL("vyrkApp://back", "com.example.sender"));
    const std::vector<std::string> expected = {
        "URL",
        "launch",
        "didBecomeActive",
        "URL",
        "willResignActive",
        "didEnterBackground",
        "willEnterForeground",
        "URL",
        "didBecomeActive",
    };
    EXPECT_EQ(delegate().events, expected);
    EXPECT_TRUE(app().isActive());
    EXPECT_EQ(delegate().urls.back().url, "vyrkApp://back");
}

TEST_F(ApplicationTest, PushTokenArrivesLaterAndStaysTheSame) {
    app().registerForRemoteNotifications(sys::kBadge | sys::kSound | sys::kAlert);
    EXPECT_TRUE(delegate().tokens.empty());  // never inside the call
    ASSERT_TRUE(runUntil([&] { return !delegate().tokens.empty(); }));
    const auto token = delegate().tokens.front();
    // kBadge, kSound and kAlert combine to 7, so the second call asks for the same set. The
    // 32-byte token repeats unchanged.
    EXPECT_EQ(token.size(), 32u);
    EXPECT_EQ(app().registeredNotificationTypes(), 7u);

    app().registerForRemoteNotifications(7);
    ASSERT_TRUE(runUntil([&] { return delegate().tokens.size() == 2; }));
    EXPECT_EQ(delegate().tokens[1], token);
}

TEST_F(ApplicationTest, RefusedPushRegistrationDeliversNoToken) {
    const char* argv[] = {"tamvo", "--PushNotificationsRefused", "1"};
    base::Settings::shared().setFlags(base::Settings::parseFlags(3, argv));
    app().registerForRemoteNotifications(7);
    ASSERT_TRUE(runUntil([&] { return delegate().refusals == 1; }));
    EXPECT_TRUE(delegate().tokens.empty());
}

TEST_F(ApplicationTest, TokenDescriptionGroupsFourBytes) {
    // Each byte becomes two lowercase hex digits, with a space after every fourth byte and angle
    // brackets around the whole. Six bytes give <0a1b2c3d 4e5f>, and no bytes give <>.
    EXPECT_EQ(sys::deviceTokenDescription({0x0a, 0x1b, 0x2c, 0x3d, 0x4e, 0x5f}), "<0a1b2c3d 4e5f>");
    EXPECT_EQ(sys::deviceTokenDescription({}), "<>");
}

TEST_F(ApplicationTest, RemoteNotificationAndURLsComeThroughTheDelegate) {
    app().setApplicationIconBadgeNumber(5);
    // Delivering a remote notification reaches the delegate and clears the badge that was set to 5
    // just before.
    app().deliverRemoteNotification({{"alert", "新消息"}});
    ASSERT_EQ(delegate().notifications.size(), 1u);
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);

    EXPECT_TRUE(app().deliverURL("vyrkApp://back"));
    EXPECT_TRUE(app().deliverURL("vyrkApp://back2", "com.example.sender"));
    delegate().answer = false;
    // deliverURL returns the delegate's answer. A URL given without a source application is
    // recorded with an empty one.
    EXPECT_FALSE(app().deliverURL("vyrkApp://back3"));
    ASSERT_EQ(delegate().urls.size(), 3u);
    EXPECT_EQ(delegate().urls[0].sourceApplication, "");
    EXPECT_EQ(delegate().urls[1].url, "vyrkApp://back2");
    EXPECT_EQ(delegate().urls[1].sourceApplication, "com.example.sender");
}

// The shape of the program's own link interface.
struct LinkInterface {
    virtual ~LinkInterface() = default;
    virtual bool canOpenURL(const std::string& url) = 0;
    virtual void openURL(const std::string& url) = 0;
};

TEST_F(ApplicationTest, URLLinkOpensThroughTheApplication) {
    std::string opened;
    app().setURLHandler("tamvopay", [&](const std::string& url) { opened = url; });
    // ApplicationURLLink derives from the interface it is given, so it binds to a LinkInterface
    // reference. Both calls pass through to app(), where only the tamvopay handler is registered.
    sys::ApplicationURLLink<LinkInterface> link(app());
    LinkInterface& asInterface = link;
    EXPECT_TRUE(asInterface.canOpenURL("tamvopay://pay/?x"));
    EXPECT_FALSE(asInterface.canOpenURL("other://pay/"));
    asInterface.openURL("tamvopay://pay/?x");
    EXPECT_EQ(opened, "tamvopay://pay/?x");
}

}  // namespace

}  // namespace application_test
