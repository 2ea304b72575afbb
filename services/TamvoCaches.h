#pragma once
// Everything the program keeps only to show it again sooner, which the
// settings' 清除缓存 throws away: the category list, the home feed, the kept
// goods details and filter lists, the payment methods, the region tree and
// the pictures (memory and disk). Nothing the member made or chose goes with
// them: search history, favourites, settings switches, the remembered login,
// the credential store, the cart on the device and the user defaults stay.

#include <filesystem>
#include <vector>

class TamvoCaches {
  public:
    // The files and folders clearAll() deletes, whether they exist or not.
    static std::vector<std::filesystem::path> paths();
    // Deletes them and empties the picture caches; false when something
    // could not be deleted (the rest is still gone).
    static bool clearAll();
};
