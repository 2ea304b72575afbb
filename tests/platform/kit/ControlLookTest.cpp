// The looks screens ask of the kit's controls: the sliding-thumb segmented
// control, page dots from pictures, separator lines inset at both ends, and a
// text view that scrolls its overflow.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "host/HeadlessHost.h"
#include "kit/EventDispatcher.h"
#include "kit/Label.h"
#include "kit/PageControl.h"
#include "kit/SegmentedControl.h"
#include "kit/TableView.h"
#include "kit/TextView.h"
#include "kit/Window.h"
#include "support/TestFixture.h"

namespace control_look_test {

namespace {

using gfx::Rect;

class ControlLookTest : public testing_support::TamvoTest {
  protected:
    void SetUp() override {
        TamvoTest::SetUp();
        host = std::make_unique<host::HeadlessHost>();
        window = std::make_shared<kit::Window>();
        window->setBackgroundColor(gfx::Color::white());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window.reset();
        host.reset();
        TamvoTest::TearDown();
    }
    std::shared_ptr<const gfx::Image> render(const std::string& file) {
        const auto path = tempDir() / file;
        if (!host->renderScreen(path)) return nullptr;
        return gfx::Image::fromFile(path);
    }
    // The screen's pixel at a point of `view` (renders are at scale 2).
    static gfx::Color pixelOf(const gfx::Image& picture, const kit::View& view, gfx::Point local) {
        const gfx::Point p = host::HeadlessHost::screenPoint(view, local);
        return picture.pixel(int(p.x * 2), int(p.y * 2));
    }

    std::unique_ptr<host::HeadlessHost> host;
    std::shared_ptr<kit::Window> window;
};

std::shared_ptr<const gfx::Image> solidPicture(gfx::Color color, gfx::Size size) {
    gfx::Bitmap bitmap(size, 1);
    bitmap.context().fillRect({0, 0, size.width, size.height}, color);
    return bitmap.image();
}

// ---- Segmented control, sliding-thumb look ----

class SegmentedThumbTest : public ControlLookTest {
  protected:
    void SetUp() override {
        ControlLookTest::SetUp();
        tabs = std::make_shared<kit::SegmentedControl>(
            std::vector<std::string>{"商品介绍", "规格参数", "包装清单", "售后服务"});
        tabs->setFrame({0, 100, 320, 30});
        tabs->setThumbStyle({});
        tabs->setSelectedSegmentIndex(0);
        tabs->addAction([this](kit::Control&) { changes.push_back(tabs->selectedSegmentIndex()); },
                        kit::ControlEventValueChanged);
        window->addSubview(tabs);
        host->settle();
    }
    std::shared_ptr<kit::SegmentedControl> tabs;
    std::vector<int> changes;
};

TEST_F(SegmentedThumbTest, ATapSlidesTheThumbAndSwapsTheTitleColours) {
    EXPECT_EQ(tabs->thumbFrame(), (Rect{0, 0, 80, 30}));
    EXPECT_EQ(tabs->thumbCover(0), 1);
    EXPECT_EQ(tabs->titleLabel(0, true)->alpha(), 1);
    EXPECT_EQ(tabs->titleLabel(1, false)->alpha(), 1);
    EXPECT_EQ(tabs->titleLabel(1, true)->alpha(), 0);

    ASSERT_TRUE(host->tapAt(host::HeadlessHost::screenPoint(*tabs, {200, 15})));
    EXPECT_EQ(changes, (std::vector<int>{2}));
    // The model is at the new place at once; what shows slides there.
    EXPECT_EQ(tabs->thumbFrame().origin.x, 160);
    host->advance(kit::SegmentedThumbStyle{}.slideDuration / 2);
    const double midway = tabs->thumbView()->presentationState().center.x;
    EXPECT_GT(midway, 40);
    EXPECT_LT(midway, 200);
    host->advance(kit::SegmentedThumbStyle{}.slideDuration);
    EXPECT_EQ(tabs->thumbCover(2), 1);
    EXPECT_EQ(tabs->thumbCover(0), 0);
    EXPECT_EQ(tabs->titleLabel(2, true)->alpha(), 1);
    EXPECT_EQ(tabs->titleLabel(0, false)->alpha(), 1);

    // Tapping the selected tab again changes nothing and sends nothing.
    ASSERT_TRUE(host->tapAt(host::HeadlessHost::screenPoint(*tabs, {200, 15})));
    EXPECT_EQ(changes, (std::vector<int>{2}));

    // Drawn: orange thumb with a white title under the selection, white bar with orange titles elsewhere.
    host->advance(1);
    auto picture = render("segmented-thumb.png");
    ASSERT_TRUE(picture);
    const gfx::Color thumb = pixelOf(*picture, *tabs, {165, 4});
    EXPECT_GT(thumb.r, 0.95);
    EXPECT_NEAR(thumb.g, 0x7F / 255.0, 0.02);
    EXPECT_LT(thumb.b, 0.05);
    const gfx::Color ground = pixelOf(*picture, *tabs, {5, 4});
    EXPECT_GT(ground.b, 0.95);
}

TEST_F(SegmentedThumbTest, DraggingTheThumbCrossFadesTheTitlesAndSettlesOnTheNearest) {
    auto& events = kit::EventDispatcher::shared();
    const auto at = [this](double x) { return host::HeadlessHost::screenPoint(*tabs, {x, 15}); };
    events.touchesBegan({{1, at(40)}});
    events.touchesMoved({{1, at(60)}});
    events.touchesMoved({{1, at(80)}});  // thumb half over the first and half over the second title
    EXPECT_EQ(tabs->thumbFrame().origin.x, 40);
    EXPECT_DOUBLE_EQ(tabs->thumbCover(0), 0.5);
    EXPECT_DOUBLE_EQ(tabs->titleLabel(1, true)->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(tabs->titleLabel(1, false)->alpha(), 0.5);
    EXPECT_TRUE(changes.empty());

    // Past the end the thumb stops at the last segment.
    events.touchesMoved({{1, at(400)}});
    EXPECT_EQ(tabs->thumbFrame().origin.x, 240);

    events.touchesMoved({{1, at(140)}});  // thumb at 100: nearer the second segment
    events.touchesEnded({{1, at(140)}});
    host->advance(1);
    EXPECT_EQ(tabs->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, (std::vector<int>{1}));
    EXPECT_EQ(tabs->thumbFrame().origin.x, 80);
    EXPECT_EQ(tabs->thumbCover(1), 1);

    // A drag that ends where it began goes back and reports nothing.
    events.touchesBegan({{2, at(120)}});
    events.touchesMoved({{2, at(130)}});
    events.touchesEnded({{2, at(130)}});
    host->advance(1);
    EXPECT_EQ(tabs->thumbFrame().origin.x, 80);
    EXPECT_EQ(changes, (std::vector<int>{1}));
}

TEST_F(SegmentedThumbTest, TitlesFollowSegmentChangesAndNoSelectionHidesTheThumb) {
    tabs->setTitle("评价", 3);
    host->settle();
    EXPECT_EQ(tabs->titleLabel(3, false)->text(), "评价");
    EXPECT_EQ(tabs->titleLabel(3, true)->text(), "评价");
    tabs->removeSegment(0);  // the selected one
    host->settle();
    EXPECT_EQ(tabs->selectedSegmentIndex(), kit::SegmentedControl::noSegment);
    EXPECT_TRUE(tabs->thumbFrame().size.width == 0 || tabs->thumbCover(0) == 0);
    EXPECT_EQ(tabs->titleLabel(0, false)->alpha(), 1);
    EXPECT_EQ(tabs->titleLabel(3, false), nullptr);
}

// ---- Page control ----

TEST_F(ControlLookTest, PageDotsUseTheirPicturesSizeAndGap) {
    auto dots = std::make_shared<kit::PageControl>(Rect{0, 200, 320, 36});
    dots->setNumberOfPages(3);
    dots->setCurrentPage(1);
    dots->setDotSize({10, 10});
    dots->setDotGap(4);
    dots->setPageIndicatorImage(solidPicture(gfx::Color::rgb(0, 0, 1), {10, 10}));
    dots->setCurrentPageIndicatorImage(solidPicture(gfx::Color::rgb(1, 0, 0), {10, 10}));
    window->addSubview(dots);
    host->settle();

    EXPECT_EQ(dots->sizeForPages(3).width, 38);
    EXPECT_EQ(dots->dotRect(0), (Rect{141, 13, 10, 10}));
    EXPECT_EQ(dots->dotRect(2), (Rect{169, 13, 10, 10}));
    auto picture = render("page-dots.png");
    ASSERT_TRUE(picture);
    const auto colourOf = [&](int page) {
        const Rect r = dots->dotRect(page);
        return pixelOf(*picture, *dots, {r.midX(), r.midY()});
    };
    EXPECT_GT(colourOf(0).b, 0.9);
    EXPECT_GT(colourOf(1).r, 0.9);
    EXPECT_GT(colourOf(2).b, 0.9);
    // The gap between two dots shows the ground.
    EXPECT_GT(pixelOf(*picture, *dots, {153, 18}).g, 0.9);

    // Negative measures count as nothing; the default row keeps its old size.
    dots->setDotGap(-3);
    EXPECT_EQ(dots->dotGap(), 0);
    EXPECT_EQ(kit::PageControl::sizeForNumberOfPages(3), (gfx::Size{39, 36}));
}

// ---- Table separators ----

class TwoRows : public kit::TableViewDataSource {
  public:
    int numberOfRowsInSection(kit::TableView&, int) override { return 2; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&,
                                                              const kit::IndexPath&) override {
        return std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "row");
    }
};

TEST_F(ControlLookTest, SeparatorsStopShortOfBothEdges) {
    auto rows = std::make_shared<TwoRows>();
    auto table = std::make_shared<kit::TableView>(Rect{0, 20, 320, 200});
    table->setDataSource(rows);
    table->setSeparatorColor(gfx::Color::rgb(1, 0, 0));
    table->setSeparatorInset(15, 30);
    window->addSubview(table);
    table->reloadData();
    host->settle();
    EXPECT_EQ(table->separatorInset(), 15);
    EXPECT_EQ(table->separatorInsetRight(), 30);

    auto picture = render("separators.png");
    ASSERT_TRUE(picture);
    const double rowHeight = table->rowHeight();
    for (double y : {rowHeight - 0.5, 2 * rowHeight - 0.5, 3 * rowHeight - 0.5}) {  // two rows, then ruled on
        SCOPED_TRACE(y);
        EXPECT_LT(pixelOf(*picture, *table, {160, y}).g, 0.2);
        EXPECT_GT(pixelOf(*picture, *table, {10, y}).g, 0.9);   // before the left inset
        EXPECT_GT(pixelOf(*picture, *table, {300, y}).g, 0.9);  // past the right end
        EXPECT_LT(pixelOf(*picture, *table, {285, y}).g, 0.2);  // just inside it
    }

    // Insets wider than the row draw no line at all.
    EXPECT_EQ((kit::SeparatorInset{200, 200}.lineWidth(320)), 0);
}

// ---- Text view ----

TEST_F(ControlLookTest, TextTallerThanTheViewScrollsByDragAndFollowsTyping) {
    auto text = std::make_shared<kit::TextView>(Rect{10, 100, 300, 80});
    window->addSubview(text);
    std::string lines;
    for (int i = 1; i <= 12; ++i) lines += "第" + std::to_string(i) + "行\n";
    text->setText(lines);
    host->settle();
    const double overflow = text->contentHeight() - 80;
    ASSERT_GT(overflow, 100);

    // A drag up scrolls and does not start editing; it stops at the end of the text.
    host->drag(host::HeadlessHost::screenPoint(*text, {150, 70}),
               host::HeadlessHost::screenPoint(*text, {150, 20}));
    EXPECT_EQ(text->contentOffsetY(), 50);
    EXPECT_FALSE(text->isFirstResponder());
    text->setContentOffsetY(10000);
    EXPECT_EQ(text->contentOffsetY(), overflow);
    text->setContentOffsetY(-5);
    EXPECT_EQ(text->contentOffsetY(), 0);

    // A tap edits; typing brings the end into sight.
    ASSERT_TRUE(host->tap(*text));
    EXPECT_TRUE(text->isFirstResponder());
    ASSERT_TRUE(host->typeText("末尾"));
    EXPECT_EQ(text->contentOffsetY(), text->contentHeight() - 80);

    // A short text never scrolls.
    text->setText("短");
    EXPECT_EQ(text->contentOffsetY(), 0);
}

}  // namespace

}  // namespace control_look_test
