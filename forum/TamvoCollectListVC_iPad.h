#pragma once
// The collections on the tablet, in the user centre's pane: rows whose text
// starts at the top; a tapped row posts "OpenPostContent" and the forum pane
// opens the thread on the right.

#include <memory>

#include "forum/TamvoCollectListVC.h"

class TamvoCollectListVC_iPad : public TamvoCollectListVC {
  protected:
    double addTopBar(kit::View& root) override;
    const char* backgroundPicture() const override { return "VYRK_iPadHD_Greytexture_bg.png"; }
    std::shared_ptr<TamvoCollectCell_iPhone> makeCell() const override;
    // "OpenPostContent": the forum pane opens the thread on the right.
    void openThread(const nlohmann::json& row) override;
};
