#include "kit/KeyboardLayout.h"

#include <algorithm>
#include <numeric>

namespace kit {

namespace {

constexpr double kGap = 6;

// A key as a row names it: its width in letter keys; a key that stretches
// takes what the widest row leaves; a gap key holds room and shows nothing.
struct Slot {
    std::string title;
    std::string glyph;
    double units = 1;
    bool function = false;
    bool stretches = false;
    bool gap = false;
};
using Row = std::vector<Slot>;

Slot character(const std::string& title) {
    return {title};
}
Slot text(const std::string& title, double units) {
    return {title, {}, units, true};
}
Slot glyph(const char* name, double units) {
    return {{}, name, units, true};
}
Slot space(const std::string& title = "space") {
    return {title, {}, 1, true, true};
}
Slot gapOf(double units) {
    return {{}, {}, units, false, false, true};
}

void addCharacters(Row& row, const std::string& characters, double units = 1) {
    // Each character of the string is one key (multi-byte characters whole).
    for (size_t i = 0; i < characters.size();) {
        size_t length = 1;
        const unsigned char lead = static_cast<unsigned char>(characters[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        row.push_back({characters.substr(i, length), {}, units});
        i += length;
    }
}
Row charactersRow(const std::string& characters, double units = 1) {
    Row row;
    addCharacters(row, characters, units);
    return row;
}

bool isNumberPad(KeyboardType type) {
    return type == KeyboardType::NumberPad || type == KeyboardType::PhonePad ||
           type == KeyboardType::DecimalPad;
}

// The last row's keys between the toggle and return, by what the field takes.
Row phoneBottomRow(KeyboardType type, const char* toggle) {
    Row row{text(toggle, 2.5)};
    if (type == KeyboardType::URL) {
        addCharacters(row, "./");
        row.push_back(space(".com"));
    } else if (type == KeyboardType::EmailAddress) {
        row.push_back(space());
        addCharacters(row, "@.");
    } else {
        row.push_back(space());
    }
    row.push_back(text("return", 2.5));
    return row;
}

std::vector<Row> phoneRows(KeyboardType type) {
    if (isNumberPad(type)) {
        Row last;
        if (type == KeyboardType::DecimalPad)
            last.push_back(character("."));
        else if (type == KeyboardType::PhonePad)
            last.push_back(text("+*#", 1));
        else
            last.push_back(gapOf(1));
        last.push_back(character("0"));
        last.push_back(glyph(keyboardDeleteGlyph, 1));
        return {charactersRow("123"), charactersRow("456"), charactersRow("789"), last};
    }
    if (type == KeyboardType::NumbersAndPunctuation) {
        Row third{text("#+=", 1.5)};
        addCharacters(third, ".,?!'", 1.4);
        third.push_back(glyph(keyboardDeleteGlyph, 1.5));
        return {charactersRow("1234567890"), charactersRow("-/:;()¥&@\""), third,
                phoneBottomRow(type, "ABC")};
    }
    Row third{glyph(keyboardShiftGlyph, 1.5)};
    addCharacters(third, "ZXCVBNM");
    third.push_back(glyph(keyboardDeleteGlyph, 1.5));
    return {charactersRow("QWERTYUIOP"), charactersRow("ASDFGHJKL"), third, phoneBottomRow(type, "123")};
}

// The tablet: return beside the second row, delete closing the first, and
// a key that puts the keyboard away at the end of the last.
std::vector<Row> tabletRows(KeyboardType type) {
    const bool numbers = isNumberPad(type) || type == KeyboardType::NumbersAndPunctuation;
    const char* toggle = numbers ? "ABC" : "123";
    Row first = charactersRow(numbers ? "1234567890" : "QWERTYUIOP");
    first.push_back(glyph(keyboardDeleteGlyph, 1.5));
    Row second{gapOf(0.5)};
    addCharacters(second, numbers ? "-/:;()¥&@" : "ASDFGHJKL");
    second.push_back(text("return", 2));
    Row third;
    if (numbers) {
        third.push_back(text("#+=", 1.5));
        addCharacters(third, ".,?!'\"", 1.4);
        third.push_back(text("#+=", 1.6));
    } else {
        third.push_back(glyph(keyboardShiftGlyph, 1));
        addCharacters(third, "ZXCVBNM");
        addCharacters(third, type == KeyboardType::EmailAddress ? "@."
                             : type == KeyboardType::URL        ? "/."
                                                                : ",.");
        third.push_back(glyph(keyboardShiftGlyph, 1.5));
    }
    Row fourth{text(toggle, 2), space(), text(toggle, 2), glyph(keyboardPutAwayGlyph, 1.5)};
    return {first, second, third, fourth};
}

double unitsOf(const Row& row) {
    return std::accumulate(row.begin(), row.end(), 0.0, [](double sum, const Slot& slot) {
        return sum + (slot.stretches ? 0 : slot.units);
    });
}

}  // namespace

std::vector<KeyboardKey> keyboardKeys(KeyboardType type, Idiom idiom, gfx::Size size) {
    const auto rows = idiom == Idiom::Phone ? phoneRows(type) : tabletRows(type);
    // The widest row without stretching keys sets the width of one unit.
    double widest = 0;
    for (const auto& row : rows) {
        const bool stretches = std::any_of(row.begin(), row.end(), [](const Slot& s) { return s.stretches; });
        if (!stretches) widest = std::max(widest, unitsOf(row));
    }
    if (widest <= 0) return {};
    const double unit = (size.width - kGap) / widest;
    const double rowHeight = (size.height - kGap) / double(rows.size());

    std::vector<KeyboardKey> keys;
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        const double fixed = unitsOf(row);
        const double stretched = std::max(1.0, widest - fixed);
        double rowUnits = fixed;
        for (const auto& slot : row) rowUnits += slot.stretches ? stretched : 0;
        double x = kGap + (widest - rowUnits) * unit / 2;
        const double y = kGap + double(r) * rowHeight;
        for (const auto& slot : row) {
            const double width = (slot.stretches ? stretched : slot.units) * unit;
            if (!slot.gap)
                keys.push_back(
                    {{x, y, width - kGap, rowHeight - kGap}, slot.title, slot.glyph, slot.function});
            x += width;
        }
    }
    return keys;
}

}  // namespace kit
