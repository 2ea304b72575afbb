/*
 * Tests the shared ImageDownloader against a FakeHttpServer. Low-priority loads are held while a
 * scroll view drags or decelerates and start once scrolling stops. Normal loads, and normal
 * requests for a held URL, start at once. Disk-cache hits are read and decoded off the main
 * thread, with one read shared by every waiter, and cache files that yield no picture fall back to
 * the network. The memory cache drops least-recently-used pictures past its byte limit and empties
 * on a memory warning. Every fixture resets the singleton in both SetUp and TearDown, and
 * HeldCacheFile uses a FIFO to catch a read made on the main thread.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/MemoryWarning.h"

#include "gfx/Bitmap.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/EventDispatcher.h"
#include "kit/ImageDownloader.h"
#include "kit/RemoteImageView.h"
#include "kit/ScrollActivity.h"
#include "kit/ScrollView.h"
#include "kit/Window.h"
#include "support/FakeHttpServer.h"
#include "support/Patience.h"
#include "support/TestFixture.h"

namespace image_downloader_test {

namespace {

using kit::ImageDownloader;
using Priority = kit::ImageDownloader::Priority;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;

// An 8×8 PNG at scale 1 with whatever a new bitmap holds, served with status 200.
FakeReply png() {
    gfx::Bitmap bitmap({8, 8}, 1);
    return FakeReply{200, bitmap.pngData(), "image/png", {}};
}

FakeReply solidPng(const gfx::Color& colour) {
    gfx::Bitmap bitmap({8, 8}, 1);
    bitmap.context().fillRect({0, 0, 8, 8}, colour);
    return FakeReply{200, bitmap.pngData(), "image/png", {}};
}

// Compares only the centre pixel, with a tolerance of 0.05 per colour channel. Alpha is not
// checked.
bool looksLike(const gfx::Image& image, const gfx::Color& colour) {
    const gfx::Color drawn = image.pixel(image.pixelWidth() / 2, image.pixelHeight() / 2);
    return std::abs(drawn.r - colour.r) < 0.05 && std::abs(drawn.g - colour.g) < 0.05 &&
           std::abs(drawn.b - colour.b) < 0.05;
}

// The parent folders are made first because the cache path may not exist yet. Binary mode keeps
// PNG bytes exact.
void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A disk-cache file that gives its bytes only when the test releases them: a
// FIFO whose writer, on a thread of its own, meets the reader and then waits
// for release(). A read on the main thread would hold the test inside
// load(); then, after kPatience, the file gives its bytes by itself and
// remembers that it had to, so the fault fails the test instead of hanging it.
class HeldCacheFile {
  public:
    // If mkfifo fails, for example because something already exists at the path, made_ stays false
    // and no writer thread starts. Tests assert isMade() before relying on the file.
    HeldCacheFile(std::filesystem::path path, std::string bytes)
        : path_(std::move(path)), bytes_(std::move(bytes)) {
        std::filesystem::create_directories(path_.parent_path());
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        if (made_) writer_ = std::thread([this] { write(); });
    }
    // This releases first so a writer waiting on the condition carries on. If the writer is still
    // blocked in open() because no reader came, the non-blocking read-open below lets it through,
    // so join() returns.
    ~HeldCacheFile() {
        release();
        if (!made_) return;
        // A writer still waiting for a reader meets this one instead.
        const int unblock = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        writer_.join();
        if (unblock >= 0) ::close(unblock);
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    HeldCacheFile(const HeldCacheFile&) = delete;
    HeldCacheFile& operator=(const HeldCacheFile&) = delete;

    bool isMade() const { return made_; }
    // The flag is set under the lock, and the notify happens after the lock is dropped.
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        releasedChanged_.notify_all();
    }
    bool gaveByItself() const {
        std::lock_guard lock(mutex_);
        return gaveByItself_;
    }

  private:
    // open() blocks until a reader opens the FIFO. The writer then waits up to kPatience for
    // release(). On timeout it records gaveByItself_ and writes anyway, so a blocked reader is
    // freed instead of waiting forever.
    void write() {
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
        if (fd < 0) return;
        {
            std::unique_lock lock(mutex_);
            const auto patience = std::chrono::duration<double>(testing_support::kPatience);
            if (!releasedChanged_.wait_for(lock, patience, [this] { return released_; }))
                gaveByItself_ = true;
        }
        const ssize_t written = ::write(fd, bytes_.data(), bytes_.size());
        ::close(fd);
        EXPECT_EQ(written, ssize_t(bytes_.size()));
    }

    std::filesystem::path path_;
    std::string bytes_;
    bool made_ = false;
    // This is mutable so that the const gaveByItself() can lock it.
    mutable std::mutex mutex_;
    std::condition_variable releasedChanged_;
    bool released_ = false;
    bool gaveByItself_ = false;
    std::thread writer_;
};

// A list on screen and a server of pictures; the finger is moved by hand so
// that downloads can be asked for in the middle of a drag.
class LowPriorityDownloadTest : public testing_support::TamvoTest {
  protected:
    // The content is 5000 tall in a 548-tall frame, so the view can scroll. Every GET path gets
    // the default PNG unless a test adds its own reply.
    void SetUp() override {
        TamvoTest::SetUp();
        downloader().reset();
        host = std::make_unique<host::HeadlessHost>();
        window = std::make_shared<kit::Window>();
        scroll = std::make_shared<kit::ScrollView>(gfx::Rect{0, 20, 320, 548});
        scroll->setContentSize({320, 5000});
        window->addSubview(scroll);
        window->makeKeyAndVisible();
        host->settle();
        server.reply("GET", "/*", png());
    }
    // The downloader is reset before the views and host are destroyed, so no held load outlives
    // them.
    void TearDown() override {
        downloader().reset();
        scroll.reset();
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }
    static ImageDownloader& downloader() { return ImageDownloader::shared(); }

    // Finger down and moved up quickly; it stays down.
    void beginDrag() {
        auto& events = kit::EventDispatcher::shared();
        events.touchesBegan({{1, finger}});
        host->settle();
        for (int i = 0; i < 5; ++i) {
            host->advance(0.016);
            finger.y -= 30;
            events.touchesMoved({{1, finger}});
        }
    }
    // Lifting after a fast move leaves the scroll view decelerating.
    void liftFinger() {
        kit::EventDispatcher::shared().touchesEnded({{1, finger}});
        host->settle();
    }
    // Asks for a picture; `arrived` turns true when the completion runs.
    void load(const std::string& path, Priority priority, bool& arrived) {
        downloader().load(
            server.url(path), [&arrived](auto image) { arrived = image != nullptr; }, priority);
    }
    std::size_t requestsFor(const std::string& path) const { return server.requests("GET", path).size(); }

    FakeHttpServer server;
    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::ScrollView> scroll;
    gfx::Point finger{160, 500};
};

// During the drag the low load is held and never reaches the server, while the normal one
// completes.
TEST_F(LowPriorityDownloadTest, WaitsForDragAndDecelerationWhileNormalStartsAtOnce) {
    beginDrag();
    ASSERT_TRUE(scroll->isDragging());
    bool lowArrived = false, normalArrived = false;
    load("/low.png", Priority::Low, lowArrived);
    load("/normal.png", Priority::Normal, normalArrived);
    EXPECT_TRUE(downloader().isHeld(server.url("/low.png")));
    EXPECT_FALSE(downloader().isHeld(server.url("/normal.png")));
    ASSERT_TRUE(runUntil([&] { return normalArrived; }));
    EXPECT_EQ(requestsFor("/low.png"), 0u);

    // Deceleration still counts as scrolling. Draining the main queue shows that no queued task
    // releases the held load early.
    liftFinger();
    ASSERT_TRUE(scroll->isDecelerating());
    base::RunLoop::main().drainMainQueue();
    EXPECT_TRUE(downloader().isHeld(server.url("/low.png")));

    // This advances up to 10 simulated seconds, in 0.1-second steps, until deceleration ends. Then
    // the held load is sent exactly once.
    for (int i = 0; i < 100 && scroll->isDecelerating(); ++i) host->advance(0.1);
    ASSERT_FALSE(scroll->isDecelerating());
    ASSERT_TRUE(runUntil([&] { return lowArrived; }));
    EXPECT_EQ(requestsFor("/low.png"), 1u);
}

// With no scrolling under way, a low-priority load is not held.
TEST_F(LowPriorityDownloadTest, OutsideScrollingLowPriorityStartsAtOnce) {
    bool arrived = false;
    load("/low.png", Priority::Low, arrived);
    EXPECT_FALSE(downloader().isHeld(server.url("/low.png")));
    EXPECT_TRUE(runUntil([&] { return arrived; }));
}

// A normal request for a held URL starts it. Both completions are served by a single request.
TEST_F(LowPriorityDownloadTest, NormalRequestForAHeldPictureStartsIt) {
    beginDrag();
    bool lowArrived = false, normalArrived = false;
    load("/shared.png", Priority::Low, lowArrived);
    load("/shared.png", Priority::Normal, normalArrived);
    EXPECT_FALSE(downloader().isHeld(server.url("/shared.png")));
    ASSERT_TRUE(runUntil([&] { return lowArrived && normalArrived; }));
    EXPECT_EQ(requestsFor("/shared.png"), 1u);
    liftFinger();
}

// Giving the reused image view a new URL cancels its held load of the old one. Only the second
// picture is ever requested.
TEST_F(LowPriorityDownloadTest, CancelledHeldPictureIsNeverFetched) {
    beginDrag();
    auto cell = std::make_shared<kit::RemoteImageView>(gfx::Rect{0, 0, 40, 40});
    cell->setImageURL(server.url("/first.png"), Priority::Low);
    EXPECT_TRUE(downloader().isHeld(server.url("/first.png")));
    cell->setImageURL(server.url("/second.png"), Priority::Low);  // the row was reused
    EXPECT_FALSE(downloader().isDownloading(server.url("/first.png")));

    liftFinger();
    for (int i = 0; i < 100 && scroll->isDecelerating(); ++i) host->advance(0.1);
    ASSERT_TRUE(runUntil([&] { return !cell->isLoading(); }));
    EXPECT_EQ(requestsFor("/second.png"), 1u);
    EXPECT_EQ(requestsFor("/first.png"), 0u);
}

// Destroying the dragging scroll view ends ScrollActivity's scrolling, which releases held loads
// even though the finger never lifted.
TEST_F(LowPriorityDownloadTest, ScrollViewDestroyedMidDragHoldsNothing) {
    beginDrag();
    ASSERT_TRUE(kit::ScrollActivity::isScrolling());
    bool arrived = false;
    load("/low.png", Priority::Low, arrived);
    ASSERT_TRUE(downloader().isHeld(server.url("/low.png")));

    std::weak_ptr<kit::ScrollView> gone = scroll;
    scroll->removeFromSuperview();
    scroll.reset();
    ASSERT_TRUE(gone.expired());
    EXPECT_FALSE(kit::ScrollActivity::isScrolling());
    EXPECT_TRUE(runUntil([&] { return arrived; }));
    liftFinger();
}

// A picture kept on disk arrives during a drag without the network; one whose
// file gives no picture is downloaded, and a low-priority download of it
// waits for the scroll to end like any other.
TEST_F(LowPriorityDownloadTest, DiskCacheServesDuringADragAndAnUnreadableFileWaitsForTheScrollToEnd) {
    // The kept file holds a valid red PNG, and the broken one holds text that cannot be decoded.
    writeFile(downloader().diskCachePath(server.url("/kept.png")), solidPng(gfx::Color::red()).body);
    writeFile(downloader().diskCachePath(server.url("/broken.png")), "not a picture");
    beginDrag();
    bool keptArrived = false, brokenArrived = false;
    load("/kept.png", Priority::Low, keptArrived);
    load("/broken.png", Priority::Low, brokenArrived);
    // The kept picture comes from disk during the drag. The broken one is held like any
    // low-priority download, so the server has seen nothing yet.
    ASSERT_TRUE(runUntil([&] { return keptArrived && downloader().isHeld(server.url("/broken.png")); }));
    EXPECT_EQ(server.requestCount(), 0u);

    liftFinger();
    for (int i = 0; i < 100 && scroll->isDecelerating(); ++i) host->advance(0.1);
    ASSERT_TRUE(runUntil([&] { return brokenArrived; }));
    EXPECT_EQ(requestsFor("/kept.png"), 0u);
    EXPECT_EQ(requestsFor("/broken.png"), 1u);
}

// The memory cache keeps to its byte cap by dropping the picture used least
// recently; a view that shows a dropped picture still draws it, and a memory
// warning empties the cache.
TEST_F(LowPriorityDownloadTest, MemoryCacheDropsTheLeastRecentlyUsedPastItsByteCap) {
    // The limit is 2 × 8 × 8 × 4 = 512 bytes, enough for two 8×8 pictures at 4 bytes per pixel. A
    // third picture would bring the count to 768, over the limit.
    const struct {
        std::string path;
        gfx::Color colour;
    } pictures[] = {{"/red.png", gfx::Color::red()},
                    {"/green.png", gfx::Color::green()},
                    {"/blue.png", gfx::Color::blue()}};
    auto& memory = downloader().memoryCache();
    const std::size_t usualLimit = memory.byteLimit();
    memory.setByteLimit(2 * 8 * 8 * 4);  // two of the 8×8 pictures

    std::vector<std::shared_ptr<kit::RemoteImageView>> cells;
    for (const auto& picture : pictures) {
        server.reply("GET", picture.path, solidPng(picture.colour));
        // The cells sit 60 points apart in a row, so each centre shows one picture.
        auto cell = std::make_shared<kit::RemoteImageView>(gfx::Rect{double(cells.size()) * 60, 100, 40, 40});
        window->addSubview(cell);
        cell->setImageURL(server.url(picture.path));
        ASSERT_TRUE(runUntil([&] { return !cell->isLoading(); })) << picture.path;
        cells.push_back(cell);
        // Red is looked at again before blue arrives, so green is the oldest then.
        if (picture.path == "/green.png") {
            // Looking up red here makes it the most recently used. When blue arrives, green is the
            // one dropped.
            EXPECT_TRUE(downloader().imageInMemory(server.url("/red.png")));
        }
    }
    EXPECT_TRUE(memory.contains(server.url("/red.png")));
    EXPECT_FALSE(memory.contains(server.url("/green.png")));
    EXPECT_TRUE(memory.contains(server.url("/blue.png")));
    EXPECT_LE(memory.byteCount(), memory.byteLimit());

    host->settle();
    const auto path = tempDir() / "cells.png";
    ASSERT_TRUE(host->renderWindow(*window, path));
    auto shot = gfx::Image::fromFile(path);
    ASSERT_TRUE(shot);
    // The render scale comes from the image width divided by the window width, so it is not
    // assumed.
    const double scale = shot->pixelWidth() / window->bounds().size.width;
    // Green is drawn even though the cache dropped it, because the view keeps its own picture.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(pictures[i].path);
        const gfx::Point centre = host::HeadlessHost::screenCenter(*cells[i]);
        const gfx::Color drawn = shot->pixel(int(centre.x * scale), int(centre.y * scale));
        EXPECT_NEAR(drawn.r, pictures[i].colour.r, 0.05);
        EXPECT_NEAR(drawn.g, pictures[i].colour.g, 0.05);
        EXPECT_NEAR(drawn.b, pictures[i].colour.b, 0.05);
    }

    // The warning empties the cache. The limit read at the start is then put back.
    base::receiveMemoryWarning();
    EXPECT_EQ(memory.count(), 0u);
    EXPECT_EQ(memory.byteCount(), 0u);
    memory.setByteLimit(usualLimit);
}

// Pictures kept on disk, read and decoded off the main thread.
class DiskCacheTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        downloader().reset();
    }
    void TearDown() override {
        downloader().reset();
        TamvoTest::TearDown();
    }
    static ImageDownloader& downloader() { return ImageDownloader::shared(); }

    FakeHttpServer server;
};

// The two loads for one URL share one read and one decode. The second one, at low priority, joins
// the read already under way.
TEST_F(DiskCacheTest, APictureOnDiskIsReadOffTheMainThreadOnceForEveryWaiter) {
    const std::string url = server.url("/kept.png");
    HeldCacheFile file(downloader().diskCachePath(url), solidPng(gfx::Color::red()).body);
    ASSERT_TRUE(file.isMade());

    std::vector<std::shared_ptr<const gfx::Image>> heard;
    auto hear = [&heard](std::shared_ptr<const gfx::Image> image) { heard.push_back(std::move(image)); };
    downloader().load(url, hear);
    downloader().load(url, hear, Priority::Low);  // joins the read under way
    EXPECT_TRUE(downloader().isDownloading(url));
    EXPECT_EQ(downloader().decodesUnderWay(), 1u);
    file.release();

    ASSERT_TRUE(runUntil([&] { return heard.size() == 2; }));
    // If load() had read the FIFO on the main thread, it would have blocked until the writer gave
    // up. gaveByItself() would then be true.
    EXPECT_FALSE(file.gaveByItself()) << "load() waited for the file";
    ASSERT_TRUE(heard[0]);
    EXPECT_TRUE(looksLike(*heard[0], gfx::Color::red()));
    // Both waiters get the same pointer, so the picture was decoded once.
    EXPECT_EQ(heard[1], heard[0]) << "decoded twice";
    EXPECT_EQ(downloader().imageInMemory(url), heard[0]);
    EXPECT_FALSE(downloader().isDownloading(url));
    EXPECT_EQ(downloader().decodesUnderWay(), 0u);
    EXPECT_EQ(server.requestCount(), 0u);
}

// The server would answer blue, so any download would show up as a blue picture or as a request.
TEST_F(DiskCacheTest, ACancelDuringTheReadHearsNothingAndDownloadsNothing) {
    const std::string url = server.url("/kept.png");
    server.reply("GET", "/kept.png", solidPng(gfx::Color::blue()));
    HeldCacheFile file(downloader().diskCachePath(url), solidPng(gfx::Color::red()).body);
    ASSERT_TRUE(file.isMade());

    bool heard = false;
    const auto ticket = downloader().load(url, [&heard](auto) { heard = true; });
    downloader().cancel(ticket);
    EXPECT_FALSE(downloader().isDownloading(url));
    // After the cancel, no decode counts as under way, because nobody waits for it.
    EXPECT_EQ(downloader().decodesUnderWay(), 0u) << "nobody waits for it";
    file.release();

    // The read still comes back, and keeps its picture for the next view.
    ASSERT_TRUE(runUntil([&] { return downloader().memoryCache().contains(url); }));
    // Draining the main queue flushes any queued completion, so `heard` staying false shows the
    // cancelled callback was dropped.
    base::RunLoop::main().drainMainQueue();
    EXPECT_FALSE(heard);
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_TRUE(looksLike(*downloader().imageInMemory(url), gfx::Color::red()));
}

// Each case gets its own path, so the memory and disk caches of one case cannot serve another. The
// server answers every path with green.
TEST_F(DiskCacheTest, AFileThatGivesNoPictureIsDownloadedAgain) {
    const std::string good = solidPng(gfx::Color::green()).body;
    const struct {
        const char* name;
        std::string bytes;
        bool folder = false;
    } cases[] = {
        {"not a picture", "not a picture"},
        {"empty", ""},
        {"cut short", good.substr(0, good.size() / 2)},
        {"a folder in its place", "", true},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/picture" + std::to_string(index++) + ".png";
        const std::string url = server.url(path);
        server.reply("GET", path, FakeReply{200, good, "image/png", {}});
        const auto kept = downloader().diskCachePath(url);
        if (c.folder)
            std::filesystem::create_directories(kept);
        else
            writeFile(kept, c.bytes);

        std::shared_ptr<const gfx::Image> picture;
        bool heard = false;
        downloader().load(url, [&](auto image) {
            heard = true;
            picture = std::move(image);
        });
        ASSERT_TRUE(runUntil([&] { return heard; }));
        ASSERT_TRUE(picture);
        EXPECT_TRUE(looksLike(*picture, gfx::Color::green()));
        EXPECT_EQ(server.requests("GET", path).size(), 1u);
        // The disk file is rewritten asynchronously, so the check polls. It applies only to the
        // cases that put a file in place.
        if (!c.folder) {
            // The downloaded bytes replace the bad file.
            EXPECT_TRUE(runUntil([&] {
                auto onDisk = gfx::Image::fromFile(kept);
                return onDisk && looksLike(*onDisk, gfx::Color::green());
            }));
        }
    }
}

}  // namespace

}  // namespace image_downloader_test
