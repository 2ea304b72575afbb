#pragma once
// The collections on the phone: its own top bar (我的收藏, 返回), phone rows;
// a tapped row pushes the thread view over the whole tab.

#include <memory>

#include "forum/TamvoCollectListVC.h"

class TamvoCollectListVC_iPhone : public TamvoCollectListVC {
  protected:
    double addTopBar(kit::View& root) override;
    const char* backgroundPicture() const override { return "VYRK_iPhone4_4S_Greytexture_bg.png"; }
    std::shared_ptr<TamvoCollectCell_iPhone> makeCell() const override;
    // Pushes the thread view over the whole tab.
    void openThread(const nlohmann::json& row) override;

  private:
    std::shared_ptr<TamvoNavgationView> topBar_;
};
