#pragma once
// What a forum list shows when the server cannot be reached: the no-network
// picture with "重新加载" below it, as the goods lists show it. It lies over
// the list but lets every touch except the button's through to the list, so
// a pull-down still asks again.

#include <functional>
#include <memory>

#include "kit/View.h"

namespace kit {
class Button;
}

class ForumNoNetworkView : public kit::View {
  public:
    static constexpr const char* kReloadTitle = "重新加载";
    static constexpr double kPictureSide = 100;
    static constexpr double kPictureTop = 80;

    // `reload` runs on a tap on "重新加载".
    ForumNoNetworkView(const gfx::Rect& frame, std::function<void()> reload);
    // A hidden one over `frame` of `parent`, in front of what `parent` holds,
    // growing with it: a list shows it while its first page could not be fetched.
    static std::shared_ptr<ForumNoNetworkView> addTo(kit::View& parent, const gfx::Rect& frame,
                                                     std::function<void()> reload);

    kit::View* hitTest(gfx::Point point) override;
    kit::Button& reloadButton() const { return *reload_; }

  private:
    std::shared_ptr<kit::Button> reload_;
};
