#pragma once
// A row of tabs along the bottom: one button per item, the selected one
// drawn with its selected image and title colour. Usable on its own (a
// screen that switches its own views) or inside a tab bar controller.
//
// A tap asks the delegate whether the item may be selected, selects it and
// tells the delegate, also when it was selected already. Setting the
// selected item in code tells no one.

#include <memory>
#include <vector>

#include "kit/Control.h"
#include "kit/TabBarItem.h"

namespace kit {

class TabBar;

class TabBarDelegate {
  public:
    virtual ~TabBarDelegate() = default;
    virtual bool shouldSelectItem(TabBar& bar, TabBarItem& item) { return true; }
    virtual void didSelectItem(TabBar& bar, TabBarItem& item) {}
};

// The button of one item.
class TabBarButton : public Control {
  public:
    explicit TabBarButton(std::shared_ptr<TabBarItem> item);
    const std::shared_ptr<TabBarItem>& item() const { return item_; }
    // The image drawn now and where, in bounds coordinates.
    std::shared_ptr<const gfx::Image> currentImage() const;
    gfx::Rect imageRect() const;
    gfx::Color currentTitleColor() const;
    void draw(gfx::Context& context) override;
    std::string displayedText() const override { return item_->title(); }

  private:
    std::shared_ptr<TabBarItem> item_;
};

class TabBar : public View {
  public:
    static constexpr double defaultHeight = 49;
    explicit TabBar(const gfx::Rect& frame = {});

    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    // Keeps the selection when the selected item stays, else selects nothing.
    void setItems(std::vector<std::shared_ptr<TabBarItem>> items);
    TabBarItem* selectedItem() const { return selected_.get(); }
    // An item that is not in the bar selects nothing.
    void setSelectedItem(const TabBarItem* item);
    // -1 when nothing is selected.
    int selectedIndex() const;
    int indexOfItem(const TabBarItem* item) const;
    TabBarButton* buttonForItem(const TabBarItem* item) const;

    void setDelegate(std::weak_ptr<TabBarDelegate> delegate) { delegate_ = std::move(delegate); }
    const std::shared_ptr<const gfx::Image>& backgroundImage() const { return background_; }
    void setBackgroundImage(std::shared_ptr<const gfx::Image> image);

    void layoutSubviews() override;
    void draw(gfx::Context& context) override;

  private:
    void tapped(TabBarButton& button);
    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::vector<std::shared_ptr<TabBarButton>> buttons_;
    std::shared_ptr<TabBarItem> selected_;
    std::shared_ptr<const gfx::Image> background_;
    std::shared_ptr<View> topLine_;
    std::weak_ptr<TabBarDelegate> delegate_;
};

}  // namespace kit
