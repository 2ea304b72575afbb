/*
 * Each twin answers the base's hooks with fixed values and routes its bar's back and right buttons
 * to backBtnTapped and shareBtnTapped; the tablet one also keeps its home-page flag and its top
 * bar.
 */
#pragma once
// The phone and tablet goods details: their sizes, top bar and the points
// where they differ (the phone's reload view and blocking spinner; the
// tablet's home-page pane, whose back first tells the home page).

#include "goods/TamvoGoodsVC.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

class TamvoGoodsVC_iPhone : public TamvoGoodsVC, public NavgationDelegate {
  public:
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override { shareBtnTapped(sender); }

  protected:
    std::shared_ptr<KQGDSTBDelegate> makeTableDelegate() const override;
    std::shared_ptr<TamvoPicPageShowView> makeStrip(const gfx::Rect& frame) const override;
    // Header tile widths handed to refreshView: 190 on the phone, 120 on the tablet.
    double goodsPictureSize() const override { return 190; }
    std::shared_ptr<kit::View> makeTopBar() override;
    // A failed load with no reply yet hides the table behind the reload view.
    bool showsBadNetworkView() const override { return true; }
    // Screens are named by suffix, so "TamvoGoodsComment" opens "TamvoGoodsComment_iPhone".
    std::string twinClass(const char* base) const override { return std::string(base) + "_iPhone"; }
    const char* pageViewName() const override { return "iPhone商品详情"; }
};

class TamvoGoodsVC_iPad : public TamvoGoodsVC, public TamvoHomePagePane, public iPadNavDelegate {
  public:
    void setIsHomePage(bool isHomePage) override { isHomePage_ = isHomePage; }
    bool isHomePage() const override { return isHomePage_; }
    void backClick(kit::Button& sender) override;
    void commitClick(kit::Button& sender) override { shareBtnTapped(sender); }

  protected:
    std::shared_ptr<KQGDSTBDelegate> makeTableDelegate() const override;
    std::shared_ptr<TamvoPicPageShowView> makeStrip(const gfx::Rect& frame) const override;
    double goodsPictureSize() const override { return 120; }
    std::shared_ptr<kit::View> makeTopBar() override;
    // No reload view: a failed load leaves the table as it was.
    bool showsBadNetworkView() const override { return false; }
    std::string twinClass(const char* base) const override { return std::string(base) + "_iPad"; }
    const char* pageViewName() const override { return "iPad商品详情"; }
    void willOpenDiscountList(kit::ViewController& list) override;
    void willGoBack() override { postHomeBackIfPane(*this); }

  private:
    // False until set, so a detail opened outside the home page posts nothing on back.
    bool isHomePage_ = false;
    std::shared_ptr<TamvoiPadNavView> topBar_;
};
