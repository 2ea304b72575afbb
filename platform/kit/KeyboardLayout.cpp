#include "kit/KeyboardLayout.h"

#include <algorithm>
#include <numeric>
#include <utility>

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
    KeyAction action = KeyAction::Type;
    std::string text;
    KeyboardPage page = KeyboardPage::Letters;
};
using Row = std::vector<Slot>;

// A letter types in lower case; shift makes the next one upper case.
std::string typedBy(const std::string& title) {
    if (title.size() == 1 && title[0] >= 'A' && title[0] <= 'Z')
        return std::string(1, char(title[0] - 'A' + 'a'));
    return title;
}

// A key of `units` letter keys' width showing `title`; function keys are grey.
Slot key(std::string title, double units, bool function, KeyAction action = KeyAction::Type) {
    Slot slot;
    slot.title = std::move(title);
    slot.units = units;
    slot.function = function;
    slot.action = action;
    return slot;
}
Slot character(const std::string& title, double units = 1) {
    Slot slot = key(title, units, false);
    slot.text = typedBy(title);
    return slot;
}
Slot pageKey(const std::string& title, KeyboardPage page, double units) {
    Slot slot = key(title, units, true, KeyAction::Page);
    slot.page = page;
    return slot;
}
Slot returnKey(double units) {
    return key("return", units, true, KeyAction::Return);
}
Slot glyph(const char* name, KeyAction action, double units) {
    Slot slot = key({}, units, true, action);
    slot.glyph = name;
    return slot;
}
Slot shiftKey(double units) {
    return glyph(keyboardShiftGlyph, KeyAction::Shift, units);
}
Slot deleteKey(double units) {
    return glyph(keyboardDeleteGlyph, KeyAction::Delete, units);
}
Slot putAwayKey(double units) {
    return glyph(keyboardPutAwayGlyph, KeyAction::PutAway, units);
}
// The stretching key of the last row: a space, or what a web address types there.
Slot space(const std::string& title = "space", const std::string& types = " ") {
    Slot slot = key(title, 1, true);
    slot.stretches = true;
    slot.text = types;
    return slot;
}
Slot gapOf(double units) {
    Slot slot = key({}, units, false);
    slot.gap = true;
    return slot;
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
        row.push_back(character(characters.substr(i, length), units));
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

// The rows the numbers and symbols pages share the letters' places with.
const char* const kNumbersFirst = "1234567890";
const char* const kSymbolsFirst = "[]{}#%^*+=";
const char* const kNumbersSecond = "-/:;()¥&@";
const char* const kSymbolsSecond = "_\\|~<>€£¥";

// The last row's keys between the toggle and return, by what the field takes.
Row phoneBottomRow(KeyboardType type, const Slot& toggle) {
    Row row{toggle, putAwayKey(1.5)};
    if (type == KeyboardType::URL) {
        addCharacters(row, "./");
        row.push_back(space(".com", ".com"));
    } else if (type == KeyboardType::EmailAddress) {
        row.push_back(space());
        addCharacters(row, "@.");
    } else {
        row.push_back(space());
    }
    row.push_back(returnKey(2.5));
    return row;
}

std::vector<Row> phonePadRows(KeyboardType type, KeyboardPage page) {
    Row last;
    if (page == KeyboardPage::Symbols) {
        // The phone pad's second page: what a dialled number may hold besides digits.
        last.push_back(pageKey("123", KeyboardPage::Numbers, 1));
        last.push_back(character(","));
        last.push_back(deleteKey(1));
        return {charactersRow("+*#"), charactersRow("(-)"), charactersRow("/.;"), last};
    }
    if (type == KeyboardType::DecimalPad)
        last.push_back(character("."));
    else if (type == KeyboardType::PhonePad)
        last.push_back(pageKey("+*#", KeyboardPage::Symbols, 1));
    else
        last.push_back(putAwayKey(1));
    last.push_back(character("0"));
    last.push_back(deleteKey(1));
    return {charactersRow("123"), charactersRow("456"), charactersRow("789"), last};
}

std::vector<Row> phoneRows(KeyboardType type, KeyboardPage page) {
    if (isNumberPad(type)) return phonePadRows(type, page);
    if (page == KeyboardPage::Letters) {
        Row third{shiftKey(1.5)};
        addCharacters(third, "ZXCVBNM");
        third.push_back(deleteKey(1.5));
        return {charactersRow("QWERTYUIOP"), charactersRow("ASDFGHJKL"), third,
                phoneBottomRow(type, pageKey("123", KeyboardPage::Numbers, 2))};
    }
    const bool numbers = page == KeyboardPage::Numbers;
    Row third{numbers ? pageKey("#+=", KeyboardPage::Symbols, 1.5)
                      : pageKey("123", KeyboardPage::Numbers, 1.5)};
    addCharacters(third, ".,?!'", 1.4);
    third.push_back(deleteKey(1.5));
    return {charactersRow(numbers ? kNumbersFirst : kSymbolsFirst),
            charactersRow(numbers ? std::string(kNumbersSecond) + "\"" : std::string(kSymbolsSecond) + "•"),
            third, phoneBottomRow(type, pageKey("ABC", KeyboardPage::Letters, 2))};
}

// The tablet: return beside the second row, delete closing the first, and
// a key that puts the keyboard away at the end of the last.
std::vector<Row> tabletRows(KeyboardType type, KeyboardPage page) {
    const bool letters = page == KeyboardPage::Letters, numbers = page == KeyboardPage::Numbers;
    Row first = charactersRow(letters ? "QWERTYUIOP" : numbers ? kNumbersFirst : kSymbolsFirst);
    first.push_back(deleteKey(1.5));
    Row second{gapOf(0.5)};
    addCharacters(second, letters ? "ASDFGHJKL" : numbers ? kNumbersSecond : kSymbolsSecond);
    second.push_back(returnKey(2));
    Row third;
    if (letters) {
        third.push_back(shiftKey(1));
        addCharacters(third, "ZXCVBNM");
        addCharacters(third, type == KeyboardType::EmailAddress ? "@."
                             : type == KeyboardType::URL        ? "/."
                                                                : ",.");
        third.push_back(shiftKey(1.5));
    } else {
        // Each of the two pages leads to the other from both ends of the row.
        const auto other = [&](double units) {
            return numbers ? pageKey("#+=", KeyboardPage::Symbols, units)
                           : pageKey("123", KeyboardPage::Numbers, units);
        };
        third.push_back(other(1.5));
        addCharacters(third, ".,?!'\"", 1.4);
        third.push_back(other(1.6));
    }
    const auto toggle = [&] {
        return letters ? pageKey("123", KeyboardPage::Numbers, 2) : pageKey("ABC", KeyboardPage::Letters, 2);
    };
    Row fourth{toggle(), space(), toggle(), putAwayKey(1.5)};
    return {first, second, third, fourth};
}

double unitsOf(const Row& row) {
    return std::accumulate(row.begin(), row.end(), 0.0, [](double sum, const Slot& slot) {
        return sum + (slot.stretches ? 0 : slot.units);
    });
}

}  // namespace

KeyboardPage firstPageOf(KeyboardType type) {
    return isNumberPad(type) || type == KeyboardType::NumbersAndPunctuation ? KeyboardPage::Numbers
                                                                            : KeyboardPage::Letters;
}

std::vector<KeyboardKey> keyboardKeys(KeyboardType type, Idiom idiom, gfx::Size size,
                                      std::optional<KeyboardPage> page) {
    const KeyboardPage shown = page.value_or(firstPageOf(type));
    const auto rows = idiom == Idiom::Phone ? phoneRows(type, shown) : tabletRows(type, shown);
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
                keys.push_back({{x, y, width - kGap, rowHeight - kGap},
                                slot.title,
                                slot.glyph,
                                slot.function,
                                slot.action,
                                slot.text,
                                slot.page});
            x += width;
        }
    }
    return keys;
}

}  // namespace kit
