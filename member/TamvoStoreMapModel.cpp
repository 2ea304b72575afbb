/*
 * Holds the nearby-stores state: the one-time request built from the first position, the stores
 * and their annotations from the reply, and the chosen tag. storesArrived replaces both lists
 * together, so annotation i always carries tag 100 + i for store i.
 */
#include "member/TamvoStoreMapModel.h"

#include "member/TamvoAnnotation.h"
#include "services/TamvoMapItem.h"

std::optional<net::Params> TamvoStoreMapModel::positionHeard(double latitude, double longitude) {
    // Every position after the first returns nothing, so the stores are asked for at most once.
    if (isFirstStart_) return std::nullopt;
    isFirstStart_ = true;
    net::Params params;
    // The server reads single-precision positions.
    params.add("x_position", static_cast<float>(longitude));
    params.add("y_position", static_cast<float>(latitude));
    params.add("distance", kDistance);
    storesRequest_ = params;
    return params;
}

void TamvoStoreMapModel::storesArrived(const Stores& stores) {
    mapArray_.clear();
    anonationArray_.clear();
    for (const auto& store : stores) {
        // Null stores are skipped. Tags come from mapArray_'s size, so they stay consecutive even
        // when some stores are skipped.
        if (!store) continue;
        auto annotation = std::make_shared<TamvoAnnotation>();
        annotation->setCoordinate({store->pointy(), store->pointx()});
        annotation->setTag(kFirstTag + int(mapArray_.size()));
        anonationArray_.push_back(annotation);
        mapArray_.push_back(store);
    }
}

void TamvoStoreMapModel::choose(int tag) {
    if (tag < kFirstTag || tag >= kFirstTag + int(mapArray_.size())) return;
    selectIndex_ = tag;
}

std::shared_ptr<TamvoMapItem> TamvoStoreMapModel::chosenStore() const {
    const int index = selectIndex_ - kFirstTag;
    if (index < 0 || index >= int(mapArray_.size())) return nullptr;
    return mapArray_[std::size_t(index)];
}
