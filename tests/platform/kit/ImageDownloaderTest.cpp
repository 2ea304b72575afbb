#include <gtest/gtest.h>

#include <memory>
#include <string>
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
#include "support/TestFixture.h"

namespace image_downloader_test {

namespace {

using kit::ImageDownloader;
using Priority = kit::ImageDownloader::Priority;
using testing_support::FakeHttpServer;
using testing_support::FakeReply;

FakeReply png() {
    gfx::Bitmap bitmap({8, 8}, 1);
    return FakeReply{200, bitmap.pngData(), "image/png", {}};
}

FakeReply solidPng(const gfx::Color& colour) {
    gfx::Bitmap bitmap({8, 8}, 1);
    bitmap.context().fillRect({0, 0, 8, 8}, colour);
    return FakeReply{200, bitmap.pngData(), "image/png", {}};
}

// A list on screen and a server of pictures; the finger is moved by hand so
// that downloads can be asked for in the middle of a drag.
class LowPriorityDownloadTest : public testing_support::TamvoTest {
  protected:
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

    liftFinger();
    ASSERT_TRUE(scroll->isDecelerating());
    base::RunLoop::main().drainMainQueue();
    EXPECT_TRUE(downloader().isHeld(server.url("/low.png")));

    for (int i = 0; i < 100 && scroll->isDecelerating(); ++i) host->advance(0.1);
    ASSERT_FALSE(scroll->isDecelerating());
    ASSERT_TRUE(runUntil([&] { return lowArrived; }));
    EXPECT_EQ(requestsFor("/low.png"), 1u);
}

TEST_F(LowPriorityDownloadTest, OutsideScrollingLowPriorityStartsAtOnce) {
    bool arrived = false;
    load("/low.png", Priority::Low, arrived);
    EXPECT_FALSE(downloader().isHeld(server.url("/low.png")));
    EXPECT_TRUE(runUntil([&] { return arrived; }));
}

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

// The memory cache keeps to its byte cap by dropping the picture used least
// recently; a view that shows a dropped picture still draws it, and a memory
// warning empties the cache.
TEST_F(LowPriorityDownloadTest, MemoryCacheDropsTheLeastRecentlyUsedPastItsByteCap) {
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
        auto cell = std::make_shared<kit::RemoteImageView>(gfx::Rect{double(cells.size()) * 60, 100, 40, 40});
        window->addSubview(cell);
        cell->setImageURL(server.url(picture.path));
        ASSERT_TRUE(runUntil([&] { return !cell->isLoading(); })) << picture.path;
        cells.push_back(cell);
        // Red is looked at again before blue arrives, so green is the oldest then.
        if (picture.path == "/green.png") {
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
    const double scale = shot->pixelWidth() / window->bounds().size.width;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(pictures[i].path);
        const gfx::Point centre = host::HeadlessHost::screenCenter(*cells[i]);
        const gfx::Color drawn = shot->pixel(int(centre.x * scale), int(centre.y * scale));
        EXPECT_NEAR(drawn.r, pictures[i].colour.r, 0.05);
        EXPECT_NEAR(drawn.g, pictures[i].colour.g, 0.05);
        EXPECT_NEAR(drawn.b, pictures[i].colour.b, 0.05);
    }

    base::receiveMemoryWarning();
    EXPECT_EQ(memory.count(), 0u);
    EXPECT_EQ(memory.byteCount(), 0u);
    memory.setByteLimit(usualLimit);
}

}  // namespace

}  // namespace image_downloader_test
