// The program around the delegates: its flags, the channel by which a later
// invocation hands URLs and pushes to the running program, and the tour.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/TamvoAppDelegate.h"
#include "app/TamvoCommandLine.h"
#include "app/TamvoInstanceChannel.h"
#include "app/TamvoShopProgram.h"
#include "base/Settings.h"
#include "base/UserDefaults.h"
#include "host/HeadlessHost.h"
#include "kit/ClassRegistry.h"
#include "services/PaymentClientLink.h"
#include "support/ServicesTest.h"
#include "sys/Analytics.h"
#include "sys/Application.h"
#include "sys/SocialClient.h"
#include "ui/TamvoLaunchGuideVC.h"
#include "ui/TamvoLaunchGuide_iPad.h"

namespace app_delegate_program_test {

using namespace testing_support;
using Message = TamvoInstanceChannel::Message;
using Handover = TamvoInstanceChannel::Handover;

namespace {

// The tests build URLs on this id's scheme, and such URLs are expected to reach the sharing
// client.
constexpr const char* kWeChatId = "wx0123456789abcdef";
// Longer than the sender waits for its receipt: a turn that waits this long
// for want of a wake-up makes the sender give up.
constexpr double kTurnWait = 3 * TamvoInstanceChannel::kReadSeconds;

TamvoCommandLine parsed(std::vector<std::string> arguments) {
    return TamvoCommandLine::parse(arguments);
}

}  // namespace

// Both the "flag value" and "flag=value" forms are read; --setting splits at the first '=' only,
// so "A=b=c" gives key A and value "b=c", and the trailing slash of --server is dropped.
TEST(AppCommandLineTest, FlagsAreReadOrRefusedWithAReason) {
    auto line =
        parsed({"--idiom", "tablet", "--server=http://127.0.0.1:8080/", "--setting", "Hotline=110",
                "--setting=A=b=c", "--tour", "out", "--open-url", "vyrkApp://x?y=1", "--push", "p.json"});
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.idiom, kit::Idiom::Tablet);
    EXPECT_EQ(line.server, "http://127.0.0.1:8080");
    EXPECT_EQ(line.settings,
              (std::vector<std::pair<std::string, std::string>>{{"Hotline", "110"}, {"A", "b=c"}}));
    EXPECT_EQ(line.tourDir, "out");
    EXPECT_EQ(line.openURL, "vyrkApp://x?y=1");
    EXPECT_EQ(line.pushFile, "p.json");
    EXPECT_TRUE(parsed({"--exit-after-first-frame"}).exitAfterFirstFrame);
    EXPECT_TRUE(parsed({"--help"}).help);
    EXPECT_EQ(parsed({}).error, "");
    // With no --idiom the idiom stays unset rather than defaulting.
    EXPECT_FALSE(parsed({}).idiom);

    // Each refused line yields one exact message; for a bare word the message does not repeat the
    // word itself.
    const struct {
        std::vector<std::string> arguments;
        const char* error;
    } refused[] = {
        {{"--idiom", "watch"}, "--idiom is phone or tablet"},
        {{"--idiom"}, "--idiom needs a value"},
        {{"--tour="}, "--tour needs a value"},
        {{"--server", "ftp://host"}, "--server needs an http:// or https:// address"},
        {{"--server", "http://"}, "--server needs an http:// or https:// address"},
        {{"--setting", "=x"}, "--setting takes KEY=VALUE"},
        {{"--setting", "novalue"}, "--setting takes KEY=VALUE"},
        {{"--exit-after-first-frame=1"}, "--exit-after-first-frame takes no value"},
        {{"--tour", "d", "--exit-after-first-frame"},
         "--tour and --exit-after-first-frame exclude each other"},
        {{"--pasword", "hunter2"}, "unknown argument --pasword"},
        {{"hunter2"}, "unknown argument (not a flag)"},
    };
    for (const auto& c : refused) EXPECT_EQ(parsed(c.arguments).error, c.error) << c.arguments.front();
}

TEST(AppCommandLineTest, ServerMovesTheHostAndEveryAddressMadeFromItBeforeExplicitSettings) {
    const auto flags = parsed({"--server", "http://127.0.0.1:9001", "--idiom", "phone", "--setting",
                               "ForumRootURL=http://forum.example/"})
                           .settingFlags();
    const base::Settings::Flags expected = {
        {"idiom", "phone"},
        {"ShopHost", "http://127.0.0.1:9001"},
        {"SiteRootURL", "http://127.0.0.1:9001/"},
        {"ForumRootURL", "http://127.0.0.1:9001/"},
        {"ShopWebAddress", "http://127.0.0.1:9001/"},
        {"ReachabilityHost", "127.0.0.1"},
        {"ForumRootURL", "http://forum.example/"},
    };
    EXPECT_EQ(flags, expected);
}

// Each message encodes to one line ending in a newline, and decoding that line must give back an
// equal message.
TEST(AppInstanceMessageTest, MessagesSurviveTheirLineAndBadLinesAreRefused) {
    Message url;
    url.url = "vyrkApp://tamvopay/?%7B%22a%22%3A1%7D";
    Message push;
    push.kind = Message::Kind::push;
    push.payload = {{"alert", "您的订单已发货"}, {"badge", "1"}};
    for (const auto& message : {url, push}) {
        const auto line = message.encoded();
        ASSERT_EQ(line.back(), '\n');
        // The only newline is the last byte, so a reader that stops at the first newline gets the
        // whole message.
        EXPECT_EQ(line.find('\n'), line.size() - 1);
        EXPECT_EQ(Message::decode(line), message);
    }
    // Refused lines cover empty or non-object JSON, an empty or non-string openURL, a push that is
    // not an object, both keys at once, and an unknown key alone.
    for (const char* bad : {"", "not json", "[]", "{}", R"({"openURL":""})", R"({"openURL":7})",
                            R"({"push":"text"})", R"({"openURL":"a://b","push":{}})", R"({"other":"a://b"})"})
        EXPECT_FALSE(Message::decode(bad)) << bad;

    // payloadFromJson turns numbers into text and nested objects into compact JSON, so badge 2
    // becomes "2"; a top-level array gives nothing.
    EXPECT_EQ(TamvoInstanceChannel::payloadFromJson(R"({"alert":"hi","badge":2,"aps":{"sound":"x"}})"),
              (sys::NotificationPayload{{"alert", "hi"}, {"badge", "2"}, {"aps", R"({"sound":"x"})"}}));
    EXPECT_FALSE(TamvoInstanceChannel::payloadFromJson("[1]"));
}

// reset clears every shared singleton, the payment link, the launch guides and the class registry
// before and after each test, since the program under test installs them globally.
class AppInstanceChannelTest : public ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        reset();
        // The socket sits in a run folder under the test's own temp dir, so each test gets its own
        // path.
        socket_ = tempDir() / "run" / "instance.sock";
    }
    void TearDown() override {
        reset();
        ServicesTest::TearDown();
        TamvoShopProgram::closeLaunchGuides();
    }
    void reset() {
        first_.reset();
        channel_.reset();
        host_.reset();
        sys::Application::shared().reset();
        sys::SocialClient::shared().reset();
        sys::Analytics::shared().reset();
        PaymentClientLink::setShared(nullptr);
        TamvoShopProgram::closeLaunchGuides();
        kit::ClassRegistry::shared().clear();
    }
    void useSettings() {
        base::Settings::shared().setFlags(
            {{base::setting::kShopHost, server().url()}, {base::setting::kWeChatAppId, kWeChatId}});
    }
    // A phone program that runs and listens, as `tamvo-shop` without flags would.
    void startFirstProgram() {
        useSettings();
        host_ = std::make_unique<host::HeadlessHost>();
        first_ = std::make_unique<TamvoShopProgram>(TamvoCommandLine{}, socket_);
        ASSERT_TRUE(first_->prepare());
        // The settings are set again after prepare, so launch runs with the fake server and the
        // sharing id whatever prepare left in place.
        useSettings();
        first_->launch(kit::Idiom::Phone);
        channel_ = std::make_unique<TamvoInstanceChannel>(socket_);
        // Listening with the program's deliver entry routes handed messages into the launched
        // program.
        ASSERT_TRUE(channel_->listen(&TamvoShopProgram::deliver));
    }
    // The sending side runs on a thread of its own while this one turns the
    // run loop the channel serves on.
    template <class Sending>
    auto whileServing(Sending sending) {
        // The sender blocks on a receipt that only this thread's run loop can produce, so it runs
        // on another thread while runUntil turns the loop until its future is ready.
        auto result = std::async(std::launch::async, std::move(sending));
        EXPECT_TRUE(
            runUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
        return result.get();
    }
    bool sendWhileServing(const Message& message) {
        return whileServing([&] { return TamvoInstanceChannel::send(socket_, message); });
    }
    // A connection to the channel, not yet accepted; -1 when refused.
    int connectRaw() const {
        // Non-blocking, so connect returns at once even though the channel has not accepted the
        // connection yet.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, socket_.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    std::filesystem::path writeFile(const std::string& name, const std::string& text) {
        const auto path = tempDir() / name;
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path socket_;
    std::unique_ptr<host::HeadlessHost> host_;
    std::unique_ptr<TamvoShopProgram> first_;
    std::unique_ptr<TamvoInstanceChannel> channel_;
};

// The URL and the push go over in one handover; handed means the running program confirmed them,
// so the second program keeps no messages. The push shows up as the running program's badge
// dropping from 5 to 0.
TEST_F(AppInstanceChannelTest, ASecondInvocationHandsItsURLAndPushToTheRunningProgram) {
    startFirstProgram();
    auto& application = sys::Application::shared();
    application.setApplicationIconBadgeNumber(5);
    const std::string url = std::string(kWeChatId) + "://oauth?code=42";
    const auto push = writeFile("push.json", R"({"alert":"您的订单已发货","badge":5})");

    TamvoShopProgram second(parsed({"--open-url", url, "--push", push.string()}), socket_);
    ASSERT_TRUE(second.prepare());
    EXPECT_EQ(whileServing([&] { return second.handToRunningInstance(); }), Handover::handed);
    EXPECT_TRUE(second.messages().empty());

    ASSERT_TRUE(runUntil([] { return !sys::SocialClient::shared().handledURLs().empty(); }));
    EXPECT_EQ(sys::SocialClient::shared().handledURLs(), std::vector<std::string>{url});
    ASSERT_TRUE(runUntil([&] { return application.applicationIconBadgeNumber() == 0; }));
}

// With no listener the result is noProgram and the URL stays as the program's one message, which
// launch then hands to the sharing client.
TEST_F(AppInstanceChannelTest, WithNoProgramRunningANewOneGetsTheURLThroughItsEntryAtLaunch) {
    useSettings();
    const std::string url = std::string(kWeChatId) + "://oauth?code=7";
    TamvoShopProgram program(parsed({"--open-url", url}), socket_);
    ASSERT_TRUE(program.prepare());
    useSettings();
    EXPECT_EQ(program.handToRunningInstance(), Handover::noProgram);
    ASSERT_EQ(program.messages().size(), 1u);
    host_ = std::make_unique<host::HeadlessHost>();
    program.launch(kit::Idiom::Phone);
    EXPECT_EQ(sys::SocialClient::shared().handledURLs(), std::vector<std::string>{url});
}

// run returns 2 both for a push file whose JSON is an array and for a push file that does not
// exist.
TEST_F(AppInstanceChannelTest, APushFileThatIsNoJSONObjectStopsTheProgram) {
    TamvoShopProgram program(parsed({"--push", writeFile("push.json", "[1,2]").string()}), socket_);
    EXPECT_EQ(program.run(), 2);
    TamvoShopProgram missing(parsed({"--push", (tempDir() / "none.json").string()}), socket_);
    EXPECT_EQ(missing.run(), 2);
}

TEST_F(AppInstanceChannelTest, OneListenerPerSocketAndALeftOverSocketIsReplaced) {
    std::vector<Message> received;
    auto receiver = [&](const Message& message) { received.push_back(message); };
    Message message;
    message.url = "a://b";
    // With nothing listening, send fails.
    EXPECT_FALSE(TamvoInstanceChannel::send(socket_, message));

    {
        TamvoInstanceChannel first(socket_);
        ASSERT_TRUE(first.listen(receiver));
        TamvoInstanceChannel second(socket_);
        // A second channel on the same path cannot listen while the first one does.
        EXPECT_FALSE(second.listen(receiver));
        EXPECT_TRUE(sendWhileServing(message));
        ASSERT_TRUE(runUntil([&] { return received.size() == 1; }));
    }
    // Destroying the listening channel removes its socket file, so a later send fails.
    EXPECT_FALSE(std::filesystem::exists(socket_));
    EXPECT_FALSE(TamvoInstanceChannel::send(socket_, message));

    // A socket whose program ended without removing it.
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_.c_str());
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(stale);
    EXPECT_FALSE(TamvoInstanceChannel::send(socket_, message));
    TamvoInstanceChannel next(socket_);
    ASSERT_TRUE(next.listen(receiver));
    EXPECT_TRUE(sendWhileServing(message));
    ASSERT_TRUE(runUntil([&] { return received.size() == 2; }));
}

TEST_F(AppInstanceChannelTest, AFolderOthersMayEnterIsNotListenedIn) {
    std::filesystem::create_directories(socket_.parent_path());
    ::chmod(socket_.parent_path().c_str(), 0755);
    TamvoInstanceChannel channel(socket_);
    EXPECT_FALSE(channel.listen([](const Message&) {}));
    EXPECT_FALSE(std::filesystem::exists(socket_));
}

TEST_F(AppInstanceChannelTest, ARunningProgramDropsLinesItCannotRead) {
    std::vector<Message> received;
    TamvoInstanceChannel channel(socket_);
    ASSERT_TRUE(channel.listen([&](const Message& message) { received.push_back(message); }));
    // One line is unreadable and ends in a newline; the other is kMaxMessageBytes + 10 bytes of
    // 'x' with no newline. Each connection must close without a receipt, and a good message still
    // goes through afterwards.
    for (const std::string& line :
         {std::string("garbage\n"), std::string(TamvoInstanceChannel::kMaxMessageBytes + 10, 'x')}) {
        const auto reply = whileServing([&] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strcpy(address.sun_path, socket_.c_str());
            // -2 marks a failed connect, apart from the 0 or -1 that recv returns on a closed
            // connection.
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return ssize_t(-2);
            ::send(fd, line.data(), line.size(), MSG_NOSIGNAL);
            char reply[8] = {};
            const auto got = ::recv(fd, reply, sizeof reply, 0);
            ::close(fd);
            return got;
        });
        EXPECT_NE(reply, -2);
        EXPECT_LE(reply, 0);  // closed without a receipt
    }
    Message message;
    message.url = "a://after";
    EXPECT_TRUE(sendWhileServing(message));
    ASSERT_TRUE(runUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, std::vector<Message>{message});
}

TEST_F(AppInstanceChannelTest, AnIdleLoopWakesForAMessageAndAnswersItAtOnce) {
    std::vector<Message> received;
    TamvoInstanceChannel channel(socket_);
    ASSERT_TRUE(channel.listen([&](const Message& message) { received.push_back(message); }));
    // Nothing is scheduled and no task is queued: each turn blocks in its
    // wait until a descriptor is ready. Only the channel's own sockets can
    // end that wait in time for the sender's two seconds.
    base::RunLoop::main().drainMainQueue();
    // hand waits kReadSeconds for its receipt, and this thread turns the loop at most four times.
    // Each turn may wait kTurnWait, three times the sender's limit, so the receipt comes back in
    // time only if the channel's own sockets wake the loop.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Message message;
        message.url = "a://idle/" + std::to_string(i);
        auto sender = std::async(std::launch::async, [&] {
            return TamvoInstanceChannel::hand(socket_, message, TamvoInstanceChannel::kReadSeconds);
        });
        int turns = 0;
        while (received.size() < std::size_t(i + 1) && turns < 4) {
            base::RunLoop::main().runOnce(kTurnWait);
            ++turns;
        }
        EXPECT_EQ(sender.get(), Handover::handed);
        ASSERT_EQ(received.size(), std::size_t(i + 1));
        EXPECT_EQ(received.back(), message);
    }
    // After three exchanges the channel holds no connection open.
    EXPECT_EQ(channel.openConnections(), 0u);
}

TEST_F(AppInstanceChannelTest, ASenderThatReachedAProgramNeverCallsItNoProgram) {
    // A program that reads the line and closes without its receipt (it
    // ended, or could not answer): it may have acted on the message.
    std::filesystem::create_directories(socket_.parent_path());
    ::chmod(socket_.parent_path().c_str(), 0700);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    // Reads up to the first newline, then closes without writing any receipt.
    auto silent = std::async(std::launch::async, [listener] {
        const int connection = ::accept(listener, nullptr, nullptr);
        std::string line;
        char buffer[256];
        for (ssize_t got; line.find('\n') == std::string::npos &&
                          (got = ::recv(connection, buffer, sizeof buffer, 0)) > 0;)
            line.append(buffer, std::size_t(got));
        ::close(connection);
    });
    TamvoShopProgram second(parsed({"--open-url", "a://pay-result"}), socket_);
    ASSERT_TRUE(second.prepare());
    // The line was read but never confirmed, so the result is unconfirmed rather than noProgram.
    EXPECT_EQ(second.handToRunningInstance(), Handover::unconfirmed);
    silent.get();
    ::close(listener);
    // Nothing listens any more: now a new program may take it.
    EXPECT_EQ(second.handToRunningInstance(), Handover::noProgram);
    // The message stays with the second program after both attempts, ready for its own launch.
    EXPECT_EQ(second.messages().size(), 1u);
}

TEST_F(AppInstanceChannelTest, ConnectionsThatSendNothingHoldUpNoMessage) {
    std::vector<Message> received;
    TamvoInstanceChannel channel(socket_);
    ASSERT_TRUE(channel.listen([&](const Message& message) { received.push_back(message); }));
    // Three times the connection limit of connections that send nothing, each accepted by one loop
    // turn.
    constexpr std::size_t kIdle = 3 * TamvoInstanceChannel::kMaxConnections;
    std::vector<int> idle;
    for (std::size_t i = 0; i < kIdle; ++i) {
        idle.push_back(connectRaw());
        ASSERT_GE(idle.back(), 0);
        base::RunLoop::main().runOnce();
    }
    // The channel never holds more than kMaxConnections at once.
    EXPECT_EQ(channel.openConnections(), TamvoInstanceChannel::kMaxConnections);

    // Served at once: the sender's own limit (two seconds) would pass many
    // times over if the connections before it were waited out one by one.
    Message message;
    message.url = "a://through";
    EXPECT_TRUE(sendWhileServing(message));
    ASSERT_TRUE(runUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received, std::vector<Message>{message});

    const auto closedByChannel = [&] {
        std::size_t closed = 0;
        for (const int fd : idle) {
            char byte = 0;
            if (::recv(fd, &byte, 1, MSG_DONTWAIT) == 0) ++closed;
        }
        return closed;
    };
    // The oldest made room for the newer; the rest close once their time is up.
    EXPECT_EQ(closedByChannel(), kIdle - (TamvoInstanceChannel::kMaxConnections - 1));
    advance(TamvoInstanceChannel::kReadSeconds / 2);
    base::RunLoop::main().runOnce();
    // Half the read time in, the k - 1 idle ones survivors are still open; after the full
    // kReadSeconds they time out and every idle connection reads as closed.
    EXPECT_EQ(channel.openConnections(), TamvoInstanceChannel::kMaxConnections - 1);
    advance(TamvoInstanceChannel::kReadSeconds / 2);
    base::RunLoop::main().runOnce();
    EXPECT_EQ(channel.openConnections(), 0u);
    EXPECT_EQ(closedByChannel(), kIdle);
    for (const int fd : idle) ::close(fd);
}

}  // namespace app_delegate_program_test
