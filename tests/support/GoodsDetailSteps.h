#pragma once
// Steps through the goods detail that the roads of the goods and the checkout
// share, as a customer takes them: a detail of one goods opened over what
// shows, the first open value of every parameter chosen until the variant
// can be handed on, a control of the detail's table tapped where it shows.
//
//   GoodsDetailSteps steps(host());
//   auto screen = std::dynamic_pointer_cast<TamvoGoodsVC>(open(GoodsDetailSteps::registerGoods(idiom(),
//   "23"))); steps.chooseVariant(*screen, "购买套餐"); steps.tapView(*steps.button("购买套餐"), *screen);

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "goods/KQGDSTBDelegate.h"
#include "goods/KQGdsCells.h"
#include "goods/TamvoGoodsVC.h"
#include "goods/TamvoPicPageShowView.h"
#include "host/HeadlessHost.h"
#include "kit/Button.h"
#include "kit/ClassRegistry.h"
#include "kit/Label.h"
#include "kit/TableView.h"

namespace testing_support {

class GoodsDetailSteps {
  public:
    explicit GoodsDetailSteps(host::HeadlessHost& host) : host_(host) {}

    // Registers a class that makes the idiom's detail of `goodsId`, hiding the
    // phone's tab bar as the goods lists push it; returns its name.
    static std::string registerGoods(kit::Idiom idiom, const std::string& goodsId) {
        const std::string twin = idiom == kit::Idiom::Tablet ? "TamvoGoodsVC_iPad" : "TamvoGoodsVC_iPhone";
        const std::string name = "GoodsRoadDetail" + goodsId;
        kit::ClassRegistry::shared().registerClass(name, [twin, goodsId] {
            auto screen = kit::ClassRegistry::shared().create(twin);
            if (auto* detail = dynamic_cast<TamvoGoodsDetail*>(screen.get()))
                detail->setProductInfoDict({{"goodsId", goodsId}});
            if (screen) screen->setHidesBottomBarWhenPushed(true);
            return screen;
        });
        return name;
    }

    kit::Button* button(const std::string& title) {
        return host_.find<kit::Button>([&](kit::Button& b) { return b.currentTitle() == title; });
    }

    // Opens the panel and taps the first value still open of every parameter,
    // until the button titled `handOffTitle` is enabled.
    void chooseVariant(const TamvoGoodsVC& screen, const std::string& handOffTitle) {
        ASSERT_NE(button(handOffTitle), nullptr) << "the detail shows no " << handOffTitle;
        auto enabled = [&] {
            auto* handOff = button(handOffTitle);
            return handOff && handOff->isEnabled();
        };
        auto* closed =
            host_.find<kit::Label>([](kit::Label& l) { return l.text().rfind("请选择-", 0) == 0; });
        ASSERT_NE(closed, nullptr);
        ASSERT_TRUE(tapView(*closed, screen));
        const auto parameterCount = screen.tableDelegate()->model().parameters().size();
        for (std::size_t i = 0; i < parameterCount && !enabled(); ++i) {
            auto* value = host_.find<TamvoParaBtn>([&](TamvoParaBtn& b) {
                return b.isEnabled() && b.superview() &&
                       b.superview()->tag() == KQGDSTBDelegate::kContainerTagBase + int(i);
            });
            ASSERT_NE(value, nullptr) << i;
            ASSERT_TRUE(tapView(*value, screen));
        }
        host_.advance(2);  // a message the panel showed goes by
        ASSERT_TRUE(enabled());
    }

    // Taps `view` of the detail's table, the table scrolled to its parameter rows.
    bool tapView(kit::View& view, const TamvoGoodsVC& screen) {
        screen.goodsTableView()->scrollToRowAtIndexPath(kit::IndexPath::forRow(3, 0),
                                                        kit::TableViewScrollPosition::Top, false);
        host_.settle();
        const bool tapped = host_.tapAt(host::HeadlessHost::screenCenter(view));
        host_.advance(0.5);
        return tapped;
    }

    // Taps the caption of the detail's 晒单 row (at the row's left end), the
    // table scrolled to it; the show-order list is then on its way.
    bool tapShowOrderRow(const TamvoGoodsVC& screen) {
        screen.goodsTableView()->scrollToRowAtIndexPath(kit::IndexPath::forRow(4, 0),
                                                        kit::TableViewScrollPosition::Top, false);
        host_.settle();
        auto* row =
            host_.find<KQShowOrderCell>([](KQShowOrderCell& c) { return host::HeadlessHost::isVisible(c); });
        return row && host_.tapAt(host::HeadlessHost::screenPoint(*row, {30, row->bounds().size.height / 2}));
    }

    // How far a picture strip lies from resting on its first picture, centred
    // as far as the strip can scroll (the tablet's starts near the left edge).
    static double offFirstPicture(TamvoPicPageShowView& strip) {
        auto* first = strip.viewWithTag(TamvoPicPageShowView::kTileTagBase);
        if (!first) return 1e9;
        const double centred = std::max(0.0, first->center().x - strip.bounds().size.width / 2);
        return strip.contentOffset().x - centred;
    }

  private:
    host::HeadlessHost& host_;
};

}  // namespace testing_support
