#pragma once
// A search field on a bar, with an optional cancel button beside it. The
// delegate hears the editing begin and end, every change of the text, the
// keyboard's search key and the cancel button. A search display controller
// attached to the bar follows the same events.

#include <memory>
#include <string>

#include "kit/View.h"

namespace gfx {
class Image;
}

namespace kit {

class Button;
class SearchBar;
class SearchBarField;
class SearchDisplayController;
class TextField;

class SearchBarDelegate {
  public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar& searchBar) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar& searchBar) {}
    virtual bool searchBarShouldEndEditing(SearchBar& searchBar) { return true; }
    virtual void searchBarTextDidEndEditing(SearchBar& searchBar) {}
    // Typed or deleted text (not text set by code).
    virtual void textDidChange(SearchBar& searchBar, const std::string& searchText) {}
    virtual void searchBarSearchButtonClicked(SearchBar& searchBar) {}
    virtual void searchBarCancelButtonClicked(SearchBar& searchBar) {}
};

class SearchBar : public View {
  public:
    static constexpr double defaultHeight = 44;

    explicit SearchBar(const gfx::Rect& frame = {0, 0, 320, defaultHeight});
    ~SearchBar() override;

    const std::string& text() const;
    void setText(std::string text);
    const std::string& placeholder() const;
    void setPlaceholder(std::string placeholder);

    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { delegate_ = std::move(delegate); }

    bool showsCancelButton() const { return cancelButton_ != nullptr; }
    // The cancel button is a direct subview of the bar while it shows.
    void setShowsCancelButton(bool shows, bool animated = false);
    Button* cancelButton() const { return cancelButton_.get(); }

    const std::shared_ptr<const gfx::Image>& backgroundImage() const { return backgroundImage_; }
    void setBackgroundImage(std::shared_ptr<const gfx::Image> image);
    const gfx::Color& tintColor() const { return tintColor_; }
    void setTintColor(const gfx::Color& color);

    TextField& searchField() { return *field_; }
    bool isEditing() const;

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool canBecomeFirstResponder() const override { return true; }

    std::string displayedText() const override { return text(); }
    void layoutSubviews() override;
    void draw(gfx::Context& context) override;

  protected:
    void didMoveToSuperview() override;

  private:
    friend class SearchBarField;
    friend class SearchDisplayController;
    void cancelPressed();

    std::shared_ptr<TextField> field_;
    std::shared_ptr<SearchBarField> bridge_;
    std::shared_ptr<Button> cancelButton_;
    std::shared_ptr<const gfx::Image> backgroundImage_;
    gfx::Color tintColor_ = gfx::Color::rgb(0.71, 0.76, 0.82);
    std::weak_ptr<SearchBarDelegate> delegate_;
    std::weak_ptr<SearchDisplayController> displayController_;
};

}  // namespace kit
