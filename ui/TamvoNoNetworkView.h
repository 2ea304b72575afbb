#pragma once
// What a list or form shows when its data could not be fetched because the
// server cannot be reached: the no-network picture with "重新加载" below it,
// as the goods lists show it. It lies over the list but lets every touch
// except the button's through to the list, so a pull-down still asks again.
//
// A tap on 重新加载 asks as every 重新加载 does (ui/TamvoReloadAsking.h): a
// wait over the place the view lies in, nothing more asked meanwhile, and
// the cause said anew when the view still shows once its requests ended.

#include <functional>
#include <memory>

#include "kit/View.h"
#include "ui/TamvoReloadAsking.h"

namespace kit {
class Button;
class TableView;
}  // namespace kit

class TamvoNoNetworkView : public kit::View {
  public:
    static constexpr const char* kReloadTitle = "重新加载";
    static constexpr double kPictureSide = 100;
    static constexpr double kPictureTop = 80;
    static constexpr double kButtonWidth = 120;
    static constexpr double kButtonHeight = 35;
    static constexpr double kButtonGap = 20;

    // `reload` runs on a tap on "重新加载", which lies below the picture
    // (`pictureSide` square, `pictureTop` from the view's top, centred).
    TamvoNoNetworkView(const gfx::Rect& frame, std::function<void()> reload,
                       double pictureSide = kPictureSide, double pictureTop = kPictureTop);

    // A hidden one over `frame` of `parent`, in front of what `parent` holds,
    // growing with it: a list shows it while its first page could not be fetched.
    template <class NoNetworkView = TamvoNoNetworkView>
    static std::shared_ptr<NoNetworkView> addTo(kit::View& parent, const gfx::Rect& frame,
                                                std::function<void()> reload) {
        auto view = std::make_shared<NoNetworkView>(frame, std::move(reload));
        view->setAutoresizingMask(kit::FlexibleWidth | kit::FlexibleHeight);
        view->setHidden(true);
        parent.addSubview(view);
        return view;
    }
    kit::View* hitTest(gfx::Point point) override;
    kit::Button& reloadButton() const { return *reload_; }
    // Whether the requests of a tap on 重新加载 are under way.
    bool isAsking() const { return asking_.isAsking(); }

  private:
    std::function<void()> reloadBlock_;
    std::shared_ptr<kit::Button> reload_;
    TamvoReloadAsking asking_;
};

// The view beside rows that still show, as a table's header or footer (the
// picture close above the button, as wide as the table): shown while the
// table's data could not be fetched; once it came, the place gets back what
// it held at rest.
class TamvoTableNoNetwork {
  public:
    enum class Place { header, footer };

    explicit TamvoTableNoNetwork(Place place, std::shared_ptr<kit::View> resting = nullptr)
        : place_(place), resting_(std::move(resting)) {}

    // Puts the view in its place, once; `reload` runs on its 重新加载.
    void show(kit::TableView& table, std::function<void()> reload);
    void hide(kit::TableView& table);
    TamvoNoNetworkView* view() const { return view_.get(); }

  private:
    void put(kit::TableView& table, std::shared_ptr<kit::View> view) const;

    Place place_;
    std::shared_ptr<kit::View> resting_;
    std::shared_ptr<TamvoNoNetworkView> view_;
};
