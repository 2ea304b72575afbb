#pragma once
// The forum lists' no-network picture with "重新加载": the shared one.

#include "ui/TamvoNoNetworkView.h"

class ForumNoNetworkView : public TamvoNoNetworkView {
  public:
    using TamvoNoNetworkView::TamvoNoNetworkView;
};
