/*
 * Each twin routes its bar's back tap to the base's backBtnTapped and fills the base's pure
 * virtuals with fixed values, keeping no state of its own.
 */
#pragma once
// The phone and tablet information pages: top bar, head resource, page-view
// name, where the tab row sits, background and the market price's strike.

#include "goods/TamvoGoodsInfoVC.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

class TamvoGoodsInfoVC_iPhone : public TamvoGoodsInfoVC, public NavgationDelegate {
  public:
    // The phone bar's back goes to the base's backBtnTapped, as the tablet's backClick does.
    void navBackClick(kit::Button& sender) override { backBtnTapped(sender); }

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    const char* headResource() const override { return "headhtml_iPhone.txt"; }
    const char* pageViewName() const override { return "iPhone商品参数"; }
    // The phone row spans the full width at y 181.
    gfx::Rect tabRowFrame(double width) const override { return {0, 181, width, kTabHeight}; }
    gfx::Color backgroundColor() const override;
    gfx::Color strikeColor() const override { return gfx::Color::lightGrey(); }
};

class TamvoGoodsInfoVC_iPad : public TamvoGoodsInfoVC, public iPadNavDelegate {
  public:
    void backClick(kit::Button& sender) override { backBtnTapped(sender); }

  protected:
    std::shared_ptr<kit::View> makeTopBar() override;
    const char* headResource() const override { return "headhtml_iPad.txt"; }
    const char* pageViewName() const override { return "iPad商品参数"; }
    // Inset 3 points on each side: in a 768-wide view the row is {3, 160, 762, 32}.
    gfx::Rect tabRowFrame(double width) const override { return {3, 160, width - 6, kTabHeight}; }
    gfx::Color backgroundColor() const override;
    gfx::Color strikeColor() const override { return gfx::Color::darkGrey(); }
};
