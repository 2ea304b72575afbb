/*
 * Collects stateless helpers that work alone: text measuring through a text layout, switches in a
 * property-list file seeded from a bundled resource, hex colours, HTML flattening built on one tag
 * stripper and one replacer, image fitting and scaling, cache paths kept inside the caches folder,
 * MD5 hex and the carrier of a mobile number. The only shared state is the settings file, which
 * each switch read reopens and each write rewrites whole.
 */
#include "services/TamvoCommon.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <regex>

#include "base/Folders.h"
#include "base/Log.h"
#include "base/PropertyList.h"
#include "base/Resources.h"
#include "base/Text.h"
#include "crypto/Md5.h"
#include "gfx/Bitmap.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "kit/Animation.h"
#include "kit/ImageView.h"
#include "kit/Screen.h"
#include "services/ShopCartStore.h"
#include "services/TamvoNetManager.h"

namespace {

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    // Searching resumes after the inserted text, so a replacement is never rescanned: replacing
    // "&amp;" with "&" in "&amp;lt;" gives "&lt;" and stops. An empty pattern would match
    // everywhere, hence the early return.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Removes every tag that is closed by ">" and tells whether a closing
// blockquote tag was among them.
std::string stripTags(std::string_view html, bool& sawQuote) {
    // Tags are found in the untouched source while removals go to a copy. Each found tag plus ">"
    // is removed everywhere at once, so "<b>a</b><b>c</b>" loses both "<b>" on the first find.
    const std::string source(html);
    std::string working = source;
    sawQuote = false;
    size_t pos = 0;
    while (pos < source.size()) {
        const size_t open = source.find('<', pos);
        if (open == std::string::npos) break;
        const size_t close = source.find('>', open);
        if (close == std::string::npos) break;  // an unclosed tag stays as it is
        const std::string tag = source.substr(open, close - open);
        if (tag == "</blockquote") sawQuote = true;
        replaceAll(working, tag + ">", "");
        pos = close;
    }
    return base::text::trim(working);
}

std::filesystem::path settingsFile() {
    return base::documentsDir() / TamvoCommon::kSettingsFileName;
}

base::plist::Value readSettings() {
    const auto path = settingsFile();
    std::error_code error;
    // The first read copies the bundled systemConfig.plist into the documents folder, and only
    // when it is a dictionary. Later reads use the copy, so saved switches persist.
    if (!std::filesystem::exists(path, error)) {
        if (auto seed = base::resourcePath("systemConfig", "plist")) {
            if (auto value = base::plist::readFile(*seed); value && value->isDictionary()) {
                base::plist::writeFile(path, *value);
            }
        }
    }
    auto value = base::plist::readFile(path);
    // An unreadable or non-dictionary file reads as an empty dictionary, so every switch is then
    // false.
    return value && value->isDictionary() ? *value : base::plist::Value::dictionary();
}

// Reads hex digits, stopping at the first other character. It expects upper case, which
// colorWithHexString ensures: "8F" gives 8×16+15 = 143.
int hexPair(std::string_view pair) {
    int value = 0;
    for (char c : pair) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) break;
        value = value * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'A' + 10);
    }
    return value;
}

// The size the text takes when laid out within `constrainedSize`.
gfx::Size laidOutSize(const std::string& text, const gfx::Font& font, gfx::Size constrainedSize,
                      gfx::LineBreakMode lineBreakMode) {
    gfx::TextLayout layout(text, font);
    layout.setWidth(constrainedSize.width);
    layout.setHeight(constrainedSize.height);
    layout.setLineBreakMode(lineBreakMode);
    return layout.exactSize();
}

}  // namespace

double TamvoCommon::heightForString(const std::string& text, const gfx::Font& font, gfx::Size constrainedSize,
                                    gfx::LineBreakMode lineBreakMode) {
    if (text.empty()) return 0;
    // A fractional layout height such as 20.3 becomes 21.
    return std::ceil(laidOutSize(text, font, constrainedSize, lineBreakMode).height);
}

double TamvoCommon::widthForString(const std::string& text, const gfx::Font& font, gfx::Size constrainedSize,
                                   gfx::LineBreakMode lineBreakMode) {
    if (text.empty()) return 0;
    return laidOutSize(text, font, constrainedSize, lineBreakMode).width;
}

bool TamvoCommon::needFastPayment(const std::string& key) {
    // Each call rereads the file, so a value just saved is seen at once.
    return readSettings()[key].boolValue();
}

void TamvoCommon::saveFastPayment(bool value, const std::string& key) {
    auto settings = readSettings();
    settings.set(key, value);
    base::plist::writeFile(settingsFile(), settings);
}

gfx::Color TamvoCommon::colorWithHexString(std::string_view text) {
    std::string hex = base::text::trim(text);
    std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::toupper(c); });
    // The length test comes before the "#" is removed, so "#FFF" (4 characters) fails here.
    // "#ff8800" upper-cases to "#FF8800", loses the "#" and passes the next test.
    if (hex.size() < 6) return gfx::Color::white();
    if (hex.front() == '#') hex.erase(0, 1);
    if (hex.size() != 6) return gfx::Color::white();
    return gfx::Color::rgb255(hexPair(std::string_view(hex).substr(0, 2)),
                              hexPair(std::string_view(hex).substr(2, 2)),
                              hexPair(std::string_view(hex).substr(4, 2)));
}

int TamvoCommon::lengthOfText(std::string_view text) {
    return static_cast<int>(base::text::displayLength(text));
}

std::shared_ptr<kit::ImageView> TamvoCommon::createCmiIndicatorView(gfx::Point center) {
    auto view = std::make_shared<kit::ImageView>(gfx::Rect{0, 0, 32, 32});
    view->setCenter(center);
    view->setImage(gfx::Image::named("HR5zhuan.png"));
    // One full turn, 0 to 2π radians, every 1.5 seconds. It repeats without end and stays on the
    // layer after completion.
    auto turn = kit::BasicAnimation::make("transform.rotation.z", 0.0, 2 * std::numbers::pi, 1.5);
    turn->setRepeatCount(kit::LayerAnimation::repeatForever);
    turn->setRemovedOnCompletion(false);
    turn->setFillMode(kit::FillMode::Forwards);
    view->addAnimation(turn, "rotateAnimation");
    return view;
}

std::vector<std::shared_ptr<TamvoShopCartItem>> TamvoCommon::getGoodsFromDate() {
    return ShopCartStore(TamvoNetManager::shareManager()->getManagedObjectStore()).lines();
}

namespace {

// The escapes of what a member typed, once the tags are gone (so a typed "<"
// never starts a tag); "&amp;" last, so "&amp;lt;" reads "&lt;" as typed.
void decodeTypedCharacters(std::string& text) {
    replaceAll(text, "&lt;", "<");
    replaceAll(text, "&gt;", ">");
    replaceAll(text, "&amp;", "&");
}

}  // namespace

std::string TamvoCommon::flattenHTML(std::string_view html) {
    bool sawQuote = false;
    std::string text = stripTags(html, sawQuote);
    if (sawQuote) text = kQuotePrefix + text;
    // "&quot;" becomes a space, not a quotation mark. It runs before decodeTypedCharacters, so a
    // typed "&amp;quot;" still ends as "&quot;".
    replaceAll(text, "&quot;", " ");
    replaceAll(text, "&nbsp;", " ");
    decodeTypedCharacters(text);
    return text;
}

std::string TamvoCommon::deleteHtml(std::string_view html) {
    bool sawQuote = false;
    std::string text = stripTags(html, sawQuote);
    replaceAll(text, "&nbsp;", " ");
    decodeTypedCharacters(text);
    return text;
}

gfx::Size TamvoCommon::AspectSizeFromImage(const gfx::Image* image, gfx::Size box) {
    if (!image || !(box.width > 0) || !(box.height > 0)) return {};
    const gfx::Size size = image->size();
    // The larger ratio wins so that both sides fit. A 400×200 image in a 100×100 box gives scale 4
    // and 100×50. A 50×25 image gives 0.5 and is enlarged to 100×50.
    const double scale = std::max(size.width / box.width, size.height / box.height);
    if (!(scale > 0)) return {};
    return {size.width / scale, size.height / scale};
}

std::shared_ptr<const gfx::Image> TamvoCommon::scaleToSize(const std::shared_ptr<const gfx::Image>& image,
                                                           gfx::Size size) {
    if (!image) return nullptr;
    // Only a box strictly larger on both sides keeps the original. Otherwise the fitted size is
    // drawn into a new bitmap at scale 1.
    if (size.width > image->size().width && size.height > image->size().height) return image;
    const gfx::Size fitted = AspectSizeFromImage(image.get(), size);
    if (fitted.isEmpty()) return image;
    gfx::Bitmap bitmap(fitted, 1);
    bitmap.context().drawImage(*image, {0, 0, fitted.width, fitted.height});
    return bitmap.image();
}

double TamvoCommon::getWindowRotate() {
    // The window is laid out upright for the device kind in every orientation
    // (the tablet's is landscape from the start), so nothing drawn over it
    // needs a quarter turn to line up with the screen.
    return 0;
}

std::optional<std::filesystem::path> TamvoCommon::getCachePathWithFolor(
    const std::optional<std::string>& folder) {
    std::filesystem::path path = base::cachesDir();
    if (folder && !folder->empty()) {
        // safeChild gives an empty path for a name that leaves the caches folder, and that becomes
        // no result.
        path = base::safeChild(path, *folder);
        if (path.empty()) return std::nullopt;
    }
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        std::filesystem::create_directory(path, error);
        if (error) {
            base::log("Catch Error while create path {}: {}", path.string(), error.message());
            return std::nullopt;
        }
    }
    return path;
}

std::optional<std::filesystem::path> TamvoCommon::getCacheFilePath(const std::string& folder,
                                                                   const std::string& fileName) {
    auto dir = getCachePathWithFolor(folder);
    if (!dir) return std::nullopt;
    auto file = base::safeChild(*dir, fileName);
    if (file.empty()) return std::nullopt;
    return file;
}

std::string TamvoCommon::MD5StringFrom(std::string_view text) {
    // When there is no zero byte, find returns npos and substr takes the whole text.
    return crypto::md5Hex(text.substr(0, text.find('\0')));
}

int TamvoCommon::isMobileNumber(const std::string& text) {
    static const std::regex mobile(R"(^1(3[0-9]|5[0-35-9]|8[025-9])\d{8}$)");
    static const std::regex chinaMobileNumber(R"(^1(34[0-8]|(3[5-9]|5[017-9]|8[278])\d)\d{7}$)");
    static const std::regex chinaTelecomNumber(R"(^1((33|53|8[09])[0-9]|349)\d{7}$)");
    static const std::regex chinaUnicomNumber(R"(^1(3[0-2]|5[256]|8[56])\d{8}$)");
    // The general pattern gates first, and the carriers are then tried in the order Mobile,
    // Telecom, Unicom. "1349" plus seven digits passes the gate, fails China Mobile's 34[0-8] and
    // matches Telecom's 349.
    if (!std::regex_match(text, mobile)) return notMobile;
    if (std::regex_match(text, chinaMobileNumber)) return chinaMobile;
    if (std::regex_match(text, chinaTelecomNumber)) return chinaTelecom;
    if (std::regex_match(text, chinaUnicomNumber)) return chinaUnicom;
    return notMobile;
}
