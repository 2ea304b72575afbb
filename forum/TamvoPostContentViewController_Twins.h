#pragma once
// The phone and tablet thread views: their top bars (the phone builds its
// own bar "帖子正文" with "返回" and "回复"; the tablet's bar sits in the
// pane), cell widths, section label, and where the reply composer goes
// (pushed on the phone, presented on the tablet). The tablet's back posts
// "closePostContent" first, so the forum pane can open the next thread.

#include "forum/TamvoPostContentViewController.h"
#include "ui/TamvoNavgationView.h"
#include "ui/TamvoiPadNavView.h"

class TamvoPostContentViewController_iPhone : public TamvoPostContentViewController,
                                              public NavgationDelegate {
  public:
    static constexpr const char* kReplyComposer = "TamvoReplayPostViewController";
    static constexpr const char* kMessageComposer = "TamvoSendMsg_iPhone";

    void navBackClick(kit::Button&) override { backClick(); }
    void navOkClick(kit::Button&) override { replyClick(); }

  protected:
    ThreadBox threadBox() const override { return {263, 270, 200, 0}; }
    std::shared_ptr<TamvoPostContentCell> makeCell() const override {
        return std::make_shared<TamvoPostContentCell>();
    }
    double addTopBar(kit::View& root) override;
    const char* replyComposerName() const override { return kReplyComposer; }
    const char* messageComposerName() const override { return kMessageComposer; }
    void showReplyComposer(const std::shared_ptr<kit::ViewController>& composer) override;
};

class TamvoPostContentViewController_iPad : public TamvoPostContentViewController, public iPadNavDelegate {
  public:
    static constexpr const char* kReplyComposer = "TamvoReplayPostViewController_iPad";
    static constexpr const char* kMessageComposer = "TamvoSendMsg_iPad";

    void backClick(kit::Button&) override { TamvoPostContentViewController::backClick(); }
    void commitClick(kit::Button&) override { replyClick(); }

  protected:
    ThreadBox threadBox() const override { return {672, 662, 400, 10}; }
    std::shared_ptr<TamvoPostContentCell> makeCell() const override {
        return std::make_shared<TamvoPostContentCell_iPad>();
    }
    double addTopBar(kit::View& root) override;
    std::string sectionText() const override;
    const char* replyComposerName() const override { return kReplyComposer; }
    const char* messageComposerName() const override { return kMessageComposer; }
    void showReplyComposer(const std::shared_ptr<kit::ViewController>& composer) override;
    void leave() override;
};
