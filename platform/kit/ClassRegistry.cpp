/*
 * Keeps a process-wide table from class name to factory and makes new view controllers from it.
 * Bad registrations and failed creations are logged instead of thrown.
 */
#include "kit/ClassRegistry.h"

#include "base/Log.h"
#include "kit/ViewController.h"

namespace kit {

ClassRegistry& ClassRegistry::shared() {
    // Built on first use; function-local statics initialise once even with concurrent first calls.
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(const std::string& name, Factory factory) {
    // An empty name or empty factory is logged and ignored, leaving any earlier registration in
    // place.
    if (name.empty() || !factory) {
        base::log("class registry: a class needs a name and a factory");
        return;
    }
    if (factories_.count(name)) base::log("class registry: {} registered again, the new factory wins", name);
    factories_[name] = std::move(factory);
}

bool ClassRegistry::isRegistered(const std::string& name) const {
    return factories_.count(name) > 0;
}

std::shared_ptr<ViewController> ClassRegistry::create(const std::string& name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        base::log("class registry: no class named {}", name);
        return nullptr;
    }
    // The factory runs on every call, so each call yields a separate controller. A null result is
    // logged and passed on.
    auto controller = it->second();
    if (!controller) base::log("class registry: the factory of {} made nothing", name);
    return controller;
}

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> all;
    // Names come out in std::map order, sorted by string.
    for (auto& [name, factory] : factories_) all.push_back(name);
    return all;
}

}  // namespace kit
