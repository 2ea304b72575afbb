#pragma once
// A sideways strip of remote pictures that always comes to rest with one
// picture centred. The goods detail shows two: the goods' own pictures and
// the maybe-like goods, whose taps the tap delegate hears. The twins only
// place the tiles for their screen size.

#include <memory>
#include <string>
#include <vector>

#include "kit/ScrollView.h"

namespace gfx {
class Image;
}

class TamvoPicPageShowView;

class PicPageShowViewDelegate {
  public:
    virtual ~PicPageShowViewDelegate() = default;
    virtual void PicShowView(TamvoPicPageShowView& view, int didSelectedPage) = 0;
};

class TamvoPicPageShowView : public kit::ScrollView, public kit::ScrollViewDelegate {
  public:
    static constexpr int kTileTagBase = 40;

    template <class Twin>
    static std::shared_ptr<Twin> make(const gfx::Rect& frame) {
        auto strip = std::make_shared<Twin>(frame);
        strip->setDelegate(strip);
        return strip;
    }
    explicit TamvoPicPageShowView(const gfx::Rect& frame);

    const std::vector<std::string>& imageURLArray() const { return imageURLArray_; }
    void setImageURLArray(std::vector<std::string> paths) { imageURLArray_ = std::move(paths); }
    void setPlaceholdImage(std::shared_ptr<const gfx::Image> image) { placeholdImage_ = std::move(image); }
    void setTapDelegate(std::weak_ptr<PicPageShowViewDelegate> delegate) {
        tapDelegate_ = std::move(delegate);
    }

    // Replaces the tiles by one per path, `width` wide, the first centred.
    void refreshView(double width);
    // Centres the tile nearest the middle of the strip.
    void snapToAnEmotion();
    bool isSnapping() const { return snapping_; }

    void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

  protected:
    virtual double tileX(int index, double width) const = 0;
    virtual double contentWidth(int count, double width) const = 0;

  private:
    void picImgDidTapped(int index);
    // The strip's width at the height of a line, centred on `tile`.
    gfx::Rect restingRect(const kit::View& tile) const;

    bool snapping_ = false;
    // Counts the layouts, so a snap waiting from before one lets its tiles be.
    int layouts_ = 0;
    std::vector<std::string> imageURLArray_;
    std::shared_ptr<const gfx::Image> placeholdImage_;
    std::weak_ptr<PicPageShowViewDelegate> tapDelegate_;
    std::vector<std::shared_ptr<kit::View>> tiles_;
};

class TamvoPicPageShowView_iPhone : public TamvoPicPageShowView {
  public:
    using TamvoPicPageShowView::TamvoPicPageShowView;

  protected:
    double tileX(int index, double width) const override { return (width + 10) * (index + 1); }
    double contentWidth(int count, double width) const override { return (count + 3) * (width + 20) + 200; }
};

class TamvoPicPageShowView_iPad : public TamvoPicPageShowView {
  public:
    using TamvoPicPageShowView::TamvoPicPageShowView;

  protected:
    double tileX(int index, double width) const override { return (width + 50) * index + 320; }
    double contentWidth(int count, double width) const override { return (count + 1) * (width + 100) + 300; }
};
