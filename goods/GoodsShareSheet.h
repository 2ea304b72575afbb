#pragma once
// Sharing a goods: the text ("我在VYRK发现了一个不错的商品:" then the name in
// double quotes, a comma and the shop's address), its picture when the image
// cache holds it, and a sheet of the four platforms; the chosen one gets the
// share, and a short message says how it went.

#include <memory>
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

    explicit GoodsShareSheet(GoodsShareContent content) : content_(std::move(content)) {}
    // Shows the sheet over `view`; the caller keeps this object while it shows.
    void showInView(kit::View& view);
    const std::shared_ptr<kit::ActionSheet>& sheet() const { return sheet_; }

    void clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) override;

  private:
    GoodsShareContent content_;
    std::shared_ptr<kit::ActionSheet> sheet_;
};
