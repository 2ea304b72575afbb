#pragma once
// The edit button of a tablet cart line, which remembers whether its line's
// quantity panel is open.

#include "kit/Button.h"

class CustomiPadCartButton : public kit::Button {
  public:
    using kit::Button::Button;
    bool isSelect() const { return isSelect_; }
    void setIsSelect(bool open) { isSelect_ = open; }

  private:
    bool isSelect_ = false;
};
