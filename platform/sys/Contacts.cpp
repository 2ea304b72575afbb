/*
 * Reads the address book as vCard text. The file comes from a setting or the documents folder and
 * is read whole, then unfolded into logical lines and scanned card by card for a name and phone
 * numbers. Every call of all or pickPhoneNumber rereads and reparses the file.
 */
#include "sys/Contacts.h"

#include <fstream>
#include <sstream>

#include "base/Folders.h"
#include "base/Settings.h"
#include "base/Text.h"

namespace sys {

namespace {

// Folded lines (a continuation starts with a blank or a tab) joined back.
std::vector<std::string> unfoldedLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // The <= lets text without a final newline still yield its last line; a trailing newline only
    // adds one empty pass, which is skipped.
    while (at <= text.size()) {
        auto end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(at, end - at));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line starting with a blank or tab is appended, minus that one character, to the
        // previous line: "FN:Ann" then " Lee" give "FN:AnnLee". With no previous line it stands as
        // a line of its own, and empty lines are dropped.
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty()) {
            lines.back() += line.substr(1);
        } else if (!line.empty()) {
            lines.push_back(std::move(line));
        }
        at = end + 1;
    }
    return lines;
}

std::string upper(std::string text) {
    for (auto& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::vector<Contact> Contacts::parse(std::string_view vcard) {
    std::vector<Contact> contacts;
    std::optional<Contact> current;
    for (const auto& line : unfoldedLines(vcard)) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // The property name ends at the first ';' or ':', so parameters fall away:
        // "TEL;TYPE=CELL:123" gives TEL with the value 123.
        const std::string property = upper(line.substr(0, line.find_first_of(";:")));
        const std::string value = base::text::trim(line.substr(colon + 1));
        // A BEGIN inside an open card discards that card, a card with no END by the end of the
        // text is dropped, and lines outside a card are ignored. A repeated FN keeps the last one.
        if (property == "BEGIN" && upper(value) == "VCARD") {
            current = Contact{};
        } else if (property == "END" && current) {
            contacts.push_back(std::move(*current));
            current.reset();
        } else if (current && property == "FN") {
            current->name = value;
        } else if (current && property == "TEL" && !value.empty()) {
            current->phoneNumbers.push_back(value);
        }
    }
    return contacts;
}

std::filesystem::path Contacts::file() {
    const auto named = base::Settings::shared().string("ContactsFile");
    return named.empty() ? base::documentsDir() / fileName() : std::filesystem::path(named);
}

std::vector<Contact> Contacts::all() {
    std::ifstream file(Contacts::file());
    if (!file) return {};
    std::stringstream text;
    text << file.rdbuf();
    return parse(text.str());
}

std::optional<std::string> Contacts::pickPhoneNumber(std::size_t index) {
    const auto contacts = all();
    if (index >= contacts.size() || contacts[index].phoneNumbers.empty()) return std::nullopt;
    return contacts[index].phoneNumbers.front();
}

}  // namespace sys
