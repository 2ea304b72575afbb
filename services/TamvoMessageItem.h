#pragma once
// One message: of the shop's message centre or of the forum's private
// messages; each source fills its own fields.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>

class TamvoMessageItem {
  public:
    // "messageList" entry of message_center!getMessagePage.action.
    static std::shared_ptr<TamvoMessageItem> fromShopMessage(const nlohmann::json& entry);
    // "list" entry of the forum's message.action.
    static std::shared_ptr<TamvoMessageItem> fromForumMessage(const nlohmann::json& entry);

    const std::string& megContent() const { return megContent_; }
    void setMegContent(std::string value) { megContent_ = std::move(value); }
    std::int64_t megId() const { return megId_; }
    void setMegId(std::int64_t value) { megId_ = value; }
    const std::string& megTime() const { return megTime_; }
    void setMegTime(std::string value) { megTime_ = std::move(value); }
    const std::string& sender() const { return sender_; }
    void setSender(std::string value) { sender_ = std::move(value); }
    // Read flag: false is unread.
    bool megStatue() const { return megStatue_; }
    void setMegStatue(bool value) { megStatue_ = value; }
    // "system" for a system message; anything else is a logistics message.
    const std::string& messageType() const { return messageType_; }
    void setMessageType(std::string value) { messageType_ = std::move(value); }

  private:
    std::string megContent_;
    std::int64_t megId_ = 0;
    std::string megTime_;
    std::string sender_;
    bool megStatue_ = false;
    std::string messageType_;
};
