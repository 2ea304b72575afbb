// `tamvo-shop --open-url URL` while the program runs and sits idle, in a
// window (SDL's dummy display), as a person hands it a payment's result: the
// running program answers every hand-off at once, whatever it is doing, and a
// sender that reached it never starts a second program with the same address.

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "app/TamvoInstanceChannel.h"
#include "support/TestFixture.h"

namespace program_hand_over_test {

using namespace testing_support;
using Handover = TamvoInstanceChannel::Handover;

namespace {

constexpr const char* kWeChatId = "wx0123456789abcdef";
// What the running program logs for each address it takes back from the
// sharing service: once an address.
constexpr const char* kTakenLine = "took a URL back from";
// The longest a hand-off may wait for its receipt.
constexpr double kReceiptLimit = 0.5;
constexpr int kHandOffs = 20;

std::vector<std::string> programFlags(std::vector<std::string> more = {}) {
    std::vector<std::string> all = {"--idiom",   "phone",
                                    "--server",  "http://127.0.0.1:9",
                                    "--setting", std::string("WeChatAppId=") + kWeChatId};
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

std::string address(int i) {
    return std::string(kWeChatId) + "://oauth?code=" + std::to_string(i);
}

std::size_t countOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

}  // namespace

class ProgramHandOverTest : public TamvoTest {};

TEST_F(ProgramHandOverTest, AnIdleProgramAnswersEveryHandOffAtOnceAndNoSecondProgramStarts) {
    ChildProgram program(tempDir() / "running", TAMVO_SHOP_PROGRAM, programFlags(), true);
    ASSERT_TRUE(program.started());
    // Listening once the first address is in.
    ASSERT_TRUE(program.handURL(address(0))) << program.errors();
    int handed = 1;

    for (int i = 1; i <= kHandOffs; ++i) {
        SCOPED_TRACE(i);
        // Spaced over idle time: the program has run out of work by now (its
        // start's requests to a closed port failed long ago), and the gaps
        // vary so the hand-offs meet it at different moments of its wait.
        ASSERT_TRUE(program.readFor(0.05 * (i % 5))) << program.errors();
        if (i % 5 == 0) {
            // As a person does it: a later invocation of the program.
            ChildProgram sender(tempDir() / ("sender" + std::to_string(i)), TAMVO_SHOP_PROGRAM,
                                programFlags({"--open-url", address(i)}), true, program.runtime());
            ASSERT_TRUE(sender.started());
            const int status = sender.wait();
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status << "\n"
                                                                       << sender.errors();
            EXPECT_NE(sender.output().find("Handed to the running program."), std::string::npos)
                << sender.output() << sender.errors();
        } else {
            // The sender's own exchange, timed: connect, line, receipt.
            TamvoInstanceChannel::Message message;
            message.url = address(i);
            const auto start = std::chrono::steady_clock::now();
            const auto outcome = TamvoInstanceChannel::hand(program.channel(), message, kReceiptLimit);
            const double took =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            EXPECT_EQ(outcome, Handover::handed) << "after " << took << " s";
            EXPECT_LE(took, kReceiptLimit);
        }
        ++handed;
    }

    // Each address was taken once, by the one program, which still runs.
    EXPECT_TRUE(program.waitFor([&] { return countOf(program.errors(), kTakenLine) >= std::size_t(handed); }))
        << program.errors();
    EXPECT_EQ(countOf(program.errors(), kTakenLine), std::size_t(handed)) << program.errors();
    program.terminate();
    const int status = program.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

TEST_F(ProgramHandOverTest, ASenderWhoseReceiptNeverComesReportsItAndStartsNoProgram) {
    // A program that reads the address and ends without confirming it: it
    // may have acted on it, so no second program may take it again.
    const auto runtime = tempDir() / "run";
    const auto socketPath = runtime / "tamvo-shop" / "instance.sock";
    std::filesystem::create_directories(socketPath.parent_path());
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::filesystem::permissions(socketPath.parent_path(), std::filesystem::perms::owner_all);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un socketAddress{};
    socketAddress.sun_family = AF_UNIX;
    std::strcpy(socketAddress.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&socketAddress), sizeof socketAddress), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    auto silent = std::async(std::launch::async, [listener] {
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        std::string line;
        char buffer[256];
        for (ssize_t got; line.find('\n') == std::string::npos &&
                          (got = ::recv(connection, buffer, sizeof buffer, 0)) > 0;)
            line.append(buffer, std::size_t(got));
        ::close(connection);
        return line;
    });

    ChildProgram sender(tempDir() / "sender", TAMVO_SHOP_PROGRAM, programFlags({"--open-url", address(1)}),
                        true, runtime);
    ASSERT_TRUE(sender.started());
    // A second program would open its window and run on: the sender ends.
    const int status = sender.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "wait status " << status;
    EXPECT_NE(sender.errors().find("did not confirm"), std::string::npos) << sender.errors();
    EXPECT_EQ(sender.output().find("Handed to the running program."), std::string::npos);
    EXPECT_NE(silent.get().find(address(1)), std::string::npos);
    ::close(listener);
}

}  // namespace program_hand_over_test
