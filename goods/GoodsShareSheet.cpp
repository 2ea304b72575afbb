#include "goods/GoodsShareSheet.h"

#include <filesystem>

#include "base/Settings.h"
#include "goods/GoodsVariantModel.h"
#include "kit/ImageDownloader.h"
#include "services/TamvoNetManager.h"
#include "sys/SocialClient.h"
#include "ui/ProgressHUD.h"

GoodsShareContent goodsShareContent(const base::json::Json& summary) {
    GoodsShareContent content;
    content.text = std::string(GoodsShareSheet::kPrefix) + "\"" + goodsJsonText(summary, "name") + "\"," +
                   base::Settings::shared().string(base::setting::kShopWebAddress);
    const auto picture = goodsJsonText(summary, "imgurl");
    if (!picture.empty()) {
        auto path =
            kit::ImageDownloader::shared().diskCachePath(TamvoNetManager::shopImageBaseUrl() + picture);
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) content.imagePath = path.string();
    }
    return content;
}

void GoodsShareSheet::showInView(kit::View& view) {
    std::vector<std::string> titles(std::begin(kPlatformTitles), std::end(kPlatformTitles));
    sheet_ = std::make_shared<kit::ActionSheet>(std::string("分享到"), weak_from_this(), std::string("取消"),
                                                std::nullopt, std::move(titles));
    sheet_->showInView(view);
}

void GoodsShareSheet::clickedButtonAtIndex(kit::ActionSheet& actionSheet, int buttonIndex) {
    const int platform = buttonIndex - actionSheet.firstOtherButtonIndex();
    if (buttonIndex == actionSheet.cancelButtonIndex() || platform < 0 ||
        platform >= int(std::size(kPlatforms)))
        return;
    auto& client = sys::SocialClient::shared();
    if (!client.isRegistered())
        client.setAppKey(base::Settings::shared().string(base::setting::kShareAppKey));
    client.share({kPlatforms[platform], content_.text, content_.imagePath, {}}, [](bool shared) {
        if (shared)
            ProgressHUD::stopWithSuccess("分享成功");
        else
            ProgressHUD::stopWithError("分享失败");
    });
}
