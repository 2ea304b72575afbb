#pragma once
// A shared library opened when it is first needed instead of at start, so a
// run that never uses it never loads it, and its calls looked up by name. It
// stays loaded for the life of the process: what such libraries register
// (GLib types, a window system's state) cannot be unloaded.

#include <string>

namespace base {

class LoadedLibrary {
  public:
    // Opens `file` by its soname; when it cannot, `error()` says why.
    explicit LoadedLibrary(const char* file);

    bool isOpen() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    // Points `call` at the library's function `name`: false, and `call`
    // null, when the library is not open or has no such function.
    template <class Call>
    bool bind(const char* name, Call& call) const {
        call = reinterpret_cast<Call>(symbol(name));
        return call != nullptr;
    }

  private:
    void* symbol(const char* name) const;

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace base
