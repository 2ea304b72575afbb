#pragma once
// Makes view controllers from their class names, for the places that name
// a screen instead of building it (the root's tab table).
//
// Registration is explicit: each library that holds screens has an init
// function that calls registerClass for each of them, and the program calls
// those functions at start-up. A static registrar object in a screen's .cpp
// would be dropped by the linker when nothing else in that object file is
// used, which is the usual case for a screen in a static library.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class ViewController;

class ClassRegistry {
  public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;

    static ClassRegistry& shared();

    // A second registration of a name replaces the first (and is logged).
    void registerClass(const std::string& name, Factory factory);
    template <class T>
    void registerClass(const std::string& name) {
        registerClass(name, [] { return std::make_shared<T>(); });
    }
    bool isRegistered(const std::string& name) const;
    // A new controller of that class; nullptr (logged) for an unknown name.
    std::shared_ptr<ViewController> create(const std::string& name) const;
    std::vector<std::string> names() const;
    // Forgets every class (tests).
    void clear() { factories_.clear(); }

  private:
    std::map<std::string, Factory> factories_;
};

}  // namespace kit
