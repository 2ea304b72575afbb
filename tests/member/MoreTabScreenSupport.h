#pragma once
// What the member screen tests share: screens of other libraries stood in
// for by named blank screens (so a test sees which one a tap opened), and
// finding a hub button or a row by what a person reads on it.

#include <memory>
#include <string>
#include <vector>

#include "kit/ClassRegistry.h"
#include "kit/ViewController.h"

namespace more_tab_test {

// A blank screen that knows the class name it stands for.
class NamedScreen : public kit::ViewController {
  public:
    explicit NamedScreen(std::string name) : name_(std::move(name)) { setTitle(name_); }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
};

// Registers a NamedScreen under each name.
inline void standIn(const std::vector<std::string>& names) {
    for (const auto& name : names)
        kit::ClassRegistry::shared().registerClass(name,
                                                   [name] { return std::make_shared<NamedScreen>(name); });
}

// The name a screen stands for ("" for a real one).
inline std::string nameOf(const std::shared_ptr<kit::ViewController>& screen) {
    auto named = std::dynamic_pointer_cast<NamedScreen>(screen);
    return named ? named->name() : std::string();
}

}  // namespace more_tab_test
