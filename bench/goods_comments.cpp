// The goods comment list with 1,000 comments (100 pages of 10): the cost of
// turning the last page into rows and reloading the table, and of one scroll
// frame drawn at the phone's scale 2. Each comment's heights are measured
// once, when its page arrives; a reload only sums them.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "ScrollFrames.h"
#include "base/Json.h"
#include "goods/GoodsCommentModel.h"
#include "goods/TamvoCommentCell.h"
#include "host/HeadlessHost.h"
#include "kit/Window.h"
#include "ui/UITableViewPull.h"

namespace {

// Fields vary with the number: level is number % 6, every third comment (number % 3 == 0) gets the
// long content, and every fourth also gets a reply that holds a line break. For example, 12 gives
// level 0, long content and a reply, while 7 gives level 1, short content and no reply.
base::json::Json benchComment(int number) {
    base::json::Json comment{
        {"level", number % 6},
        {"username", "买家" + std::to_string(number)},
        {"content", number % 3 == 0 ? "屏幕清楚，电池耐用，拍照也不错，物流很快，包装完好，值得推荐给朋友。"
                                    : "用了一周，很好用。"},
        {"buydate", "2026-11-02"},
        {"specinfo", base::json::Json::array({{{"specname", "颜色"}, {"specvalue", "黑"}}})}};
    if (number % 4 == 0)
        comment["reply"] = base::json::Json::array({{{"replyContent", "感谢您的支持！\n欢迎再次光临。"}}});
    return comment;
}

// The list as the comment screen keeps it: rows measured on arrival, cells filled from them.
class BenchCommentRows : public kit::TableViewDataSource, public kit::TableViewDelegate {
  public:
    // Both table callbacks index this by path.row, so the count the table last loaded must match
    // its size, which is why each change is followed by reloadData.
    std::vector<GoodsCommentRow> rows;
    int numberOfRowsInSection(kit::TableView&, int) override { return int(rows.size()); }
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) override {
        return rows[std::size_t(path.row)].rowHeight();
    }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override {
        // The cast yields null when the queue has no cell or holds a cell of another type, and
        // then a fresh phone cell is made.
        auto cell = std::dynamic_pointer_cast<TamvoCommentCell>(
            table.dequeueReusableCellWithIdentifier(TamvoCommentCell::kReuseIdentifier));
        if (!cell) cell = std::make_shared<TamvoCommentCell_iPhone>();
        cell->showComment(rows[std::size_t(path.row)]);
        return cell;
    }
    // Page p appends comments p*10 to p*10+9, so page 99 adds 990 to 999, each built into a row
    // for the phone cell's text box.
    void addPage(int page) {
        for (int i = 0; i < 10; ++i)
            rows.push_back(goodsCommentRow(benchComment(page * 10 + i), TamvoCommentCell_iPhone::kTextBox));
    }
};

struct BenchCommentScene {
    BenchCommentScene() : source(std::make_shared<BenchCommentRows>()) {
        window = std::make_shared<kit::Window>();
        table = std::make_shared<UITableViewPull>(gfx::Rect{0, 120, 320, 448});
        table->setDataSource(source);
        table->setDelegate(source);
        window->addSubview(table);
        window->makeKeyAndVisible();
        // Pages 0 to 98 give 990 rows, loaded and settled before any timing, so the benchmarks add
        // only the last page.
        for (int page = 0; page < 99; ++page) source->addPage(page);
        table->reloadData();
        host.settle();
    }
    host::HeadlessHost host;
    std::shared_ptr<BenchCommentRows> source;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<UITableViewPull> table;
};

void BM_CommentsLastPageReload(benchmark::State& state) {
    BenchCommentScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        // Dropping back to 990 undoes the previous iteration's page 99 outside the timing. Each
        // timed pass then builds the same ten rows and reloads 1,000.
        scene.source->rows.resize(990);
        state.ResumeTiming();
        scene.source->addPage(99);
        scene.table->reloadData();
        scene.host.settle();
    }
    state.counters["rows"] = double(scene.source->rows.size());
}

void BM_CommentsScrollFrame(benchmark::State& state) {
    BenchCommentScene scene;
    // This untimed setup fills the table to 1,000 rows and reloads it, and
    // scrollFramesSevenPointsApart then times the frames.
    scene.source->addPage(99);
    scene.table->reloadData();
    scrollFramesSevenPointsApart(state, *scene.table);
}

BENCHMARK(BM_CommentsLastPageReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommentsScrollFrame)->Unit(benchmark::kMillisecond);

}  // namespace
