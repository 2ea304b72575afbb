// Frame cost of scrolling a table: each frame moves the content a few
// points and draws the screen at scale 2, as the window host does while a
// finger drags. A 20-row table and a 10,000-row table should cost the same,
// since only the showing rows have cells. The second benchmark scrolls the
// 10,000 rows from top to bottom and reports the resident memory after it.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <string>

#include "ScrollFrames.h"
#include "gfx/Bitmap.h"
#include "host/HeadlessHost.h"
#include "kit/Renderer.h"
#include "kit/TableView.h"
#include "kit/Window.h"

namespace {

class NumberedRows : public kit::TableViewDataSource {
  public:
    explicit NumberedRows(int count) : count_(count) {}
    int numberOfRowsInSection(kit::TableView&, int) override { return count_; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override {
        auto cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = std::make_shared<kit::TableViewCell>(kit::TableViewCellStyle::Subtitle, "row");
            ++made;
        }
        cell->textLabel().setText("商品 " + std::to_string(path.row));
        cell->detailTextLabel()->setText("¥" + std::to_string(path.row % 997) + ".00");
        cell->setAccessoryType(kit::TableViewCellAccessoryType::DisclosureIndicator);
        return cell;
    }
    int made = 0;

  private:
    int count_;
};

struct Scene {
    explicit Scene(int rows) : source(std::make_shared<NumberedRows>(rows)) {
        window = std::make_shared<kit::Window>();
        table = std::make_shared<kit::TableView>(gfx::Rect{0, 20, 320, 548});
        table->setDataSource(source);
        window->addSubview(table);
        window->makeKeyAndVisible();
        host.settle();
    }
    host::HeadlessHost host;
    std::shared_ptr<NumberedRows> source;
    std::shared_ptr<kit::Window> window;
    std::shared_ptr<kit::TableView> table;
};

double residentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_ScrollFrame(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    scrollFramesSevenPointsApart(state, *scene.table);
    state.counters["cells"] = scene.source->made;
}

void BM_ScrollTenThousandRowsTopToBottom(benchmark::State& state) {
    for (auto _ : state) {
        Scene scene(10000);
        gfx::Bitmap frame(kit::Screen::main().bounds().size, kit::Screen::main().scale());
        const double bottom = scene.table->maximumContentOffset().y;
        for (double y = 0; y < bottom; y += 44 * 6) {
            scene.table->setContentOffset({0, y});
            kit::Renderer::drawScreen(frame.context());
        }
        scene.table->setContentOffset({0, bottom});
        kit::Renderer::drawScreen(frame.context());
        state.counters["cells"] = scene.source->made;
        state.counters["resident_MB"] = residentMegabytes();
    }
}

BENCHMARK(BM_ScrollFrame)->Arg(20)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollTenThousandRowsTopToBottom)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
