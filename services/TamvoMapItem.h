/*
 * A value holder filled by fromReply; its getters return references into the item, good until it
 * is destroyed or that field is set again.
 */
#pragma once
// One store of the retailer near the device ("storeList" entry of
// store_manager!list.action).

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

class TamvoMapItem {
  public:
    // Makes a fresh shared item on every call, reading each field from the entry by its own key.
    static std::shared_ptr<TamvoMapItem> fromReply(const nlohmann::json& entry);

    const std::string& mapAddress() const { return mapAddress_; }
    void setMapAddress(std::string value) { mapAddress_ = std::move(value); }
    const std::string& description() const { return description_; }
    void setDescription(std::string value) { description_ = std::move(value); }
    const std::string& mapName() const { return mapName_; }
    void setMapName(std::string value) { mapName_ = std::move(value); }
    const std::string& phoneNum() const { return phoneNum_; }
    void setPhoneNum(std::string value) { phoneNum_ = std::move(value); }
    // Longitude.
    double pointx() const { return pointx_; }
    void setPointx(double value) { pointx_ = value; }
    // Latitude.
    double pointy() const { return pointy_; }
    void setPointy(double value) { pointy_ = value; }

  private:
    std::string mapAddress_;
    std::string description_;
    std::string mapName_;
    std::string phoneNum_;
    // Zero until set, so an item not built by fromReply sits at 0, 0.
    double pointx_ = 0;
    double pointy_ = 0;
};
