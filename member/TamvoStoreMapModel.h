#pragma once
// The nearby-stores map without views: the stores are asked for once, at
// the first position heard (10 km around it); each store gets a pin tagged
// 100 + its index, the chosen one (the first at start) drawn blue, the
// others red, and the panel shows the chosen store.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/Params.h"

class TamvoMapItem;
class TamvoAnnotation;

class TamvoStoreMapModel {
  public:
    using Stores = std::vector<std::shared_ptr<TamvoMapItem>>;
    static constexpr int kFirstTag = 100;
    static constexpr int kDistance = 10000;
    static constexpr const char* kChosenPin = "VYRK_iPhone_blue.png";
    static constexpr const char* kOtherPin = "VYRK_iPhone_red.png";

    // The request for the stores around a position, only for the first one heard.
    std::optional<net::Params> positionHeard(double latitude, double longitude);
    bool isFirstStart() const { return isFirstStart_; }
    // The request for the stores around the first position, to ask again
    // once the server could not be reached; none before a position came.
    const std::optional<net::Params>& storesRequest() const { return storesRequest_; }

    // The stores of the reply; one annotation for each, in order.
    void storesArrived(const Stores& stores);
    const Stores& stores() const { return mapArray_; }
    const std::vector<std::shared_ptr<TamvoAnnotation>>& annotations() const { return anonationArray_; }

    int selectIndex() const { return selectIndex_; }
    // A tag outside the stores changes nothing.
    void choose(int tag);
    // The chosen store, or null while there is none.
    std::shared_ptr<TamvoMapItem> chosenStore() const;
    // The picture of a pin and the number it shows: people count stores from 1.
    const char* pinPicture(int tag) const { return tag == selectIndex_ ? kChosenPin : kOtherPin; }
    static std::string pinNumber(int tag) { return std::to_string(tag - kFirstTag + 1); }

  private:
    Stores mapArray_;
    std::vector<std::shared_ptr<TamvoAnnotation>> anonationArray_;
    int selectIndex_ = kFirstTag;
    bool isFirstStart_ = false;
    std::optional<net::Params> storesRequest_;
};
