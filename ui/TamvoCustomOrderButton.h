#pragma once
// A button that carries the data of its action, so one handler serves many
// rows: the order cards put the order id, goods lines and order time on it,
// checkout the goods id of a coupon line, the favourites their goods id, and
// the forum rows the post id of the slot (with the row in the tag).

#include <cstdint>
#include <string>

#include "base/Json.h"
#include "kit/Button.h"

class TamvoCustomOrderButton : public kit::Button {
  public:
    using kit::Button::Button;

    // An order id or a goods id.
    const std::string& orderId() const { return orderId_; }
    void setOrderId(std::string orderId) { orderId_ = std::move(orderId); }
    std::int64_t postId() const { return postId_; }
    void setPostId(std::int64_t postId) { postId_ = postId; }
    // The order's goods lines, as the server sent them.
    const base::json::Json& itemArray() const { return itemArray_; }
    void setItemArray(base::json::Json itemArray) { itemArray_ = std::move(itemArray); }
    const std::string& timeString() const { return timeString_; }
    void setTimeString(std::string timeString) { timeString_ = std::move(timeString); }

  private:
    std::string orderId_;
    std::int64_t postId_ = 0;
    base::json::Json itemArray_ = base::json::Json::array();
    std::string timeString_;
};
