#pragma once
// What the order screen tests share: orders as the shop server sends them,
// a fake server that pages them four at a time by kind, and recording
// stand-ins for the comment and show-order composers, registered under their
// class names.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/ActionSheet.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/ViewController.h"
#include "orders/TamvoOrderLineComposers.h"

namespace orders_test {

// One order of the list answer, with `lines` goods lines.
inline nlohmann::json orderJson(int id, int lines = 1, const std::string& kind = "common") {
    auto items = nlohmann::json::array();
    for (int i = 0; i < lines; ++i) {
        // Goods ids are id*10+i, so order 3 with two lines gets "30" and "31"; ids from different
        // orders stay distinct only while `lines` is below 10.
        items.push_back({{"goodsid", std::to_string(id * 10 + i)},
                         {"goodsname", "商品" + std::to_string(id) + "-" + std::to_string(i)},
                         {"goodsImage", ""},
                         {"productcount", 1},
                         {"productprice", 100.0},
                         {"producttotalprice", 100.0}});
    }
    // The order number is "SN" plus 1000+id, so order 7 becomes "SN1007"; money fields are zero
    // and postage is 10.
    return {{"orderid", std::to_string(id)},
            {"ordersn", "SN" + std::to_string(1000 + id)},
            {"orderKind", kind},
            {"time", "2026-12-01 10:00:00"},
            {"people", "张三"},
            {"address", "北京市朝阳区建国路1号"},
            {"postprice", 10.0},
            {"money", 0.0},
            {"PreAmount", 0.0},
            {"surplusAmount", 0.0},
            {"orderitem", items}};
}

// The composer stand-ins remember what the list handed over.
struct ComposerRecord {
    std::string className;
    nlohmann::json goodsDic;
    std::string orderId;
    std::string timeString;
    // Weak pointers hold no ownership, so a delegate freed after the handover shows up here as
    // expired.
    std::weak_ptr<commentDelegate> comment;
    std::weak_ptr<BaskOrderDelegate> bask;
};
inline std::vector<ComposerRecord>& composerRecords() {
    static std::vector<ComposerRecord> records;
    return records;
}

class RecordingCommentComposer : public kit::ViewController, public TamvoCommentComposer {
  public:
    // Appends a record holding only the name; the setters below fill `back()`, which needs at
    // least one record to exist.
    explicit RecordingCommentComposer(std::string name) { composerRecords().push_back({std::move(name)}); }
    void setGoodsDic(const nlohmann::json& goodsDic) override {
        composerRecords().back().goodsDic = goodsDic;
    }
    void setOrderId(const std::string& orderId) override { composerRecords().back().orderId = orderId; }
    void setTimeString(const std::string& time) override { composerRecords().back().timeString = time; }
    void setDelegate(std::weak_ptr<commentDelegate> delegate) override {
        composerRecords().back().comment = delegate;
    }
};

class RecordingBaskComposer : public kit::ViewController, public TamvoBaskComposer {
  public:
    // The show-order composer has no time setter, so its record's timeString stays empty and its
    // comment delegate stays unset.
    explicit RecordingBaskComposer(std::string name) { composerRecords().push_back({std::move(name)}); }
    void setGoodsDic(const nlohmann::json& goodsDic) override {
        composerRecords().back().goodsDic = goodsDic;
    }
    void setOrderId(const std::string& orderId) override { composerRecords().back().orderId = orderId; }
    void setDelegate(std::weak_ptr<BaskOrderDelegate> delegate) override {
        composerRecords().back().bask = delegate;
    }
};

inline void registerComposerStandIns() {
    // Clearing first keeps records from an earlier test out of this one's expectations.
    composerRecords().clear();
    auto& registry = kit::ClassRegistry::shared();
    for (const char* name : {"TamvoCommentViewController_iPhone", "TamvoCommentViewController_iPad"})
        registry.registerClass(name, [name] { return std::make_shared<RecordingCommentComposer>(name); });
    for (const char* name : {"TamvoBaskOrderViewController_iPhone", "TamvoBaskViewController_iPad"})
        registry.registerClass(name, [name] { return std::make_shared<RecordingBaskComposer>(name); });
}

// The titles of the sheet on screen, "取消" included where it shows.
inline std::vector<std::string> sheetTitles() {
    std::vector<std::string> titles;
    auto sheets = kit::ActionSheet::visibleSheets();
    // With no sheet visible this returns an empty list; otherwise it reads the last entry of
    // visibleSheets.
    if (sheets.empty()) return titles;
    for (int i = 0; i < sheets.back()->numberOfButtons(); ++i)
        titles.push_back(sheets.back()->buttonTitleAtIndex(i));
    return titles;
}

}  // namespace orders_test
