#pragma once
// The activity page a home banner opens: the activity's poster, in its
// proportions and whole above the button where it can be read so, fading in
// when it arrives (without one, the page keeps its background), and a take-part
// button that pushes the activity's goods list. The phone's back button
// pops; the tablet page is the first of the home page's right pane, so its
// back button posts "HomeBackBtnTapped". A poster (or what names it) that
// could not be fetched is said where the poster would be (the no-network
// view); 重新加载 or a renewed login fetches again.

#include <memory>
#include <string>

#include "catalogue/CataloguePageParts.h"
#include "kit/ViewController.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

namespace gfx {
class Image;
}
namespace kit {
class Button;
class Control;
class RemoteImageView;
class ScrollView;
}  // namespace kit
namespace base {
struct Notification;
}
class TamvoNoNetworkView;

class TamvoHDVC : public kit::ViewController, public NavgationDelegate, public iPadNavDelegate {
  public:
    static constexpr const char* kTitle = "活动";
    static constexpr const char* kParticipateTitle = "立即参与";
    static constexpr const char* kHomeBackNotification = catalogue_parts::kHomeBackNotification;
    static constexpr double kPosterTop = 5;
    static constexpr double kFadeDuration = 0.5;
    static constexpr double kButtonHeight = 44;
    static constexpr double kButtonMargin = 10;

    TamvoHDVC() { setTitle(kTitle); }
    ~TamvoHDVC() override;

    void setActionId(const std::string& actionId) { actionId_ = actionId; }
    const std::string& actionId() const { return actionId_; }
    void setImgPath(const std::string& imgPath) { imgPath_ = imgPath; }
    const std::string& imgPath() const { return imgPath_; }

    kit::ScrollView& imgContainer() const { return *imgContainer_; }
    kit::RemoteImageView& postImageView() const { return *postImageView_; }
    kit::Button& participateBtn() const { return *participateBtn_; }
    // Says, where the poster would be, that what it shows could not be fetched.
    void showUnreached(bool unreached);
    bool isUnreached() const;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Loads the poster (at every appearance) and fits the page to it.
    void loadPostImageView();
    void participateBtnTapped(kit::Control& sender);
    // Where a poster of `picture`'s proportions shows in a container of `room`.
    static gfx::Rect posterFrame(const gfx::Size& picture, const gfx::Size& room);
    void backBtnTapped();
    void navBackClick(kit::Button& sender) override { backBtnTapped(); }
    void backClick(kit::Button& sender) override { backBtnTapped(); }

  protected:
    // Fetches again what the page shows; the poster alone by default.
    virtual void reloadPage() { loadPostImageView(); }
    virtual bool isTablet() const = 0;
    virtual const char* pageName() const = 0;
    virtual const char* goodsListClass() const = 0;

  private:
    void initView();
    void posterArrived(const std::shared_ptr<const gfx::Image>& picture);
    void loginRenewed(const base::Notification& notification);

    std::string actionId_;
    std::string imgPath_;
    std::shared_ptr<kit::ScrollView> imgContainer_;
    std::shared_ptr<kit::RemoteImageView> postImageView_;
    std::shared_ptr<kit::Button> participateBtn_;
    std::shared_ptr<TamvoNoNetworkView> noNetworkView_;
};

class TamvoHDVC_iPhone : public TamvoHDVC {
  public:
    static constexpr const char* kPageName = "iPhone活动";

  protected:
    bool isTablet() const override { return false; }
    const char* pageName() const override { return kPageName; }
    const char* goodsListClass() const override { return "TamvoHDDetailVC_iPhone"; }
};

class TamvoHDVC_iPad : public TamvoHDVC {
  public:
    static constexpr const char* kPageName = "iPad活动";

  protected:
    bool isTablet() const override { return true; }
    const char* pageName() const override { return kPageName; }
    const char* goodsListClass() const override { return "TamvoHDDetailVC_iPad"; }
};
