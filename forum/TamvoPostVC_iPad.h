#pragma once
// My posts and my replies on the tablet, in the user centre's pane: rows of
// 110 points; a tapped row posts "OpenPostContent" and the forum pane opens
// the thread on the right.

#include <optional>

#include "forum/TamvoPostVC.h"

class TamvoPostVC_iPad : public TamvoPostVC {
  public:
    static constexpr double kRowHeight = 110;

    // "OpenPostContent": the forum pane opens the thread on the right.
    void postTB(kit::TableView& tableView, const nlohmann::json& row) override;
    std::optional<double> heightForDefalutRowWithTableView(kit::TableView&) override { return kRowHeight; }

  protected:
    double addTopBar(kit::View& root) override;
    const char* backgroundPicture() const override { return "VYRK_iPadHD_Greytexture_bg.png"; }
};
