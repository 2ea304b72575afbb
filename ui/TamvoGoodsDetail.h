#pragma once
// What a caller needs of a goods detail screen: it makes the screen by class
// name, hands it the goods with setProductInfoDict, and pushes it. The screen
// reads "goodsId" for its requests and the rest for its header rows.

#include "base/Json.h"

class TamvoGoodsDetail {
  public:
    virtual ~TamvoGoodsDetail() = default;
    // A goods-list entry, or the whole goods-by-id reply; set before the screen shows.
    virtual void setProductInfoDict(const base::json::Json& summary) = 0;
};

// Tablet screens opened in the home page's right pane (the goods detail and
// the package list it opens): with the flag set, their back button first posts
// "HomeBackBtnTapped" so the home page slides the pane away.
class TamvoHomePagePane {
  public:
    virtual ~TamvoHomePagePane() = default;
    virtual void setIsHomePage(bool isHomePage) = 0;
    virtual bool isHomePage() const = 0;
};
