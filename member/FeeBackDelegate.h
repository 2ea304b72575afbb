#pragma once
// What the tablet feedback screen tells the more page that made it: a text
// was sent, so the page can show the member hub again.

class FeeBackDelegate {
  public:
    virtual ~FeeBackDelegate() = default;
    virtual void jumpToMyShop() {}
};
