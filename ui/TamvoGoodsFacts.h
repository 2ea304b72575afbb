#pragma once
// What a goods cell or tile shows of one goods, as plain values: the list
// screens read them from a goods-list entry and build the picture's address
// from the shop's image base.

#include <string>

struct TamvoGoodsFacts {
    std::string name;
    std::string description;
    std::string price;         // as the server sends it; shown "￥%@"
    std::string commentCount;  // shown "(%@人)"
    int level = 0;             // lit stars
    std::string imageURL;      // empty: the placeholder, and no request

    static std::string priceText(const std::string& price) { return "￥" + price; }
    static std::string commentText(const std::string& count) { return "(" + count + "人)"; }
};
