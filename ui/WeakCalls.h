#pragma once
// Callbacks that hold their screen weakly: a notification, a manager's
// answer or a timer that comes after the screen went does nothing, and never
// keeps the screen alive.
//
//   weak_calls::observe(self, "userLogin", &TamvoXxx::loginChanged);
//   manager->getList(params, weak_calls::call(self, &TamvoXxx::listLoaded),
//                    weak_calls::call(self, &TamvoXxx::listFailed));

#include <functional>
#include <memory>
#include <utility>

#include "base/NotificationCenter.h"

namespace weak_calls {

// A callable that forwards its arguments to `member` of `object` while the
// object lives, and does nothing once it has gone.
template <class Object, class Member>
auto call(const std::shared_ptr<Object>& object, Member member) {
    std::weak_ptr<Object> weak = object;
    return [weak, member](auto&&... arguments) {
        if (auto self = weak.lock())
            std::invoke(member, *self, std::forward<decltype(arguments)>(arguments)...);
    };
}

// Registers `handler` of `observer` for the notification `name` on the
// default centre, under the observer's address (removeObserver(this) in its
// destructor ends it), holding the observer weakly.
template <class Observer>
void observe(const std::shared_ptr<Observer>& observer, const char* name,
             void (Observer::*handler)(const base::Notification&)) {
    base::NotificationCenter::defaultCenter().addObserver(observer.get(), name, call(observer, handler));
}

}  // namespace weak_calls
