#include <filesystem>
#include <string>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Image.h"
#include "kit/ImageDownloader.h"
#include "kit/RemoteImageView.h"
#include "support/FakeHttpServer.h"
#include "support/TestFixture.h"

namespace remote_image_view_test {

namespace {

using testing_support::FakeHttpServer;
using testing_support::FakeReply;

std::string pngOfWidth(double width) {
    gfx::Bitmap bitmap({width, 4}, 1);
    return bitmap.pngData();
}

FakeReply png(double width) {
    return FakeReply{200, pngOfWidth(width), "image/png", {}};
}

class RemoteImageViewTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        kit::ImageDownloader::shared().reset();
        placeholder_ = gfx::Image::fromBytes(pngOfWidth(1));
        ASSERT_TRUE(placeholder_);
    }
    void TearDown() override {
        kit::ImageDownloader::shared().reset();
        TamvoTest::TearDown();
    }
    std::shared_ptr<kit::RemoteImageView> makeView() {
        auto view = std::make_shared<kit::RemoteImageView>(gfx::Rect{0, 0, 40, 40});
        view->setPlaceholder(placeholder_);
        return view;
    }
    double widthOf(const kit::RemoteImageView& view) {
        return view.image() ? view.image()->size().width : -1;
    }

    FakeHttpServer server_;
    std::shared_ptr<const gfx::Image> placeholder_;
};

TEST_F(RemoteImageViewTest, PlaceholderThenPictureWithOneDownloadForWaitingViews) {
    server_.reply("GET", "/a.png", png(30));
    auto first = makeView();
    auto second = makeView();
    first->setImageURL(server_.url("/a.png"));
    second->setImageURL(server_.url("/a.png"));
    EXPECT_EQ(first->image(), placeholder_);
    ASSERT_TRUE(runUntil([&] { return !first->isLoading() && !second->isLoading(); }));
    EXPECT_EQ(widthOf(*first), 30);
    EXPECT_EQ(second->image(), first->image());
    EXPECT_EQ(server_.requestCount(), 1u);

    // From the disk cache once memory is gone: no new download.
    kit::ImageDownloader::shared().clearMemory();
    EXPECT_TRUE(runUntil([&] {
        return std::filesystem::exists(kit::ImageDownloader::shared().diskCachePath(server_.url("/a.png")));
    }));
    auto third = makeView();
    third->setImageURL(server_.url("/a.png"));
    ASSERT_TRUE(runUntil([&] { return !third->isLoading(); }));
    EXPECT_EQ(widthOf(*third), 30);
    EXPECT_EQ(server_.requestCount(), 1u);
}

TEST_F(RemoteImageViewTest, ReusedViewNeverShowsTheEarlierPicture) {
    server_.hold("GET", "/old.png", png(10));
    server_.reply("GET", "/new.png", png(20));
    auto cell = makeView();
    cell->setImageURL(server_.url("/old.png"));
    ASSERT_TRUE(server_.waitForRequests(1));
    cell->setImageURL(server_.url("/new.png"));  // the row was reused
    EXPECT_FALSE(kit::ImageDownloader::shared().isDownloading(server_.url("/old.png")));
    ASSERT_TRUE(runUntil([&] { return !cell->isLoading(); }));
    EXPECT_EQ(widthOf(*cell), 20);
    server_.release();
    base::RunLoop::main().runOnce();
    EXPECT_EQ(widthOf(*cell), 20);
}

TEST_F(RemoteImageViewTest, NoPictureLeavesThePlaceholder) {
    const std::pair<const char*, FakeReply> cases[] = {
        {"/corrupt.png", FakeReply{200, "not a picture", "image/png", {}}},
        {"/missing.png", FakeReply::text("gone", 404)},
    };
    for (const auto& [path, reply] : cases) {
        SCOPED_TRACE(path);
        server_.reply("GET", path, reply);
        auto view = makeView();
        view->setImageURL(server_.url(path));
        ASSERT_TRUE(
            runUntil([&] { return !kit::ImageDownloader::shared().isDownloading(server_.url(path)); }));
        base::RunLoop::main().runOnce();
        EXPECT_EQ(view->image(), placeholder_);
        EXPECT_FALSE(
            std::filesystem::exists(kit::ImageDownloader::shared().diskCachePath(server_.url(path))));
    }
}

TEST_F(RemoteImageViewTest, CompletionHearsHowEachLoadEnded) {
    server_.reply("GET", "/a.png", png(30));
    server_.reply("GET", "/missing.png", FakeReply::text("gone", 404));
    server_.hold("GET", "/dropped.png", png(10));
    std::vector<std::string> heard;
    auto note = [&heard](std::string what) {
        return [&heard, what](std::shared_ptr<const gfx::Image> picture) {
            heard.push_back(what + (picture ? " " + std::to_string(int(picture->size().width)) : " none"));
        };
    };

    auto view = makeView();
    view->setImageURL(server_.url("/dropped.png"), kit::ImageDownloader::Priority::Normal, note("dropped"));
    ASSERT_TRUE(server_.waitForRequests(1));
    view->setImageURL(server_.url("/a.png"), kit::ImageDownloader::Priority::Normal, note("network"));
    ASSERT_TRUE(runUntil([&] { return !view->isLoading(); }));
    server_.release();
    base::RunLoop::main().runOnce();

    // A cached picture completes at once, inside the call.
    auto cachedView = makeView();
    cachedView->setImageURL(server_.url("/a.png"), kit::ImageDownloader::Priority::Low, note("cache"));
    EXPECT_EQ(heard.size(), 2u);

    auto missing = makeView();
    missing->setImageURL(server_.url("/missing.png"), kit::ImageDownloader::Priority::Normal,
                         note("missing"));
    ASSERT_TRUE(runUntil([&] { return !missing->isLoading(); }));
    missing->setImageURL("", kit::ImageDownloader::Priority::Normal, note("empty"));

    EXPECT_EQ(heard, (std::vector<std::string>{"network 30", "cache 30", "missing none", "empty none"}));
    EXPECT_EQ(missing->image(), placeholder_);
}

}  // namespace

}  // namespace remote_image_view_test
