#include <filesystem>
#include <string>
#include <vector>

#include "base/MemoryWarning.h"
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

// A 120 x 80 photo in bands of colour, so a resampled copy differs from it.
FakeReply photo(int seed) {
    gfx::Bitmap bitmap({120, 80}, 1);
    for (int band = 0; band < 12; ++band) {
        bitmap.context().fillRect(
            {band * 10.0, 0, 10, 80},
            gfx::Color::rgb((band * 37 + seed * 11) % 100 / 100.0, (band * 59 + seed) % 100 / 100.0,
                            (band * 83) % 100 / 100.0));
    }
    return FakeReply{200, bitmap.pngData(), "image/png", {}};
}

// What the view draws, at the screen's scale 2.
std::string frameOf(kit::RemoteImageView& view) {
    gfx::Bitmap frame({80, 80}, 2);
    frame.context().translate(5, 5);
    view.draw(frame.context());
    return frame.pngData();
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

// A picture the memory cache drops for room leaves its copy at the size it
// was shown: a view showing it again at that size (sized before or by its
// completion) has it at once, with nothing read, decoded or resampled, and
// draws the same pixels. Drawn at another size, the whole picture is read
// again from the disk cache off the main thread, the placeholder showing
// meanwhile. The copies keep to their own cap; a memory warning empties them.
TEST_F(RemoteImageViewTest, APictureDroppedFromMemoryComesBackAtItsShownSizeWithoutDecoding) {
    for (const char* path : {"/a.png", "/b.png", "/c.png"}) server_.reply("GET", path, photo(path[1]));
    auto& downloader = kit::ImageDownloader::shared();
    auto& memory = downloader.memoryCache();
    auto& shown = downloader.shownCopiesCache();
    const std::size_t usualMemory = memory.byteLimit(), usualShown = shown.byteLimit();
    // A 40 x 40 point view shows a 120 x 80 photo in 80 x 54 device pixels,
    // a 50 x 50 one in 100 x 67: room for one photo and its larger copy.
    constexpr std::size_t kPhoto = 120 * 80 * 4, kSmallCopy = 80 * 54 * 4, kLargeCopy = 100 * 67 * 4;
    memory.setByteLimit(kPhoto + kLargeCopy);
    const auto view = [&](gfx::Size size) {
        auto made = makeView();
        made->setFrame({{0, 0}, size});
        made->setContentMode(kit::ContentMode::AspectFit);
        return made;
    };
    std::vector<std::shared_ptr<kit::RemoteImageView>> onScreen;
    const auto show = [&](const char* path, gfx::Size size) {
        auto shownView = view(size);
        shownView->setImageURL(server_.url(path), kit::ImageDownloader::Priority::Low);
        for (int turn = 0; turn < 2; ++turn) {  // drawn, and again once a whole picture came
            frameOf(*shownView);
            EXPECT_TRUE(runUntil([&] { return !shownView->isLoading(); })) << path;
        }
        onScreen.push_back(shownView);
        return shownView;
    };
    const auto url = [&](const char* path) { return server_.url(path); };

    const std::string firstFrame = frameOf(*show("/a.png", {40, 40}));
    show("/b.png", {40, 40});
    EXPECT_FALSE(memory.contains(url("/a.png")));
    ASSERT_TRUE(shown.contains(url("/a.png")));
    ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(downloader.diskCachePath(url("/a.png"))); }));

    const auto scalings = gfx::pictureScalings();
    auto again = view({40, 40});
    auto sizedLater = view({90, 90});
    sizedLater->setImageURL(url("/a.png"), kit::ImageDownloader::Priority::Low, [&sizedLater](auto) {
        sizedLater->setFrame({0, 0, 40, 40});
    });
    again->setImageURL(url("/a.png"), kit::ImageDownloader::Priority::Low);
    for (const auto& back : {again, sizedLater}) {
        ASSERT_NE(back->image(), placeholder_);
        EXPECT_EQ(frameOf(*back), firstFrame);
        EXPECT_FALSE(back->isLoading());
        EXPECT_TRUE(back->image()->keepsOnlyCopies()) << "drawn from its copy alone";
    }
    EXPECT_EQ(downloader.decodesUnderWay(), 0u);
    EXPECT_EQ(gfx::pictureScalings(), scalings);

    // Larger: the placeholder while the whole picture is read from disk.
    auto larger = view({50, 50});
    larger->setImageURL(url("/a.png"), kit::ImageDownloader::Priority::Low);
    const auto kept = larger->image();
    auto waiting = view({50, 50});
    EXPECT_EQ(frameOf(*larger), frameOf(*waiting));
    EXPECT_TRUE(larger->isLoading());
    EXPECT_TRUE(kept->keepsOnlyCopies()) << "nothing decoded inside the frame";
    ASSERT_TRUE(runUntil([&] { return !larger->isLoading(); }));
    EXPECT_FALSE(larger->image()->keepsOnlyCopies());
    EXPECT_EQ(larger->image()->pixelWidth(), 120);
    frameOf(*larger);
    EXPECT_TRUE(memory.contains(url("/a.png")));
    EXPECT_FALSE(shown.contains(url("/a.png")));
    EXPECT_TRUE(shown.contains(url("/b.png")));

    // Room for one small copy: the least recently used goes, one too large stays out.
    shown.setByteLimit(kSmallCopy);
    show("/c.png", {40, 40});  // drops a, whose copy is too large to keep
    show("/a.png", {40, 40});  // read again; drops c, whose copy pushes b out
    EXPECT_TRUE(shown.contains(url("/c.png")));
    EXPECT_EQ(shown.count(), 1u);
    EXPECT_LE(shown.byteCount(), shown.byteLimit());
    EXPECT_EQ(server_.requestCount(), 3u);

    base::receiveMemoryWarning();
    EXPECT_EQ(memory.count() + shown.count(), 0u);
    memory.setByteLimit(usualMemory);
    shown.setByteLimit(usualShown);
}

}  // namespace

}  // namespace remote_image_view_test
