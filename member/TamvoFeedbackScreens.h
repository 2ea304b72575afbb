#pragma once
// The three feedback screens:
// - TamvoFeeBackViewController_iPhone, pushed by the phone more page and the
//   board menu: 取消 pops it, 发表 sends, a sent text pops it;
// - TamvoFeeBackViewController_iPad, a pane of the tablet more page: it asks
//   for a login first, keeps its bar where it is as the keyboard comes and
//   goes (its text ends at the keyboard; the pane is not lifted, so 发表 is
//   where the finger left it), and after a send tells its delegate
//   (jumpToMyShop), keeping the text;
// - TamvoFeeViewController, the panel over the tablet forum pane: it asks to
//   be taken away ("removeFeeView") when closed and once its text was sent.

#include <memory>

#include "member/FeeBackDelegate.h"
#include "member/TamvoFeeBackPane.h"
#include "member/TamvoFeedbackViewController.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

class TamvoFeeBackViewController_iPhone : public TamvoFeedbackViewController, public NavgationDelegate {
  public:
    TamvoFeeBackViewController_iPhone() { setHidesBottomBarWhenPushed(true); }
    static constexpr const char* kTitle = "用户反馈";
    kit::Label* textLable() const { return hintLabel(); }
    void navBackClick(kit::Button& sender) override;
    void navOkClick(kit::Button& sender) override { send(); }

  protected:
    gfx::Rect buildFace(kit::View& root) override;
    gfx::Font textFont() const override { return gfx::Font::system(17); }
    std::optional<gfx::Rect> hintFrame() const override { return hintFrame_; }
    void didSend() override;

  private:
    gfx::Rect hintFrame_;
};

class TamvoFeeBackViewController_iPad : public TamvoFeedbackViewController,
                                        public iPadNavDelegate,
                                        public TamvoFeeBackPane {
  public:
    static constexpr const char* kTitle = "用户反馈";
    std::shared_ptr<FeeBackDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FeeBackDelegate> delegate) { delegate_ = std::move(delegate); }
    void setFeeBackDelegate(std::weak_ptr<FeeBackDelegate> delegate) override {
        setDelegate(std::move(delegate));
    }
    void commitClick(kit::Button& sender) override { send(); }

  protected:
    gfx::Rect buildFace(kit::View& root) override;
    gfx::Font textFont() const override { return gfx::Font::system(18); }
    bool needsLogin() const override { return true; }
    void didSend() override;

  private:
    std::weak_ptr<FeeBackDelegate> delegate_;
};

class TamvoFeeViewController : public TamvoFeedbackViewController, public iPadNavDelegate {
  public:
    static constexpr const char* kTitle = "意见反馈";
    static constexpr const char* kRemoveFeeView = "removeFeeView";
    kit::Label* tipLable() const { return hintLabel(); }
    void backClick(kit::Button& sender) override;
    void commitClick(kit::Button& sender) override { send(); }

  protected:
    gfx::Rect buildFace(kit::View& root) override;
    gfx::Font textFont() const override { return gfx::Font::system(18); }
    std::optional<gfx::Rect> hintFrame() const override { return hintFrame_; }
    void didSend() override;

  private:
    gfx::Rect hintFrame_;
};
