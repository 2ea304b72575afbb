/*
 * Tests of the server's core pieces, first on their own and then through a running sample server.
 * Parameter parsing must reject any text that is not a whole, finite number. The database keeps
 * bound values as data, rolls back failed transactions and tells change listeners only about
 * committed tables. The picture store keeps only uploads that begin like a picture and refuses
 * paths outside its folder. The fixture's server turns unknown paths, missing logins and handler
 * exceptions into JSON statuses and keeps passwords and session tokens out of its request log.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <future>
#include <thread>

#include "CoreFixture.h"
#include "base/Log.h"
#include "server/core/Api.h"
#include "server/core/Database.h"
#include "server/core/Pictures.h"
#include "server/core/ServerContext.h"
#include "support/Patience.h"

namespace server_test {
namespace core_test {

// Each case pairs a text with the parse result expected; nullopt marks a refusal.
TEST(CoreParams, IntegersAreReadStrictly) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> expected;
    };
    // Leading or trailing spaces, exponents, hex, trailing junk and a 20-digit value beyond the
    // int64 range (about 9.22e18) must all be refused, not partly read.
    const Case cases[] = {
        {"12", 12},
        {"-7", -7},
        {"0", 0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1;DROP TABLE members", std::nullopt},
        {"../1", std::nullopt},
    };
    // The text is streamed into the failure message so a failing case names itself.
    for (const auto& c : cases) EXPECT_EQ(server::Params::parseInteger(c.text), c.expected) << c.text;
}

TEST(CoreParams, NumbersRefuseNonFiniteValues) {
    EXPECT_EQ(server::Params::parseNumber("12.5"), 12.5);
    EXPECT_EQ(server::Params::parseNumber("-3"), -3.0);
    // "1e999" overflows to infinity and is refused like "inf" and "nan"; "1.2.3" and the
    // currency-prefixed text are refused as not fully numeric.
    for (const char* text : {"nan", "inf", "1e999", "1.2.3", "", "¥5"}) {
        EXPECT_EQ(server::Params::parseNumber(text), std::nullopt) << text;
    }
}

TEST(CoreDatabase, ParametersStayDataAndFailedTransactionsRollBack) {
    // An in-memory database needs no file and vanishes with db.
    server::Database db(":memory:");
    db.execScript("CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT)");
    const std::string hostile = "x'); DROP TABLE notes; --";
    // The quoted SQL in the bound value must come back unchanged, which shows a bound parameter is
    // stored as text and never run.
    auto id = db.insert("INSERT INTO notes (text) VALUES (?)", {hostile});
    EXPECT_EQ(db.queryOne("SELECT text FROM notes WHERE id = ?", {id})->text("text"), hostile);

    // The delete runs inside the transaction, then the throw must undo it and pass through to the
    // caller.
    EXPECT_THROW(db.transaction([&] {
        db.run("DELETE FROM notes");
        throw std::runtime_error("abandoned");
    }),
                 std::runtime_error);
    // One row left proves the rollback restored the deleted note.
    EXPECT_EQ(db.query("SELECT id FROM notes").size(), 1u);
    // The statement asks for one parameter and gets none, so the mismatch is reported as an
    // exception.
    EXPECT_THROW(db.query("SELECT id FROM notes WHERE id = ?", {}), std::runtime_error);
    // Asking a row for a column the query did not select throws rather than returning an empty
    // text.
    EXPECT_THROW(db.queryOne("SELECT id FROM notes")->text("missing"), std::out_of_range);
}

TEST(CoreDatabase, ReadsDoNotWaitForAnOpenTransactionAndChangesAreAnnouncedOnceCommitted) {
    // A folder named after the process id keeps concurrent test processes on separate database
    // files.
    auto dir = std::filesystem::temp_directory_path() / ("tamvo-database-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        server::Database db(dir / "notes.sqlite");
        db.execScript(
            "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT UNIQUE);"
            "CREATE TABLE tags (note_id INTEGER, tag TEXT)");
        std::vector<std::vector<std::string>> announced;
        // The listener records each announced list of table names so later checks can compare
        // whole sequences.
        db.addChangeListener([&](const std::vector<std::string>& tables) { announced.push_back(tables); });

        db.insert("INSERT INTO notes (text) VALUES (?)", {"first"});
        // A plain insert outside a transaction is announced at once, naming only the table
        // written.
        EXPECT_EQ(announced, (std::vector<std::vector<std::string>>{{"notes"}}));
        // A kept statement whose run failed is ready for the next one.
        EXPECT_THROW(db.insert("INSERT INTO notes (text) VALUES (?)", {"first"}), std::runtime_error);
        // The UNIQUE text column made the second "first" fail; this insert proves the same kept
        // statement still works.
        EXPECT_GT(db.insert("INSERT INTO notes (text) VALUES (?)", {"second"}), 0);
        // Announcements so far are cleared so the transaction's own announcement is checked alone.
        announced.clear();

        db.transaction([&] {
            auto id = db.insert("INSERT INTO notes (text) VALUES (?)", {"third"});
            db.insert("INSERT INTO tags (note_id, tag) VALUES (?, ?)", {id, "x"});
            // The writer sees its own change; another thread reads at once,
            // the state before the transaction.
            EXPECT_EQ(db.query("SELECT id FROM notes").size(), 3u);
            // The read runs on a new thread; the bounded wait below turns a read that blocks on
            // the open transaction into a failure.
            auto elsewhere =
                std::async(std::launch::async, [&] { return db.query("SELECT id FROM notes").size(); });
            ASSERT_EQ(elsewhere.wait_for(std::chrono::duration<double>(testing_support::kPatience)),
                      std::future_status::ready);
            // Two rows, first and second, because the third insert is not yet committed.
            EXPECT_EQ(elsewhere.get(), 2u);
            EXPECT_TRUE(announced.empty()) << "announced before the commit";
        });
        // Commit announces once, listing both tables the transaction touched.
        EXPECT_EQ(announced, (std::vector<std::vector<std::string>>{{"notes", "tags"}}));
        announced.clear();

        EXPECT_THROW(db.transaction([&] {
            db.run("DELETE FROM tags");
            throw std::runtime_error("abandoned");
        }),
                     std::runtime_error);
        EXPECT_TRUE(announced.empty()) << "a rolled-back change is no change";
        // The one tag written by the committed transaction survives the rolled-back delete.
        EXPECT_EQ(db.query("SELECT tag FROM tags").size(), 1u);
        // Reading threads see what was committed.
        auto later = std::async(std::launch::async, [&] { return db.query("SELECT id FROM notes").size(); });
        // After the commit another thread counts first, second and third.
        EXPECT_EQ(later.get(), 3u);
    }
    std::filesystem::remove_all(dir);
}

TEST(CorePictures, UploadsAreKeptOnlyAsPicturesUnderGeneratedNames) {
    // A per-process folder, created by the picture store, removed at the end.
    auto dir = std::filesystem::temp_directory_path() / ("tamvo-pictures-" + std::to_string(::getpid()));
    server::Pictures pictures(dir);
    // The eight-byte PNG signature followed by filler is enough to pass as a picture.
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "rest";
    auto path = pictures.saveUpload(png);
    // Stored paths start with the uploads folder and take their extension from the content, not
    // from any name.
    EXPECT_EQ(path.rfind("uploads/", 0), 0u) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".png");
    EXPECT_TRUE(std::filesystem::exists(dir / path));
    // Empty content and a shell script both fail the picture check and are refused with an API
    // error.
    EXPECT_THROW(pictures.saveUpload(""), server::ApiError);
    EXPECT_THROW(pictures.saveUpload("#!/bin/sh\nrm -rf /"), server::ApiError);
    // Relative escapes and absolute paths both map to an empty path, so nothing outside the folder
    // is served.
    EXPECT_TRUE(pictures.fileFor("../../etc/passwd").empty());
    EXPECT_TRUE(pictures.fileFor("/etc/passwd").empty());
    // Drawing to a name that climbs out of the folder throws before any file is written.
    EXPECT_THROW(pictures.drawPicture("../escape", "x", 0), std::invalid_argument);
    std::filesystem::remove_all(dir);
}

class CoreServer : public ServerFixture {};

// Every refusal below still comes back as a JSON object whose ResultStatus carries the HTTP-like
// code.
TEST_F(CoreServer, UnknownPathsAndMissingLoginAnswerWithJsonStatus) {
    auto guest = visitor();
    EXPECT_EQ(guest.shopGet("nothing!here.action")["ResultStatus"], 404);
    // A path climbing out of the API prefix is treated as an unknown path.
    EXPECT_EQ(guest.get("/qelmart/api/../../etc/passwd")["ResultStatus"], 404);
    EXPECT_EQ(guest.shopGet("member!getPoint.action")["ResultStatus"], 401);
    guest.setSessionToken("forged-token");
    // A token the server never issued counts the same as no login.
    EXPECT_EQ(guest.shopGet("member!getPoint.action")["ResultStatus"], 401);
}

// Logging out must end the session on the server, not just drop the client's cookie.
TEST_F(CoreServer, SessionCookieFollowsTheMemberUntilLogout) {
    auto member = demoMember();
    auto points = member.shopGet("member!getPoint.action");
    EXPECT_EQ(points["ResultStatus"], 200);
    EXPECT_TRUE(points.contains("shopPoint"));
    auto token = member.sessionToken();
    EXPECT_EQ(member.shopGet("logout.action")["ResultStatus"], 200);
    // Putting the old token back must not bring the session back.
    member.setSessionToken(token);
    EXPECT_EQ(member.shopGet("member!getPoint.action")["ResultStatus"], 401);
}

TEST_F(CoreServer, SeedPicturesAreServedUnderBothBases) {
    auto member = visitor();
    auto login = member.logIn("13800138000", "demo123");
    // The login reply's imageUrl is an absolute URL under the server's base URL.
    std::string url = login.value("imageUrl", "");
    auto base = server().baseUrl();
    ASSERT_EQ(url.rfind(base + "/", 0), 0u) << url;
    std::string path = url.substr(base.size());
    // The same picture path must be served both at the root and under the /qelmart prefix.
    for (const auto& prefix : {std::string(), std::string("/qelmart")}) {
        auto picture = member.raw(prefix + path);
        ASSERT_TRUE(picture) << prefix + path;
        EXPECT_EQ(picture->status, 200) << prefix + path;
        // Bytes one to three of a PNG file spell PNG, which shows a picture and not an error page
        // came back.
        EXPECT_EQ(picture->body.substr(1, 3), "PNG");
    }
    // A picture path climbing to the database file must not be answered with 200.
    auto escape = member.raw("/pictures/../shop.sqlite");
    ASSERT_TRUE(escape);
    EXPECT_NE(escape->status, 200);
}

TEST_F(CoreServer, HandlersTurnRefusalsAndExceptionsIntoReplies) {
    httplib::Server http;
    // A separate HTTP server carries only the three routes below, registered under /test/ with the
    // fixture's server context.
    server::Routes routes(http, server().context(), "/test/");
    routes.get("refuse.action", [](server::Call&) { throw server::ApiError(705, "余额不足"); });
    routes.get("crash.action", [](server::Call&) { throw std::runtime_error("boom"); });
    // The handler echoes the integer parameter n, so bad values show how parameter errors are
    // answered.
    routes.get("number.action", [](server::Call& call) { call.ok({{"n", call.params().integer("n")}}); });
    int port = http.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::yield();

    Visitor client("127.0.0.1", port);
    // An ApiError's code becomes the reply's ResultStatus, any other exception becomes 999.
    EXPECT_EQ(client.get("/test/refuse.action")["ResultStatus"], 705);
    EXPECT_EQ(client.get("/test/crash.action")["ResultStatus"], 999);
    EXPECT_EQ(client.get("/test/number.action", {{"n", "41"}})["n"], 41);
    // Empty, partly numeric, exponent and over-long texts all fail integer parsing and answer 400.
    for (const char* bad : {"", "4x", "1e400", "99999999999999999999999"}) {
        EXPECT_EQ(client.get("/test/number.action", {{"n", bad}})["ResultStatus"], 400) << bad;
    }
    // Stopping the server lets listen_after_bind return, so the join cannot hang.
    http.stop();
    serving.join();
}

TEST_F(CoreServer, RequestLogNamesThePathButNoSecret) {
    // The buffer and its mutex are static so the captureless sink lambda can reach them from the
    // server's threads.
    static std::string logged;
    static std::mutex loggedMutex;
    base::setLogSink(
        [](std::string_view line, void*) {
            std::lock_guard lock(loggedMutex);
            logged += std::string(line) + "\n";
        },
        nullptr);
    auto member = demoMember();
    member.shopGet("member!getPoint.action");
    server().stop();  // the logger runs after the reply; stopping waits for it
    // The sink is reset before checking so later tests do not write into this buffer.
    base::setLogSink(nullptr, nullptr);
    std::lock_guard lock(loggedMutex);
    // demoMember logged in, so the login path must be in the log while its password hash and the
    // session token stay out.
    EXPECT_NE(logged.find("/qelmart/api/login.action"), std::string::npos) << logged;
    EXPECT_EQ(logged.find(md5Hex("demo123")), std::string::npos) << logged;
    EXPECT_EQ(logged.find(member.sessionToken()), std::string::npos) << logged;
}

}  // namespace core_test
}  // namespace server_test
