#pragma once
// A row of dots, one per page, the current one lit. A tap on the right half
// goes to the next page, on the left half to the previous one, and sends
// value-changed. Dots are drawn round in the tint colours, or as the two
// dot pictures when a screen gives them; their size and the gap between them
// are the screen's to set.

#include <memory>

#include "kit/Control.h"

namespace gfx {
class Image;
}

namespace kit {

class PageControl : public Control {
  public:
    explicit PageControl(const gfx::Rect& frame = {});

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    // Kept within 0 ..< numberOfPages.
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    void setPageIndicatorTintColor(const gfx::Color& color);
    void setCurrentPageIndicatorTintColor(const gfx::Color& color);

    // Pictures in place of the round dots; null goes back to the tint colour.
    void setPageIndicatorImage(std::shared_ptr<const gfx::Image> image);
    void setCurrentPageIndicatorImage(std::shared_ptr<const gfx::Image> image);
    const std::shared_ptr<const gfx::Image>& pageIndicatorImage() const { return dotImage_; }
    const std::shared_ptr<const gfx::Image>& currentPageIndicatorImage() const { return currentImage_; }
    // Width and height of one dot, and the gap between two (negative values count as 0).
    gfx::Size dotSize() const { return dotSize_; }
    void setDotSize(gfx::Size size);
    double dotGap() const { return dotGap_; }
    void setDotGap(double gap);

    static constexpr double defaultDotSize = 7;
    static constexpr double defaultDotGap = 9;
    // The row of dots at the default size and gap, in a bar 36 points high.
    static gfx::Size sizeForNumberOfPages(int pages);
    // The row of dots at this control's size and gap.
    gfx::Size sizeForPages(int pages) const;
    // Where dot `page` is drawn, in the control's coordinates.
    gfx::Rect dotRect(int page) const;
    void draw(gfx::Context& context) override;

  protected:
    void endTracking(const Touch& touch) override;

  private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    gfx::Color dotColor_ = gfx::Color::white().withAlpha(0.35);
    gfx::Color currentColor_ = gfx::Color::white();
    std::shared_ptr<const gfx::Image> dotImage_;
    std::shared_ptr<const gfx::Image> currentImage_;
    gfx::Size dotSize_{defaultDotSize, defaultDotSize};
    double dotGap_ = defaultDotGap;
};

}  // namespace kit
