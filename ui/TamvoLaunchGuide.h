#pragma once
// The first-start guide: five full-screen pictures paged sideways in a
// window of its own above the application; a drag beyond the last picture
// closes it for good ("MainGuideStarted" in the user defaults). A page's
// picture is drawn only when the page shows or is one page away while the
// pictures move, and let go again when it is further away: the first frame
// costs one picture, not five. The phone
// and tablet guides differ only in their pictures and when they lay out.
// Each has one shared instance, so asking for the guide again while it is
// up shows the same window, never a second guide.

#include <memory>
#include <string>
#include <vector>

#include "kit/ScrollView.h"
#include "kit/ViewController.h"

namespace kit {
class ImageView;
class PageControl;
class Window;
}  // namespace kit

class TamvoLaunchGuide : public kit::ViewController, public kit::ScrollViewDelegate {
  public:
    static constexpr int kPageCount = 5;
    static constexpr const char* kStartedKey = "MainGuideStarted";

    // Whether the roots should show the guide: it was never finished.
    static bool isNeeded();

    const std::shared_ptr<kit::ScrollView>& guideScrollView() const { return guideScrollView_; }
    const std::shared_ptr<kit::PageControl>& pageControl() const { return pageControl_; }
    const std::shared_ptr<kit::Window>& guideWindow() const { return guideWindow_; }
    bool shouldRemove() const { return shouldRemove_; }

    // Shows the guide in its window, made with the screen's bounds on first show.
    void show();
    // Lays out the pages over the scroll view's bounds, the shown one drawn.
    void initView();
    // Whether page 1 ... kPageCount holds its picture now.
    bool isPageDrawn(int page) const;
    // Drops the guide's window, gives the key back to the top normal window
    // and remembers that the guide was finished.
    void clearGuideWindow();

    void loadView() override;
    void viewDidLoad() override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

  protected:
    // The picture of page 1 ... kPageCount.
    virtual std::string pictureName(int page) const = 0;
    void setShouldRemove(bool remove) { shouldRemove_ = remove; }

  private:
    // Draws the pages that show or lie less than `reach` points from the
    // shown area, and lets go of those a page or more away.
    void drawPagesNearShown(double reach);

    std::shared_ptr<kit::ScrollView> guideScrollView_;
    std::vector<std::shared_ptr<kit::ImageView>> pages_;
    std::shared_ptr<kit::PageControl> pageControl_;
    std::shared_ptr<kit::Window> guideWindow_;
    bool shouldRemove_ = false;
};
