/*
 * Opens the library with every symbol resolved at once and kept local to it. Lookups on a library
 * that failed to open return null.
 */
#include "base/LoadedLibrary.h"

#include <dlfcn.h>

namespace base {

LoadedLibrary::LoadedLibrary(const char* file) : handle_(::dlopen(file, RTLD_NOW | RTLD_LOCAL)) {
    if (!handle_) {
        const char* reason = ::dlerror();
        error_ = reason ? reason : "?";
    }
}

void* LoadedLibrary::symbol(const char* name) const {
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

}  // namespace base
