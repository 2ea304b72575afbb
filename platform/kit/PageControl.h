#pragma once
// A row of dots, one per page, the current one lit. A tap on the right half
// goes to the next page, on the left half to the previous one, and sends
// value-changed.

#include "kit/Control.h"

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

    static gfx::Size sizeForNumberOfPages(int pages);
    void draw(gfx::Context& context) override;

  protected:
    void endTracking(const Touch& touch) override;

  private:
    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    gfx::Color dotColor_ = gfx::Color::white().withAlpha(0.35);
    gfx::Color currentColor_ = gfx::Color::white();
};

}  // namespace kit
