#pragma once
// The two forms about one goods line of a finished order, without views:
// the goods comment (text, good/middle/bad, stars) and the show-order
// (title, text, up to three pictures). Each turns what the member filled in
// into the request, or into the message that says what is missing, and the
// show-order keeps its pictures: the picture shown in the strip and the JPEG
// that will be sent, always side by side.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/Json.h"
#include "gfx/Geometry.h"
#include "gfx/Image.h"
#include "net/Params.h"

namespace order_line {

// What a check refused: the alert's message.
struct Refusal {
    std::string message;
};
using Checked = std::variant<Refusal, net::Params>;

// The goods line's texts as the forms show them.
struct GoodsLineTexts {
    std::string name, count, price, imageURL;
};
GoodsLineTexts goodsLineTexts(const base::json::Json& goodsDic, const std::string& imageBase);

// ---- Goods comment ----------------------------------------------------------

// The rating buttons' tags: the server's comment types.
constexpr int kGoodTag = 1;
constexpr int kMiddleTag = 2;
constexpr int kBadTag = 3;
constexpr const char* kNoTextMessage = "请输入评论的内容";
constexpr const char* kNoRatingMessage = "请勾选好评、中评、差评";

struct CommentForm {
    std::string text;         // as typed; blanks count
    std::optional<int> type;  // the chosen rating button's tag
    int stars = 0;            // 0 when no star was touched
};

// `sendEmptyGoodsId`: the tablet sends "goodsid" whenever the line has one,
// the phone only when it is not empty.
Checked commentRequest(const base::json::Json& goodsDic, const std::string& orderId, const CommentForm& form,
                       bool sendEmptyGoodsId);

// ---- Show-order -------------------------------------------------------------

constexpr std::size_t kMaxPictures = 3;
constexpr double kHalvingWidth = 1280;
constexpr double kJpegQuality = 0.1;
constexpr const char* kTooManyPicturesMessage = "晒单最多上传3张图片";
constexpr const char* kNoTitleMessage = "请输入标题";
constexpr const char* kNoContentMessage = "请输入晒单内容";

// A picture wider than 1280 points is sent at half its width and height.
gfx::Size sentSize(gfx::Size taken);
// "files" once per picture, comma-separated; none without pictures.
std::optional<std::string> filesValue(std::size_t pictureCount);

Checked baskRequest(const base::json::Json& goodsDic, const std::string& orderId, const std::string& title,
                    const std::string& content, std::size_t pictureCount);

// The chosen pictures of the show-order, in the order chosen.
class BaskPictures {
  public:
    std::size_t size() const { return jpegs_.size(); }
    bool isFull() const { return size() >= kMaxPictures; }
    const std::vector<std::shared_ptr<const gfx::Image>>& images() const { return images_; }
    const std::vector<std::string>& jpegs() const { return jpegs_; }

    // Scales and encodes a picture as taken; the strip shows the JPEG as it
    // will be sent, or (`showTaken`) the picture as taken. False, and nothing
    // added, when three are chosen already or the picture cannot be encoded.
    bool add(const std::shared_ptr<const gfx::Image>& taken, bool showTaken);
    // Removes picture `index`; later ones move up. False for no such picture.
    bool remove(std::size_t index);

  private:
    std::vector<std::shared_ptr<const gfx::Image>> images_;
    std::vector<std::string> jpegs_;
};

// The strip: one 100-point page per picture, an 80 × 80 square in each,
// its delete button on the square's top-right corner.
constexpr double kStripPage = 100;
constexpr double kStripHeight = 90;
constexpr double kSquareSide = 80;
constexpr double kSquareBorder = 2;
constexpr double kDeleteSide = 22;
gfx::Rect stripSquare(std::size_t index);
gfx::Rect stripDeleteButton(std::size_t index);

}  // namespace order_line
