#pragma once
// A button for a navigation bar: a title, an image or a custom view, and an
// action. The action's owner is held weakly, as a control's target is.

#include <functional>
#include <memory>
#include <string>

namespace gfx {
class Image;
}

namespace kit {

class View;

enum class BarButtonItemStyle { Plain, Bordered, Done };

class BarButtonItem {
  public:
    using Action = std::function<void(BarButtonItem& sender)>;

    BarButtonItem(std::string title, BarButtonItemStyle style, Action action = {});
    BarButtonItem(std::shared_ptr<const gfx::Image> image, BarButtonItemStyle style, Action action = {});
    explicit BarButtonItem(std::shared_ptr<View> customView);

    // `action` runs on `target` while the target lives.
    template <class T>
    static std::shared_ptr<BarButtonItem> withImage(std::shared_ptr<const gfx::Image> image,
                                                    BarButtonItemStyle style,
                                                    const std::shared_ptr<T>& target,
                                                    void (T::*action)(BarButtonItem&)) {
        std::weak_ptr<T> weak = target;
        return std::make_shared<BarButtonItem>(std::move(image), style,
                                               [weak, action](BarButtonItem& sender) {
                                                   if (auto t = weak.lock()) ((*t).*action)(sender);
                                               });
    }

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::shared_ptr<const gfx::Image>& image() const { return image_; }
    void setImage(std::shared_ptr<const gfx::Image> image) { image_ = std::move(image); }
    const std::shared_ptr<View>& customView() const { return customView_; }
    BarButtonItemStyle style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    void setAction(Action action) { action_ = std::move(action); }
    // What a tap on the item's button does; nothing while disabled.
    void perform();

  private:
    std::string title_;
    std::shared_ptr<const gfx::Image> image_;
    std::shared_ptr<View> customView_;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    Action action_;
    bool enabled_ = true;
    int tag_ = 0;
};

}  // namespace kit
