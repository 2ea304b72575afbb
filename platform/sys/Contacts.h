#pragma once
// The address book: the vCard 3.0 file the "ContactsFile" setting names, else
// contacts.vcf in the documents folder. The picker hands back a contact's
// first phone number.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sys {

struct Contact {
    std::string name;
    std::vector<std::string> phoneNumbers;
};

class Contacts {
  public:
    static std::string fileName() { return "contacts.vcf"; }
    static std::filesystem::path file();
    // Every card of the file in order; a missing file is an empty book.
    static std::vector<Contact> all();
    static std::vector<Contact> parse(std::string_view vcard);
    // The first phone number of the contact at `index`; nullopt when there is
    // no such contact or it has no number.
    static std::optional<std::string> pickPhoneNumber(std::size_t index);
};

}  // namespace sys
