// Helpers the list screens share: the load-more footer of the order and
// message lists, the plain pull-down header, the table that reports its
// touches, label alignment, and the no-network test of a failed request.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "WindowTest.h"
#include "host/HeadlessHost.h"
#include "kit/ImageView.h"
#include "kit/Label.h"
#include "kit/Window.h"
#include "net/Error.h"
#include "services/TamvoCommon.h"
#include "ui/RefreshTheView.h"
#include "ui/TamvoLoadMoreFooter.h"
#include "ui/TamvoNoNetwork.h"
#include "ui/TamvoTouchTableView.h"
#include "ui/VerticalAlign.h"

namespace list_helpers_test {

namespace {

using ListHelpersTest = testing_support::WindowTest;

// ---- Load-more footer ----

// A paged list as the order and message lists write one: each reload ends the
// footer's loading; the list hides the footer once a page comes back short.
class FooterList : public TamvoLoadMoreFooterDelegate,
                   public kit::TableViewDataSource,
                   public kit::TableViewDelegate {
  public:
    // Weak, so the list does not keep the footer alive; the fixture owns it in footer_.
    std::weak_ptr<TamvoLoadMoreFooter> footer;
    // Row count reported to the table; a test raises it to 20 when the next page arrives.
    int rows = 10;
    int pulls = 0;

    // Counts the load-more requests the footer raises.
    void loadMoreFooterBeginRefreshing(TamvoLoadMoreFooter&) override { ++pulls; }
    int numberOfRowsInSection(kit::TableView&, int) override {
        // Every reload asks for the row count, so ending the footer's refresh here makes each
        // reloadData finish any load in progress, as a list does once its page arrives.
        if (auto f = footer.lock()) f->endRefreshing();
        return rows;
    }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Default, "row");
        cell->textLabel().setText("消息 " + std::to_string(path.row + 1));
        return cell;
    }
    // Forwards the table's scroll events, the only way the footer hears of scrolling and drags in
    // this setup.
    void scrollViewDidScroll(kit::ScrollView&) override {
        if (auto f = footer.lock()) f->scrollViewDidScroll();
    }
    void scrollViewDidEndDragging(kit::ScrollView&, bool) override {
        if (auto f = footer.lock()) f->scrollViewDidEndDragging();
    }
};

class LoadMoreFooterTest : public testing_support::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        table_ = std::make_shared<kit::TableView>(gfx::Rect{0, 20, 320, 300});
        list_ = std::make_shared<FooterList>();
        table_->setDataSource(list_);
        table_->setDelegate(list_);
        window_->addSubview(table_);
        // attach returns the footer the fixture holds; list_->footer is set before the first
        // reload, so from then on every reload ends its refreshing.
        footer_ = TamvoLoadMoreFooter::attach(table_, list_);
        list_->footer = footer_;
        table_->reloadData();
        host_->settle();
    }
    void TearDown() override {
        // Release the footer before the table it is attached to, then let the base class close the
        // window.
        footer_.reset();
        table_.reset();
        WindowTest::TearDown();
    }
    // From the last row, a finger moving up by `dy` points, then let go.
    void pullUp(double dy) {
        // Scroll to the bottom first so every pull starts at the end of the content; the start
        // point is 250 points below the current offset, converted to screen coordinates.
        table_->setContentOffset(table_->maximumContentOffset());
        host_->settle();
        const gfx::Point from =
            host::HeadlessHost::screenPoint(*table_, {160, table_->contentOffset().y + 250});
        // The finger moves up by dy, then settle lets any bounce and footer state change finish
        // before the counts are read.
        host_->drag(from, {from.x, from.y - dy}, 0.5, 20);
        host_->settle();
    }

    std::shared_ptr<kit::TableView> table_;
    std::shared_ptr<FooterList> list_;
    std::shared_ptr<TamvoLoadMoreFooter> footer_;
};

TEST_F(LoadMoreFooterTest, APullPastTheEndReportsOnceUntilTheReloadEndsIt) {
    pullUp(60);  // not far enough
    EXPECT_EQ(list_->pulls, 0);
    // A 60-point pull is not far enough: the footer stays at the end of the content, its top equal
    // to the content height.
    EXPECT_EQ(footer_->view().frame().origin.y, table_->contentSize().height);

    pullUp(220);
    // A 220-point pull passes the threshold: one request, and the footer shows Loading with its
    // loading text.
    EXPECT_EQ(list_->pulls, 1);
    EXPECT_TRUE(footer_->isRefreshing());
    EXPECT_EQ(footer_->view().state(), PullRefreshView::State::Loading);
    EXPECT_EQ(footer_->view().statusLabel().text(), "加载中...");

    pullUp(220);  // still loading: nothing more
    EXPECT_EQ(list_->pulls, 1);

    list_->rows = 20;  // the next page arrived
    table_->reloadData();
    // The reload with 20 rows ends the load; advancing 1 s lets the bottom inset return to 0.
    host_->advance(1);
    EXPECT_FALSE(footer_->isRefreshing());
    EXPECT_EQ(footer_->view().state(), PullRefreshView::State::Normal);
    EXPECT_EQ(table_->contentInset().bottom, 0);
    pullUp(220);
    // The footer follows the grown content: its top sits at 20 row heights, and the next pull
    // counts as the second request.
    EXPECT_EQ(footer_->view().frame().origin.y, 20 * table_->rowHeight());
    EXPECT_EQ(list_->pulls, 2);
}

TEST_F(LoadMoreFooterTest, AHiddenFooterReportsNothingAndHidingEndsALoad) {
    pullUp(220);
    ASSERT_TRUE(footer_->isRefreshing());
    footer_->setHidden(true);  // the page came back short
    EXPECT_FALSE(footer_->isRefreshing());
    // Hiding ends the load at once; after the animation the bottom inset is back to 0, and neither
    // of the two further pulls raises a request.
    host_->advance(1);
    EXPECT_EQ(table_->contentInset().bottom, 0);
    pullUp(220);
    pullUp(220);
    EXPECT_EQ(list_->pulls, 1);
    EXPECT_FALSE(host::HeadlessHost::isVisible(footer_->view()));

    // Ending when nothing loads changes nothing.
    footer_->endRefreshing();
    // State stays Normal.
    EXPECT_EQ(footer_->view().state(), PullRefreshView::State::Normal);
}

// ---- Plain pull-down header ----

class RefreshListener : public RefreshTheViewDelegate {
  public:
    int calls = 0;
    void refreshTheViewDidCallBack() override { ++calls; }
};

TEST_F(ListHelpersTest, RefreshHeaderAsksItsDelegateAndOpensOnlyWhenTold) {
    auto scroll = std::make_shared<kit::ScrollView>(gfx::Rect{0, 20, 320, 400});
    scroll->setContentSize({320, 1200});
    auto content = std::make_shared<kit::View>(gfx::Rect{0, 0, 320, 50});
    scroll->addSubview(content);
    window_->addSubview(scroll);
    auto listener = std::make_shared<RefreshListener>();
    auto header = std::make_shared<RefreshTheView>();
    // The header gets its label and arrow before setupWithOwner adds it to the scroll view.
    header->setRefreshStatusLabel(std::make_shared<kit::Label>());
    header->setRefreshArrowImageView(std::make_shared<kit::ImageView>(gfx::Rect{0, 0, 20, 28}));
    header->setupWithOwner(scroll, listener, TamvoCommon::createCmiIndicatorView({120, 15}));
    host_->settle();

    // setupWithOwner makes the header the scroll view's first subview, a 60-point strip above the
    // content at y -60, as wide as the scroll view.
    EXPECT_EQ(scroll->subviews().front().get(), header.get());
    EXPECT_EQ(header->frame(), (gfx::Rect{0, -60, 320, 60}));
    // The given activity image sits at (100, 30), 20 by 20, and is already spinning under the key
    // rotateAnimation.
    EXPECT_EQ(header->activityImage()->frame(), (gfx::Rect{100, 30, 20, 20}));
    EXPECT_TRUE(header->activityImage()->animationForKey("rotateAnimation"));

    header->scrollViewWillBeginDragging();
    EXPECT_TRUE(header->isDragging());
    EXPECT_EQ(header->refreshStatusLabel()->text(), "显示更多");
    // The status label is centred at (170, 42), and the arrow ends 20 points left of the label's
    // left edge.
    EXPECT_EQ(header->refreshStatusLabel()->center(), (gfx::Point{170, 42}));
    EXPECT_EQ(header->refreshArrowImageView()->frame().maxX(),
              header->refreshStatusLabel()->frame().minX() - 20);

    // Pulled past 60 points the arrow turns; letting go at 50 asks nothing.
    scroll->setContentOffset({0, -70});
    // Offset -70 is past the 60-point header height, so the arrow turns half a turn: atan2 of the
    // transform's b and a gives pi.
    header->scrollViewDidScroll();
    host_->advance(1);
    const gfx::AffineTransform turned = header->refreshArrowImageView()->transform();
    EXPECT_NEAR(std::atan2(turned.b, turned.a), std::numbers::pi, 1e-9);
    scroll->setContentOffset({0, -50});
    // Released at -50, short of -60: the delegate is not called, and the drag state ends.
    header->scrollViewDidEndDragging();
    EXPECT_EQ(listener->calls, 0);
    EXPECT_FALSE(header->isDragging());

    header->scrollViewWillBeginDragging();
    scroll->setContentOffset({0, -60});
    // Released at exactly -60, the delegate is called once; the header does not start loading by
    // itself.
    header->scrollViewDidEndDragging();
    EXPECT_EQ(listener->calls, 1);
    EXPECT_FALSE(header->isLoading());  // the delegate starts the loading itself

    header->startLoading();
    host_->advance(1);
    // startLoading opens a 60-point top inset and scrolls to -60 so the header shows.
    EXPECT_EQ(scroll->contentInset().top, 60);
    EXPECT_EQ(scroll->contentOffset().y, -60);
    scroll->setContentOffset({0, -30});  // scrolled partly away while loading
    header->scrollViewDidScroll();
    // While loading, the top inset follows the offset: scrolled to -30, the inset becomes 30.
    EXPECT_EQ(scroll->contentInset().top, 30);
    header->scrollViewWillBeginDragging();  // no drag state while loading
    EXPECT_FALSE(header->isDragging());

    header->stopLoading();
    host_->advance(1);
    EXPECT_FALSE(header->isLoading());
    EXPECT_EQ(scroll->contentInset().top, 0);
    // stopLoading brings inset and offset back to 0 and the arrow back to identity.
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(header->refreshArrowImageView()->transform(), gfx::AffineTransform::identity());
}

// ---- Touch table ----

class TouchLog : public UITableviewTouchDelegate {
  public:
    std::vector<std::string> seen;
    void touchesBegan(kit::TableView&, const kit::TouchSet&, const kit::Event&) override {
        seen.push_back("began");
    }
    void touchesEnded(kit::TableView&, const kit::TouchSet&, const kit::Event&) override {
        seen.push_back("ended");
    }
};

TEST_F(ListHelpersTest, TouchTableReportsItsTouchesToAnyDelegateItHas) {
    auto table = std::make_shared<TamvoTouchTableView>(gfx::Rect{0, 20, 320, 300});
    window_->addSubview(table);
    host_->settle();
    ASSERT_TRUE(host_->tap(*table));  // no delegate: nothing to tell
    auto log = std::make_shared<TouchLog>();
    table->setTouchDelegate(log);
    ASSERT_TRUE(host_->tap(*table));
    EXPECT_EQ(log->seen, (std::vector<std::string>{"began", "ended"}));
    log.reset();  // not owned by the table
    // The delegate is held weakly: once the log is released the table reports none, and a tap
    // still lands.
    EXPECT_FALSE(table->touchDelegate());
    EXPECT_TRUE(host_->tap(*table));
}

// ---- Vertical alignment ----

TEST_F(ListHelpersTest, AlignTopShrinksToTheTextAndAlignBottomPadsAbove) {
    kit::Label label({10, 10, 200, 100});
    label.setFont(gfx::Font::system(14));
    label.setNumberOfLines(3);
    label.setText("一行字");
    // alignTop keeps the origin and shrinks the height to the text: one line of 14-point text
    // comes out between 0 and 30 points tall.
    alignTop(label);
    const double oneLine = label.frame().size.height;
    EXPECT_GT(oneLine, 0);
    EXPECT_LT(oneLine, 30);
    EXPECT_EQ(label.frame().origin, (gfx::Point{10, 10}));

    // Never taller than its lines allow.
    std::string longText;
    // Forty copies of the phrase run well past three lines.
    for (int i = 0; i < 40; ++i) longText += "很长的说明文字";
    label.setText(longText);
    alignTop(label);
    // Capped at three line heights, plus one point of slack.
    EXPECT_LE(label.frame().size.height, 3 * label.font().lineHeight() + 1);

    label.setText("一行字");
    // alignBottom puts a " \n" in front for each unused line: three lines allowed and one used
    // gives two pads.
    alignBottom(label);
    EXPECT_EQ(label.text(), " \n \n一行字");

    kit::Label unlimited({0, 0, 200, 100});
    unlimited.setNumberOfLines(0);
    unlimited.setText("一行字");
    alignBottom(unlimited);
    // With numberOfLines 0 there is no line limit to pad to, so the text is left as it was.
    EXPECT_EQ(unlimited.text(), "一行字");
}

// ---- No network ----

TEST(NoNetworkTest, TellsRequestsThatGotNoAnswerByTheErrorCode) {
    struct Case {
        int code;
        bool noNetwork;
    };
    const Case cases[] = {
        {net::kErrorCannotConnectToHost, true},
        {net::kErrorCannotFindHost, true},
        {net::kErrorNotConnectedToInternet, true},
        // A server that hangs, closes the connection without a word, or
        // answers with an error page, gave no answer either: never "nothing".
        {net::kErrorTimedOut, true},
        {net::kErrorNetworkConnectionLost, true},
        {net::kErrorBadServerResponse, true},
        {net::kErrorSecureConnectionFailed, true},
        {net::kErrorUnknown, true},
    };
    // Each code becomes an error through withCode; the code is streamed so a failing case names
    // itself.
    for (const auto& c : cases) {
        const net::Error error = net::Error::withCode(c.code);
        EXPECT_EQ(TamvoNoNetwork::isNoNetwork(&error), c.noNetwork) << c.code;
    }
    // The text plays no part: an offline error keeps its own wording.
    EXPECT_NE(net::Error::withCode(net::kErrorNotConnectedToInternet).localizedDescription,
              "未能连接到服务器。");
    // A null error never counts as no network.
    EXPECT_FALSE(TamvoNoNetwork::isNoNetwork(nullptr));
}

}  // namespace

}  // namespace list_helpers_test
