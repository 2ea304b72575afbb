#pragma once
// What the order lists hand to the two composers of one goods line of a
// finished order (the goods comment and the show-order), and how each tells
// the list that the line is done, so the list stops offering it.
// The lists open the composers by class name and set these before the view loads.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

// Told after a comment was saved.
class commentDelegate {
  public:
    virtual ~commentDelegate() = default;
    virtual void updata(const std::string& orderId, const std::string& goodsId) = 0;
};

// Told after a show-order was posted.
class BaskOrderDelegate {
  public:
    virtual ~BaskOrderDelegate() = default;
    virtual void updataBaskInfo(const std::string& orderId, const std::string& goodsId) = 0;
};

// The comment composers (TamvoCommentViewController_iPhone/_iPad).
class TamvoCommentComposer {
  public:
    virtual ~TamvoCommentComposer() = default;
    // One entry of the order's "orderitem", as the list received it.
    virtual void setGoodsDic(const nlohmann::json& goodsDic) = 0;
    virtual void setOrderId(const std::string& orderId) = 0;
    virtual void setTimeString(const std::string& timeString) = 0;
    virtual void setDelegate(std::weak_ptr<commentDelegate> delegate) = 0;
};

// The show-order composers (TamvoBaskOrderViewController_iPhone, TamvoBaskViewController_iPad).
class TamvoBaskComposer {
  public:
    virtual ~TamvoBaskComposer() = default;
    virtual void setGoodsDic(const nlohmann::json& goodsDic) = 0;
    virtual void setOrderId(const std::string& orderId) = 0;
    virtual void setDelegate(std::weak_ptr<BaskOrderDelegate> delegate) = 0;
};
