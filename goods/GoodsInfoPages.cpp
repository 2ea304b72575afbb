/*
 * Builds the HTML pieces of the goods information screen. It maps a tab to the reply key that
 * holds its page path, renders the detail's parameters as an escaped table, and joins head,
 * fragment and foot. A downloaded page counts as showable only with a 2xx status and a body that
 * passes the strict UTF-8 walk in goodsPageUtf8.
 */
#include "goods/GoodsInfoPages.h"

#include <cstdint>

#include "base/Text.h"
#include "goods/GoodsVariantModel.h"

namespace {

using base::json::Json;

// Walks the text one sequence at a time; ASCII bytes are skipped singly. An empty text passes, so
// an empty 2xx body is readable.
bool goodsPageUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        std::uint32_t point;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            // The lead's high bits set how many continuation bytes follow, and its low bits start
            // the code point.
            extra = 1, point = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, point = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, point = lead & 0x07;
        } else {
            // A stray continuation byte (10xxxxxx) or a lead from 0xF8 up ends the check.
            return false;
        }
        // The last continuation byte sits at i + extra and must lie inside the text. For a
        // three-byte lead at 0 in a two-byte text, 0 + 2 >= 2, so the truncated sequence fails.
        if (i + extra >= text.size()) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // For C3 A9 the point is 0x03 << 6 | 0x29 = 0xE9.
            point = (point << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and points beyond Unicode are not UTF-8.
        static constexpr std::uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        // C0 80 decodes to 0, which is below 0x80, so it fails as overlong. ED A0 80 gives the
        // surrogate 0xD800, and F4 90 80 80 gives 0x110000; both fail.
        if (point < smallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

// The parameters tab has no server page because its page is built here. A missing or empty path
// also gives none.
std::optional<std::string> goodsInfoPagePath(const Json& goodsParams, GoodsInfoTab tab) {
    const char* key = nullptr;
    switch (tab) {
        case GoodsInfoTab::introduction:
            key = "goodsdesurl";
            break;
        case GoodsInfoTab::packList:
            key = "packlisturl";
            break;
        case GoodsInfoTab::afterSale:
            key = "saleservice";
            break;
        case GoodsInfoTab::parameters:
            return std::nullopt;
    }
    auto path = goodsJsonText(goodsParams, key);
    if (path.empty()) return std::nullopt;
    return path;
}

// A non-array, or an empty array, yields no rows and so the placeholder. A parameter with no
// values still gets a row with an empty cell.
std::string goodsParamsPage(const Json& allParams) {
    std::string rows;
    if (allParams.is_array()) {
        for (const auto& parameter : allParams) {
            std::string values;
            // find is called only on objects; end() stands for "no store" otherwise.
            if (auto store =
                    parameter.is_object() ? parameter.find("specificationValueStore") : parameter.end();
                parameter.is_object() && store != parameter.end() && store->is_array()) {
                for (const auto& value : *store) {
                    // Values are joined with "、", so Red and Blue read "Red、Blue".
                    if (!values.empty()) values += "、";
                    values += goodsJsonText(value, "name");
                }
            }
            rows += "<tr><th>" + base::text::htmlEscaped(goodsJsonText(parameter, "name")) + "</th><td>" +
                    base::text::htmlEscaped(values) + "</td></tr>";
        }
    }
    if (rows.empty()) return "<h3>规格参数</h3><p>本商品暂无规格参数。</p>";
    return "<h3>规格参数</h3><table class=\"params\">" + rows + "</table>";
}

std::string wrapGoodsPage(std::string_view head, std::string_view fragment, std::string_view foot) {
    std::string page;
    // One allocation holds all three parts.
    page.reserve(head.size() + fragment.size() + foot.size());
    page.append(head).append(fragment).append(foot);
    return page;
}

// Any status from 200 to 299 passes; redirects and 304 fail along with errors.
bool goodsPageReadable(long statusCode, std::string_view body) {
    return statusCode >= 200 && statusCode < 300 && goodsPageUtf8(body);
}
