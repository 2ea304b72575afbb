#pragma once
// The tablet feature introduction 功能介绍, presented over the more page:
// five pictures swiped page by page, with a page control under them that
// follows the swipes and turns the pages when tapped; "返回" dismisses it.

#include <array>
#include <memory>

#include "kit/ScrollView.h"
#include "kit/ViewController.h"

namespace kit {
class Button;
class Control;
class PageControl;
}  // namespace kit

class TamvoFunctionViewController_iPad : public kit::ViewController, public kit::ScrollViewDelegate {
  public:
    static constexpr double kPageWidth = 764;
    static constexpr double kPageHeight = 664;
    static constexpr int kPageCount = 5;

    static const std::array<const char*, kPageCount>& picArray();
    // The page a horizontal offset shows: whole points over the page width, the rest dropped.
    static int pageForOffset(double offsetX);

    TamvoFunctionViewController_iPad();

    kit::ScrollView& mainScrollView() const { return *mainScrollView_; }
    kit::PageControl& pageControl() const { return *pageControl_; }
    int pageIndex() const { return pageIndex_; }

    void loadView() override;
    void viewDidLoad() override;

    void backClick(kit::Control& sender);
    void PageTurn(kit::Control& sender);

    void scrollViewDidScroll(kit::ScrollView& scrollView) override { pageShown(scrollView); }
    void scrollViewDidEndScrollingAnimation(kit::ScrollView& scrollView) override { pageShown(scrollView); }

  private:
    void pageShown(kit::ScrollView& scrollView);

    std::shared_ptr<kit::ScrollView> mainScrollView_;
    std::shared_ptr<kit::PageControl> pageControl_;
    std::shared_ptr<kit::Button> backButton_;
    int pageIndex_ = 0;
};
