#pragma once
// My posts and my replies on the phone: its own top bar (我的帖子, 返回);
// a tapped row pushes the thread view over the whole tab.

#include <memory>

#include "forum/TamvoPostVC.h"

class TamvoPostVC_iPhone : public TamvoPostVC {
  public:
    // Pushes the thread view over the whole tab.
    void postTB(kit::TableView& tableView, const nlohmann::json& row) override;

  protected:
    double addTopBar(kit::View& root) override;
    const char* backgroundPicture() const override { return "VYRK_iPhone4_4S_Greytexture_bg.png"; }

  private:
    std::shared_ptr<TamvoNavgationView> topBar_;
};
