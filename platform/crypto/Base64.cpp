/*
 * Converts bytes to and from standard base64 text. Encoding packs each 3 bytes into a 24-bit group
 * and emits four 6-bit alphabet characters, padding a short last group with "=". Decoding looks
 * characters up in a 256-entry table built once at compile time from the same alphabet, gathers
 * four values per group and unpacks up to three bytes, skipping white space and refusing anything
 * else.
 */
#include "crypto/Base64.h"

#include <array>
#include <cstdint>

namespace crypto {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Every byte outside the 64 alphabet characters maps to -1, which base64Decode treats as invalid;
// "=" is among them but is handled before the lookup.
constexpr std::array<int8_t, 256> decodingTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    return table;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

}  // namespace

std::string base64Encode(std::string_view bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t group = static_cast<unsigned char>(bytes[i]) << 16 |
                         static_cast<unsigned char>(bytes[i + 1]) << 8 |
                         static_cast<unsigned char>(bytes[i + 2]);
        text.push_back(alphabet[group >> 18 & 63]);
        text.push_back(alphabet[group >> 12 & 63]);
        text.push_back(alphabet[group >> 6 & 63]);
        text.push_back(alphabet[group & 63]);
    }
    // One leftover byte gives two characters and "==", two give three and "="; for 5 input bytes
    // the loop takes 3 and rest is 2.
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t group = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) group |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        text.push_back(alphabet[group >> 18 & 63]);
        text.push_back(alphabet[group >> 12 & 63]);
        text.push_back(rest == 2 ? alphabet[group >> 6 & 63] : '=');
        text.push_back('=');
    }
    return text;
}

std::optional<std::string> base64Decode(std::string_view text) {
    static constexpr auto table = decodingTable();
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int count = 0;    // characters in the current group
    int padding = 0;  // "=" seen; only more "=" and white space may follow
    for (char c : text) {
        if (isBlank(c)) continue;
        if (c == '=') {
            // Padding fills the third and/or fourth place of the last group.
            if (count < 2) return std::nullopt;
            ++padding;
            ++count;
        } else {
            int8_t value = table[static_cast<unsigned char>(c)];
            if (value < 0 || padding > 0) return std::nullopt;
            group = group << 6 | static_cast<uint32_t>(value);
            ++count;
        }
        if (count == 4) {
            // A padded group holds fewer than four values, so shifting by 6 per "=" moves the
            // first value back to the top; "TWE=" gives the values 19, 22, 4, shifted by 6, which
            // yield the two bytes "Ma".
            group <<= 6 * padding;
            bytes.push_back(static_cast<char>(group >> 16 & 0xff));
            if (padding < 2) bytes.push_back(static_cast<char>(group >> 8 & 0xff));
            if (padding < 1) bytes.push_back(static_cast<char>(group & 0xff));
            if (padding > 0) {
                // Nothing but white space may follow the padded group.
                count = -1;
                continue;
            }
            group = 0;
            count = 0;
        }
    }
    // Zero means the text ended on a group boundary (empty or blank text gives an empty string),
    // -1 that it ended after a padded group; a partial group fails.
    if (count == -1 || count == 0) return bytes;
    return std::nullopt;
}

}  // namespace crypto
