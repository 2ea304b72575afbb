/*
 * Lists the cache files and folders under the caches and documents folders and deletes them, then
 * empties the shared picture downloader's memory and disk caches. Deletion goes on past failures
 * and reports them through the result.
 */
#include "services/TamvoCaches.h"

#include <system_error>

#include "base/Folders.h"
#include "base/Log.h"
#include "kit/ImageDownloader.h"
#include "services/ReplyFiles.h"
#include "services/TamvoHomeManager.h"
#include "services/TamvoProductManager.h"
#include "services/TamvoShopCartManager.h"

std::vector<std::filesystem::path> TamvoCaches::paths() {
    const auto caches = base::cachesDir();
    const auto documents = base::documentsDir();
    return {
        caches / TamvoProductManager::kCategoryFileName,    caches / TamvoHomeManager::kHomeDataFileName,
        caches / TamvoProductManager::kDetailCacheFolder,   caches / TamvoProductManager::kFilterCacheFolder,
        documents / TamvoShopCartManager::kPaymentFileName, documents / TamvoShopCartManager::kRegionFileName,
    };
}

bool TamvoCaches::clearAll() {
    // A reply still on its way to a file would bring the file back.
    ReplyFiles::discardQueuedWrites();
    bool cleared = true;
    for (const auto& path : paths()) {
        std::error_code error;
        // remove_all takes a folder with its contents, and a path that does not exist gives no
        // error, so an already empty cache still counts as cleared.
        std::filesystem::remove_all(path, error);
        if (error) {
            base::log("Cache {} not deleted: {}", path.filename().string(), error.message());
            cleared = false;
        }
    }
    auto& pictures = kit::ImageDownloader::shared();
    pictures.clearMemory();
    // clearDiskCache is the left operand, so it runs even when a file could not be deleted.
    return pictures.clearDiskCache() && cleared;
}
