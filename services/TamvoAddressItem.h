#pragma once
// One delivery address of the member ("list" entry of receiver!list.action).

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

class TamvoAddressItem {
  public:
    static std::shared_ptr<TamvoAddressItem> fromReply(const nlohmann::json& entry);

    // Region (district) id; sent as "areaId".
    const std::string& areaid() const { return areaid_; }
    void setAreaid(std::string value) { areaid_ = std::move(value); }
    // The server's id of the address.
    const std::string& opertionId() const { return opertionId_; }
    void setOpertionId(std::string value) { opertionId_ = std::move(value); }
    const std::string& name() const { return name_; }
    void setName(std::string value) { name_ = std::move(value); }
    const std::string& phone() const { return phone_; }
    void setPhone(std::string value) { phone_ = std::move(value); }
    // The member's default address; the checkout also uses it as its choice mark.
    bool isdefual() const { return isdefual_; }
    void setIsdefual(bool value) { isdefual_ = value; }
    const std::string& addressDetail() const { return addressDetail_; }
    void setAddressDetail(std::string value) { addressDetail_ = std::move(value); }
    const std::string& zipcode() const { return zipcode_; }
    void setZipcode(std::string value) { zipcode_ = std::move(value); }
    // Province, city and district names, shown before the street address.
    const std::string& addressInfo() const { return addressInfo_; }
    void setAddressInfo(std::string value) { addressInfo_ = std::move(value); }
    // Delivery fee to this address, in yuan.
    double postPrice() const { return postPrice_; }
    void setPostPrice(double value) { postPrice_ = value; }

  private:
    std::string areaid_;
    std::string opertionId_;
    std::string name_;
    std::string phone_;
    bool isdefual_ = false;
    std::string addressDetail_;
    std::string zipcode_;
    std::string addressInfo_;
    double postPrice_ = 0;
};
