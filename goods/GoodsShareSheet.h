#pragma once
// Sharing a goods: the text ("我在VYRK发现了一个不错的商品:" then the name in
// double quotes, a comma and the shop's address), its picture when the image
// cache holds it, and a sheet of the four platforms; the chosen one gets the
// share, and the person always learns how it went: a short message when it
// was shared, an alert saying why not otherwise (no sharing key on this
// device, the platform's service not set up, or the share refused).

#include <memory>
#include <optional>
#include <string>

#include "base/Json.h"
#include "kit/ActionSheet.h"

struct GoodsShareContent {
    std::string text;
    std::string imagePath;  // empty: the picture is not in the disk cache
};

GoodsShareContent goodsShareContent(const base::json::Json& summary);

class GoodsShareSheet : public kit::ActionSheetDelegate,
                        public std::enable_shared_from_this<GoodsShareSheet> {
  public:
    static constexpr const char* kPrefix = "我在VYRK发现了一个不错的商品:";
    static constexpr const char* kPlatforms[] = {"sina", "wxsession", "wxtimeline", "tencent"};
    static constexpr const char* kPlatformTitles[] = {"新浪微博", "微信好友", "微信朋友圈", "腾讯微博"};
    // The service each platform's share goes through, as the program connects it at start-up.
    static constexpr const char* kPlatformServices[] = {"sinaweibo", "wechat", "wechat", "qq"};
    static constexpr const char* kPlatformServiceNames[] = {"新浪微博", "微信", "微信", "腾讯"};
    static constexpr const char* kSharedText = "分享成功";
    static constexpr const char* kFailureTitle = "分享失败";

    explicit GoodsShareSheet(GoodsShareContent content) : content_(std::move(content)) {}
    // Shows the sheet over `view` from `control` (the tablet's box stands by
    // the control that opened it); the caller keeps this object while it shows.
    void showFrom(const kit::View& control, kit::View& view);
    const std::shared_ptr<kit::ActionSheet>& sheet() const { return sheet_; }

    void clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) override;

  private:
    // Why the platform at `platform` cannot take a share on this device; nullopt when it can.
    static std::optional<std::string> whyNotShareable(int platform);
    // An alert in front of everything, so the person learns the share did not happen.
    static void tellNotShared(const std::string& why);

    GoodsShareContent content_;
    std::shared_ptr<kit::ActionSheet> sheet_;
};
