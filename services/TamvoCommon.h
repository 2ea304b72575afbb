#pragma once
// Shared utilities of the application: text measuring and display length,
// colours from hexadecimal text, the user's switches in systemConfig.plist,
// HTML flattening for forum and message texts, image fitting, cache paths,
// MD5 in hexadecimal and the carrier of a mainland mobile number.
// Stateless and synchronous; main thread, as the drawing layer requires.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Font.h"
#include "gfx/Geometry.h"
#include "gfx/TextLayout.h"
#include "kit/Responder.h"

namespace gfx {
class Image;
}
namespace kit {
class ImageView;
}

class TamvoShopCartItem;

class TamvoCommon {
  public:
    static constexpr const char* kSettingsFileName = "systemConfig.plist";
    static constexpr const char* kQuotePrefix = "引用：";

    enum Carrier { notMobile = 0, chinaMobile = 1, chinaUnicom = 2, chinaTelecom = 3 };

    // Height of the text in the font within the box, up to the next whole
    // point; 0 for no text.
    static double heightForString(const std::string& text, const gfx::Font& font, gfx::Size constrainedSize,
                                  gfx::LineBreakMode lineBreakMode = gfx::LineBreakMode::wordWrap);
    // Width of the text in the font within the box, not rounded; 0 for no text.
    static double widthForString(const std::string& text, const gfx::Font& font, gfx::Size constrainedSize,
                                 gfx::LineBreakMode lineBreakMode = gfx::LineBreakMode::wordWrap);

    // The switch `key` of systemConfig.plist in the documents folder (false
    // when absent); the file is first seeded from the resource of that name.
    static bool needFastPayment(const std::string& key);
    // Stores the switch and writes the whole file back atomically.
    static void saveFastPayment(bool value, const std::string& key);

    // "RRGGBB" or "#RRGGBB", blanks around and case ignored, as an opaque
    // colour; any other text gives white.
    static gfx::Color colorWithHexString(std::string_view text);

    // Display length: a character of U+3000-U+303F, U+4E00-U+9FFF or
    // U+FF00-U+FFEF counts 2, any other UTF-16 unit 1.
    static int lengthOfText(std::string_view text);

    // A 32 × 32 image view centred on `center` turning for ever.
    static std::shared_ptr<kit::ImageView> createCmiIndicatorView(gfx::Point center);

    // The logged-out cart as chosen cart lines, in ascending goods id
    // (compared as text); empty, never absent, when the store cannot be read.
    static std::vector<std::shared_ptr<TamvoShopCartItem>> getGoodsFromDate();

    // Plain text of a forum post or message: tags removed, trimmed, "引用："
    // before a text that held a closing blockquote tag, "&quot;" and "&nbsp;"
    // each a space.
    static std::string flattenHTML(std::string_view html);
    // Tags removed and trimmed, "&nbsp;" a space, "&quot;" kept.
    static std::string deleteHtml(std::string_view html);

    // The image's size fitted into the box, scaling up as well as down; zero
    // for no image or an empty box.
    static gfx::Size AspectSizeFromImage(const gfx::Image* image, gfx::Size box);
    // The image itself when the box is larger in both directions, else a copy
    // drawn at its fitted size.
    static std::shared_ptr<const gfx::Image> scaleToSize(const std::shared_ptr<const gfx::Image>& image,
                                                         gfx::Size size);

    // Rotation (radians) for the status bar's orientation.
    static double getWindowRotate();

    // The first responder of exactly class T along the chain from `responder`
    // (itself included); none when the chain ends.
    template <class T>
    static T* getInstanceInResponder(kit::Responder* responder) {
        for (kit::Responder* r = responder; r; r = r->nextResponder()) {
            if (typeid(*r) == typeid(T)) return static_cast<T*>(r);
        }
        return nullptr;
    }

    // The caches folder, or the folder of that name inside it (made when
    // missing); none when it cannot be made or the name would leave the caches folder.
    static std::optional<std::filesystem::path> getCachePathWithFolor(
        const std::optional<std::string>& folder);
    // A file in a cache folder, for names made from server ids: none when the
    // name would leave the folder ("/", "..").
    static std::optional<std::filesystem::path> getCacheFilePath(const std::string& folder,
                                                                 const std::string& fileName);

    // 32 lower-case hexadecimal digits of the MD5 of the text (up to a zero byte).
    static std::string MD5StringFrom(std::string_view text);

    // Carrier of a mainland mobile number; notMobile for anything else.
    static int isMobileNumber(const std::string& text);
};
